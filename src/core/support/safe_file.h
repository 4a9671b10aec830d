#pragma once
// Every file the program writes is replaced whole or not at all: the new content goes to a temporary name in
// the same folder and is renamed into place only after it was written completely. A failure (a full disk, a
// folder that cannot be written) throws Exception naming the file and leaves the old file as it was.

#include <functional>
#include <QByteArray>
#include <QString>

// Writes the bytes to the file, replacing it.
void WriteFileSafely(const QString &path, const QByteArray &content);

// For writers that make a file by name themselves (a spreadsheet library, the database engine): `make` gets
// the temporary name to make the file at and throws when it fails; what it made then replaces `path`.
void MakeFileSafely(const QString &path, const std::function<void(const QString &temporaryPath)> &make);

// The message of a file that could not be written.
QString CannotWriteMessage(const QString &path, const QString &reason);
