#include "text_sheet.h"

#include "support/errors.h"
#include "support/gbk_codec.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Tabs, line breaks and the end-of-file mark of old editors are the only control characters a text
// table holds; anything else means the file is no text.
bool IsText(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n' && c != u'\f' &&
               c.unicode() != 0x1A;
    });
}

QChar FindSeparator(const QString &text)
{
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u'\t')
            return u'\t';
    }
    return u',';
}

} // namespace

TTextSheet::TTextSheet(const QString &fileName) : TSheetSource(fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("无法打开文件%1:%2").arg(fileName, file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("无法读取文件%1:%2").arg(fileName, file.errorString()));
    bool decoded = false;
    m_text = DecodeTextFile(content, &decoded);
    if (!IsText(m_text))
        throw Exception(QStringLiteral("文件%1既不是 Excel 工作簿也不是文本文件,无法导入.").arg(fileName));
    // Read in the wrong encoding, the headings and every text would be garbage.
    if (!decoded)
        throw Exception(
            QStringLiteral("文件%1中有既不是 UTF-8 也不是 GBK 的字节,文件可能已经损坏或是用其他编码保存的, "
                           "请用 UTF-8 或 GBK 另存后再导入.")
                .arg(fileName));
    if (m_text.trimmed().isEmpty())
        throw Exception(QStringLiteral("文件%1是空的,没有可以导入的数据.").arg(fileName));
    m_sheetNames.append(QFileInfo(fileName).completeBaseName());
}

QString TTextSheet::DecodeText(const QByteArray &content)
{
    return DecodeTextFile(content);
}

QList<QVariantList> TTextSheet::SplitRows(const QString &text)
{
    const QChar separator = FindSeparator(text);
    QList<QVariantList> rows;
    QVariantList row;
    QString field;
    bool fieldStarted = false; // the line has a field open (so an empty line gives no row)
    int line = 1;
    bool quotedField = false; // the field was quoted: nothing may follow its closing quote
    auto endField = [&] {
        row.append(field.isEmpty() ? QVariant() : QVariant(field));
        field.clear();
        quotedField = false;
    };
    auto endRow = [&] {
        endField();
        rows.append(std::move(row));
        row = {};
        fieldStarted = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const qsizetype quoted =
            c == u'"' && field.isEmpty() && !quotedField ? QuotedFieldLength(text, i, separator) : 0;
        if (quoted > 0) {
            // inner quotes come doubled
            for (qsizetype k = i + 1; k < i + quoted - 1; ++k) {
                const QChar q = text.at(k);
                if (q == u'\n')
                    ++line;
                field.append(q);
                if (q == u'"')
                    ++k;
            }
            i += quoted - 1;
            quotedField = true;
            fieldStarted = true;
        } else if (c == separator) {
            endField();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            ++line;
            if (fieldStarted || !field.isEmpty() || !row.isEmpty())
                endRow();
            else
                rows.append(QVariantList()); // an empty line is an empty row
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

qsizetype TTextSheet::QuotedFieldLength(QStringView text, qsizetype from, QChar separator)
{
    const qsizetype n = text.size();
    if (from >= n || text.at(from) != u'"')
        return 0;
    for (qsizetype i = from + 1; i < n; ++i) {
        if (text.at(i) != u'"')
            continue;
        if (i + 1 < n && text.at(i + 1) == u'"') {
            ++i; // a doubled quote
            continue;
        }
        // the closing quote must end the field
        const bool ends =
            i + 1 == n || text.at(i + 1) == separator || text.at(i + 1) == u'\r' || text.at(i + 1) == u'\n';
        return ends ? i + 1 - from : 0;
    }
    return 0; // never closed
}

QList<QVariantList> TTextSheet::ReadCells(int) const
{
    return SplitRows(m_text);
}
