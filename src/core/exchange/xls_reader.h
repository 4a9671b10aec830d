#pragma once
// Excel 97-2003 workbooks (.xls, BIFF8) read through FreeXL: sheet names and cells by type.

#include "exchange/sheet_source.h"

class TXlsReader : public TSheetSource
{
public:
    // Opens the workbook and reads its sheet names. Throws Exception when the file is no workbook, is
    // broken or protected by a password.
    explicit TXlsReader(const QString &fileName);
    ~TXlsReader() override;
    TXlsReader(const TXlsReader &) = delete;
    TXlsReader &operator=(const TXlsReader &) = delete;

protected:
    QList<QVariantList> ReadCells(int index) const override;

private:
    void ReadSheetNames();

    const void *m_handle = nullptr;
};
