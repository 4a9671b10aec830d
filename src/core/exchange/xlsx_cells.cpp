/*
 * Holds helpers shared by the xlsxwriter-based writers: cutting cell text to the cell limit,
 * turning a library error into the program's exception, and silencing standard error while the
 * library runs. TQuietLibraryErrors guards nest. A depth counter under one mutex means only the
 * outermost guard redirects stderr to /dev/null, and only the last guard to leave restores the
 * saved descriptor.
 */
#include "xlsx_cells.h"

#include "support/errors.h"
#include "support/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// A cell holds at most this many characters.
constexpr qsizetype MaxCellText = 32767;

} // namespace

QByteArray XlsxCellText(const QString &text)
{
    // The limit is applied to the QString length, counted in UTF-16 units, before conversion to
    // UTF-8.
    return (text.size() > MaxCellText ? text.left(MaxCellText) : text).toUtf8();
}

void ThrowXlsxError(const QString &path, lxw_error error)
{
    // the library says only that writing failed; the system's reason tells a full disk
    if (errno == ENOSPC || errno == EDQUOT)
        throw Exception(DiskFullMessage(path));
    throw Exception(CannotWriteMessage(path, QString::fromUtf8(lxw_strerror(error))));
}

namespace {
std::mutex QuietMutex;
int QuietDepth = 0;
int QuietSaved = -1;
} // namespace

TQuietLibraryErrors::TQuietLibraryErrors()
{
    const std::lock_guard lock(QuietMutex);
    if (QuietDepth++ > 0)
        return;
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    // Stderr is duplicated first so the destructor can put it back; if that fails, nothing is
    // redirected and QuietSaved stays negative.
    QuietSaved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (QuietSaved >= 0)
        ::dup2(null, STDERR_FILENO);
    ::close(null);
}

TQuietLibraryErrors::~TQuietLibraryErrors()
{
    const std::lock_guard lock(QuietMutex);
    if (--QuietDepth > 0 || QuietSaved < 0)
        return;
    std::fflush(stderr);
    ::dup2(QuietSaved, STDERR_FILENO);
    ::close(QuietSaved);
    QuietSaved = -1;
}
