#pragma once
// The cells of an Excel 97-2003 workbook that FreeXL gives as empty or as bare numbers: a formula, read as
// the value the spreadsheet saved with it; a boolean cell; a number shown with a boolean format (TRUE/FALSE,
// as spreadsheet programs keep booleans). Read straight from the workbook stream of the compound file.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// A cell's place as a key: the row (0-based) in the high bits, the column in the low 16.
inline quint64 BiffCellKey(quint32 row, quint16 column)
{
    return (quint64(row) << 16) | column;
}

// Per sheet, in the order of the workbook's sheet list, the cells above with their values: a double, a
// QString, a bool, a QDate or QDateTime for a formula whose result is shown as a date, or a null QVariant for
// a formula whose result is an error or empty. An unreadable file gives an empty list (FreeXL reports it).
QList<QHash<quint64, QVariant>> ReadBiffExtraCells(const QString &fileName);
// The same from the workbook stream itself (the BIFF8 records).
QList<QHash<quint64, QVariant>> BiffExtraCells(const QByteArray &stream);

// Whether a number format shows TRUE and FALSE: three sections, each a quoted word, the first TRUE and the
// last FALSE (letter case ignored).
bool IsBooleanFormatCode(const QString &formatCode);
