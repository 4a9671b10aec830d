/*
 * Lists the export formats the wizard and the command line offer, and writes a data set's chosen
 * fields in one of them. ExportDataSet reads the fields once into a table of captions and text
 * rows. It then hands that table to the writer for the format: separated text lines written as
 * GBK, the HTML writer or the XLSX writer.
 */
#include "data_export.h"

#include "export_table.h"
#include "gbk_text_file.h"
#include "html_export.h"
#include "xlsx_export.h"

using namespace Qt::StringLiterals;

const QList<TExportFormatEntry> &ExportFormats()
{
    // The list is built once on first use. The pointers ExportFormatNamed returns point into it
    // and stay valid for the program's run.
    static const QList<TExportFormatEntry> formats{
        {TExportFormat::Text, QStringLiteral("文本文件 (*.txt)"), QStringLiteral("文本文件(*.txt)|*.txt"),
         QStringLiteral("txt"), QStringLiteral("txt")},
        {TExportFormat::Xls, QStringLiteral("Microsoft Excel电子表格 (*.xls)"),
         QStringLiteral("Microsoft Excel 电子表格 (*.xls)|*.xls"), QStringLiteral("xls"),
         QStringLiteral("xls")},
        {TExportFormat::Html, QStringLiteral("网页 (*.html)"),
         QStringLiteral("网页文件(*.htm;*.html)|*.htm;*.html"), QStringLiteral("html"),
         QStringLiteral("html")},
        {TExportFormat::Csv, QStringLiteral("CSV文件 (*.csv)"), QStringLiteral("CSV文件(*.csv)|*.csv"),
         QStringLiteral("csv"), QStringLiteral("csv")},
        {TExportFormat::Xlsx, QStringLiteral("Excel 工作簿 (*.xlsx)"),
         QStringLiteral("Excel 工作簿(*.xlsx)|*.xlsx"), QStringLiteral("xlsx"), QStringLiteral("xlsx")},
    };
    return formats;
}

const TExportFormatEntry *ExportFormatNamed(const QString &name)
{
    // The first entry whose Name matches, ignoring case, is returned; "CSV", for example, finds
    // the Csv entry.
    for (const TExportFormatEntry &entry : ExportFormats())
        if (entry.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

QStringList SeparatedTextLines(const TExportTable &table, QChar separator)
{
    auto line = [separator](const QStringList &texts) {
        QString text;
        for (const QString &value : texts) {
            // Values go out as they are, except one that opens with a quote: a reader would take it for
            // the start of a quoted field, so it is quoted itself (its quotes doubled) and reads back whole.
            if (value.startsWith(u'"'))
                text += u'"' + QString(value).replace(u"\""_s, u"\"\""_s) + u'"' + separator;
            else
                text += value + separator;
        }
        // Every value, including the last, is followed by the separator, so a line of three values
        // ends with one.
        return text;
    };
    QStringList lines;
    lines.reserve(table.Rows.size() + 1);
    lines.append(line(table.Captions));
    for (const QStringList &row : table.Rows)
        lines.append(line(row));
    return lines;
}

void ExportDataSet(TDataSet &dataSet, const QList<int> &fields, TExportFormat format, const QString &path)
{
    // The fields are read once into text, so every format writes the same captions and values.
    const TExportTable table = ReadFieldTable(dataSet, fields);
    switch (format) {
    case TExportFormat::Text:
    case TExportFormat::Xls:
        WriteGbkTextFile(path, SeparatedTextLines(table, QLatin1Char('\t')));
        break;
    case TExportFormat::Csv:
        WriteGbkTextFile(path, SeparatedTextLines(table, QLatin1Char(',')));
        break;
    case TExportFormat::Html:
        WriteHtmlExport(path, table);
        break;
    case TExportFormat::Xlsx:
        WriteXlsxExport(path, table, TXlsxExportStyle{true, true, true});
        break;
    }
}
