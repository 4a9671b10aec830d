#pragma once
// Excel 2007 and later workbooks (.xlsx) read through minizip's unzip functions and QXmlStreamReader:
// sheets in workbook order, shared and inline strings, numbers, booleans, error values as their text,
// dates by built-in and custom number formats in the 1900 or 1904 date system.

#include "exchange/sheet_source.h"

#include <QHash>
#include <QSet>

class TUnzipFile;
class TZipPartDevice;

class TXlsxReader : public TSheetSource
{
public:
    // Reads the workbook's sheet list, shared strings and cell styles. Throws Exception when the file is
    // no zip archive, is truncated or holds no workbook.
    explicit TXlsxReader(const QString &fileName);

protected:
    QList<QVariantList> ReadCells(int index) const override;

private:
    // Opens a part of the archive for reading; false when it is missing and not required. Throws for a part
    // that is protected by a password or too large.
    bool OpenPart(const TUnzipFile &zip, const QString &partName, bool required) const;
    // Closes the part read through the device; throws when it was broken or too large.
    void ClosePart(const TUnzipFile &zip, const QString &partName, TZipPartDevice &device) const;
    QByteArray ReadPart(const QString &partName, bool required) const;
    void ReadWorkbook();
    void ReadSharedStrings(const QString &partName);
    void ReadStyles(const QString &partName);
    QVariant CellValue(const QString &type, int style, const QString &value) const;

    QStringList m_sheetParts; // the part of each sheet, in the order of m_sheetNames
    QStringList m_sharedStrings;
    QList<bool> m_dateStyles; // per cell style: whether its number format shows a date
    bool m_date1904 = false;
};
