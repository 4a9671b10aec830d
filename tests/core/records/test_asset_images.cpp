// Pictures of an asset: decoding every format from a small picture, the thumbnail size rule, the limits on
// size, damaged files, the picture records and the strip's commands with their rights and questions.
#include "data/database.h"
#include "metafile_fixtures.h"
#include "records/asset_image_set.h"
#include "records/image_strip.h"
#include "records/picture.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "test_database.h"
#include "users/operator.h"
#include "users/rights.h"

#include <cstdio>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A w × h picture in one colour, written by Qt's writer of the format.
QByteArray RasterBytes(const QByteArray &format, int w, int h, QColor color)
{
    // The picture is opaque RGB32 in a single colour, so any pixel, including the centre the tests
    // sample, has that colour up to the format's loss.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A failed write only warns and returns whatever reached the buffer, possibly nothing;
    // decodesEveryFormat guards against that with its non-empty check.
    if (!writer.write(image))
        qWarning() << "cannot write" << format << writer.errorString();
    return bytes;
}

// Qt reads GIF but does not write it: one red pixel, a two-colour table and three LZW codes (clear, 0, end).
QByteArray OnePixelGif()
{
    // The bytes are given as hex because Qt has no writer for this format; decodesEveryFormat
    // expects them to decode to 1 × 1 with red at the centre.
    return QByteArray::fromHex("474946383961"
                               "0100"
                               "0100"
                               "80"
                               "0000" // GIF89a, 1 × 1, a table of 2 colours
                               "ff0000"
                               "000000" // red, black
                               "2c"
                               "00000000"
                               "0100"
                               "0100"
                               "00" // the image at 0, 0, 1 × 1
                               "02"
                               "02"
                               "4401"
                               "00" // LZW code size 2, one block of 2 bytes
                               "3b");
}

// The defaults give the 40 × 30 picture that the strip tests expect to see listed back as "40x30".
QByteArray PngBytes(int w = 40, int h = 30, QColor color = Qt::blue)
{
    return RasterBytes("png", w, h, color);
}

// A w × h black 8-bit RGB PNG written without making the image: every row is a filter byte and pixels of
// nought, so the compressed data is one literal nought and then copies of 258 noughts from one byte back,
// in a block of the fixed codes. A 10,000 × 10,000 picture takes 2 MB and no pixel memory until decoded.
QByteArray BlackPng(int w, int h)
{
    // 0x78 0x01 is a zlib header for deflate with a 32 KB window; read as one 16-bit number,
    // 0x7801 = 30721 = 31 × 991, the multiple of 31 that the header check needs.
    QByteArray zlib("\x78\x01", 2);
    quint32 bits = 0;
    int count = 0;
    // Deflate fills each byte from its lowest bit up. The value is shifted above the bits still
    // pending, and whole bytes are flushed, so at most 7 bits wait between calls and an 8-bit code
    // never overflows the 32-bit buffer.
    auto put = [&](quint32 value, int length) { // the lowest bit first
        bits |= value << count;
        count += length;
        while (count >= 8) {
            zlib.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    // Huffman codes are defined from their top bit, but the stream is read from the lowest, so the
    // code is mirrored first: 0x30 in 8 bits, 00110000, goes out as 00001100.
    auto code = [&](quint32 value, int length) { // a Huffman code, its highest bit first
        quint32 reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((value >> i) & 1) << (length - 1 - i);
        put(reversed, length);
    };
    // Every row is one filter byte plus three bytes per pixel, so 10,000 × 10,000 gives 10,000 ×
    // 30,001 = 300,010,000 noughts to compress.
    const qint64 total = qint64(h) * (1 + qint64(w) * 3);
    // The block header fields BFINAL = 1 and BTYPE = 01 are plain numbers rather than Huffman
    // codes, so they go through put without mirroring.
    put(1, 1);     // the last block
    put(1, 2);     // fixed codes
    code(0x30, 8); // literal 0
    // After the one literal, each copy repeats the previous byte 258 times. For 300,010,000
    // noughts that is 1,162,829 copies of 13 bits each and 117 trailing literals, about 1.9 MB in
    // all.
    qint64 left = total - 1;
    for (; left >= 258; left -= 258) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        code(0x30, 8);
    // Code 256 ends the block with seven zero bits; the padding below completes the last byte so
    // the Adler-32 starts on a byte boundary.
    code(0, 7); // end of the block
    if (count > 0)
        put(0, 8 - count);
    // With only noughts, Adler-32's low sum stays 1 and the high sum gains 1 per byte, so it
    // equals the byte count modulo 65521; a 1 × 1 picture (4 bytes) gives 0x00040001.
    const quint32 adler = (quint32(total % 65521) << 16) | 1;
    auto bigEndian = [](quint32 value) {
        const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        return QByteArray(bytes, 4);
    };
    zlib += bigEndian(adler);
    // Each chunk is its length, type, data and a CRC-32 over type and data, worked bit by bit with
    // the reflected polynomial 0xEDB88320 and inverted at the end.
    auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray body = QByteArray(type, 4) + data;
        quint32 crc = 0xFFFFFFFF;
        for (const char byte : body) {
            crc ^= quint8(byte);
            for (int i = 0; i < 8; ++i)
                crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
        return bigEndian(quint32(data.size())) + body + bigEndian(~crc);
    };
    // IHDR holds the width and height big-endian, then bit depth 8, colour type 2 (RGB), and zero
    // for compression, filter and interlace.
    const QByteArray header = bigEndian(quint32(w)) + bigEndian(quint32(h)) + QByteArray("\x08\x02\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", QByteArray());
}

// The path is returned even when writing failed, after a warning, so the test goes on and fails
// when it reads the file.
QString WriteFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning() << "cannot write" << path;
    return path;
}

// Returns the message of an Exception the action throws, or an empty string when it returns
// normally; exceptions of any other type pass through to the test.
QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &error) {
        return error.Message();
    }
    return {};
}

