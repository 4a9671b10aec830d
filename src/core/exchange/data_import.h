#pragma once
// The general half of an import: which source column fills which target field, and turning the rows of a
// sheet into new rows of a data set, each value converted by the field it goes into.

#include "sheet_source.h"

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;
class TField;

// One row of the mapping: the target field, the caption users know it by, and the heading of the source
// column that fills it (empty: the field stays empty).
struct TImportMapping
{
    QString FieldName;
    QString Label;
    QString Source;
};
using TImportMappings = QList<TImportMapping>;

// Called with the number of rows done so far.
using TImportProgress = std::function<void(int done)>;

// Presets every row whose caption is one of the headings (letter case ignored) to that heading and empties
// the others.
void PresetImportMapping(TImportMappings &mapping, const QStringList &columns);

// The position of the heading among the columns, letter case ignored; -1 when there is none.
int ImportColumnOf(const QStringList &columns, const QString &heading);

// Appends one row to the open target per sheet row, in sheet order, filling each mapped field from its
// column. A value the field cannot take ends the loading with an Exception whose message names the sheet,
// the row as the spreadsheet numbers it, the heading, the value and the field; the rows before it stay.
// A mapping naming a field the target does not have, or a heading the sheet does not have, is an error too.
void LoadImportRows(const TSheetData &sheet, const TImportMappings &mapping, TDataSet &target,
                    const TImportProgress &progress = {});

// The sheet as a table for looking at: one text field per column, captioned by its heading, each cell as
// SheetCellText shows it. The table is closed and its fields replaced.
void LoadSheetTable(const TSheetData &sheet, TDataSet &table);

// The preview's bulk change: sets the field to the text in each of the visible rows (0-based), in row order,
// posting each. Views stop following meanwhile, and the current row is the same afterwards, also when a row
// cannot take the text (that error is passed on; the rows before it keep the text).
void SetFieldInRows(TDataSet &ds, TField *field, const QList<int> &rows, const QString &text);

// Deletes the visible rows (0-based) from the data set alone.
void DeleteRowsOf(TDataSet &ds, const QList<int> &rows);
