#include "gbk_text_file.h"

#include "support/safe_file.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

QByteArray Encode(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QByteArray EncodeGb18030(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

bool RoundTrips(const QString &text, const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    const QString back = decoder.decode(bytes);
    return back == text;
}

} // namespace

QByteArray ToGbk(const QString &text, const std::function<QString(char32_t)> &substitute)
{
    QByteArray bytes = Encode(text);
    if (RoundTrips(text, bytes))
        return bytes;
    // Some character has no GBK code: go through the text one character at a time.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, length);
        const QByteArray encoded = Encode(one);
        if (RoundTrips(one, encoded)) {
            bytes += encoded;
        } else {
            const char32_t code =
                length == 2 ? QChar::surrogateToUcs4(one.at(0), one.at(1)) : one.at(0).unicode();
            bytes += substitute ? Encode(substitute(code)) : EncodeGb18030(one);
        }
        i += length;
    }
    return bytes;
}

void WriteGbkTextFile(const QString &path, const QStringList &lines,
                      const std::function<QString(char32_t)> &substitute)
{
    QByteArray content;
    for (const QString &line : lines)
        content += ToGbk(line, substitute) + QByteArrayLiteral("\r\n");
    WriteFileSafely(path, content);
}
