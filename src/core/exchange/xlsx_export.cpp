#include "xlsx_export.h"

#include "support/errors.h"
#include "support/safe_file.h"
#include "xlsx_cells.h"

#include <xlsxwriter.h>

namespace {

// Pixels per character of the sheet's default font, to carry the grid's column widths over.
constexpr double PixelsPerChar = 7.0;

// The workbook written by the library under the given name.
void WriteWorkbook(const QString &name, const QString &path, const TExportTable &table)
{
    const QByteArray file = name.toUtf8();
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        ThrowXlsxError(path, LXW_ERROR_CREATING_XLSX_FILE);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    lxw_error error = LXW_NO_ERROR;
    // Every cell of the sheet is text, also the ones the user types into later.
    for (qsizetype col = 0; col < table.Captions.size() && error == LXW_NO_ERROR; ++col) {
        const int width = col < table.Widths.size() ? table.Widths.at(col) : 64;
        error = worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), width / PixelsPerChar, text);
    }
    for (qsizetype col = 0; col < table.Captions.size() && error == LXW_NO_ERROR; ++col)
        error = worksheet_write_string(sheet, 0, lxw_col_t(col),
                                       XlsxCellText(table.Captions.at(col)).constData(), text);
    for (qsizetype row = 0; row < table.Rows.size() && error == LXW_NO_ERROR; ++row) {
        const QStringList &values = table.Rows.at(row);
        for (qsizetype col = 0; col < values.size() && error == LXW_NO_ERROR; ++col) {
            if (values.at(col).isEmpty())
                continue; // an empty string would make a blank cell anyway
            error = worksheet_write_string(sheet, lxw_row_t(row + 1), lxw_col_t(col),
                                           XlsxCellText(values.at(col)).constData(), text);
        }
    }
    const lxw_error closed = workbook_close(workbook); // also frees the workbook
    if (error != LXW_NO_ERROR)
        ThrowXlsxError(path, error);
    if (closed != LXW_NO_ERROR)
        ThrowXlsxError(path, closed);
}

} // namespace

void WriteXlsxExport(const QString &path, const TExportTable &table)
{
    if (table.Rows.size() + 1 > LXW_ROW_MAX || table.Captions.size() > LXW_COL_MAX)
        throw Exception(CannotWriteMessage(path, QStringLiteral("数据超出了电子表格的行数或列数")));
    // The library writes the file by itself: it goes to a name of its own and replaces the old file only
    // once the library reported it complete.
    MakeFileSafely(path, [&](const QString &temporary) { WriteWorkbook(temporary, path, table); });
}
