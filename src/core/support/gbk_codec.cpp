#include "gbk_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

namespace {

constexpr char32_t Euro = 0x20AC;

// GB18030 writes every character GBK holds with GBK's bytes, apart from the euro sign (0x80 in GBK) and
// the user-defined area, and writes the rest too.
QByteArray EncodeGb18030(QStringView text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// How many of the text's non-ASCII characters are in the national standard's basic set (GB2312: the
// common hanzi, symbols and full-width forms, two bytes each at or above A1), and how many there are.
// Real Chinese text is almost all basic set; the same bytes read in the wrong encoding are mostly not.
std::pair<qsizetype, qsizetype> BasicSetShare(const QString &text)
{
    qsizetype basic = 0, total = 0;
    // a sample decides: the first few thousand characters
    constexpr qsizetype Sample = 4096;
    for (const char32_t u : text.toUcs4()) {
        if (u < 0x80)
            continue;
        if (++total > Sample) {
            total = Sample;
            break;
        }
        const QByteArray bytes = EncodeGb18030(QString::fromUcs4(&u, 1));
        if (bytes.size() == 2 && uchar(bytes.at(0)) >= 0xA1 && uchar(bytes.at(1)) >= 0xA1)
            ++basic;
    }
    return {basic, total};
}

} // namespace

QByteArray EncodeGbk(const QString &text)
{
    return EncodeGb18030(text);
}

QString DecodeGbk(QByteArrayView bytes, bool *ok)
{
    QString text;
    text.reserve(bytes.size());
    bool clean = true;
    // GB18030 has no single byte 0x80: the stretches between euro signs of the Windows code page are
    // decoded on their own. A byte 0x80 is a euro sign only where a character starts.
    qsizetype start = 0;
    qsizetype i = 0;
    const auto flush = [&](qsizetype end) {
        if (end <= start)
            return;
        QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
        text += decoder.decode(bytes.sliced(start, end - start));
        clean = clean && !decoder.hasError();
    };
    const qsizetype n = bytes.size();
    qsizetype charStart = 0;
    while (i < n) {
        charStart = i;
        const uchar c = uchar(bytes.at(i));
        if (c < 0x80) {
            ++i;
        } else if (c == 0x80) {
            flush(i);
            text += QChar(char16_t(Euro));
            start = ++i;
        } else if (c == 0xFF) {
            ++i; // no character starts with it; the decoder reports it
        } else if (i + 1 < n && uchar(bytes.at(i + 1)) >= 0x30 && uchar(bytes.at(i + 1)) <= 0x39) {
            i += 4; // a four-byte form
        } else {
            i += 2;
        }
    }
    if (i > n) {
        // the last character is cut short: the decoder would drop it silently
        flush(charStart);
        text += QChar::ReplacementCharacter;
        clean = false;
    } else {
        flush(n);
    }
    if (ok)
        *ok = clean;
    return text;
}

bool GbkHolds(char32_t character)
{
    if (character < 0x80 || character == Euro)
        return true;
    const QString one = QString::fromUcs4(&character, 1);
    // GB18030 adds four-byte forms for what GBK lacks; GBK's own characters take one or two bytes
    return EncodeGb18030(one).size() <= 2;
}

qsizetype GbkLength(const QString &text)
{
    return EncodeGb18030(text).size();
}

QString DecodeTextFile(const QByteArray &content, bool *ok)
{
    if (ok)
        *ok = true;
    if (const auto bom = QStringConverter::encodingForData(content)) {
        QStringDecoder decoder(*bom); // drops the byte-order mark
        QString text = decoder.decode(content);
        if (ok)
            *ok = !decoder.hasError();
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(content);
    bool gbkClean = false;
    QString gbk = DecodeGbk(content, &gbkClean);
    if (!utf8.hasError()) {
        // Valid UTF-8 is UTF-8 unless the bytes read as GBK make the more plausible Chinese text.
        const auto [utf8Basic, utf8Total] = BasicSetShare(text);
        if (utf8Total == 0 || !gbkClean)
            return text;
        const auto [gbkBasic, gbkTotal] = BasicSetShare(gbk);
        if (gbkBasic * utf8Total <= utf8Basic * gbkTotal)
            return text;
    }
    if (ok)
        *ok = gbkClean;
    return gbk;
}
