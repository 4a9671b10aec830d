/*
 * Reads .xls workbooks through FreeXL; the handle is opened in the constructor and closed in the
 * destructor. The constructor turns an open failure into a password or damage message, then reads
 * the sheet names. ReadCells selects one sheet on the handle and reads each cell by row and
 * column. Each cell becomes a QVariant, except where the cells ReadBiffExtraCells returns for that
 * sheet take precedence.
 */
#include "xls_reader.h"

#include "exchange/biff_cells.h"
#include "support/errors.h"

#include <freexl.h>

#include <QDate>
#include <QDateTime>
#include <QFile>

namespace {

// Turns a FreeXL error code into the reason shown to the user; codes not listed show their number.
QString FreeXlReason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件无法读取");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件中没有工作簿");
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
        return QStringLiteral("共享文本表已损坏");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("文本的编码无法识别");
    default:
        return QStringLiteral("错误代码 %1").arg(code);
    }
}

// A workbook saved with a password to open is a compound file whose content is encrypted: Excel 2007
// and later keep it in a stream named "EncryptedPackage", the 97-2003 format marks its globals.
bool LooksEncrypted(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first 16 MiB (16 << 20 bytes) are searched, so a marker further in is not found and
    // the damage message is given instead.
    const QByteArray content = file.read(16 << 20);
    const QString stream = QStringLiteral("EncryptedPackage");
    // Compound-file stream names are stored as UTF-16 little-endian, so each ASCII character of
    // the name becomes its byte followed by a zero byte.
    QByteArray utf16;
    for (QChar c : stream) {
        utf16.append(char(c.unicode()));
        utf16.append('\0');
    }
    return content.contains(utf16);
}

QVariant CellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    // Integers become doubles, so every number reaches the import as the one numeric type
    // TSheetData allows.
    case FREEXL_CELL_INT:
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        // An empty text is null, like an empty cell, so ReadSheet can trim trailing empty rows and
        // columns.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FREEXL_CELL_DATE: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // A date in any other form keeps its text rather than being lost.
        return date.isValid() ? QVariant(date) : QVariant(text);
    }
    case FREEXL_CELL_DATETIME: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            return text;
        // A value whose time is exactly 00:00:00 becomes a plain QDate.
        return dt.time().msecsSinceStartOfDay() == 0 ? QVariant(dt.date()) : QVariant(dt);
    }
    case FREEXL_CELL_TIME: {
        // A time of day alone, on the day the 1900 date system counts as 0.
        const QString text = QString::fromUtf8(cell.value.text_value);
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        return time.isValid() ? QVariant(QDateTime(QDate(1899, 12, 31), time)) : QVariant(text);
    }
    default:
        return {};
    }
}

} // namespace

TXlsReader::TXlsReader(const QString &fileName) : TSheetSource(fileName)
{
    const int opened = freexl_open(QFile::encodeName(fileName).constData(), &m_handle);
    if (opened != FREEXL_OK) {
        // FreeXL may leave a handle even when opening fails; it is closed and cleared before
        // throwing.
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
        // The encryption check only chooses the message; every open failure throws.
        if (LooksEncrypted(fileName))
            throw Exception(
                QStringLiteral("文件%1设有密码保护,请先在 Excel 中取消密码再导入.").arg(fileName));
        throw Exception(QStringLiteral("文件%1不是完整的 Excel 97-2003 工作簿(%2),可能已经损坏或没有保存完.")
                            .arg(fileName, FreeXlReason(opened)));
    }
    try {
        ReadSheetNames();
    } catch (...) {
        // The destructor does not run for an object whose construction failed.
        freexl_close(m_handle);
        m_handle = nullptr;
        throw;
    }
}

void TXlsReader::ReadSheetNames()
{
    // Starts as plain, so a failed query is treated as an unprotected file.
    unsigned int password = FREEXL_BIFF_PLAIN;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        throw Exception(QStringLiteral("文件%1设有密码保护,请先在 Excel 中取消密码再导入.").arg(FileName()));
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
        throw Exception(QStringLiteral("文件%1中没有工作表.").arg(FileName()));
    // Sheet indexes are passed as unsigned short, so at most 65536 names are read.
    for (unsigned int i = 0; i < count && i < 65536; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(m_handle, (unsigned short)i, &name) != FREEXL_OK || !name)
            throw Exception(QStringLiteral("文件%1的工作表名称无法读取.").arg(FileName()));
        m_sheetNames.append(QString::fromUtf8(name));
    }
}

TXlsReader::~TXlsReader()
{
    if (m_handle)
        freexl_close(m_handle);
}

QList<QVariantList> TXlsReader::ReadCells(int index) const
{
    const QString sheetName = m_sheetNames.at(index);
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Selecting sets the handle's active sheet, which the dimension and cell calls below then use.
    if (freexl_select_active_worksheet(m_handle, (unsigned short)index) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
        throw Exception(QStringLiteral("文件%1的工作表%2无法读取.").arg(FileName(), sheetName));
    // formulas and booleans, which FreeXL leaves empty or gives as bare numbers
    const QList<QHash<quint64, QVariant>> extras = ReadBiffExtraCells(FileName());
    const QHash<quint64, QVariant> extra =
        index < extras.size() ? extras.at(index) : QHash<quint64, QVariant>();
    QList<QVariantList> result;
    result.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QVariantList row;
        row.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell{};
            const int got = freexl_get_cell_value(m_handle, r, c, &cell);
            if (got != FREEXL_OK)
                throw Exception(QStringLiteral("文件%1的工作表%2第%3行无法读取(%4).")
                                    .arg(FileName(), sheetName, QString::number(r + 1), FreeXlReason(got)));
            // A cell found among the extras replaces FreeXL's value, even where FreeXL gave one.
            const auto found = extra.constFind(BiffCellKey(r, c));
            row.append(found != extra.constEnd() ? *found : CellValue(cell));
        }
        result.append(std::move(row));
    }
    return result;
}
