#pragma once
// Separated text as a one-sheet workbook: CSV with quoting (quoted separators, doubled quotes, line breaks
// inside quotes) or tab-separated text as the program's own text exports write it. The text may be GBK,
// GB18030 or UTF-8 with or without a byte-order mark.

#include "exchange/sheet_source.h"

#include <QByteArray>

class TTextSheet : public TSheetSource
{
public:
    // Reads and decodes the file; the sheet is named after the file. Throws Exception when the file
    // cannot be read, holds no text (binary content) or holds bytes that are neither UTF-8 nor GBK.
    explicit TTextSheet(const QString &fileName);

    // The text of file content: UTF-8 or UTF-16 after a byte-order mark, UTF-8 when the bytes are valid
    // UTF-8, GB18030 (which holds every GBK text) otherwise.
    static QString DecodeText(const QByteArray &content);
    // Splits text into rows of fields. The separator is a tab when the first line holds one outside
    // quotes, a comma otherwise. A field is quoted only when the quoting is well formed: a quote opens it,
    // inner quotes are doubled and the closing quote ends it (a separator, a line end or the end follows);
    // any other field, quotes and all, is the text as it stands. Empty fields are null values, the others
    // texts.
    static QList<QVariantList> SplitRows(const QString &text);
    // The length of the well-formed quoted field that starts at position from (a quote), up to and with
    // its closing quote; 0 when the field there is not well formed.
    static qsizetype QuotedFieldLength(QStringView text, qsizetype from, QChar separator);

protected:
    QList<QVariantList> ReadCells(int index) const override;

private:
    QString m_text;
};
