#pragma once
// The export wizard's files: chosen fields of a data set, by their place in its field list, written as
// separated text, a web page or a workbook, and the formats the wizard offers.

#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;
struct TExportTable;

enum class TExportFormat
{
    Text, // tab-separated text
    Xls,  // the same tab-separated text under the extension "xls"
    Html,
    Csv, // comma-separated text
    Xlsx
};

// One entry of the wizard's choice group "输出格式", with the save dialog's filter and default extension.
struct TExportFormatEntry
{
    TExportFormat Format;
    QString Caption;
    QString Filter;
    QString Extension; // without the dot
    QString Name;      // the command line's word for it
};

// The entries of the choice group, in its order: the entry's index is its place in the list.
const QList<TExportFormatEntry> &ExportFormats();
// The entry with the command line's word; nullptr when there is none.
const TExportFormatEntry *ExportFormatNamed(const QString &name);

// The lines of separated text: the captions each followed by the separator, then one line per row with
// each value followed by it. Values are written as they are: no quoting, no escaping of separators,
// quotes or line breaks inside them.
QStringList SeparatedTextLines(const TExportTable &table, QChar separator);

// Writes the fields at the given positions of the data set's field list, in that order, of every row from
// the first to the last (the current row and the display restored afterwards) into path in the format,
// replacing the file once it is completely written. Text goes out as GBK with CR LF line ends, characters
// GBK lacks in their GB18030 form (character references in a web page). Throws Exception naming the file
// when it cannot be written.
void ExportDataSet(TDataSet &dataSet, const QList<int> &fields, TExportFormat format, const QString &path);
