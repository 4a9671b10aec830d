// What a prepared report becomes on paper and in files: barcodes in their boxes, pages drawn at any
// resolution with text where the engine placed it, and the PDF, JPEG, RTF and .xlsx files read back.
#include "barcode_reader.h"
#include "reports/barcode.h"
#include "reports/report_export.h"
#include "reports/report_render.h"
#include "support/errors.h"
#include "zip_entry.h"

#include <cmath>
#include <csignal>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

namespace {

const QString Code = QStringLiteral("ZC24001");
const QString Name = QStringLiteral("笔记本电脑");
// Ideographs that Chinese faces draw with the glyph of a radical: 一 ⼀, 行 ⾏, 门 ⻔, 石 ⽯, 页 ⻚.
const QString Footer = QStringLiteral("澜石第一分公司 行政部门 第%1页");

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TPreparedItem TextItem(int style, const QRectF &box, const QString &text)
{
    TPreparedItem item;
    item.Style = style;
    item.Box = box;
    item.Text = text;
    item.FontSize = 10;
    item.TextTop = 1;
    item.LineHeight = 4.6;
    item.Ascent = 3.8;
    return item;
}

TPreparedItem NumberItem(int style, const QRectF &box, const QString &text, double number)
{
    TPreparedItem item = TextItem(style, box, text);
    item.IsNumber = true;
    item.Number = number;
    return item;
}

// An asset list: a centred title, a framed row of column titles, one asset with its barcode and a footer per
// page, the last page turned to landscape.
TPreparedReport AssetList(int pages)
{
    TPreparedReport report;
    TPreparedStyle title;
    title.Font.Bold = true;
    title.Alignment = Qt::AlignHCenter | Qt::AlignTop;
    TPreparedStyle cell;
    cell.Frame.Left = cell.Frame.Top = cell.Frame.Right = cell.Frame.Bottom = true;
    TPreparedStyle amount = cell;
    amount.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    const int titleStyle = report.AddStyle(title);
    const int cellStyle = report.AddStyle(cell);
    const int amountStyle = report.AddStyle(amount);
    report.Shapes.push_back(MakeBarcode(TBarcodeKind::Code128, Code, QSizeF(30, 4.5)));
    for (int p = 0; p < pages; ++p) {
        TPreparedPage page;
        if (pages > 1 && p == pages - 1)
            page.Size = QSizeF(297, 210);
        page.Items.push_back(TextItem(titleStyle, QRectF(10, 10, 190, 8), QStringLiteral("资产清单")));
        page.Items.push_back(TextItem(cellStyle, QRectF(10, 25, 40, 7), QStringLiteral("编码")));
        page.Items.push_back(TextItem(cellStyle, QRectF(50, 25, 60, 7), QStringLiteral("名称")));
        page.Items.push_back(TextItem(cellStyle, QRectF(110, 25, 40, 7), QStringLiteral("原值")));
        page.Items.push_back(TextItem(cellStyle, QRectF(10, 32, 40, 7),
                                      p == 0 ? Code : QStringLiteral("ZC2400%1").arg(p + 1)));
        page.Items.push_back(TextItem(cellStyle, QRectF(50, 32, 60, 7), Name));
        page.Items.push_back(
            NumberItem(amountStyle, QRectF(110, 32, 40, 7), QStringLiteral("12,345.50"), 12345.5));
        // A barcode with its code under the bars, beside the asset's cells.
        TPreparedItem bars;
        bars.Kind = TPreparedKind::Bars;
        bars.Index = 0;
        bars.Box = QRectF(155, 32, 30, 4.5);
        page.Items.push_back(bars);
        TPreparedItem caption = TextItem(titleStyle, QRectF(155, 36.5, 30, 2.5), Code);
        caption.FontSize = 6;
        page.Items.push_back(caption);
        page.Items.push_back(TextItem(titleStyle, QRectF(10, 190, 190, 6), Footer.arg(p + 1)));
        report.Pages.push_back(page);
    }
    return report;
}

// The asset list with a line under its title and a rectangle around the asset's barcode and code.
TPreparedReport AssetListWithGraphics()
{
    TPreparedReport report = AssetList(1);
    TPreparedStyle thick;
    thick.LineWidth = 0.5;
    const int thickStyle = report.AddStyle(thick);
    TPreparedItem line;
    line.Kind = TPreparedKind::Line;
    line.Style = thickStyle;
    line.Box = QRectF(10, 19, 190, 0);
    TPreparedItem rect = line;
    rect.Kind = TPreparedKind::Rect;
    rect.Box = QRectF(153, 31, 34, 9);
    report.Pages.back().Items.push_back(line);
    report.Pages.back().Items.push_back(rect);
    return report;
}

// The pictures of an RTF document: every {\pict ...} group's data decoded, with the group's place.
QList<std::pair<QImage, qsizetype>> RtfPictures(const QByteArray &rtf)
{
    QList<std::pair<QImage, qsizetype>> pictures;
    static const QRegularExpression pict(QStringLiteral("\\{\\\\pict([^ \\n{}]*)\\n([0-9a-f\\n]*)\\}"));
    const QString text = QString::fromLatin1(rtf);
    for (auto match = pict.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        QString hex = found.captured(2);
        hex.remove(QLatin1Char('\n'));
        pictures.append({QImage::fromData(QByteArray::fromHex(hex.toLatin1())), found.capturedStart()});
    }
    return pictures;
}

// The picture on white, as a scanner sees the printed page.
QImage OnWhite(const QImage &picture)
{
    QImage page(picture.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(0, 0, picture);
    painter.end();
    return page;
}

// The smallest rectangle holding the pixels darker than mid grey inside the area.
QRect Ink(const QImage &image, const QRect &area)
{
    QRect ink;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QString Program(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Writes with the writer the extension names; the message of the failure, empty when it was written.
QString ExportMessage(const TPreparedReport &report, const QString &path)
{
    try {
        ExportReport(report, path);
    } catch (const Exception &error) {
        return error.Message();
    }
    return QString();
}

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Past a file-size limit the process would be killed instead of the write failing.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    void barcodes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<bool>("encodes");
        QTest::newRow("Code 128 of an asset code")
            << int(TBarcodeKind::Code128) << Code << QSizeF(40, 12) << true;
        QTest::newRow("Code 128 in a tall box")
            << int(TBarcodeKind::Code128) << Code << QSizeF(25, 30) << true;
        QTest::newRow("QR code in a wide box") << int(TBarcodeKind::QrCode) << Code << QSizeF(40, 20) << true;
        QTest::newRow("QR code of Chinese text")
            << int(TBarcodeKind::QrCode) << QStringLiteral("资产:%1").arg(Name) << QSizeF(25, 30) << true;
        QTest::newRow("Code 128 of nothing")
            << int(TBarcodeKind::Code128) << QString() << QSizeF(40, 12) << false;
        QTest::newRow("QR code of nothing")
            << int(TBarcodeKind::QrCode) << QString() << QSizeF(20, 20) << false;
        QTest::newRow("Code 128 of Chinese text")
            << int(TBarcodeKind::Code128) << Name << QSizeF(40, 12) << false;
        QTest::newRow("Code 128 of a line break")
            << int(TBarcodeKind::Code128) << QStringLiteral("ZC\n24001") << QSizeF(40, 12) << false;
        QTest::newRow("QR code of more than it holds")
            << int(TBarcodeKind::QrCode) << QString(8000, QLatin1Char('x')) << QSizeF(20, 20) << false;
        // 20 characters need 275 modules with their quiet zones: 52.3 mm at the narrowest readable module.
        QTest::newRow("Code 128 too long for its box")
            << int(TBarcodeKind::Code128) << QStringLiteral("AB12CD34EF56GH78IJ90") << QSizeF(50, 12)
            << false;
        QTest::newRow("Code 128 that just fits")
            << int(TBarcodeKind::Code128) << QStringLiteral("AB12CD34EF56GH78IJ90") << QSizeF(53, 12) << true;
    }

    void barcodes()
    {
        QFETCH(int, kind);
        QFETCH(QString, data);
        QFETCH(QSizeF, box);
        QFETCH(bool, encodes);
        const TBarcodeShape shape = MakeBarcode(TBarcodeKind(kind), data, box);
        if (!encodes) {
            QVERIFY(!shape.Error.isEmpty());
            QVERIFY(shape.Bars.isEmpty());
            return;
        }
        QVERIFY2(shape.Error.isEmpty(), qPrintable(shape.Error));
        QVERIFY(shape.Bars.size() > 10);
        QRectF bounds;
        for (const QRectF &bar : shape.Bars)
            bounds |= bar;
        // The symbol in the middle of the box with ten modules of white on each side.
        const double module = bounds.width() / shape.Columns;
        QVERIFY(module >= BarcodeMinModule);
        QVERIFY(bounds.left() >= BarcodeQuietModules * module - 1e-6);
        QVERIFY(box.width() - bounds.right() >= BarcodeQuietModules * module - 1e-6);
        QVERIFY(qAbs(bounds.center().x() - box.width() / 2) < 0.01);
        if (TBarcodeKind(kind) == TBarcodeKind::QrCode) {
            // Square, as large as the box allows with its quiet zone.
            QCOMPARE(shape.Rows, shape.Columns);
            QVERIFY(qAbs(bounds.width() - bounds.height()) < 0.01);
            QVERIFY(qAbs(qMin(box.width(), box.height()) -
                         (shape.Columns + 2 * BarcodeQuietModules) * module) < 0.01);
            QVERIFY(qAbs(bounds.center().y() - box.height() / 2) < 0.01);
        } else {
            // As wide as the quiet zones allow; bars run the box's whole height.
            QVERIFY(qAbs(box.width() - (shape.Columns + 2 * BarcodeQuietModules) * module) < 0.01);
            QVERIFY(qAbs(bounds.height() - box.height()) < 0.01);
        }
    }

    // On a device of whole dots every module is the same whole number of dots wide, and the quiet zones stay.
    void barcodeModulesAreWholeDots_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<double>("dpi");
        QTest::newRow("short code at 300 dpi") << QStringLiteral("ZC0005") << 300.0;
        QTest::newRow("short code at 600 dpi") << QStringLiteral("ZC0005") << 600.0;
        QTest::newRow("long code at 300 dpi") << QStringLiteral("FA-2024/0001-XY-0099") << 300.0;
        QTest::newRow("long code at 203 dpi") << QStringLiteral("FA-2024/0001-XY-0099") << 203.0;
    }

    void barcodeModulesAreWholeDots()
    {
        QFETCH(QString, data);
        QFETCH(double, dpi);
        const QSizeF boxMm(54, 9.5);
        const TBarcodeShape shape = MakeBarcode(TBarcodeKind::Code128, data, boxMm);
        QVERIFY2(shape.Error.isEmpty(), qPrintable(shape.Error));
        const double dotsPerMm = dpi / 25.4;
        const QRectF box(8.3 * dotsPerMm, 10.1 * dotsPerMm, boxMm.width() * dotsPerMm,
                         boxMm.height() * dotsPerMm);
        const QList<QRectF> bars = BarcodeDots(shape, box);
        QCOMPARE(bars.size(), shape.Modules.size());
        const double module = (bars.last().right() - bars.first().left()) / shape.Columns;
        QCOMPARE(module, std::floor(module));
        for (qsizetype i = 0; i < bars.size(); ++i) {
            QCOMPARE(bars[i].left(), std::round(bars[i].left()));
            QCOMPARE(bars[i].width(), shape.Modules[i].width() * module);
        }
        QVERIFY(bars.first().left() - box.left() >= BarcodeQuietModules * module - 0.5);
        QVERIFY(box.right() - bars.last().right() >= BarcodeQuietModules * module - 0.5);
    }

    void textKeepsItsAlignmentInTheBox_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(Qt::AlignLeft);
        QTest::newRow("centred") << int(Qt::AlignHCenter);
        QTest::newRow("right") << int(Qt::AlignRight);
    }

