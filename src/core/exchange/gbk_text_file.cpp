/*
 * Encodes text as GBK bytes and writes it as CR LF-ended lines through WriteFileSafely. With a
 * substitute, ToGbk collects characters GBK holds into a run and encodes the run in one call,
 * flushing it before each character GBK lacks is replaced.
 */
#include "gbk_text_file.h"

#include "support/gbk_codec.h"
#include "support/safe_file.h"

QByteArray ToGbk(const QString &text, const std::function<QString(char32_t)> &substitute)
{
    if (!substitute)
        return EncodeGbk(text);
    // Characters GBK lacks take the caller's substitute, one at a time.
    QByteArray bytes;
    QString run; // characters GBK holds, encoded together
    // Walks code points, so a character outside the BMP reaches substitute once, not as two
    // surrogates.
    for (const char32_t code : text.toUcs4()) {
        if (GbkHolds(code)) {
            run += QString::fromUcs4(&code, 1);
            continue;
        }
        bytes += EncodeGbk(run);
        run.clear();
        bytes += EncodeGbk(substitute(code));
    }
    return bytes + EncodeGbk(run);
}

void WriteGbkTextFile(const QString &path, const QStringList &lines,
                      const std::function<QString(char32_t)> &substitute)
{
    QByteArray content;
    for (const QString &line : lines)
        content += ToGbk(line, substitute) + QByteArrayLiteral("\r\n");
    WriteFileSafely(path, content);
}
