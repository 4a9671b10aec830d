/*
 * Checks the export wizard's choices, writes the file and offers to open it; it also rewrites a
 * file name's extension when a format is chosen.
 */
#include "data_exporter.h"

#include "data/dataset.h"
#include "data_export.h"
#include "support/interaction.h"
#include "support/messages.h"

#include <algorithm>
#include <QFileInfo>

// The checks run in a fixed order (fields, format index, blank file name, overwriting), and the
// first that fails shows its message and returns its stop before anything is written.
TExportStop ConfirmExport(TDataSet &dataSet, const QList<int> &fields, int formatIndex,
                          const QString &fileName)
{
    if (fields.isEmpty()) {
        ShowPlainMessage(QStringLiteral("没有选择任何要导出的列,请返回上一步并选择."));
        return TExportStop::NoFields;
    }
    if (formatIndex < 0 || formatIndex >= ExportFormats().size()) {
        ShowPlainMessage(QStringLiteral("必须指定要导出的格式."));
        return TExportStop::NoFormat;
    }
    if (fileName.trimmed().isEmpty()) {
        ShowPlainMessage(QStringLiteral("必须指定要导出的文件位置."));
        return TExportStop::NoFile;
    }
    if (QFileInfo::exists(fileName) &&
        !AskWarningYesNo(QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?")))
        return TExportStop::NotOverwritten;
    // The file name goes to ExportDataSet untrimmed; only the blank test above trims it.
    ExportDataSet(dataSet, fields, ExportFormats().at(formatIndex).Format, fileName);
    // the count the data set reports, read after the walk that wrote every row
    const int recordCount = dataSet.Active() ? dataSet.RecordCount() : 0;
    if (AskQuestion(QStringLiteral("\r\n数据导出成功,共 ") + QString::number(recordCount) +
                    QStringLiteral("条记录,是否现在就打开?    ")))
        Interaction().OpenDocument(QFileInfo(fileName).absoluteFilePath());
    return TExportStop::Done;
}

QString ChangeFileExt(const QString &fileName, const QString &extension)
{
    if (fileName.isEmpty())
        return fileName;
    // Only a dot after the last slash or backslash counts as the extension, so "C:\data.v1\report"
    // with "csv" gives "C:\data.v1\report.csv", while "a.txt" gives "a.csv".
    const qsizetype folderEnd =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > folderEnd ? fileName.left(dot) : fileName;
    return stem + QLatin1Char('.') + extension;
}
