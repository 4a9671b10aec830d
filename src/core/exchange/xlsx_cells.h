#pragma once
// What every spreadsheet writer of the program shares over the .xlsx library: cell text and failures.

#include <QByteArray>
#include <QString>
#include <xlsxwriter.h>

// A cell's text as the library takes it, cut to the most a cell holds (32,767 characters).
QByteArray XlsxCellText(const QString &text);
// Throws Exception saying the file at path cannot be written, with the library's reason.
[[noreturn]] void ThrowXlsxError(const QString &path, lxw_error error);
