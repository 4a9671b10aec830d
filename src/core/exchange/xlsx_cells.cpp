#include "xlsx_cells.h"

#include "support/errors.h"
#include "support/safe_file.h"

namespace {

// A cell holds at most this many characters.
constexpr qsizetype MaxCellText = 32767;

} // namespace

QByteArray XlsxCellText(const QString &text)
{
    return (text.size() > MaxCellText ? text.left(MaxCellText) : text).toUtf8();
}

void ThrowXlsxError(const QString &path, lxw_error error)
{
    throw Exception(CannotWriteMessage(path, QString::fromUtf8(lxw_strerror(error))));
}
