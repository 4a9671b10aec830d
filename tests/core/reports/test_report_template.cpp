// The stored form of report templates: every property survives a save and a load, and bytes that are not a
// template of this version are refused with a message rather than read half.
#include "reports/report_template.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Unit tests check how TReportTemplate turns into XML bytes and back, and how it turns into files
// and back. QTest runs each private slot on its own, and each slot builds its own template, so no
// state is shared. refusesWhatIsNotATemplate_data supplies one row per kind of bad input, and
// refusesWhatIsNotATemplate runs once for each row. Failures arrive as EReportError, and the tests
// check its Message() only by substring. The last slot feeds thousands of damaged copies of one
// saved template through FromXml.
class TestReportTemplate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTripKeepsEverything();
    void refusesWhatIsNotATemplate_data();
    void refusesWhatIsNotATemplate();
    void filesNameThemselvesInErrors();
    void dataSetNamesInOrderOfUse();
    void damagedBytesAreRefusedOrRead();
};

// Sets almost every property to a value that is not the default, across three band types and four
// object types, so a property dropped by saving or loading shows up as a mismatch.
void TestReportTemplate::roundTripKeepsEverything()
{
    TReportTemplate report;
    // The CJK text and the XML-special characters < and & must both come back unchanged after
    // escaping.
    report.Title = u"资产清单 <&>"_s;
    report.Page.Paper = TPaperSize::Custom;
    report.Page.Size = QSizeF(100.5, 150);
    report.Page.Landscape = true;
    report.Page.Margins = QMarginsF(5, 6, 7, 8.25);

    TReportBand header;
    header.Type = TBandType::GroupHeader;
    header.Name = u"GroupHeader1"_s;
    header.Height = 7.5;
    header.Condition = u"[d.DeptName]"_s;
    header.KeepTogether = true;
    report.Bands.append(header);

    TReportBand data;
    data.Name = u"MasterData1"_s;
    data.DataSet = u"d"_s;
    data.Columns = 3;
    data.ColumnGap = 2;
    data.StartNewPage = true;
    TReportObject text;
    text.Name = u"Memo1"_s;
    text.Rect = QRectF(1, 2, 30.25, 6);
    // Single quotes, double quotes, a newline and CJK text check that text keeps its escaping and
    // line breaks.
    text.Text = u"合计: [SUM(d.OriginValue)] 'quoted' \"too\"\n第二行"_s;
    text.Format = u",0.00"_s;
    text.Font = TReportFont{u"DejaVu Serif"_s, 12.5, true, true, true};
    text.Color = QColor(10, 20, 30);
    text.Fill = QColor(200, 210, 220, 128);
    text.Alignment = Qt::AlignRight | Qt::AlignBottom;
    text.WordWrap = false;
    text.AutoShrink = true;
    text.Stretch = true;
    text.Frame = TFrameLines{true, false, true, true, 0.5, QColor(Qt::red)};
    data.Objects.append(text);
    TReportObject barcode;
    barcode.Type = TObjectType::Barcode;
    barcode.Rect = QRectF(0, 0, 40, 15);
    barcode.Text = u"[d.Code]"_s;
    barcode.Barcode = TBarcodeKind::QrCode;
    barcode.BarcodeText = false;
    data.Objects.append(barcode);
    TReportObject picture;
    picture.Type = TObjectType::Picture;
    picture.Rect = QRectF(0, 0, 10, 10);
    // The explicit length keeps all 10 bytes, including the embedded zero and 0xff, so picture
    // data must survive as binary rather than as a C string.
    picture.Picture = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10);
    picture.KeepAspect = false;
    data.Objects.append(picture);
    TReportObject line;
    line.Type = TObjectType::Line;
    line.Rect = QRectF(0, 5, 190, 0);
    line.LineWidth = 0.4;
    data.Objects.append(line);
    report.Bands.append(data);

    TReportBand detail;
    detail.Type = TBandType::DetailData;
    detail.DataSet = u"d0"_s;
    detail.Relation = u"AssetId=Id"_s;
    report.Bands.append(detail);

    const QByteArray bytes = report.ToXml();
    const TReportTemplate back = TReportTemplate::FromXml(bytes);
    QCOMPARE(back.Title, report.Title);
    QVERIFY(back.Page == report.Page);
    QCOMPARE(back.Bands.size(), report.Bands.size());
    // QCOMPARE on the sizes returns early on a mismatch, so indexing back.Bands[i] here stays
    // within range.
    for (int i = 0; i < report.Bands.size(); ++i) {
        // Objects are compared one at a time before their whole band, so a failure names the exact
        // band and object instead of only the band.
        for (int j = 0; j < report.Bands[i].Objects.size(); ++j)
            QVERIFY2(back.Bands[i].Objects[j] == report.Bands[i].Objects[j],
                     qPrintable(u"band %1 object %2"_s.arg(i).arg(j)));
        QVERIFY2(back.Bands[i] == report.Bands[i], qPrintable(u"band %1"_s.arg(i)));
    }
    // Saving what was loaded gives the same bytes: a template opened and saved unchanged stays as it was.
    QCOMPARE(back.ToXml(), bytes);
}

