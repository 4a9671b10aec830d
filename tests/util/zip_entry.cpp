/*
 * Reads an entry by running zip_entry_cat beside the test program and taking its standard output.
 */
#include "zip_entry.h"

#include <QCoreApplication>
#include <QProcess>

QByteArray ReadZipEntryBytes(const QString &zipPath, const QString &entry)
{
    QProcess reader;
    reader.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zip_entry_cat"), {zipPath, entry});
    // A start failure, a timeout or a nonzero exit all give the same empty result.
    if (!reader.waitForFinished() || reader.exitCode() != 0)
        return QByteArray();
    return reader.readAllStandardOutput();
}

QString ReadZipEntry(const QString &zipPath, const QString &entry)
{
    return QString::fromUtf8(ReadZipEntryBytes(zipPath, entry));
}
