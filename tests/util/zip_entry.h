#pragma once
// Reading one entry of a written .xlsx back, through the zip_entry_cat program beside the
// test program, in a process of its own.

#include <QByteArray>
#include <QString>

// The entry's text; empty when the file or the entry cannot be read.
QString ReadZipEntry(const QString &zipPath, const QString &entry);
// The entry's bytes (a picture); empty when the file or the entry cannot be read.
QByteArray ReadZipEntryBytes(const QString &zipPath, const QString &entry);
