#include "data_import.h"

#include "data/dataset.h"
#include "data/field.h"
#include "support/errors.h"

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
        for (const TFill &fill : fills) {
            const QVariant cell = fill.Column < cells.size() ? cells.at(fill.Column) : QVariant();
            try {
                fill.Field->SetValue(cell);
            } catch (const Exception &error) {
                target.Cancel();
                // the spreadsheet numbers the heading row 1, so the first data row is row 2
                throw Exception(QStringLiteral("工作表“%1”第 %2 行“%3”列的值“%4”不能导入为“%5”: %6")
                                    .arg(sheet.Name, QString::number(i + 2), sheet.Columns.at(fill.Column),
                                         SheetCellText(cell), fill.Row->Label, error.Message()));
            }
        }
        target.Post();
        if (progress)
            progress(i + 1);
    }
}
