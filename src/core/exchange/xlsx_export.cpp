#include "xlsx_export.h"

#include "data/money.h"
#include "support/errors.h"
#include "support/safe_file.h"
#include "xlsx_cells.h"

#include <algorithm>
#include <cmath>
#include <QDateTime>
#include <xlsxwriter.h>

namespace {

// Pixels per character of the sheet's default font, to carry the grid's column widths over.
constexpr double PixelsPerChar = 7.0;
// Widths of columns sized to their content, in characters of the default font.
constexpr double MinFitWidth = 6;
constexpr double MaxFitWidth = 60;

// The workbook's formats, made once per workbook (the workbook owns them).
struct TFormats
{
    lxw_format *Text = nullptr;
    lxw_format *Header = nullptr;
    lxw_format *Money = nullptr;
    lxw_format *Date = nullptr;
    lxw_format *DateTime = nullptr;
};

TExportKind KindOf(const TExportTable &table, qsizetype col)
{
    return col < table.Kinds.size() ? table.Kinds.at(col) : TExportKind::Text;
}

// A number cell's value; false for a text that is no finite number.
bool NumberOf(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// A date cell's value from the plain text of a date field ("2008-03-05" or "2008-03-05 10:30:00"); false
// for another text and for days before 1900, which the workbook's calendar does not have.
bool DateOf(const QString &text, lxw_datetime &value, bool &hasTime)
{
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    hasTime = moment.isValid();
    if (!hasTime)
        moment = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!moment.isValid() || moment.date().year() < 1900)
        return false;
    const QDate day = moment.date();
    const QTime time = moment.time();
    value =
        lxw_datetime{day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
    return true;
}

// Columns a text takes in the sheet's default font: a Chinese character counts two.
double TextColumns(const QString &text)
{
    double columns = 0;
    for (const QChar ch : text)
        columns += ch.unicode() >= 0x2E80 && !ch.isLowSurrogate() ? 2 : 1;
    return columns;
}

// How wide a cell's text is shown: money with its grouping and two decimals.
double ShownColumns(TExportKind kind, const QString &text)
{
    double value = 0;
    if (kind == TExportKind::Money && NumberOf(text, value))
        return TextColumns(FormatMoney(value));
    return TextColumns(text);
}

QList<double> FittedWidths(const TExportTable &table, bool boldHeader)
{
    QList<double> widths;
    for (qsizetype col = 0; col < table.Captions.size(); ++col)
        widths.append(TextColumns(table.Captions.at(col)) * (boldHeader ? 1.1 : 1.0));
    for (const QStringList &row : table.Rows)
        for (qsizetype col = 0; col < row.size() && col < widths.size(); ++col)
            widths[col] = std::max(widths.at(col), ShownColumns(KindOf(table, col), row.at(col)));
    for (double &width : widths)
        width = std::clamp(width + 2, MinFitWidth, MaxFitWidth);
    return widths;
}

TFormats MakeFormats(lxw_workbook *workbook, bool boldHeader)
{
    TFormats formats;
    formats.Text = workbook_add_format(workbook);
    format_set_num_format(formats.Text, "@");
    formats.Header = formats.Text;
    if (boldHeader) {
        formats.Header = workbook_add_format(workbook);
        format_set_num_format(formats.Header, "@");
        format_set_bold(formats.Header);
    }
    formats.Money = workbook_add_format(workbook);
    format_set_num_format(formats.Money, "#,##0.00"); // the ",0.00" of the lists
    formats.Date = workbook_add_format(workbook);
    format_set_num_format(formats.Date, "yyyy-mm-dd");
    formats.DateTime = workbook_add_format(workbook);
    format_set_num_format(formats.DateTime, "yyyy-mm-dd hh:mm:ss");
    return formats;
}

lxw_error WriteCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, TExportKind kind, const QString &text,
                    const TFormats &formats)
{
    double number = 0;
    lxw_datetime moment{};
    bool hasTime = false;
    switch (kind) {
    case TExportKind::Number:
        if (NumberOf(text, number))
            return worksheet_write_number(sheet, row, col, number, nullptr);
        break;
    case TExportKind::Money:
        if (NumberOf(text, number))
            return worksheet_write_number(sheet, row, col, number, formats.Money);
        break;
    case TExportKind::DateTime:
        if (DateOf(text, moment, hasTime))
            return worksheet_write_datetime(sheet, row, col, &moment,
                                            hasTime ? formats.DateTime : formats.Date);
        break;
    case TExportKind::Text:
        break;
    }
    // a value its column's kind does not take stays as it was written: text
    return worksheet_write_string(sheet, row, col, XlsxCellText(text).constData(), formats.Text);
}

// The workbook written by the library under the given name.
void WriteWorkbook(const QString &name, const QString &path, const TExportTable &table,
                   const TXlsxExportStyle &style)
{
    const TQuietLibraryErrors quiet;
    const QByteArray file = name.toUtf8();
    lxw_workbook_options options{};
    options.constant_memory = style.RowByRow ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook)
        ThrowXlsxError(path, LXW_ERROR_CREATING_XLSX_FILE);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    const TFormats formats = MakeFormats(workbook, style.BoldFrozenHeader);
    const QList<double> fitted =
        style.FitColumns ? FittedWidths(table, style.BoldFrozenHeader) : QList<double>();
    lxw_error error = LXW_NO_ERROR;
    for (qsizetype col = 0; col < table.Captions.size() && error == LXW_NO_ERROR; ++col) {
        const double width = style.FitColumns
                                 ? fitted.at(col)
                                 : (col < table.Widths.size() ? table.Widths.at(col) : 64) / PixelsPerChar;
        // Every cell of a text column is text, also the ones the user types into later.
        lxw_format *format = KindOf(table, col) == TExportKind::Text ? formats.Text : nullptr;
        error = worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), width, format);
    }
    for (qsizetype col = 0; col < table.Captions.size() && error == LXW_NO_ERROR; ++col)
        error = worksheet_write_string(sheet, 0, lxw_col_t(col),
                                       XlsxCellText(table.Captions.at(col)).constData(), formats.Header);
    if (style.BoldFrozenHeader)
        worksheet_freeze_panes(sheet, 1, 0);
    for (qsizetype row = 0; row < table.Rows.size() && error == LXW_NO_ERROR; ++row) {
        const QStringList &values = table.Rows.at(row);
        for (qsizetype col = 0; col < values.size() && error == LXW_NO_ERROR; ++col) {
            if (values.at(col).isEmpty())
                continue; // an empty string would make a blank cell anyway
            error = WriteCell(sheet, lxw_row_t(row + 1), lxw_col_t(col), KindOf(table, col), values.at(col),
                              formats);
        }
    }
    const lxw_error closed = workbook_close(workbook); // also frees the workbook
    if (error != LXW_NO_ERROR)
        ThrowXlsxError(path, error);
    if (closed != LXW_NO_ERROR)
        ThrowXlsxError(path, closed);
}

} // namespace

void WriteXlsxExport(const QString &path, const TExportTable &table, const TXlsxExportStyle &style)
{
    if (table.Rows.size() + 1 > LXW_ROW_MAX || table.Captions.size() > LXW_COL_MAX)
        throw Exception(CannotWriteMessage(path, QStringLiteral("数据超出了电子表格的行数或列数")));
    // The library writes the file by itself: it goes to a name of its own and replaces the old file only
    // once the library reported it complete.
    MakeFileSafely(path, [&](const QString &temporary) { WriteWorkbook(temporary, path, table, style); });
}
