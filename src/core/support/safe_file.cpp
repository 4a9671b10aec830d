// Writing files whole or not at all.
#include "safe_file.h"

#include "errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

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

// A temporary file is held locked by the writer that makes it, for as long as it makes it: one that nobody
// holds was left by a writer that was killed.
class TTemporaryLock
{
public:
    explicit TTemporaryLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666))
    {
        if (m_fd < 0)
            throw Exception(CannotWriteMessage(path, QString::fromLocal8Bit(std::strerror(errno))));
        ::flock(m_fd, LOCK_EX | LOCK_NB);
    }
    ~TTemporaryLock() { ::close(m_fd); }
    TTemporaryLock(const TTemporaryLock &) = delete;
    TTemporaryLock &operator=(const TTemporaryLock &) = delete;

private:
    int m_fd;
};

// Removes the temporary files of the program's own naming beside the file that no writer holds.
void RemoveStaleTemporaries(const QString &folder)
{
    static const QRegularExpression own(QStringLiteral("^.+\\.[0-9a-f]{8}\\.tmp$"));
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden)) {
        if (!own.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

QString CannotWriteMessage(const QString &path, const QString &reason)
{
    if (IsDiskFullReason(reason))
        return DiskFullMessage(path);
    return QStringLiteral("无法写入文件 %1:\r\n%2").arg(QDir::toNativeSeparators(path), reason);
}

bool IsDiskFullReason(const QString &reason)
{
    const QString lower = reason.toLower();
    return reason == QString::fromLocal8Bit(std::strerror(ENOSPC)) ||
           reason == QString::fromLocal8Bit(std::strerror(EDQUOT)) ||
           lower.contains(QLatin1String("disk is full")) || lower.contains(QLatin1String("disk full")) ||
           lower.contains(QLatin1String("no space left"));
}

QString DiskFullMessage(const QString &path)
{
    return QStringLiteral("磁盘已满, 无法写入文件 %1.\r\n请删除不需要的文件, 腾出磁盘空间后再试.")
        .arg(QDir::toNativeSeparators(path));
}

QString OutputFilePath(const QString &path)
{
    QFileInfo info(path);
    QString target = info.absoluteFilePath();
    // A link is followed: its target is written, and the link stays as it is.
    for (int depth = 0; info.isSymLink(); ++depth) {
        if (depth >= 40)
            throw Exception(CannotWriteMessage(path, QStringLiteral("符号链接的层次太多")));
        target = info.symLinkTarget();
        info = QFileInfo(target);
    }
    if (info.exists() && !info.isFile()) {
        const QString what =
            info.isDir() ? QStringLiteral("这是一个文件夹") : QStringLiteral("这是一个设备或管道");
        throw Exception(CannotWriteMessage(path, what + QStringLiteral(", 只能写入普通文件.")));
    }
    return target;
}

void WriteFileSafely(const QString &path, const QByteArray &content)
{
    const QString target = OutputFilePath(path);
    QSaveFile file(target);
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
    const QString target = OutputFilePath(path);
    RemoveStaleTemporaries(QFileInfo(target).absolutePath());
    const QString temporary = TemporaryName(target);
    try {
        const TTemporaryLock held(temporary);
        make(temporary);
        if (!QFileInfo(temporary).isFile())
            throw Exception(CannotWriteMessage(path, QStringLiteral("文件没有写成")));
        // The new file keeps the permissions of the one it replaces.
        if (QFileInfo::exists(target))
            QFile::setPermissions(temporary, QFile::permissions(target));
        std::error_code error;
        std::filesystem::rename(NativePath(temporary), NativePath(target), error);
        if (error)
            throw Exception(CannotWriteMessage(path, QString::fromLocal8Bit(error.message())));
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}