// The picture dialog of the open command: each run closes with OK or Cancel and shows what it is given.
class TFakePictureDialog : public TPictureDialogPrompt
{
public:
    // Answers are taken from the front, one per run: true closes with OK, false with Cancel, and
    // once the list is used up every later run cancels.
    QList<bool> Runs; // Cancel when empty
    // The count already includes the current run when BeforeRun is called, so a hook can act on
    // the second run by testing for 2.
    int Executed = 0;
    // Returned as the dialog's picture on every run; left empty, the open command stores a cleared
    // photo, as renamingDeletingAndOpening shows.
    TPicture Shown;
    QString ShownExt;
    std::function<void()> BeforeRun;

    // BeforeRun runs after the count goes up and before the answer is taken, so rights it changes
    // apply to what the command does with this run's result.
    bool Execute() override
    {
        ++Executed;
        if (BeforeRun)
            BeforeRun();
        return !Runs.isEmpty() && Runs.takeFirst();
    }
    TPicture Picture() const override { return Shown; }
    QString Ext() const override { return ShownExt; }
};

// Logs in an operator holding exactly the rights given.
void LoginWithRights(const QList<int> &rights)
{
    // Clearing first keeps rights or anything else from an earlier login out of the new one.
    CurrentOperator().Clear();
    CurrentOperator().LoginId = u"clerk"_s;
    CurrentOperator().Rights = RightsText(rights);
}

QString RightMessage(int n)
{
    // This is the text the rights check shows, with the right's number appended; the tests wrap it
    // as "\r\n%1\t" when comparing the messages shown.
    return u"对不起,您没有该功能的操作权限,请与管理员联系(%1)."_s.arg(n);
}

} // namespace

