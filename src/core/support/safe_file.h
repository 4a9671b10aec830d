#pragma once
// Every file the program writes is replaced whole or not at all: the new content goes to a temporary name in
// the same folder and is renamed into place only after it was written completely. A failure (a full disk, a
// folder that cannot be written) throws Exception naming the file and leaves the old file as it was. Only
// ordinary files are written: a folder, a device or a pipe is refused, a symbolic link is followed (its
// target replaced, the link kept).

#include <functional>
#include <QByteArray>
#include <QString>

// Writes the bytes to the file, replacing it.
void WriteFileSafely(const QString &path, const QByteArray &content);

// For writers that make a file by name themselves (a spreadsheet library, the database engine): `make` gets
// the temporary name to make the file at and throws when it fails; what it made then replaces `path`. The
// temporary names beside it that a killed writer left are removed first.
void MakeFileSafely(const QString &path, const std::function<void(const QString &temporaryPath)> &make);

// The message of a file that could not be written; a full disk says so (DiskFullMessage).
QString CannotWriteMessage(const QString &path, const QString &reason);
// Whether a writer's or an engine's reason means the disk is full.
bool IsDiskFullReason(const QString &reason);
QString DiskFullMessage(const QString &path);
// The file that writing path replaces: path itself, or the target of the symbolic link it is. Throws
// Exception when that is a folder, a device or a pipe.
QString OutputFilePath(const QString &path);
