#include "zip_entry.h"

#include <QCoreApplication>
#include <QProcess>

QString ReadZipEntry(const QString &zipPath, const QString &entry)
{
    QProcess reader;
    reader.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zip_entry_cat"), {zipPath, entry});
    if (!reader.waitForFinished() || reader.exitCode() != 0)
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}
