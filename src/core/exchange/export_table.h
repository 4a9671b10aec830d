#pragma once
// The texts an export writes: the titles of the visible columns and, row by row, each column's plain
// field value (not its display format).

#include "grid_column.h"

#include <functional>
#include <QStringList>

// What a column holds, for writers that keep values typed (a workbook); text writers write the texts.
enum class TExportKind
{
    Text,
    Number,  // integers and floats
    Money,   // currency fields, shown with ",0.00"
    DateTime // dates, with a time of day where they have one
};

struct TExportTable
{
    QStringList Captions;
    QList<int> Widths;        // pixels, for writers that size their columns; may be empty
    QList<TExportKind> Kinds; // per column; empty when every column is text
    QList<QStringList> Rows;
};

// Visits every row of an open data set from the first to the last with display updates suspended; the
// current row and the display are restored afterwards, also when visit throws.
void ForEachRow(TDataSet *dataSet, const std::function<void()> &visit);

// The visible columns' titles and, when the data set is open, the rows' plain values.
TExportTable ReadExportTable(TDataSet *dataSet, const TGridColumns &columns);

// The display labels and kinds of the data set's fields at the given positions of its field list, in that
// order, and, when the data set is open, every row's plain values of those fields. A position outside the
// field list raises Exception.
TExportTable ReadFieldTable(TDataSet &dataSet, const QList<int> &fields);
