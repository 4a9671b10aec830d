#pragma once
// The general half of an import: which source column fills which target field, and turning the rows of a
// sheet into new rows of a data set, each value converted by the field it goes into.

#include "sheet_source.h"

#include <functional>
#include <QDate>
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
    // Other headings that name the field (the captions of the editor's boxes, say), tried after Label.
    QStringList Aliases = {};
    // Turns a cell into the field's value where the field's own conversion is not the whole story (a
    // method given by its name); throws EConvertError with the reason for a value it refuses.
    std::function<QVariant(const QVariant &cell)> Convert = {};
};
using TImportMappings = QList<TImportMapping>;

// Called with the number of rows done so far.
using TImportProgress = std::function<void(int done)>;

// Presets every row to the heading that names it and empties the others: a heading equal to the caption or
// an alias wins, else one equal to it after trimming blanks and ignoring letter case, when only one is.
void PresetImportMapping(TImportMappings &mapping, const QStringList &columns);

// The position of the heading among the columns: the exact heading, else the one equal to it with letter
// case ignored; -1 when there is none.
int ImportColumnOf(const QStringList &columns, const QString &heading);

// The headings that no row of the mapping takes, in sheet order.
QStringList UnmappedColumns(const QStringList &columns, const TImportMappings &mapping);
// The headings that more than one column has, each once.
QStringList RepeatedHeadings(const QStringList &columns);

// A value of the sheet that cannot go in, and where it is.
struct TImportProblem
{
    int Row = 0;    // as the spreadsheet numbers it: the heading row is 1
    QString Column; // the heading of the column, or the field's caption when no column fills it
    QString Value;  // the cell as the sheet shows it
    QString Reason;
    // 第 3 行, 列“名称”, 值“…”: reason
    QString Message() const;
};

// A field of the current target row that the row's own rules refuse, and why.
struct TImportFault
{
    QString FieldName;
    QString Reason;
};
// The rules of a whole row, run on the target's row before it is posted (its cells are in); it may fill in
// values the rules derive. Returns the row's faults; none lets the row in.
using TImportRowCheck = std::function<QList<TImportFault>()>;

// What loading the rows came to.
struct TImportLoad
{
    int Loaded = 0;                 // rows appended to the target
    int EmptyRows = 0;              // rows whose every mapped cell is empty: no data, skipped
    QList<TImportProblem> Problems; // of the refused rows, in row order
    // The refused rows, each once, in order.
    QList<int> RefusedRows() const;
};

// A cell as the value of a field: texts as the sheet shows them and no longer than the field (counted as
// the editor counts); whole numbers; amounts with thousands separators and a currency sign (1,234.50,
// ￥1,234.50); dates as yyyy-mm-dd, yyyy/m/d, yyyy.m.d, yyyymmdd or yyyy年m月d日, with or without a time of
// day, or a spreadsheet serial number, within the years the database reads back. An empty cell is null.
// Anything else raises EConvertError with the reason.
QVariant ImportCellValue(const TField &field, const QVariant &cell);

// The dates an import takes, as the stored dates read back.
QDate FirstImportDate();
QDate LastImportDate();

// Appends one row to the open target per sheet row, in sheet order, filling each mapped field from its
// column. A row whose every mapped cell is empty is skipped and counted. A row with a value its field cannot
// take, or that check refuses, is left out and its problems listed; the other rows go in. Throws Exception
// when nothing is mapped (no heading matches a field), when a mapped heading is not in the sheet or names
// more than one column, or when the mapping names a field the target does not have.
TImportLoad LoadImportRows(const TSheetData &sheet, const TImportMappings &mapping, TDataSet &target,
                           const TImportProgress &progress = {}, const TImportRowCheck &check = {});

// The list of refused rows for a message: one line per problem, at most limit lines, then how many more.
QString ImportProblemList(const QList<TImportProblem> &problems, int limit = 20);

// The sheet as a table for looking at: one text field per column, captioned by its heading, each cell as
// SheetCellText shows it. The table is closed and its fields replaced.
void LoadSheetTable(const TSheetData &sheet, TDataSet &table);

// The preview's bulk change: sets the field to the text in each of the visible rows (0-based), in row order,
// posting each. Views stop following meanwhile, and the current row is the same afterwards, also when a row
// cannot take the text (that error is passed on; the rows before it keep the text).
void SetFieldInRows(TDataSet &ds, TField *field, const QList<int> &rows, const QString &text);

// Deletes the visible rows (0-based) from the data set alone.
void DeleteRowsOf(TDataSet &ds, const QList<int> &rows);
