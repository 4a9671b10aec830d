/*
 * Turns sheet rows into rows of a data set. PresetImportMapping sets each mapping row's source
 * heading, and ImportColumnOf later resolves that heading to a column. LoadImportRows appends one
 * target row per sheet row and fills each mapped field through the mapping's Convert or
 * ImportCellValue, which parses numbers and dates itself. It then runs the row check and either
 * posts the row or cancels it and records its problems. The rest serves the preview: the sheet
 * loaded as a text table, bulk setting of a field, and deleting rows.
 */
#include "data_import.h"

#include "data/column_store.h"
#include "data/dataset.h"
#include "data/field.h"
#include "exchange/excel_dates.h"
#include "support/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// Only null cells and strings of blanks count; a number 0 or a date is never blank, so it is
// converted and not skipped.
bool IsBlankCell(const QVariant &cell)
{
    return cell.isNull() || (cell.typeId() == QMetaType::QString && cell.toString().trimmed().isEmpty());
}

// The heading with blanks trimmed and letter case folded, for the loose comparison.
QString Loose(const QString &heading)
{
    return heading.trimmed().toCaseFolded();
}

// Names are tried in order and the first that appears exactly wins, taking the first column with
// that heading; with names {"Amount","Sum"} and columns {"Sum","Amount"} the result is 1.
int ExactColumnOf(const QStringList &columns, const QStringList &names)
{
    for (const QString &name : names) {
        const int column = int(columns.indexOf(name));
        if (column >= 0)
            return column;
    }
    return -1;
}

// The one column whose heading equals one of the names loosely; -1 when none or several do.
int LooseColumnOf(const QStringList &columns, const QStringList &names)
{
    for (const QString &name : names) {
        int found = -1;
        for (int i = 0; i < columns.size(); ++i) {
            if (Loose(columns.at(i)) != Loose(name))
                continue;
            // A second loose match ends the whole search with -1 at once; later names are not
            // tried.
            if (found >= 0)
                return -1;
            found = i;
        }
        if (found >= 0)
            return found;
    }
    return -1;
}

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

[[noreturn]] void Refuse(const QString &reason)
{
    // LoadImportRows catches EConvertError per cell and records it as a problem, so a refused
    // value drops its row but does not stop the import.
    throw EConvertError(reason);
}

