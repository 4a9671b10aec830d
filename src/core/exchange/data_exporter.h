#pragma once
// What the export wizard does when it is closed with OK: the checks of the choice in their order, the
// question before overwriting a file, the writing, and the offer to open the file.

#include <QList>
#include <QString>

class TDataSet;

// Why the wizard stays open, or Done when the file was written and the wizard closes.
enum class TExportStop
{
    Done,
    NoFields,      // no field chosen
    NoFormat,      // no format chosen
    NoFile,        // the file box is blank: the box takes the focus
    NotOverwritten // the file exists and the user did not answer Yes
};

// Runs the confirmation for the fields (places in the data set's field list), the format's index in
// ExportFormats() (-1 for none) and the file box's text: each failed check shows its message and stops;
// the file is written under the box's text as it is; then the question with the data set's record count,
// and on OK the file opened with the desktop's program for it. A file that cannot be written raises
// Exception naming it (the wizard stays open).
TExportStop ConfirmExport(TDataSet &dataSet, const QList<int> &fields, int formatIndex,
                          const QString &fileName);

// The file box's text after choosing a format: the extension of the file name changed to "." + extension
// (added when it has none); an empty text stays empty.
QString ChangeFileExt(const QString &fileName, const QString &extension);
