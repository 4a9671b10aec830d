// Writing files whole or not at all.
#include "safe_file.h"

#include "errors.h"

#include <filesystem>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <system_error>

namespace {

std::filesystem::path NativePath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

// A name beside the file that no other writer uses.
QString TemporaryName(const QString &path)
{
    return QStringLiteral("%1.%2.tmp")
        .arg(path)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

QString CannotWriteMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("无法写入文件 %1:\r\n%2").arg(QDir::toNativeSeparators(path), reason);
}

void WriteFileSafely(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(CannotWriteMessage(path, file.errorString()));
    // commit() reports success although a buffered write failed (a full disk): the buffer is flushed and
    // the device's error checked first.
    const bool written = file.write(content) == content.size() && file.flush();
    if (!written || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(CannotWriteMessage(path, reason));
    }
    if (!file.commit())
        throw Exception(CannotWriteMessage(path, file.errorString()));
}

void MakeFileSafely(const QString &path, const std::function<void(const QString &temporaryPath)> &make)
{
    const QString temporary = TemporaryName(QFileInfo(path).absoluteFilePath());
    try {
        make(temporary);
        if (!QFileInfo(temporary).isFile())
            throw Exception(CannotWriteMessage(path, QStringLiteral("文件没有写成")));
        // The new file keeps the permissions of the one it replaces.
        if (QFileInfo::exists(path))
            QFile::setPermissions(temporary, QFile::permissions(path));
        std::error_code error;
        std::filesystem::rename(NativePath(temporary), NativePath(path), error);
        if (error)
            throw Exception(CannotWriteMessage(path, QString::fromLocal8Bit(error.message())));
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}
