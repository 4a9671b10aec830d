// The one 8-bit encoding of the program's files: the bytes of each kind of character, the euro sign in both
// of its forms, every character read back as written, and how a text file's encoding is recognised.
#include "support/gbk_codec.h"

#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;

class TestGbkCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a text with its exact encoded bytes. The euro sign is written in its GB18030
    // two-byte form, and a character beyond the two-byte set takes four bytes, so EncodeGbk also
    // writes the four-byte sequences.
    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << u"A-1,"_s << QByteArray("A-1,");
        QTest::newRow("hanzi") << u"中"_s << QByteArray::fromHex("d6d0");
        QTest::newRow("euro sign as GB18030 writes it") << u"a€b"_s << QByteArray::fromHex("61a2e362");
        QTest::newRow("middle dot") << u"·"_s << QByteArray::fromHex("a1a4");
        QTest::newRow("character outside GBK in four bytes")
            << u"\U00020000"_s << QByteArray::fromHex("95328236");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    // One row checks three things: the bytes written, that GbkLength equals their count (encoded
    // length, not characters: "中" counts 2), and that decoding gives the text back with ok set.
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(EncodeGbk(text), bytes);
        QCOMPARE(GbkLength(text), bytes.size());
        bool ok = false;
        QCOMPARE(DecodeGbk(bytes, &ok), text);
        QVERIFY(ok);
    }

    // Decoding takes the euro sign in either form: a lone 0x80 byte or the two-byte form, even
    // mixed in one text. 0x80 is the euro only when it starts a character; as a second byte it
    // decodes as GB18030 decodes it. A byte that starts nothing, or a lead byte at the very end,
    // becomes U+FFFD and clears ok.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("euro sign of the Windows code page") << QByteArray("\x80", 1) << u"€"_s << true;
        QTest::newRow("both forms of the euro sign between hanzi")
            << QByteArray::fromHex("d6d080a2e3d6d0") << u"中€€中"_s << true;
        QTest::newRow("0x80 as the second byte of a character is no euro sign")
            << QByteArray::fromHex("8180")
            << QString(QStringDecoder("GB18030").decode(QByteArray::fromHex("8180"))) << true;
        QTest::newRow("a byte that starts nothing") << QByteArray("a\xFF", 2) << u"a\uFFFD"_s << false;
        QTest::newRow("a character cut short") << QByteArray("a\xD6", 2) << u"a\uFFFD"_s << false;
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        // Starts at the opposite of the expected flag, so the comparison fails if DecodeGbk leaves
        // the flag untouched.
        bool clean = !ok;
        QCOMPARE(DecodeGbk(bytes, &clean), text);
        QCOMPARE(clean, ok);
    }

    // Every character the program may be handed comes back as it went out.
    void everyCharacterReadsBack()
    {
        // One string of every code point from U+0001 up to U+2FFFF, leaving out the surrogate
        // range, which is not a character on its own. Encoding and decoding it must lose nothing
        // and set no replacement.
        QString all;
        for (char32_t u = 1; u < 0x30000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            all += QString::fromUcs4(&u, 1);
        }
        bool ok = false;
        QCOMPARE(DecodeGbk(EncodeGbk(all), &ok), all);
        QVERIFY(ok);
    }

    // GbkHolds is true for hanzi, the euro sign and ASCII, and false for Extension B and emoji.
    // The encode rows show Extension B is still written in four bytes, so GbkHolds does not tell
    // what EncodeGbk can write.
    void holds_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("holds");
        QTest::newRow("hanzi") << u"石"_s << true;
        QTest::newRow("euro sign") << u"€"_s << true;
        QTest::newRow("ascii") << u"a"_s << true;
        QTest::newRow("extension B") << u"\U00020000"_s << false;
        QTest::newRow("emoji") << u"\U0001F600"_s << false;
    }

    void holds()
    {
        QFETCH(QString, character);
        QFETCH(bool, holds);
        QCOMPARE(GbkHolds(character.toUcs4().first()), holds);
    }

    // DecodeTextFile chooses the encoding. A byte-order mark decides UTF-8 or UTF-16. Without one,
    // both UTF-8 text that also reads as GBK and GBK bytes that also form valid UTF-8 must come
    // out right, so the choice does not rest on UTF-8 validity alone.
    void textFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("utf-8 with its mark") << QByteArray("\xEF\xBB\xBF名称") << u"名称"_s << true;
        QTest::newRow("utf-16 with its mark")
            << QByteArray("\xFF\xFE\x0D\x54\xF0\x79", 6) << u"名称"_s << true;
        QTest::newRow("utf-8 whose bytes also read as GBK")
            << QByteArray("编码,名称") << u"编码,名称"_s << true;
        QTest::newRow("GBK") << EncodeGbk(u"编码,名称"_s) << u"编码,名称"_s << true;
        QTest::newRow("GBK that is valid utf-8 too") << EncodeGbk(u"说说"_s) << u"说说"_s << true;
        QTest::newRow("ascii") << QByteArray("a,b") << u"a,b"_s << true;
        // a UTF-8 file with one stray byte is neither: read as GBK, and said to be broken
        QTest::newRow("utf-8 with a stray byte") << QByteArray("编码,名称\xFF") << QString() << false;
    }

    void textFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        // Starts at the opposite of the expected flag, so a DecodeTextFile that never sets it
        // fails the check.
        bool clean = !ok;
        const QString read = DecodeTextFile(content, &clean);
        // The stray-byte row carries no expected text, so only its flag is checked.
        if (!text.isEmpty())
            QCOMPARE(read, text);
        QCOMPARE(clean, ok);
    }
};

QTEST_GUILESS_MAIN(TestGbkCodec)
#include "test_gbk_codec.moc"
