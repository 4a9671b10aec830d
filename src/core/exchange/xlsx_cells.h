#pragma once
// What every spreadsheet writer of the program shares over the .xlsx library: cell text and failures.

#include <QByteArray>
#include <QString>
#include <xlsxwriter.h>

// A cell's text as the library takes it, cut to the most a cell holds (32,767 characters).
QByteArray XlsxCellText(const QString &text);
// Throws Exception saying the file at path cannot be written, with the library's reason.
[[noreturn]] void ThrowXlsxError(const QString &path, lxw_error error);

// While it lives, the library's own "[ERROR]" lines (it writes them to the standard error stream) go nowhere:
// the failure reaches the user as the program's message instead.
class TQuietLibraryErrors
{
public:
    TQuietLibraryErrors();
    ~TQuietLibraryErrors();
    TQuietLibraryErrors(const TQuietLibraryErrors &) = delete;
    TQuietLibraryErrors &operator=(const TQuietLibraryErrors &) = delete;
};
