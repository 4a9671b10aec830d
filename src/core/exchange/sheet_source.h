#pragma once
// A workbook opened for the import: its sheets in workbook order, and for one sheet the column headings of
// its first row and the rows below them as typed values. Excel 97-2003 (.xls), Excel 2007 and later (.xlsx)
// and separated text (CSV, tab-separated) are read; the kind is found from the file's content.

#include <memory>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One sheet read whole. Columns are the headings of the first row (an empty heading is named "F" and the
// column's number, as the desktop spreadsheet driver names it); every row has one value per column: a
// QString, a double, a bool, a QDate or a QDateTime, or a null QVariant for an empty cell.
struct TSheetData
{
    QString Name;
    QStringList Columns;
    QList<QVariantList> Rows;
};

class TSheetSource
{
public:
    virtual ~TSheetSource() = default;

    const QString &FileName() const { return m_fileName; }
    // The sheets in workbook order.
    const QStringList &SheetNames() const { return m_sheetNames; }
    // Reads one sheet (0 is the first). Throws Exception with a message for the user when the sheet
    // cannot be read.
    TSheetData ReadSheet(int index) const;
    // The sheet of that name (letter case ignored); the name may be given as its table name "[name]".
    TSheetData ReadSheet(const QString &name) const;

protected:
    explicit TSheetSource(QString fileName) : m_fileName(std::move(fileName)) {}
    // The cells of one sheet row by row, the first row included; rows may be ragged.
    virtual QList<QVariantList> ReadCells(int index) const = 0;

    QStringList m_sheetNames;

private:
    QString m_fileName;
};

// Opens the file by its content: an OLE2 compound file as an .xls workbook, a zip archive as an .xlsx
// workbook, anything else as separated text. Throws Exception with a message naming the file when it is
// missing, empty, broken, truncated, protected by a password or no table at all. The caller owns the result.
std::unique_ptr<TSheetSource> OpenSheetSource(const QString &fileName);

// The name the import shows a sheet's table by: the sheet name in square brackets.
QString SheetTableName(const QString &sheetName);

// A cell value as text: the column headings and messages show values this way (numbers without needless
// decimals, dates as yyyy-MM-dd, TRUE/FALSE).
QString SheetCellText(const QVariant &value);