// Each row pairs the input bytes with a fragment that the error message must contain, such as the
// offending attribute name or the version found.
void TestReportTemplate::refusesWhatIsNotATemplate_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << u"不是报表模板"_s;
    // The elements are opened but never closed, so the XML itself is malformed, which is a
    // different case from a well-formed non-template.
    QTest::newRow("broken xml") << QByteArray("<LanshiReport version=\"1\"><Band type=\"MasterData\">")
                                << u"报表模板无法读取"_s;
    QTest::newRow("other root") << QByteArray("<html/>") << u"不是报表模板"_s;
    QTest::newRow("newer version") << QByteArray("<LanshiReport version=\"2\"/>") << u"版本为 2"_s;
    QTest::newRow("no version") << QByteArray("<LanshiReport/>") << u"没有版本号"_s;
    QTest::newRow("unknown band")
        << QByteArray("<LanshiReport version=\"1\"><Band type=\"Footnote\"/></LanshiReport>")
        << u"Footnote"_s;
    QTest::newRow("length not a number")
        << QByteArray("<LanshiReport version=\"1\"><Band type=\"MasterData\" height=\"abc\"/></LanshiReport>")
        << u"height"_s;
    // The left and right margins are 100 each, which the expected message ties to the page
    // margins.
    QTest::newRow("margins beyond the paper")
        << QByteArray(
               "<LanshiReport version=\"1\"><Page paper=\"A5\" left=\"100\" right=\"100\"/></LanshiReport>")
        << u"页边距"_s;
    QTest::newRow("zero font") << QByteArray("<LanshiReport version=\"1\"><Band type=\"MasterData\"><Text "
                                             "fontSize=\"0\"/></Band></LanshiReport>")
                               << u"字号"_s;
}

// QFAIL is reached only if FromXml returns normally. Any EReportError is caught, and its full
// message is printed when the expected fragment is missing.
void TestReportTemplate::refusesWhatIsNotATemplate()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        TReportTemplate::FromXml(bytes);
        QFAIL("the bytes were read");
    } catch (const EReportError &error) {
        QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
    }
}