class TestAssetImages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts and ends logged out, so rights granted in one test never reach the next.
    void init() { CurrentOperator().Clear(); }
    void cleanup() { CurrentOperator().Clear(); }

    // Each row gives the bytes, the extension they are stored under, the size the decoder must
    // report and the colour expected at the centre. The metafile colours are 0x00BBGGRR, so
    // 0x0000FF is red and 0x00FF00 is green.
    void decodesEveryFormat_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("centre");
        const QColor red(255, 0, 0);
        QTest::newRow("jpg") << u".jpg"_s << RasterBytes("jpeg", 64, 48, red) << QSize(64, 48) << red;
        QTest::newRow("jpeg") << u".jpeg"_s << RasterBytes("jpeg", 48, 64, red) << QSize(48, 64) << red;
        QTest::newRow("bmp") << u".bmp"_s << RasterBytes("bmp", 30, 20, red) << QSize(30, 20) << red;
        QTest::newRow("ico") << u".ico"_s << RasterBytes("ico", 32, 32, red) << QSize(32, 32) << red;
        QTest::newRow("png") << u".png"_s << RasterBytes("png", 25, 35, red) << QSize(25, 35) << red;
        QTest::newRow("gif") << u".gif"_s << OnePixelGif() << QSize(1, 1) << red;
        QTest::newRow("wmf") << u".wmf"_s << MetafileFixture::Wmf(200, 100, 0x0000FF) << QSize(200, 100)
                             << red;
        QTest::newRow("emf") << u".emf"_s << MetafileFixture::Emf(160, 90, 0x00FF00) << QSize(160, 90)
                             << QColor(0, 255, 0);
    }
    void decodesEveryFormat()
    {
        QFETCH(QString, ext);
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        QFETCH(QColor, centre);
        QVERIFY(!data.isEmpty());
        // A whole decode keeps the given bytes and extension unchanged and reports the picture's
        // own size.
        const TPicture picture = TPicture::FromData(data, ext);
        QCOMPARE(picture.Size(), size);
        QCOMPARE(picture.Ext(), ext);
        QCOMPARE(picture.Data(), data);
        const QColor shown = picture.Image().pixelColor(size.width() / 2, size.height() / 2);
        // JPEG is lossy: near enough.
        QVERIFY2(qAbs(shown.red() - centre.red()) < 8 && qAbs(shown.green() - centre.green()) < 8 &&
                     qAbs(shown.blue() - centre.blue()) < 8 && shown.alpha() == 255,
                 qPrintable(shown.name(QColor::HexArgb)));
        QVERIFY(!picture.IsReduced());

        // Decoded for a thumbnail: the image fits the bound, size and bytes stay the picture's own, and what
        // is shown is still the picture.
        const QSize bound(20, 20);
        // With a 20 × 20 bound only pictures wider or higher than 20 are reduced: the 1 × 1 GIF is
        // not, the 64 × 48 JPEG is. The reported size stays the original either way.
        const TPicture reduced = TPicture::FromData(data, ext, bound);
        QCOMPARE(reduced.Size(), size);
        QCOMPARE(reduced.Data(), data);
        QCOMPARE(reduced.IsReduced(), size.width() > bound.width() || size.height() > bound.height());
        const QSize image = reduced.Image().size();
        QVERIFY2(image.width() <= bound.width() && image.height() <= bound.height() && !image.isEmpty(),
                 qPrintable(u"%1 × %2"_s.arg(image.width()).arg(image.height())));
        const QColor reducedCentre = reduced.Image().pixelColor(image.width() / 2, image.height() / 2);
        QVERIFY2(qAbs(reducedCentre.red() - centre.red()) < 8 &&
                     qAbs(reducedCentre.green() - centre.green()) < 8 &&
                     qAbs(reducedCentre.blue() - centre.blue()) < 8,
                 qPrintable(reducedCentre.name(QColor::HexArgb)));
    }

    // There are three kinds of refusal: an extension that is not one of the lower-case stored
    // forms, bytes that do not decode under their extension, and a picture over 10,000 pixels on a
    // side.
    void refusesWhatItCannotShow_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QString damaged = u"已损坏"_s;
        QTest::newRow("unknown extension") << u".tif"_s << PngBytes() << u"未知的图片格式!"_s;
        QTest::newRow("no extension") << QString() << PngBytes() << u"未知的图片格式!"_s;
        QTest::newRow("upper case is not the stored form") << u".PNG"_s << PngBytes() << u"未知的图片格式!"_s;
        QTest::newRow("garbage jpeg") << u".jpg"_s << QByteArray("not a picture at all") << damaged;
        // The first 20 bytes are the signature, the IHDR length and type, and the width, so the
        // cut falls inside the header with no image data.
        QTest::newRow("cut png") << u".png"_s << PngBytes().left(20) << damaged;
        QTest::newRow("empty bmp") << u".bmp"_s << QByteArray() << damaged;
        // The placeable header is 22 bytes and the metafile header 18, so keeping 40 bytes keeps
        // both headers and drops every record.
        QTest::newRow("cut wmf") << u".wmf"_s << MetafileFixture::Wmf(50, 50, 0).left(40) << damaged;
        QByteArray brokenRecords = MetafileFixture::Wmf(50, 50, 0);
        // The records take 62 bytes. Overwriting 34 bytes from 40 before the end covers everything
        // from the upper half of the brush record's size up to the end-of-file record, which is
        // left as written.
        brokenRecords.replace(brokenRecords.size() - 40, 34, QByteArray(34, '\xee'));
        QTest::newRow("wmf with broken records") << u".wmf"_s << brokenRecords << damaged;
        // The enhanced header alone is 108 bytes, so 60 bytes stop in the middle of it.
        QTest::newRow("cut emf") << u".emf"_s << MetafileFixture::Emf(50, 50, 0).left(60) << damaged;
        QTest::newRow("garbage emf") << u".emf"_s << QByteArray(200, 'x') << damaged;
        // 10,001 is one past the limit on a side; a height of one pixel keeps the file small.
        QTest::newRow("png too wide") << u".png"_s << PngBytes(10001, 1) << u"每边不能超过 10000 像素"_s;
        // At the fixture's 96 units per inch, 12,000 units of height make 12,000 pixels, over the
        // limit.
        QTest::newRow("wmf too high")
            << u".wmf"_s << MetafileFixture::Wmf(20, 12000, 0) << u"每边不能超过 10000 像素"_s;
    }
    void refusesWhatItCannotShow()
    {
        QFETCH(QString, ext);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        // the decoding libraries say nothing on the program's output (the command line's CSV)
        std::fflush(stdout);
        QTemporaryFile capture;
        QVERIFY(capture.open());
        // dup keeps a copy of the real standard output so that it can be restored afterwards;
        // closing the copy frees the spare descriptor.
        const int saved = ::dup(STDOUT_FILENO);
        ::dup2(capture.handle(), STDOUT_FILENO);
        const QString error = ErrorOf([&] { TPicture::FromData(data, ext); });
        // The flush before the swap sends output already buffered to the real standard output;
        // this flush makes buffered prints from the decoders land in the capture before the
        // descriptor is restored.
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        QVERIFY2(error.contains(message), qPrintable(error));
        capture.seek(0);
        const QByteArray printed = capture.readAll();
        // (the test's own warnings of Qt's readers go to the same output)
        if (ext == u".wmf" || ext == u".emf")
            QVERIFY2(printed.isEmpty(), printed.constData());
    }

    void takesTheLargestAllowedSide()
    {
        // Exactly 10,000 is still taken: the limit refuses only sides above it.
        QCOMPARE(TPicture::FromData(PngBytes(10000, 1), u".png"_s).Size(), QSize(10000, 1));
    }

    // Up to 10,000 pixels a side, beyond the 128 MB Qt 6.4 allows a decoded image unless told otherwise.
    void takesTheLargestAllowedPicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("bound"); // invalid: decoded whole
        QTest::addColumn<bool>("taken");
        // At four bytes a pixel, 10,000 × 10,000 needs about 400 MB. Taking it, whole or for a
        // thumbnail, shows the read allows more than the default allocation limit. The 10,001 rows
        // show the side check refuses with or without a bound.
        QTest::newRow("10000 x 10000 whole") << QSize(10000, 10000) << QSize() << true;
        QTest::newRow("10000 x 10000 for a thumbnail") << QSize(10000, 10000) << StripPictureBound << true;
        QTest::newRow("10001 wide") << QSize(10001, 10000) << QSize() << false;
        QTest::newRow("10001 high") << QSize(10000, 10001) << StripPictureBound << false;
    }
    void takesTheLargestAllowedPicture()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, bound);
        QFETCH(bool, taken);
        const QByteArray png = BlackPng(size.width(), size.height());
        // Recorded so the end of the test can show that the read leaves the process-wide limit as
        // it found it, whether it took the picture or refused it.
        const int limitBefore = QImageReader::allocationLimit();
        QString error;
        try {
            const TPicture picture = TPicture::FromData(png, u".png"_s, bound);
            QCOMPARE(picture.Size(), size);
            QCOMPARE(picture.Data(), png);
            const QSize image = picture.Image().size();
            // With a bound, the image is the size scaled to fit while keeping its ratio, so a
            // square picture becomes a square of the bound's shorter side.
            QCOMPARE(image, bound.isValid() ? size.scaled(bound, Qt::KeepAspectRatio) : size);
            QCOMPARE(picture.Image().pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
        } catch (const Exception &failure) {
            error = failure.Message();
        }
        QVERIFY2(taken == error.isEmpty(), qPrintable(error));
        if (!taken)
            QVERIFY2(error.contains(u"每边不能超过 10000 像素"_s), qPrintable(error));
        // the limit of other readings is as it was
        QCOMPARE(QImageReader::allocationLimit(), limitBefore);
    }

    void loadsFilesByTheirExtension()
    {
        QTemporaryDir dir;
        const QString path = WriteFile(dir.path(), u"photo.JPG"_s, RasterBytes("jpeg", 16, 8, Qt::white));
        // The extension is taken from the file name in lower case: photo.JPG is stored as .jpg.
        const TPicture picture = TPicture::LoadFromFile(path);
        QCOMPARE(picture.Ext(), u".jpg"_s);
        QCOMPARE(picture.Size(), QSize(16, 8));

        const QString damaged = WriteFile(dir.path(), u"broken.png"_s, PngBytes().left(30));
        QString error = ErrorOf([&] { TPicture::LoadFromFile(damaged); });
        // The message names the damaged file's path as well as the damage.
        QVERIFY2(error.contains(damaged) && error.contains(u"已损坏"_s), qPrintable(error));

        // A file over 20 MB is refused by its size alone.
        const QString huge = dir.path() + u"/huge.png"_s;
        QFile file(huge);
        // The file is one byte over MaxPictureBytes and its content is zeros, so the expected
        // message can only come from the size check, before any decoding.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(MaxPictureBytes + 1));
        file.close();
        error = ErrorOf([&] { TPicture::LoadFromFile(huge); });
        QVERIFY2(error.contains(u"不能超过 20 MB"_s), qPrintable(error));

        error = ErrorOf([&] { TPicture::LoadFromFile(dir.path() + u"/missing.png"_s); });
        QVERIFY2(error.contains(u"不能读取文件"_s), qPrintable(error));
    }

    void savesTheBytesAsTheyAre()
    {
        QTemporaryDir dir;
        const QByteArray emf = MetafileFixture::Emf(30, 20, 0xFF);
        const TPicture picture = TPicture::FromData(emf, u".emf"_s);
        const QString path = dir.path() + u"/out.any"_s;
        // The target's extension plays no part: the stored bytes are written unchanged.
        picture.SaveToFile(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), emf);
        // An empty picture has nothing to write, and saving it throws.
        QVERIFY(!ErrorOf([&] { TPicture().SaveToFile(path); }).isEmpty());
    }

    // The expected sizes follow a 104 × 84 box. Each side's ratio to the box is rounded half to
    // even, the larger rounded ratio decides which side fills the box, and a tie fits the height.
    // For example, 400 × 300 gives 4 and 4, so the height becomes 84 and the width 400 × 84 / 300
    // = 112.
    void thumbnailSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("1024x768") << QSize(1024, 768) << QSize(104, 78);
        QTest::newRow("800x300") << QSize(800, 300) << QSize(104, 39);
        QTest::newRow("100x400") << QSize(100, 400) << QSize(21, 84);
        QTest::newRow("400x300 equal ratios overflow the width") << QSize(400, 300) << QSize(112, 84);
        QTest::newRow("ratio 1.5 rounds to 2") << QSize(156, 84) << QSize(104, 56);
        QTest::newRow("ratio 0.5 rounds to 0") << QSize(52, 126) << QSize(35, 84);
        QTest::newRow("shown height half rounds to even") << QSize(208, 1) << QSize(104, 0);
        QTest::newRow("small pictures grow") << QSize(10, 10) << QSize(84, 84);
        QTest::newRow("empty") << QSize(0, 0) << QSize(0, 0);
    }
    void thumbnailSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QCOMPARE(ThumbnailSize(picture), shown);
    }

    // The x values centre the width in 120 pixels, truncating: (120 − 21) / 2 = 49.5 gives 49.
    void thumbnailOrigin()
    {
        QCOMPARE(ThumbnailOrigin(QSize(104, 78)), QPoint(8, 2));
        QCOMPARE(ThumbnailOrigin(QSize(21, 84)), QPoint(49, 2));
        QCOMPARE(ThumbnailOrigin(QSize(112, 84)), QPoint(4, 2));
        QCOMPARE(ThumbnailOrigin(QSize(104, 39)), QPoint(8, 22));
    }

    void addsRenamesReplacesAndDeletes()
    {
        TTestDatabase db;
        QVERIFY(db.IsValid());
        QVERIFY(db.Exec(u"insert into assets(Id, Code, Name, Reduced) values (7, 'A-07', '相机', 0)"_s));
        TAssetImageSet set;
        set.OpenByAsset(7);
        const TPicture png = TPicture::FromData(PngBytes(), u".png"_s);
        // AddImage returns the new row's id, 1 and then 2 here, and the set's data set holds both
        // rows without being reopened.
        QCOMPARE(set.AddImage(7, u".png"_s, png, u"正面"_s), 1);
        QCOMPARE(set.AddImage(7, u".png"_s, png, u"背面"_s), 2);
        QCOMPARE(set.DataSet()->RecordCount(), 2);
        QCOMPARE(TTestDatabase::Rows(u"select Id, AssetId, Subject, Ext, length(Photo) from assetimages"_s),
                 QStringList({u"1 7 正面 .png %1"_s.arg(png.Data().size()),
                              u"2 7 背面 .png %1"_s.arg(png.Data().size())}));

        QVERIFY(set.SetSubject(2, u"侧面"_s));
        // An id the set does not hold gives false rather than an error.
        QVERIFY(!set.SetSubject(99, u"无"_s));
        const TPicture wmf = TPicture::FromData(MetafileFixture::Wmf(40, 20, 0), u".wmf"_s);
        QVERIFY(set.SetImage(2, u".wmf"_s, wmf));
        QCOMPARE(
            TTestDatabase::Rows(u"select Subject, Ext, hex(Photo) = '%1' from assetimages where Id=2"_s.arg(
                QString::fromLatin1(wmf.Data().toHex().toUpper()))),
            QStringList(u"侧面 .wmf 1"_s));
        QVERIFY(set.DataSet()->Locate(u"Id"_s, {2}));
        QCOMPARE(set.Photo().Size(), QSize(40, 20));

        // Clearing keeps the stored extension, in the table and in the set.
        QVERIFY(set.SetImage(1, u".jpg"_s, TPicture()));
        QCOMPARE(TTestDatabase::Rows(u"select Ext, Photo is null from assetimages where Id=1"_s),
                 QStringList(u".png 1"_s));
        QVERIFY(set.DataSet()->Locate(u"Id"_s, {1}));
        QCOMPARE(set.ExtFld()->AsString(), u".png"_s);
        QVERIFY(set.Photo().IsEmpty());
        QVERIFY(!set.SetImage(99, u".png"_s, png));

        // Deleting an id that is not there raises no error; only row 1 goes.
        set.DeleteImage(1);
        set.DeleteImage(99);
        QCOMPARE(TTestDatabase::Rows(u"select Id from assetimages"_s), QStringList(u"2"_s));
        QCOMPARE(set.DataSet()->RecordCount(), 1);

        // A title longer than the column is refused before anything is written.
        QVERIFY(!ErrorOf([&] { set.AddImage(7, u".png"_s, png, QString(31, u'名')); }).isEmpty());
        // After both refused titles, row 2 still has the subject it was given before.
        QVERIFY(!ErrorOf([&] { set.SetSubject(2, QString(31, u'名')); }).isEmpty());
        QCOMPARE(TTestDatabase::Rows(u"select Id, Subject from assetimages"_s), QStringList(u"2 侧面"_s));
    }

    void aFailingWriteLeavesTableAndSetAsBefore()
    {
        TTestDatabase db;
        QVERIFY(db.IsValid());
        QVERIFY(db.Exec(u"insert into assets(Id, Code, Name, Reduced) values (3, 'A-03', '相机', 0)"_s));
        TAssetImageSet set;
        set.OpenByAsset(3);
        const TPicture png = TPicture::FromData(PngBytes(), u".png"_s);
        QCOMPARE(set.AddImage(3, u".png"_s, png, u"一"_s), 1);
        // The trigger aborts any statement that updates Photo. AddImage fails on it, so adding
        // writes the photo as an update; the comparison below shows that the row it began is gone
        // as well.
        QVERIFY(db.Exec(u"create trigger no_photo before update of Photo on assetimages "
                        "begin select raise(abort, 'photo refused'); end"_s));
        const QStringList before =
            TTestDatabase::Rows(u"select Id, Subject, Ext, length(Photo) from assetimages"_s);

        // The set keeps its single record, so a failed add leaves no half-made row in memory
        // either.
        QString error = ErrorOf([&] { set.AddImage(3, u".png"_s, png, u"二"_s); });
        QVERIFY2(error.contains(u"photo refused"_s), qPrintable(error));
        QCOMPARE(TTestDatabase::Rows(u"select Id, Subject, Ext, length(Photo) from assetimages"_s), before);
        QCOMPARE(set.DataSet()->RecordCount(), 1);

        const TPicture wmf = TPicture::FromData(MetafileFixture::Wmf(40, 20, 0), u".wmf"_s);
        error = ErrorOf([&] { set.SetImage(1, u".wmf"_s, wmf); });
        QVERIFY2(error.contains(u"photo refused"_s), qPrintable(error));
        QCOMPARE(TTestDatabase::Rows(u"select Id, Subject, Ext, length(Photo) from assetimages"_s), before);
        // After the failed SetImage, the current record still holds the old extension and bytes,
        // not the .wmf.
        QCOMPARE(set.ExtFld()->AsString(), u".png"_s);
        QCOMPARE(set.PhotoFld()->AsBytes(), png.Data());
    }

    void stripListsWhatCannotBeDecodedWithTheReason()
    {
        TTestDatabase db;
        QVERIFY(db.IsValid());
        // Asset 5 has one row of each kind a strip can list: an extension that is not decoded, a
        // good PNG, bytes cut after a JPEG start, and a cleared photo. Row 5 belongs to asset 6
        // and must not appear.
        QVERIFY(
            db.Exec(u"insert into assetimages(Id, AssetId, Subject, Ext, Photo) values "
                    "(1, 5, 'tiff', '.tif', x'49492A00'), (2, 5, 'good', '.png', x'%1'), "
                    "(3, 5, 'broken', '.jpg', x'FFD8FFE000'), (4, 5, 'cleared', '.png', null), "
                    "(5, 6, 'other asset', '.png', x'%1')"_s.arg(QString::fromLatin1(PngBytes().toHex()))));
        const QStringList before =
            TTestDatabase::Rows(u"select Id, AssetId, Subject, Ext, hex(Photo) from assetimages"_s);
        TImageStrip strip;
        strip.LoadAsset(5);
        // Only the two rows whose bytes fail count as undecodable; the cleared row is listed with
        // no reason.
        QCOMPARE(strip.UndecodableCount(), 2);
        QStringList listed;
        for (const TStripPicture &picture : strip.Pictures())
            listed << u"%1 %2 %3 %4"_s.arg(picture.Id)
                          .arg(picture.Subject)
                          .arg(picture.Picture.IsEmpty() ? u"-"_s
                                                         : u"%1x%2"_s.arg(picture.Picture.Size().width())
                                                               .arg(picture.Picture.Size().height()))
                          .arg(picture.Unreadable);
        QCOMPARE(listed.size(), 4);
        QCOMPARE(listed.at(0), u"1 tiff - 未知的图片格式!"_s);
        QCOMPARE(listed.at(1), u"2 good 40x30 "_s);
        QVERIFY2(listed.at(2).startsWith(u"3 broken - "_s) && listed.at(2).contains(u"已损坏"_s),
                 qPrintable(listed.at(2)));
        QCOMPARE(listed.at(3), u"4 cleared - "_s);
        QCOMPARE(strip.ImageSet()->DataSet()->RecordCount(), 4);
        // Loading and decoding write nothing back to the table.
        QCOMPARE(TTestDatabase::Rows(u"select Id, AssetId, Subject, Ext, hex(Photo) from assetimages"_s),
                 before);
    }

    // A stored picture the program cannot decode is written out as it is stored, and opening it stores
    // nothing unless the dialog was given another picture or cleared.
    void whatCannotBeDecodedIsKeptAndExported()
    {
        TTestDatabase db;
        QVERIFY(db.IsValid());
        TScriptedScope scripted;
        QTemporaryDir dir;
        LoginWithRights({Right::ImageModify});
        QVERIFY(db.Exec(u"insert into assetimages(Id, AssetId, Subject, Ext, Photo) values "
                        "(1, 5, 'tiff', '.tif', x'49492A00'), (2, 5, 'broken', '.jpg', x'FFD8FFE000'), "
                        "(3, 5, 'cleared', '.png', null)"_s));
        TImageStrip strip;
        strip.LoadAsset(5);
        const QString out = dir.path() + u"/out.bin"_s;
        const QList<QPair<int, QByteArray>> stored{{1, QByteArray::fromHex("49492A00")},
                                                   {2, QByteArray::fromHex("FFD8FFE000")}};
        // Exporting writes the stored bytes whether or not they decode.
        for (const auto &[id, bytes] : stored) {
            strip.ExportPicture(id, out);
            QFile file(out);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        }
        // A cleared row has no bytes to export and is refused with a message; an id the strip does
        // not hold is refused too.
        QVERIFY2(ErrorOf([&] { strip.ExportPicture(3, out); }).contains(u"已清除"_s),
                 qPrintable(ErrorOf([&] { strip.ExportPicture(3, out); })));
        QVERIFY(!ErrorOf([&] { strip.ExportPicture(9, out); }).isEmpty());

        const QString table = u"select Id, Ext, hex(Photo) from assetimages order by Id"_s;
        const QStringList before = TTestDatabase::Rows(table);
        TFakePictureDialog dialog;
        dialog.Runs = {true};
        // closed with OK untouched: no picture, and not changed
        struct TUnchanged : TFakePictureDialog
        {
            bool Changed() const override { return false; }
        } unchanged;
        unchanged.Runs = {true};
        // With Changed false, OK leaves the row alone, shows no message and returns false.
        QVERIFY(!strip.OpenPicture(1, unchanged));
        QCOMPARE(TTestDatabase::Rows(table), before);
        QVERIFY(scripted->Messages.isEmpty());

        // replaced by a picture that decodes: stored, and no longer unreadable
        dialog.Shown = TPicture::FromData(PngBytes(), u".png"_s);
        dialog.ShownExt = u".png"_s;
        // A decodable replacement is stored under its own extension, and the strip's entry is
        // decoded again and loses its reason.
        QVERIFY(strip.OpenPicture(2, dialog));
        QCOMPARE(TTestDatabase::Rows(u"select Ext from assetimages where Id=2"_s), QStringList(u".png"_s));
        QVERIFY(strip.Find(2)->Unreadable.isEmpty());
        QCOMPARE(strip.Find(2)->Picture.Size(), QSize(40, 30));
    }

    void stripKeepsPhotosReducedAndOpensThemWhole()
    {
        TTestDatabase db;
        QVERIFY(db.IsValid());
        // 1600 × 1200 is far over the strip's bound, so the strip keeps a reduced image while
        // reporting the full size.
        const QByteArray photo = RasterBytes("jpeg", 1600, 1200, Qt::blue);
        QVERIFY(db.Exec(
            u"insert into assetimages(Id, AssetId, Subject, Ext, Photo) values (1, 5, 'p', '.jpg', x'%1')"_s
                .arg(QString::fromLatin1(photo.toHex()))));
        TImageStrip strip;
        strip.LoadAsset(5);
        const TPicture &shown = strip.Pictures().at(0).Picture;
        QCOMPARE(shown.Size(), QSize(1600, 1200));
        // 1600 / 104 rounds to 15 and 1200 / 84 to 14, so the width is fitted: 1200 × 104 / 1600 =
        // 78.
        QCOMPARE(ThumbnailSize(shown.Size()), QSize(104, 78));
        QVERIFY(shown.IsReduced());
        QVERIFY(shown.Image().width() <= StripPictureBound.width() &&
                shown.Image().height() <= StripPictureBound.height());
        // WholePicture decodes the stored bytes again at full size; an id the strip does not hold
        // gives an empty picture.
        const TPicture whole = strip.WholePicture(1);
        QCOMPARE(whole.Image().size(), QSize(1600, 1200));
        QCOMPARE(whole.Data(), photo);
        QVERIFY(strip.WholePicture(2).IsEmpty());
    }

    void addingThroughTheStrip()
    {
        TTestDatabase db;
        QVERIFY(db.IsValid());
        TScriptedScope scripted;
        QTemporaryDir dir;
        QVERIFY(db.Exec(u"insert into assets(Id, Code, Name, Reduced) values (9, 'A-09', '相机', 0)"_s));
        TImageStrip strip;
        strip.LoadAsset(9);

        // Without right 23: the right message and nothing else.
        LoginWithRights({Right::ImageModify, Right::ImageDelete});
        // Holding the other two image rights is not enough, and the right message is the only one
        // shown.
        QVERIFY(!strip.AddPicture());
        QCOMPARE(scripted->MessageTexts(), QStringList(u"\r\n%1\t"_s.arg(RightMessage(Right::ImageAdd))));

        LoginWithRights({Right::ImageAdd});
        // Whatever the case of the file name, the stored extension comes out as .jpg.
        const QString jpg = WriteFile(dir.path(), u"front.JPG"_s, RasterBytes("jpeg", 64, 48, Qt::gray));
        scripted->FileAnswers.enqueue(jpg);
        scripted->InputAnswers.enqueue(u"正面照"_s);
        QVERIFY(strip.AddPicture());
        QCOMPARE(TTestDatabase::Rows(u"select Id, AssetId, Subject, Ext from assetimages"_s),
                 QStringList(u"1 9 正面照 .jpg"_s));
        QCOMPARE(strip.Pictures().size(), 1);

        // Cancelled at the file or at the title: nothing stored.
        scripted->FileAnswers.enqueue(QString());
        // An empty file answer cancels at once; an empty title after a good file cancels too, and
        // neither stores a row.
        QVERIFY(!strip.AddPicture());
        scripted->FileAnswers.enqueue(jpg);
        scripted->InputAnswers.enqueue(QString());
        QVERIFY(!strip.AddPicture());

        // A damaged file or one too large is refused before the title is asked; nothing is stored.
        const QString broken = WriteFile(dir.path(), u"broken.gif"_s, QByteArray("GIF89a"));
        const QString wide = WriteFile(dir.path(), u"wide.png"_s, PngBytes(10001, 2));
        // Each pass leaves one title answer queued. If it is still there after the failure, the
        // title was never asked; clearing it keeps it from answering a later prompt.
        for (const QString &path : {broken, wide}) {
            scripted->FileAnswers.enqueue(path);
            scripted->InputAnswers.enqueue(u"不该用到"_s);
            QVERIFY(!ErrorOf([&] { strip.AddPicture(); }).isEmpty());
            QCOMPARE(scripted->InputAnswers.size(), 1);
            scripted->InputAnswers.clear();
        }
        QCOMPARE(TTestDatabase::Rows(u"select Id from assetimages"_s), QStringList(u"1"_s));
    }

    void pictureOfNoAssetIsRefused_data()
    {
        QTest::addColumn<int>("assetId");
        QTest::addColumn<bool>("throughTheStrip");
        QTest::newRow("no such asset") << 999 << false;
        QTest::newRow("deleted meanwhile") << 4 << false;
        QTest::newRow("strip, no such asset") << 999 << true;
        QTest::newRow("strip, deleted meanwhile") << 4 << true;
    }
    void pictureOfNoAssetIsRefused()
    {
        QFETCH(int, assetId);
        QFETCH(bool, throughTheStrip);
        TTestDatabase db;
        QVERIFY(db.IsValid());
        TScriptedScope scripted;
        QTemporaryDir dir;
        LoginWithRights({Right::ImageAdd});
        QVERIFY(db.Exec(u"insert into assets(Id, Code, Name, Reduced) values (4, 'A-04', '相机', 0)"_s));
        QVERIFY(db.Exec(u"insert into assetimages(Id, AssetId, Subject, Ext, Photo) values "
                        "(1, 4, 'one', '.png', x'%1')"_s.arg(QString::fromLatin1(PngBytes().toHex()))));
        TImageStrip strip;
        // The strip loads while asset 4 still exists, so its set holds the one picture; for 999 it
        // holds none.
        strip.LoadAsset(assetId);
        // another session deletes the asset (and its pictures) while the strip is open
        QVERIFY(db.Exec(u"delete from assetimages where AssetId=4"_s));
        QVERIFY(db.Exec(u"delete from assets where Id=4"_s));
        const QString expected = u"Id 为 %1 的资产不存在,可能已被其他用户删除,记录未保存."_s.arg(assetId);
        if (throughTheStrip) {
            scripted->FileAnswers.enqueue(WriteFile(dir.path(), u"front.png"_s, PngBytes()));
            scripted->InputAnswers.enqueue(u"正面"_s);
            QVERIFY(!strip.AddPicture());
            QCOMPARE(scripted->MessageTexts(), QStringList(u"\r\n%1\t"_s.arg(expected)));
        } else {
            const TPicture png = TPicture::FromData(PngBytes(), u".png"_s);
            QCOMPARE(ErrorOf([&] { strip.ImageSet()->AddImage(assetId, u".png"_s, png, u"正面"_s); }),
                     expected);
        }
        QCOMPARE(TTestDatabase::Rows(u"select count(*) from assetimages"_s), QStringList(u"0"_s));
        // The refused add leaves the strip's set as loaded: the row of asset 4 is still counted
        // though the table is now empty.
        QCOMPARE(strip.ImageSet()->DataSet()->RecordCount(), assetId == 4 ? 1 : 0);
    }

    void renamingDeletingAndOpening()
    {
        TTestDatabase db;
        QVERIFY(db.IsValid());
        TScriptedScope scripted;
        QVERIFY(db.Exec(u"insert into assetimages(Id, AssetId, Subject, Ext, Photo) values "
                        "(1, 4, 'one', '.png', x'%1'), (2, 4, 'two', '.png', x'%1')"_s.arg(
                            QString::fromLatin1(PngBytes().toHex()))));
        TImageStrip strip;
        strip.LoadAsset(4);

        // Renaming needs no right.
        LoginWithRights({});
        scripted->InputAnswers.enqueue(u"正面"_s);
        // The title typed replaces the subject both in the strip's entry and in the table.
        QVERIFY(strip.RenamePicture(1));
        QCOMPARE(strip.Find(1)->Subject, u"正面"_s);
        QCOMPARE(TTestDatabase::Rows(u"select Subject from assetimages where Id=1"_s),
                 QStringList(u"正面"_s));
        scripted->InputAnswers.enqueue(QString());
        // An empty answer cancels the rename and returns false.
        QVERIFY(!strip.RenamePicture(1));

        // Deleting needs right 25 and the confirmation.
        QVERIFY(!strip.DeletePicture(2));
        // Without right 25 the confirmation is never asked; the right message is the last one
        // shown.
        QCOMPARE(scripted->LastMessageText(), u"\r\n%1\t"_s.arg(RightMessage(Right::ImageDelete)));
        LoginWithRights({Right::ImageDelete});
        // Cancel at the confirmation deletes nothing; OK deletes the row from the table and from
        // the strip.
        scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
        QVERIFY(!strip.DeletePicture(2));
        QCOMPARE(scripted->LastMessageText(), u"\r您确定要删除 该图片 吗?\t\t"_s);
        scripted->MessageAnswers.enqueue(TMsgButton::Ok);
        QVERIFY(strip.DeletePicture(2));
        QCOMPARE(TTestDatabase::Rows(u"select Id from assetimages"_s), QStringList(u"1"_s));
        QCOMPARE(strip.Pictures().size(), 1);

        // Opening: OK without right 24 shows the right message and the dialog again; with the right the
        // cleared picture is stored as null and the extension kept.
        TFakePictureDialog dialog;
        dialog.ShownExt = u".png"_s;
        // The first OK finds no right 24 and shows the message. BeforeRun grants the right just
        // before the second run, whose OK stores the empty Shown picture as a cleared photo.
        dialog.Runs = {true, true};
        dialog.BeforeRun = [&] {
            if (dialog.Executed == 2)
                LoginWithRights({Right::ImageModify});
        };
        QVERIFY(strip.OpenPicture(1, dialog));
        QCOMPARE(dialog.Executed, 2);
        QVERIFY(scripted->MessageTexts().contains(u"\r\n%1\t"_s.arg(RightMessage(Right::ImageModify))));
        QCOMPARE(TTestDatabase::Rows(u"select Ext, Photo is null from assetimages where Id=1"_s),
                 QStringList(u".png 1"_s));
        QVERIFY(strip.Find(1)->Picture.IsEmpty());

        // A failing write shows its message and the dialog comes back; Cancel then stores nothing.
        QVERIFY(db.Exec(u"create trigger no_photo before update of Photo on assetimages "
                        "begin select raise(abort, 'photo refused'); end"_s));
        dialog.Executed = 0;
        dialog.Runs = {true, false};
        dialog.Shown = TPicture::FromData(PngBytes(), u".png"_s);
        // The first OK fails at the trigger, its message is shown and the dialog runs again. The
        // second run's Cancel makes the command return false, with Photo still null.
        QVERIFY(!strip.OpenPicture(1, dialog));
        QCOMPARE(dialog.Executed, 2);
        QVERIFY(scripted->LastMessageText().contains(u"photo refused"_s));
        QCOMPARE(TTestDatabase::Rows(u"select Photo is null from assetimages where Id=1"_s),
                 QStringList(u"1"_s));
    }
};

QTEST_MAIN(TestAssetImages)
#include "test_asset_images.moc"
