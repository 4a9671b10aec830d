#pragma once
// The spreadsheet exports: an .xlsx workbook with the titles in row 1 and the rows below them. Text
// columns are stored as text, so codes like 0101 keep their leading zeros; columns the table marks as
// numbers, money or dates are stored as such.

#include "export_table.h"

// How the workbook looks beyond its cells.
struct TXlsxExportStyle
{
    // The title row in bold and kept in view while the rows scroll.
    bool BoldFrozenHeader = false;
    // Each column as wide as its longest text; otherwise the table's widths in pixels.
    bool FitColumns = false;
    // Each row goes to the file as soon as it is written, its texts kept in its cells instead of one table
    // of texts: many times faster for long lists and a fraction of the memory.
    bool RowByRow = false;
};

// Writes the workbook, replacing the file. Throws Exception with the file name and the reason when it
// cannot be written.
void WriteXlsxExport(const QString &path, const TExportTable &table, const TXlsxExportStyle &style = {});