// Covers a missing file, a save into a directory that does not exist, a normal save and load, and
// a truncated file. The error messages for failing loads must name the file.
void TestReportTemplate::filesNameThemselvesInErrors()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"没有.fr3"_s);
    try {
        TReportTemplate::LoadFromFile(missing);
        QFAIL("a missing file was read");
    } catch (const EReportError &error) {
        QVERIFY2(error.Message().contains(u"没有.fr3"_s), qPrintable(error.Message()));
    }
    TReportTemplate report;
    report.Title = u"标签"_s;
    // The subdirectories "no/such/dir" are never created, so the save must fail with EReportError
    // rather than fail silently.
    QVERIFY_THROWS_EXCEPTION(EReportError, report.SaveToFile(dir.filePath(u"no/such/dir/a.fr3"_s)));
    const QString path = dir.filePath(u"a.fr3"_s);
    report.SaveToFile(path);
    QCOMPARE(TReportTemplate::LoadFromFile(path).Title, u"标签"_s);
    QFile broken(dir.filePath(u"broken.fr3"_s));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The tag is cut off mid-element, so the file loads as bytes but fails as a template.
    broken.write("<LanshiReport version=\"1\"><Band");
    broken.close();
    try {
        TReportTemplate::LoadFromFile(broken.fileName());
        QFAIL("a broken file was read");
    } catch (const EReportError &error) {
        QVERIFY2(error.Message().contains(u"broken.fr3"_s), qPrintable(error.Message()));
    }
}

void TestReportTemplate::dataSetNamesInOrderOfUse()
{
    TReportTemplate report;
    TReportBand title;
    title.Type = TBandType::ReportTitle;
    TReportObject text;
    // Per the expected list, only names followed by a dot count here: u_Company and 3.5 add
    // nothing, and d0 is listed once even though it also appears as a band's DataSet.
    text.Text = u"[d1.Name] [u_Company] [SUM(d0.Amount)] 3.5"_s;
    title.Objects.append(text);
    report.Bands.append(title);
    TReportBand data;
    data.DataSet = u"d0"_s;
    report.Bands.append(data);
    TReportBand pictures;
    pictures.DataSet = u"d2"_s;
    report.Bands.append(pictures);
    // The order is first use across bands in sequence, so d1 from the title text comes before d0
    // and d2 from the later bands.
    QCOMPARE(report.DataSetNames(), QStringList({u"d1"_s, u"d0"_s, u"d2"_s}));
}

void TestReportTemplate::damagedBytesAreRefusedOrRead()
{
    // A template damaged anywhere (a byte changed, the end cut off) is read or refused, never half-read into
    // a crash; what is read saves again.
    TReportTemplate report;
    TReportBand band;
    band.DataSet = u"d"_s;
    band.Columns = 3;
    TReportObject text;
    text.Text = u"[d.Code] 合计 [SUM(d.Value)]"_s;
    text.Rect = QRectF(1, 2, 3, 4);
    text.Frame.Left = true;
    band.Objects.append(text);
    report.Bands.append(band);
    const QByteArray bytes = report.ToXml();
    // A fixed seed makes the 2000 damaged inputs the same on every run, so a failure can be
    // reproduced.
    quint32 seed = 12345;
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = bytes;
        seed = seed * 1103515245u + 12345u;
        // Bits above the lowest 8 choose the position. For example, with 300 bytes and (seed >> 8)
        // equal to 1000, at is 1000 % 300 = 100.
        const int at = int((seed >> 8) % quint32(damaged.size()));
        // Every fourth round cuts the bytes at that position, possibly down to empty when at is 0.
        // The other rounds overwrite one byte with the seed's top 8 bits, which may equal the
        // original byte.
        if (round % 4 == 0)
            damaged.truncate(at);
        else
            damaged[at] = char(seed >> 24);
        try {
            const TReportTemplate read = TReportTemplate::FromXml(damaged);
            // Whatever loads must save and load back equal to itself, so a partly filled template
            // that cannot round-trip fails here.
            QVERIFY(TReportTemplate::FromXml(read.ToXml()) == read);
        } catch (const EReportError &) {
            ++refused;
        }
    }
    // At least one damaged input must be refused, which shows the loop really reaches the error
    // path.
    QVERIFY(refused > 0);
}

// Runs the tests under a console application with no GUI. The moc include supplies the Q_OBJECT
// code for a class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReportTemplate)
#include "test_report_template.moc"