// Digits with an optional decimal part, groups of three digits after the first separated by commas or by
// none; a sign may lead. Nothing else.
std::optional<double> ParseAmount(QString text)
{
    text = text.trimmed();
    if (text.startsWith(u'￥') || text.startsWith(u'¥'))
        text = text.mid(1).trimmed();
    bool negative = false;
    // The sign may stand before or after the currency sign: both "-￥1,234.50" and "￥-1,234.50"
    // give -1234.5.
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text = text.mid(1);
    }
    if (text.startsWith(u'￥') || text.startsWith(u'¥'))
        text = text.mid(1);
    // Takes "1234.5", "1,234.5" and ".5" but refuses "12,34", "1234,567" and a trailing sign.
    static const QRegularExpression plain(QStringLiteral("^(\\d+|\\d{1,3}(,\\d{3})+)(\\.\\d+)?$|^\\.\\d+$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Commas go before conversion, and both ok and finiteness are checked so that an overlong
    // digit string gives nullopt and not infinity.
    const double number = text.remove(u',').toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return negative ? -number : number;
}

// A date as clerks type it, with or without a time of day; an invalid date-time for anything else.
QDateTime ParseImportDate(const QString &text)
{
    // The \2 backreference makes both separators the same, so "2024-3/7" is refused; groups 3-4,
    // 5-6 and 7-8 belong to the separated, 年月日 and compact forms, and groups 9-11 hold the
    // optional time after blanks or T.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})(?:([-/.])(\\d{1,2})\\2(\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日|(\\d{2})(\\d{2}))"
        "(?:(?:\\s+|T)(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const int year = m.captured(1).toInt();
    int month = 0, day = 0;
    // Only one alternative captures, so the loop keeps that pair: for "20240307" groups 7 and 8
    // give month 3 and day 7.
    for (const int at : {3, 5, 7}) {
        if (m.hasCaptured(at)) {
            month = m.captured(at).toInt();
            day = m.captured(at + 1).toInt();
        }
    }
    const QDate date(year, month, day);
    QTime time(0, 0);
    if (m.hasCaptured(9))
        time = QTime(m.captured(9).toInt(), m.captured(10).toInt(),
                     m.hasCaptured(11) ? m.captured(11).toInt() : 0);
    // Impossible values such as 2024-02-30 or an hour of 25 leave the date or time invalid and
    // yield an empty QDateTime, which ImportDate refuses.
    if (!date.isValid() || !time.isValid())
        return {};
    return CalendarDateTime(date, time);
}

QVariant ImportDate(const QVariant &cell)
{
    // The cell's text is taken before conversion so every message quotes the value as the sheet
    // shows it.
    const QString shown = Quoted(SheetCellText(cell));
    QDateTime moment;
    switch (cell.typeId()) {
    case QMetaType::QDate:
        moment = CalendarDateTime(cell.toDate());
        break;
    case QMetaType::QDateTime:
        moment = CalendarDateTime(cell.toDateTime().date(), cell.toDateTime().time());
        break;
    case QMetaType::Double: {
        // a number in a date column is the spreadsheet's day count
        const QVariant date = ExcelSerialToDate(cell.toDouble(), false);
        // A serial outside the convertible range comes back as a number, leaving moment invalid,
        // so it is refused like any unreadable date.
        if (date.typeId() == QMetaType::QDate)
            moment = CalendarDateTime(date.toDate());
        else if (date.typeId() == QMetaType::QDateTime)
            moment = CalendarDateTime(date.toDateTime().date(), date.toDateTime().time());
        break;
    }
    case QMetaType::QString:
        moment = ParseImportDate(cell.toString());
        break;
    default:
        break;
    }
    if (!moment.isValid())
        Refuse(shown +
               QStringLiteral(" 不是有效的日期,日期应当类似于 2024-03-07、2024/3/7、2024.3.7、20240307 或 "
                              "2024年3月7日."));
    // A well-formed date can still fail here: "1700-01-01" parses but lies before 1753-01-01.
    if (moment.date() < FirstImportDate() || moment.date() > LastImportDate())
        Refuse(shown + QStringLiteral(" 超出了可以保存的日期范围(%1 到 %2).")
                           .arg(FirstImportDate().toString(QStringLiteral("yyyy-MM-dd")),
                                LastImportDate().toString(QStringLiteral("yyyy-MM-dd"))));
    return moment;
}

QVariant ImportNumber(const TField &field, const QVariant &cell)
{
    const QString shown = Quoted(SheetCellText(cell));
    double number = 0;
    // Only doubles and strings are read; any other cell type, such as a date in a number column,
    // is refused.
    if (cell.typeId() == QMetaType::Double) {
        number = cell.toDouble();
    } else if (cell.typeId() == QMetaType::QString) {
        const std::optional<double> parsed = ParseAmount(cell.toString());
        if (!parsed)
            Refuse(shown + (field.DataType() == TFieldType::Integer ? QStringLiteral(" 不是有效的整数.")
                                                                    : QStringLiteral(" 不是有效的数字.")));
        number = *parsed;
    } else {
        Refuse(shown + (field.DataType() == TFieldType::Integer ? QStringLiteral(" 不是有效的整数.")
                                                                : QStringLiteral(" 不是有效的数字.")));
    }
    if (!std::isfinite(number))
        Refuse(shown + QStringLiteral(" 不是有效的数字."));
    if (field.DataType() != TFieldType::Integer)
        return number;
    // For an Integer field "12.5" is refused as a fraction and "3,000,000,000" as above the int
    // range; Float and Currency fields return the double unchanged above.
    if (number != std::floor(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        Refuse(shown + QStringLiteral(" 不是有效的整数."));
    return int(number);
}

} // namespace

QDate FirstImportDate()
{
    // the earliest date every database the register runs on keeps (a server's datetime column)
    return QDate(1753, 1, 1);
}

QDate LastImportDate()
{
    // stored dates are read back with four-digit years
    return QDate(9999, 12, 31);
}

QVariant ImportCellValue(const TField &field, const QVariant &cell)
{
    // The blank test comes first, so an empty cell gives null for every field type, without a
    // width check or parse.
    if (IsBlankCell(cell))
        return {};
    switch (field.DataType()) {
    case TFieldType::String:
    case TFieldType::Memo: {
        const QString text = SheetCellText(cell);
        CheckTextWidth(field, text);
        return text;
    }
    case TFieldType::Integer:
    case TFieldType::Float:
    case TFieldType::Currency:
        return ImportNumber(field, cell);
    case TFieldType::DateTime:
        return ImportDate(cell);
    default:
        return field.Coerce(cell);
    }
}

QString TImportProblem::Message() const
{
    // Gives, for instance, 第 3 行, 列“名称”, 值“x”: reason.
    return QStringLiteral("第 %1 行, 列“%2”, 值“%3”: %4").arg(QString::number(Row), Column, Value, Reason);
}

QList<int> TImportLoad::RefusedRows() const
{
    QList<int> rows;
    // Comparing with the last row alone suffices because LoadImportRows appends each row's
    // problems together and in row order: rows 3, 3, 5 give 3, 5.
    for (const TImportProblem &problem : Problems)
        if (rows.isEmpty() || rows.back() != problem.Row)
            rows.append(problem.Row);
    return rows;
}

void PresetImportMapping(TImportMappings &mapping, const QStringList &columns)
{
    for (TImportMapping &row : mapping) {
        const QStringList names = QStringList{row.Label} + row.Aliases;
        int column = ExactColumnOf(columns, names);
        if (column < 0)
            column = LooseColumnOf(columns, names);
        // The heading is stored as the sheet spells it, so ImportColumnOf later finds it exactly;
        // an earlier Source is always overwritten, with empty when nothing matches.
        row.Source = column < 0 ? QString() : columns.at(column);
    }
}

int ImportColumnOf(const QStringList &columns, const QString &heading)
{
    const int exact = int(columns.indexOf(heading));
    if (exact >= 0)
        return exact;
    // Unlike the preset's loose match, this fallback ignores only letter case and does not trim
    // blanks.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(heading, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList UnmappedColumns(const QStringList &columns, const TImportMappings &mapping)
{
    QList<bool> taken(columns.size(), false);
    for (const TImportMapping &row : mapping) {
        const int column = row.Source.isEmpty() ? -1 : ImportColumnOf(columns, row.Source);
        if (column >= 0)
            taken[column] = true;
    }
    QStringList unmapped;
    for (int i = 0; i < columns.size(); ++i)
        if (!taken.at(i))
            unmapped.append(columns.at(i));
    return unmapped;
}

QStringList RepeatedHeadings(const QStringList &columns)
{
    QStringList repeated;
    for (int i = 0; i < columns.size(); ++i)
        if (columns.indexOf(columns.at(i), i + 1) > i && !repeated.contains(columns.at(i)))
            repeated.append(columns.at(i));
    return repeated;
}

TImportLoad LoadImportRows(const TSheetData &sheet, const TImportMappings &mapping, TDataSet &target,
                           const TImportProgress &progress, const TImportRowCheck &check)
{
    // Which field takes which column, settled once for every row.
    struct TFill
    {
        TField *Field;
        int Column;
        const TImportMapping *Row;
    };
    QList<TFill> fills;
    // Only mapped columns are checked against repeats; a repeated heading that no row maps does no
    // harm.
    const QStringList repeated = RepeatedHeadings(sheet.Columns);
    for (const TImportMapping &row : mapping) {
        if (row.Source.isEmpty())
            continue;
        const int column = ImportColumnOf(sheet.Columns, row.Source);
        // These throws happen before any row is appended, so the target is untouched.
        if (column < 0)
            throw Exception(QStringLiteral("工作表“%1”没有“%2”列.").arg(sheet.Name, row.Source));
        if (repeated.contains(sheet.Columns.at(column)))
            throw Exception(QStringLiteral("工作表“%1”有不止一列的标题是“%2”,无法确定“%3”取哪一列. "
                                           "请把这些列改成不同的标题再导入.")
                                .arg(sheet.Name, sheet.Columns.at(column), row.Label));
        fills.append({target.FieldByName(row.FieldName), column, &row});
    }
    if (fills.isEmpty())
        throw Exception(QStringLiteral("工作表“%1”的列标题(%2)没有一个与字段相符,没有导入任何数据. "
                                       "请检查文件是否选对,文件的文字编码是否正确.")
                            .arg(sheet.Name, sheet.Columns.join(QStringLiteral(", "))));

    TImportLoad load;
    for (int i = 0; i < sheet.Rows.size(); ++i) {
        const QVariantList &cells = sheet.Rows.at(i);
        // For example, i = 0 is sheet row 2.
        const int sheetRow = i + 2; // the spreadsheet numbers the heading row 1
        const auto cellOf = [&cells](const TFill &fill) {
            // A row shorter than the headings reads its missing cells as null, which count as
            // blank.
            return fill.Column < cells.size() ? cells.at(fill.Column) : QVariant();
        };
        // Progress is still reported for a skipped row so the count reaches the number of sheet
        // rows.
        if (std::all_of(fills.begin(), fills.end(),
                        [&](const TFill &fill) { return IsBlankCell(cellOf(fill)); })) {
            ++load.EmptyRows;
            if (progress)
                progress(i + 1);
            continue;
        }
        QList<TImportProblem> problems;
        // From here every path ends in Post or Cancel, so the target never stays in append state.
        target.Append();
        try {
            for (const TFill &fill : fills) {
                const QVariant cell = cellOf(fill);
                // The per-cell catch lets every bad cell of a row be reported, not just the first;
                // other exceptions reach the outer catch.
                try {
                    // Convert sees only non-blank cells; a blank one goes to ImportCellValue and
                    // becomes null.
                    const QVariant value = fill.Row->Convert && !IsBlankCell(cell)
                                               ? fill.Row->Convert(cell)
                                               : ImportCellValue(*fill.Field, cell);
                    fill.Field->SetValue(value);
                } catch (const EConvertError &error) {
                    problems.append(
                        {sheetRow, sheet.Columns.at(fill.Column), SheetCellText(cell), error.Message()});
                }
            }
            // The row check runs only when every cell converted, on the appended row with its
            // values set.
            if (problems.isEmpty() && check) {
                for (const TImportFault &fault : check()) {
                    // the column that fills the field, or the field's caption when none does
                    const auto fill = std::find_if(fills.begin(), fills.end(), [&](const TFill &f) {
                        return f.Row->FieldName.compare(fault.FieldName, Qt::CaseInsensitive) == 0;
                    });
                    const TImportMapping *row = nullptr;
                    // No break, so the last mapping row for the field supplies the label.
                    for (const TImportMapping &m : mapping)
                        if (m.FieldName.compare(fault.FieldName, Qt::CaseInsensitive) == 0)
                            row = &m;
                    problems.append({sheetRow,
                                     fill != fills.end() ? sheet.Columns.at(fill->Column)
                                                         : (row ? row->Label : fault.FieldName),
                                     fill != fills.end() ? SheetCellText(cellOf(*fill)) : QString(),
                                     fault.Reason.simplified()});
                }
            }
        } catch (...) {
            // Cancel drops the half-filled row before the exception is passed on.
            target.Cancel();
            throw;
        }
        if (problems.isEmpty()) {
            target.Post();
            ++load.Loaded;
        } else {
            target.Cancel();
            load.Problems += problems;
        }
        if (progress)
            progress(i + 1);
    }
    return load;
}

QString ImportProblemList(const QList<TImportProblem> &problems, int limit)
{
    QStringList lines;
    // With 25 problems and limit 20 there are 20 lines and then "……另有 5 处.".
    for (int i = 0; i < problems.size() && i < limit; ++i)
        lines.append(problems.at(i).Message());
    if (problems.size() > limit)
        lines.append(QStringLiteral("……另有 %1 处.").arg(problems.size() - limit));
    return lines.join(QStringLiteral("\r\n"));
}

void LoadSheetTable(const TSheetData &sheet, TDataSet &table)
{
    table.Close();
    table.RemoveAllFields();
    for (int i = 0; i < sheet.Columns.size(); ++i) {
        // headings may repeat; field names may not
        TField *field = table.AddField(u"F%1"_s.arg(i + 1), TFieldType::String);
        field->SetDisplayLabel(sheet.Columns.at(i));
    }
    table.Open();
    // Cells beyond the last heading are ignored and null cells are left unset.
    table.BeginLoad(sheet.Rows.size());
    for (const QVariantList &cells : sheet.Rows) {
        const int row = table.AppendLoadedRow();
        for (int i = 0; i < cells.size() && i < sheet.Columns.size(); ++i)
            if (!cells.at(i).isNull())
                table.LoadedColumn(i).SetValue(row, SheetCellText(cells.at(i)));
    }
    table.EndLoad();
}

void SetFieldInRows(TDataSet &ds, TField *field, const QList<int> &rows, const QString &text)
{
    // Sorting makes the rows change in row order whatever order the selection came in.
    QList<int> ordered = rows;
    std::sort(ordered.begin(), ordered.end());
    const int current = ds.RecNo();
    ds.DisableControls();
    // The guard runs on success and on an exception: Cancel drops an edit a failing SetAsString or
    // Post left open, and the old position comes back only when there was one (RecNo above 0).
    const auto restore = qScopeGuard([&] {
        ds.Cancel();
        if (current > 0)
            ds.SetRecNo(current);
        ds.EnableControls();
    });
    for (const int row : std::as_const(ordered)) {
        // Rows are 0-based and RecNo 1-based, hence row + 1.
        ds.SetRecNo(row + 1);
        ds.Edit();
        field->SetAsString(text);
        ds.Post();
    }
}

void DeleteRowsOf(TDataSet &ds, const QList<int> &rows)
{
    QList<int> ordered = rows;
    // from the last, so that the positions of the rows still to go stay as they were
    std::sort(ordered.begin(), ordered.end(), std::greater<>());
    // Duplicates go so that no position is deleted twice, which would remove a different row:
    // {1,3,1} deletes record 4 and then record 2.
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    for (const int row : std::as_const(ordered)) {
        ds.SetRecNo(row + 1);
        ds.Delete();
    }
}
