#pragma once
// Dates in spreadsheet cells: which number formats show a date or a time, and the date a serial number
// stands for.

#include <QStringView>
#include <QVariant>

// Whether a built-in number format (by its id) shows a date or a time: 14-22 and 45-47, and the
// date formats of Chinese, Japanese and Korean Excel (27-36, 50-58).
bool IsBuiltInDateFormat(int formatId);

// Whether a format code shows a date or a time: it holds d, m, y, h or s (any case) outside quoted
// text, brackets ([Red], [$-804]), escaped characters and the first section's alternatives.
bool IsDateFormatCode(QStringView formatCode);

// The value a serial number stands for: a QDate for a whole number, a QDateTime when it has a time of
// day (rounded to the second). In the 1900 system serial 1 is 1900-01-01 and serial 60 is the 29 February
// 1900 that spreadsheets count but the calendar does not have: it reads as 1900-02-28, and later serials
// count one day less. In the 1904 system serial 0 is 1904-01-01. A serial before the first day or after
// 9999-12-31 stays the number it is.
QVariant ExcelSerialToDate(double serial, bool date1904);
