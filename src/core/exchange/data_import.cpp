#include "data_import.h"

#include "data/column_store.h"
#include "data/dataset.h"
#include "data/field.h"
#include "support/errors.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

void PresetImportMapping(TImportMappings &mapping, const QStringList &columns)
{
    for (TImportMapping &row : mapping) {
        const int column = ImportColumnOf(columns, row.Label);
        row.Source = column < 0 ? QString() : columns.at(column);
    }
}

int ImportColumnOf(const QStringList &columns, const QString &heading)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(heading, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void LoadImportRows(const TSheetData &sheet, const TImportMappings &mapping, TDataSet &target,
                    const TImportProgress &progress)
{
    // Which field takes which column, settled once for every row.
    struct TFill
    {
        TField *Field;
        int Column;
        const TImportMapping *Row;
    };
    QList<TFill> fills;
    for (const TImportMapping &row : mapping) {
        if (row.Source.isEmpty())
            continue;
        const int column = ImportColumnOf(sheet.Columns, row.Source);
        if (column < 0)
            throw Exception(QStringLiteral("工作表“%1”没有“%2”列.").arg(sheet.Name, row.Source));
        fills.append({target.FieldByName(row.FieldName), column, &row});
    }

    for (int i = 0; i < sheet.Rows.size(); ++i) {
        const QVariantList &cells = sheet.Rows.at(i);
        target.Append();
        try {
            for (const TFill &fill : fills) {
                const QVariant cell = fill.Column < cells.size() ? cells.at(fill.Column) : QVariant();
                try {
                    fill.Field->SetValue(cell);
                } catch (const Exception &error) {
                    // the spreadsheet numbers the heading row 1, so the first data row is row 2
                    throw Exception(QStringLiteral("工作表“%1”第 %2 行“%3”列的值“%4”不能导入为“%5”: %6")
                                        .arg(sheet.Name, QString::number(i + 2),
                                             sheet.Columns.at(fill.Column), SheetCellText(cell),
                                             fill.Row->Label, error.Message()));
                }
            }
            target.Post();
        } catch (...) {
            // the row being filled goes; the rows before it stay
            target.Cancel();
            throw;
        }
        if (progress)
            progress(i + 1);
    }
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
    QList<int> ordered = rows;
    std::sort(ordered.begin(), ordered.end());
    const int current = ds.RecNo();
    ds.DisableControls();
    const auto restore = qScopeGuard([&] {
        ds.Cancel();
        if (current > 0)
            ds.SetRecNo(current);
        ds.EnableControls();
    });
    for (const int row : std::as_const(ordered)) {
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
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    for (const int row : std::as_const(ordered)) {
        ds.SetRecNo(row + 1);
        ds.Delete();
    }
}