    void textKeepsItsAlignmentInTheBox()
    {
        QFETCH(int, alignment);
        TPreparedReport report;
        TPreparedStyle style;
        style.Alignment = Qt::Alignment(alignment) | Qt::AlignTop;
        report.Styles.push_back(style);
        report.Pages.emplace_back();
        report.Pages.back().Size = QSizeF(100, 40);
        report.Pages.back().Items.push_back(
            TextItem(0, QRectF(10, 10, 80, 20), Code + QLatin1Char('\n') + Name));
        const double dotsPerMm = 10;
        const QImage image = ReportPageImage(report, 0, dotsPerMm * 25.4);
        QCOMPARE(image.size(), QSize(1000, 400));
        const QRect box(100, 100, 800, 200);
        const QRect first = Ink(image, QRect(100, 100, 800, 56)); // the first line: 1 + 4.6 mm
        const QRect second = Ink(image, QRect(100, 156, 800, 46));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QVERIFY(first.bottom() < second.top());
        for (const QRect &line : {first, second}) {
            const int leftGap = line.left() - box.left();
            const int rightGap = box.right() - line.right();
            // The text keeps half a millimetre (5 dots) from the side it is aligned to.
            if (alignment == Qt::AlignLeft)
                QVERIFY2(leftGap >= 3 && leftGap < 10 && rightGap > 200,
                         qPrintable(QStringLiteral("%1 %2").arg(leftGap).arg(rightGap)));
            else if (alignment == Qt::AlignRight)
                QVERIFY2(rightGap >= 3 && rightGap < 10 && leftGap > 200,
                         qPrintable(QStringLiteral("%1 %2").arg(leftGap).arg(rightGap)));
            else
                QVERIFY2(qAbs(leftGap - rightGap) < 10,
                         qPrintable(QStringLiteral("%1 %2").arg(leftGap).arg(rightGap)));
        }
        // The baseline of the first line lies at top + TextTop + Ascent: 14.8 mm.
        QVERIFY2(qAbs(first.bottom() - 148) <= 2, qPrintable(QString::number(first.bottom())));
    }

    // A box that does not grow shows the lines that start inside it; a line taller than a tight box still
    // shows.
    void linesBelowTheBoxAreCut()
    {
        TPreparedReport report;
        report.Styles.emplace_back();
        report.Pages.emplace_back();
        report.Pages.back().Size = QSizeF(100, 40);
        report.Pages.back().Items.push_back(
            TextItem(0, QRectF(10, 10, 80, 4), Code + QLatin1Char('\n') + Code));
        const QImage image = ReportPageImage(report, 0, 254);
        const QRect ink = Ink(image, image.rect());
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.bottom() < 150, qPrintable(QString::number(ink.bottom())));
    }

    // A screen, a printer and a PDF have their own resolutions; the text is as large as the zoom says.
    void textSizeFollowsTheZoomNotTheDevice()
    {
        TPreparedReport report;
        report.Styles.emplace_back();
        report.Pages.emplace_back();
        report.Pages.back().Items.push_back(TextItem(0, QRectF(5, 5, 90, 10), Code));
        const QImage reference = ReportPageImage(report, 0, 300);
        QImage screen(reference.size(), QImage::Format_RGB32); // a device of 96 dpi
        screen.fill(Qt::white);
        QPainter painter(&screen);
        DrawReportPage(painter, report, 0, 300 / 25.4);
        painter.end();
        const QRect expected = Ink(reference, reference.rect());
        const QRect drawn = Ink(screen, screen.rect());
        QVERIFY(expected.width() > 100);
        QVERIFY2(qAbs(drawn.width() - expected.width()) <= 2 && qAbs(drawn.height() - expected.height()) <= 2,
                 qPrintable(QStringLiteral("%1x%2 against %3x%4")
                                .arg(drawn.width())
                                .arg(drawn.height())
                                .arg(expected.width())
                                .arg(expected.height())));
    }

    void shapesAndPictures()
    {
        TPreparedReport report;
        TPreparedStyle filled;
        filled.Fill = Qt::black;
        filled.LineWidth = 0;
        report.Styles.push_back(filled);
        QImage picture(20, 10, QImage::Format_RGB32); // twice as wide as high
        picture.fill(Qt::black);
        report.Pictures.push_back(picture);
        TBarcodeShape drawnAsGiven;
        drawnAsGiven.Bars = {QRectF(0, 0, 2, 10), QRectF(4, 0, 2, 10)};
        report.Shapes.push_back(drawnAsGiven);
        report.Pages.emplace_back();
        report.Pages.back().Size = QSizeF(100, 100);
        TPreparedItem rect;
        rect.Kind = TPreparedKind::Rect;
        rect.Box = QRectF(10, 10, 20, 10);
        TPreparedItem kept;
        kept.Kind = TPreparedKind::Picture;
        kept.Index = 0;
        kept.Box = QRectF(10, 40, 40, 40);
        TPreparedItem bars;
        bars.Kind = TPreparedKind::Bars;
        bars.Index = 0;
        bars.Box = QRectF(70, 10, 10, 10);
        TPreparedItem missing = bars;
        missing.Index = 5;
        report.Pages.back().Items = {rect, kept, bars, missing};
        const QImage image = ReportPageImage(report, 0, 254); // 10 dots per mm
        QCOMPARE(Ink(image, QRect(0, 0, 500, 300)), QRect(100, 100, 200, 100));
        // The picture keeps its shape: 40 x 20 mm in the middle of its 40 mm square.
        QCOMPARE(Ink(image, QRect(0, 300, 600, 700)), QRect(100, 500, 400, 200));
        QCOMPARE(Ink(image, QRect(700, 100, 20, 100)), QRect(700, 100, 20, 100));
        QVERIFY(Ink(image, QRect(720, 100, 20, 100)).isEmpty());
        // A page that is not there draws nothing.
        QVERIFY(ReportPageImage(report, 1, 254).isNull());
        QImage blank(50, 50, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QPainter painter(&blank);
        DrawReportPage(painter, report, -1, 1);
        DrawReportPage(painter, report, 1, 1);
        painter.end();
        QVERIFY(Ink(blank, blank.rect()).isEmpty());
    }

    void pdfTextCanBeExtracted()
    {
        const QString pdftotext = Program("pdftotext");
        const QString pdfinfo = Program("pdfinfo");
        if (pdftotext.isEmpty() || pdfinfo.isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("资产清单.pdf"));
        ExportReportPdf(AssetList(3), path);
        QVERIFY(ReadFile(path).startsWith("%PDF-"));
        const QString text = Run(pdftotext, {path, QStringLiteral("-")});
        for (const QString &expected : {Name, Code, QStringLiteral("资产清单"), QStringLiteral("12,345.50"),
                                        QStringLiteral("ZC24003"), Footer.arg(3)})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        const QString info = Run(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("3"), path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
        // Each page has its own size: the last one is turned.
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 84[12]\\b"))),
            qPrintable(info));
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Page\\s+3 size:\\s+84[12](\\.\\d+)? x 595\\b"))),
            qPrintable(info));
    }

    void jpegFilesAreNamedAfterTheChosenFile_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one page") << 1 << QStringList{QStringLiteral("清单.jpg")};
        QTest::newRow("three pages") << 3
                                     << QStringList{QStringLiteral("清单_1.jpg"),
                                                    QStringLiteral("清单_2.jpg"),
                                                    QStringLiteral("清单_3.jpg")};
    }

    void jpegFilesAreNamedAfterTheChosenFile()
    {
        QFETCH(int, pages);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("清单.jpg"));
        const QStringList written = ExportReportJpeg(AssetList(pages), path, 100);
        QStringList expected;
        for (const QString &name : names)
            expected.append(dir.filePath(name));
        QCOMPARE(written, expected);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), names);
        QImage first(written.first());
        QCOMPARE(first.size(), QSize(827, 1169)); // A4 at 100 dpi
        QVERIFY(!Ink(first, first.rect()).isEmpty());
        if (pages > 1)
            QCOMPARE(QImage(written.last()).size(), QSize(1169, 827));
    }

    void rtfKeepsTextRowsAndPages()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("清单.rtf"));
        ExportReportRtf(AssetList(2), path);
        const QByteArray rtf = ReadFile(path);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QCOMPARE(rtf.count('{'), rtf.count('}'));
        // Only ASCII in the file: every Chinese character is its signed 16-bit number.
        for (const char c : rtf)
            QVERIFY(uchar(c) < 0x80);
        QVERIFY(rtf.contains("\\ansicpg936"));
        QVERIFY(rtf.contains(
            "\\u31508?\\u-29776?\\u26412?\\u30005?\\u-32495?")); // 笔记本电脑: 记 and 脑 are past 32767
        // The framed cells of a row are a table row of three cells; the title alone is a paragraph. The code
        // under the barcode is a cell of the asset's row.
        QCOMPARE(rtf.count("\\trowd"), 4);
        QCOMPARE(rtf.count("\\row"), 4);
        const qsizetype row = rtf.indexOf("\\trowd");
        const QByteArray firstRow = rtf.mid(row, rtf.indexOf("\\row", row + 6) - row);
        QCOMPARE(firstRow.count("\\cellx"), 3);
        QCOMPARE(firstRow.count("\\cell\n"), 3);
        QVERIFY(firstRow.contains("\\cellx2268")); // 40 mm
        const qsizetype assetRow = rtf.indexOf("\\trowd", row + 6);
        const QByteArray secondRow = rtf.mid(assetRow, rtf.indexOf("\\row", assetRow + 6) - assetRow);
        QCOMPARE(secondRow.count("\\cell\n"), 5); // with an empty one for the room before the barcode
        QCOMPARE(secondRow.count(Code.toLatin1()), 2);
        QCOMPARE(rtf.count("\\page"), 1);
        // Reading order: the title, the column titles, then the asset.
        const qsizetype title = rtf.indexOf("\\u-29372?\\u20135?\\u28165?\\u21333?");
        const qsizetype code = rtf.indexOf(Code.toLatin1());
        QVERIFY(title >= 0 && title < row && row < code);
        QVERIFY(code < rtf.indexOf("\\page"));
        QVERIFY(rtf.contains("ZC24002"));
        QVERIFY(rtf.indexOf("\\page") < rtf.indexOf("ZC24002"));
    }

    // Lines, frames and barcodes go into the documents as pictures where the page drew them; the barcode
    // still scans.
    void rtfKeepsLinesFramesAndBarcodes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("清单.rtf"));
        ExportReportRtf(AssetListWithGraphics(), path);
        const QByteArray rtf = ReadFile(path);
        QCOMPARE(rtf.count('{'), rtf.count('}'));
        const auto pictures = RtfPictures(rtf);
        QCOMPARE(pictures.size(), 3);
        QStringList codes;
        for (const auto &[picture, at] : pictures) {
            QVERIFY(!picture.isNull());
            QVERIFY(!Ink(OnWhite(picture), picture.rect()).isEmpty());
            codes += ReadBarcodes(OnWhite(picture));
            // Each is a shape placed on the page, not a picture in the text's flow.
            QVERIFY(rtf.lastIndexOf("{\\shp{", at) > rtf.lastIndexOf("\\par", at));
        }
        QCOMPARE(codes, QStringList{Code});
        // The barcode stands where its box is: 155 mm from the paper's left side, 32 mm from its top.
        static const QRegularExpression place(
            QStringLiteral("\\\\shpleft(\\d+)\\\\shptop(\\d+)\\\\shpright(\\d+)\\\\shpbottom(\\d+)"));
        const QRegularExpressionMatch first = place.match(QString::fromLatin1(rtf));
        QVERIFY(first.hasMatch());
        const QList<int> twips{8787, 1814, 10488, 2069}; // 155, 32, 185, 36.5 mm
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(first.captured(i + 1).toInt() - twips.at(i)) <= 6, qPrintable(first.captured()));
        // The text keeps its table rows.
        QCOMPARE(rtf.count("\\trowd"), 2);
    }

    void xlsxKeepsLinesFramesAndBarcodes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("清单.xlsx"));
        ExportReportXlsx(AssetListWithGraphics(), path);
        const QString drawing = ReadZipEntry(path, QStringLiteral("xl/drawings/drawing1.xml"));
        QCOMPARE(drawing.count(QStringLiteral("<xdr:pic>")), 3);
        QStringList codes;
        for (int i = 1; i <= 3; ++i) {
            const QImage picture =
                QImage::fromData(ReadZipEntryBytes(path, QStringLiteral("xl/media/image%1.png").arg(i)));
            QVERIFY(!picture.isNull());
            codes += ReadBarcodes(OnWhite(picture));
        }
        QCOMPARE(codes, QStringList{Code});
        // The barcode lies over the asset's row (the third) in the column that starts at its left edge.
        QVERIFY2(
            drawing.contains(QStringLiteral("<xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff>"
                                            "<xdr:row>2</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>")),
            qPrintable(drawing));
        // The framed cells keep their borders.
        const QString styles = ReadZipEntry(path, QStringLiteral("xl/styles.xml"));
        QVERIFY2(styles.contains(QStringLiteral("<left style=\"thin\">")), qPrintable(styles));
    }

    void xlsxPlacesTextAndNumbers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("清单.xlsx"));
        TPreparedReport report = AssetList(2);
        TPreparedStyle plain;
        const int plainStyle = report.AddStyle(plain);
        report.Pages.back().Items.push_back(
            NumberItem(plainStyle, QRectF(110, 45, 40, 7), QStringLiteral("合计 2,469.1"), 2469.1));
        ExportReportXlsx(report, path);
        QVERIFY(ReadFile(path).startsWith("PK"));
        const QString strings = ReadZipEntry(path, QStringLiteral("xl/sharedStrings.xml"));
        QVERIFY2(strings.contains(QStringLiteral("<t>%1</t>").arg(Name)), qPrintable(strings));
        QVERIFY2(strings.contains(QStringLiteral("<t>%1</t>").arg(Code)), qPrintable(strings));
        QVERIFY2(!strings.contains(QStringLiteral("12,345.50")), qPrintable(strings));
        const QString sheet = ReadZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        // Rows by position: the title, the column titles, the asset, the footer; the second page below the
        // first.
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C3\"[^>]*><v>12345.5</v></c>"))),
                 qPrintable(sheet));
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C7\"[^>]*><v>12345.5</v></c>"))),
                 qPrintable(sheet));
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C8\"[^>]*><v>2469.1</v></c>"))),
                 qPrintable(sheet));
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A3\"[^>]*t=\"s\""))),
                 qPrintable(sheet));
        QVERIFY2(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D3\"[^>]*t=\"s\""))),
                 qPrintable(sheet));
        // The title's box reaches over the four columns.
        QVERIFY2(sheet.contains(QStringLiteral("<mergeCell ref=\"A1:D1\"/>")), qPrintable(sheet));
        QVERIFY2(sheet.contains(QStringLiteral("<rowBreaks count=\"1\"")), qPrintable(sheet));
        // Amounts show as in the report, with the text around them.
        const QString styles = ReadZipEntry(path, QStringLiteral("xl/styles.xml"));
        QVERIFY2(styles.contains(QStringLiteral("formatCode=\"#,##0.00\"")), qPrintable(styles));
        QVERIFY2(styles.contains(QStringLiteral("formatCode=\"&quot;合计 &quot;#,##0.0\"")),
                 qPrintable(styles));
    }

    // A number keeps the page's number format, also where a page broke it over lines, and is stored rounded
    // to what the page shows; the sheet is named after the report.
    void xlsxNumbersKeepTheirFormat_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("formatCode");
        QTest::addColumn<QString>("stored");
        QTest::newRow("money with float noise") << QStringLiteral("1,234.56") << 1234.5600000001
                                                << QStringLiteral("#,##0.00") << QStringLiteral("1234.56");
        QTest::newRow("a total broken over two lines")
            << QStringLiteral("13,958,511.0\n0") << 13958511.0 << QStringLiteral("#,##0.00")
            << QStringLiteral("13958511");
        QTest::newRow("nine digits") << QStringLiteral("247,104,395.24") << 247104395.24000001
                                     << QStringLiteral("#,##0.00") << QStringLiteral("247104395.24");
        QTest::newRow("a count") << QStringLiteral("29") << 29.0 << QStringLiteral("0")
                                 << QStringLiteral("29");
    }

    void xlsxNumbersKeepTheirFormat()
    {
        QFETCH(QString, shown);
        QFETCH(double, number);
        QFETCH(QString, formatCode);
        QFETCH(QString, stored);
        TPreparedReport report;
        report.Title = QStringLiteral("固定资产清单: 2024/6");
        const int style = report.AddStyle(TPreparedStyle());
        report.Pages.emplace_back();
        report.Pages.back().Items.push_back(NumberItem(style, QRectF(10, 10, 40, 7), shown, number));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.xlsx"));
        ExportReportXlsx(report, path);
        const QString styles = ReadZipEntry(path, QStringLiteral("xl/styles.xml"));
        if (formatCode != QLatin1String("0"))
            QVERIFY2(styles.contains(QStringLiteral("formatCode=\"%1\"").arg(formatCode)),
                     qPrintable(styles));
        QVERIFY2(!styles.contains(QStringLiteral("&quot;")), qPrintable(styles));
        const QString sheet = ReadZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(sheet.contains(QStringLiteral("<v>%1</v>").arg(stored)), qPrintable(sheet));
        const QString workbook = ReadZipEntry(path, QStringLiteral("xl/workbook.xml"));
        QVERIFY2(workbook.contains(QStringLiteral("name=\"固定资产清单  2024 6\"")), qPrintable(workbook));
    }

    void exportByExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("pdf") << QStringLiteral("a.PDF") << QByteArray("%PDF-");
        QTest::newRow("jpg") << QStringLiteral("a.jpg") << QByteArray("\xFF\xD8");
        QTest::newRow("jpeg") << QStringLiteral("a.Jpeg") << QByteArray("\xFF\xD8");
        QTest::newRow("rtf") << QStringLiteral("a.rtf") << QByteArray("{\\rtf1");
        // the workbook is .xlsx: a file named .xls is refused rather than written with what its name denies
        QTest::newRow("xls") << QStringLiteral("a.xls") << QByteArray();
        QTest::newRow("xlsx") << QStringLiteral("a.XLSX") << QByteArray("PK");
        QTest::newRow("unknown") << QStringLiteral("a.doc") << QByteArray();
    }

    void exportByExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        const QString message = ExportMessage(AssetList(1), path);
        if (start.isEmpty()) {
            QVERIFY(message.contains(fileName));
            QVERIFY2(message.contains(QStringLiteral(".pdf, .jpg, .jpeg, .rtf, .xlsx")), qPrintable(message));
            QVERIFY(!QFileInfo::exists(path));
        } else {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            QVERIFY(ReadFile(path).startsWith(start));
        }
    }

    void exportFiltersOfThePreview()
    {
        QCOMPARE(ReportExportFilters(),
                 QStringList({QStringLiteral("Excel 文件|*.xlsx"), QStringLiteral("JPEG 图片|*.jpg"),
                              QStringLiteral("RTF 文档|*.rtf"), QStringLiteral("PDF 文档|*.pdf")}));
    }

    void failedWrites_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const char *name : {"资产.pdf", "资产.jpg", "资产.rtf", "资产.xlsx"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }

    // A folder that is not there, and a write that stops half-way (a file-size limit fails writes the way a
    // full disk does): the error names the file and the old file stays whole.
    void failedWrites()
    {
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("没有/") + fileName);
        QString message = ExportMessage(AssetList(1), missing);
        QVERIFY2(message.contains(QDir::toNativeSeparators(missing)), qPrintable(message));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());

        const QString path = dir.filePath(fileName);
        const QByteArray old = QByteArrayLiteral("old content");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        limited.rlim_cur = 512;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        message = ExportMessage(AssetList(1), path);
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QCOMPARE(ReadFile(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
    }
};

QTEST_MAIN(TestReportExport)
#include "test_report_export.moc"
