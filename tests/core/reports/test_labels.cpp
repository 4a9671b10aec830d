// Asset labels as a scanner reads them: the default label template over codes of every length and kind,
// drawn at printer resolutions, into the engine's PDF and through lanshi-cli, each label decoded by libzbar.
#include "barcode_reader.h"
#include "cli_run.h"
#include "reports/report_engine.h"
#include "reports/report_export.h"
#include "reports/report_render.h"
#include "scripted_interaction.h"
#include "test_database.h"
#include "users/operator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Codes of 4 to 20 characters: digits only, letters and digits, and with punctuation.
const QStringList Codes{
    u"1234"_s,   u"00012345"_s, u"12345678901234567890"_s, u"A1B2"_s,
    u"ZC0005"_s, u"ZC24001"_s,  u"GD2024ZC000123"_s,       u"AB12CD34EF56GH78IJ90"_s,
    u"Z-01"_s,   u"ZC-01/02"_s, u"2024/ZC-000123"_s,       u"FA-2024/0001-XY-0099"_s,
};

TReportTemplate LabelTemplate()
{
    // The path is built at compile time by joining the LANSHI_REPORTS_DIR string with the file
    // name.
    return TReportTemplate::LoadFromFile(QStringLiteral(LANSHI_REPORTS_DIR "/asset_labels.xml"));
}

TPreparedReport PrepareLabels(const QStringList &codes)
{
    // Reassigning the static on every call clears rows from an earlier call. Each row has the same
    // name and department, so only the code varies between labels.
    static TListDataSource assets({u"Code"_s, u"Name"_s, u"UseDept"_s});
    assets = TListDataSource({u"Code"_s, u"Name"_s, u"UseDept"_s});
    for (const QString &code : codes)
        assets.AppendRow({code, u"笔记本电脑"_s, u"财务部"_s});
    TReportEngine engine(LabelTemplate());
    engine.AddDataSet(u"d"_s, &assets);
    // Only u_Company gets a value; any other name returns false, reporting it unanswered.
    engine.SetVariables([](const QString &name, QString &value) {
        if (name != "u_Company"_L1)
            return false;
        value = u"澜石测试单位"_s;
        return true;
    });
    return engine.Prepare();
}

// The label frames of a page (the rectangles around the bars), in mm.
QList<QRectF> LabelBoxes(const TPreparedPage &page)
{
    QList<QRectF> boxes;
    for (const TPreparedItem &item : page.Items)
        if (item.Kind == TPreparedKind::Rect)
            boxes.append(item.Box);
    return boxes;
}

// What a scanner reads on each label of a page drawn at dpi: the label cut out with its frame.
QStringList ReadLabels(const QImage &page, const QList<QRectF> &labels, double dpi)
{
    QStringList read;
    // Converts mm to pixels, for example 300 / 25.4 ≈ 11.81 pixels per mm.
    const double dotsPerMm = dpi / 25.4;
    for (const QRectF &label : labels) {
        // Widening by 1 mm on each side keeps the frame and the space around the bars inside the
        // cut.
        const QRectF margin = label.adjusted(-1, -1, 1, 1);
        const QRect cut(qRound(margin.x() * dotsPerMm), qRound(margin.y() * dotsPerMm),
                        qRound(margin.width() * dotsPerMm), qRound(margin.height() * dotsPerMm));
        const QStringList found = ReadBarcodes(page.copy(cut));
        // A label must give exactly one symbol. Otherwise the count is recorded, which fails the
        // comparison and shows what was found.
        read.append(found.size() == 1 ? found.front() : u"(%1 symbols)"_s.arg(found.size()));
    }
    return read;
}

QString Program(const char *name)
{
    // findExecutable returns an empty string when the program is not on the PATH, which the PDF
    // tests use to skip.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The pages of a PDF as pictures of dpi (pdftoppm), in page order.
QList<QImage> PdfPages(const QString &pdf, double dpi)
{
    QList<QImage> pages;
    const QString prefix = QFileInfo(pdf).absolutePath() + u"/page"_s;
    QProcess pdftoppm;
    // pdftoppm writes one grey .pgm per page named after the prefix. Its page numbers are padded
    // to one width, so sorting the names keeps page order.
    pdftoppm.start(Program("pdftoppm"), {u"-r"_s, QString::number(dpi), u"-gray"_s, pdf, prefix});
    // After a two-minute timeout, or a nonzero exit, the list is empty, which the page-count
    // checks then catch.
    if (!pdftoppm.waitForFinished(120000) || pdftoppm.exitCode() != 0)
        return pages;
    QDir dir(QFileInfo(pdf).absolutePath());
    for (const QString &name : dir.entryList({u"page*.pgm"_s}, QDir::Files, QDir::Name))
        pages.append(QImage(dir.filePath(name)));
    return pages;
}

} // namespace

class TestLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyLabelScans_data();
    void everyLabelScans();
    void labelsOfTheEnginePdfScan();
    void labelsOfTheCommandLineScan();
    void codesThatCannotPrint_data();
    void codesThatCannotPrint();
    void qrLabelsCarryChineseCodes();
};

void TestLabels::everyLabelScans_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("300 dpi") << 300.0;
    QTest::newRow("600 dpi") << 600.0;
}

void TestLabels::everyLabelScans()
{
    QFETCH(double, dpi);
    const TPreparedReport report = PrepareLabels(Codes);
    // Any problem fails the test, with all problems listed in the message.
    QVERIFY2(report.Problems.isEmpty(), qPrintable(report.Problems.join(u'\n')));
    QStringList read;
    for (int page = 0; page < report.PageCount(); ++page)
        read += ReadLabels(ReportPageImage(report, page, dpi), LabelBoxes(report.Pages[size_t(page)]), dpi);
    QCOMPARE(read, Codes);
}

void TestLabels::labelsOfTheEnginePdfScan()
{
    if (Program("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    const TPreparedReport report = PrepareLabels(Codes);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"labels.pdf"_s);
    // The temporary directory holds both the PDF and the page images pdftoppm writes next to it.
    ExportReportPdf(report, pdf);
    const QList<QImage> pages = PdfPages(pdf, 300);
    QCOMPARE(pages.size(), report.PageCount());
    QStringList read;
    for (int page = 0; page < report.PageCount(); ++page)
        read += ReadLabels(pages[page], LabelBoxes(report.Pages[size_t(page)]), 300);
    QCOMPARE(read, Codes);
}

void TestLabels::labelsOfTheCommandLineScan()
{
    if (Program("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    SKIP_ON_SERVER("the command line opens the database file");
    TScriptedScope scripted;
    TTestDatabase fixture;
    QStringList values;
    for (qsizetype i = 0; i < Codes.size(); ++i)
        values.append(u"(%1, '%2', '笔记本电脑', '财务部', 0)"_s.arg(i + 1).arg(Codes[i]));
    // Twelve assets are stored with ids 1 to 12, the same codes, name and department as
    // PrepareLabels, and Reduced 0.
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Name, UseDept, Reduced) values "_s +
                         values.join(u", "_s)));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"labels.pdf"_s);
    const TRun run =
        RunFull({u"--db"_s, fixture.Path(), u"report"_s, u"--template"_s, u"2"_s, u"--out"_s, pdf});
    CurrentOperator().Clear();
    QVERIFY2(run.Code == 0, qPrintable(run.Errors));
    const QList<QImage> pages = PdfPages(pdf, 300);
    QVERIFY(!pages.isEmpty());
    // The list's order is the register's; every code is read once, from a label of its own.
    const TPreparedReport layout = PrepareLabels(Codes);
    QStringList read;
    // Only pages present in both the PDF and the layout are read.
    for (int page = 0; page < pages.size() && page < layout.PageCount(); ++page)
        read += ReadLabels(pages[page], LabelBoxes(layout.Pages[size_t(page)]), 300);
    // Sorting both sides makes the check independent of order while still requiring each code
    // exactly once.
    read.sort();
    QStringList expected = Codes;
    expected.sort();
    QCOMPARE(read, expected);
}

void TestLabels::codesThatCannotPrint_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("Chinese characters") << u"资产0001"_s;
    QTest::newRow("too long for the label") << u"ZC-2024/0001-ABCDEFGHIJKLMN"_s;
}

// Such a code prints an error naming the asset where its bars would be, and is in the report's problems, so
// the preview and the command line say so; no bars are drawn.
void TestLabels::codesThatCannotPrint()
{
    QFETCH(QString, code);
    // One printable code goes next to the bad one, so exactly one Bars item is expected, and the
    // bad code must be the only problem.
    const TPreparedReport report = PrepareLabels({u"ZC0005"_s, code});
    QCOMPARE(report.Problems.size(), 1);
    QVERIFY2(report.Problems.front().contains(code), qPrintable(report.Problems.front()));
    int bars = 0;
    bool marked = false;
    for (const TPreparedItem &item : report.Pages.front().Items) {
        // The bool adds 0 or 1 to the count.
        bars += item.Kind == TPreparedKind::Bars;
        marked = marked || (item.Kind == TPreparedKind::Text && item.Text.contains(u"#错误"_s));
    }
    QCOMPARE(bars, 1);
    QVERIFY(marked);
}

void TestLabels::qrLabelsCarryChineseCodes()
{
    TReportTemplate labels = LabelTemplate();
    for (TReportBand &band : labels.Bands)
        for (TReportObject &object : band.Objects)
            if (object.Type == TObjectType::Barcode)
                object.Barcode = TBarcodeKind::QrCode;
    const QStringList codes{u"资产0001"_s, u"ZC-01/02"_s};
    TListDataSource assets({u"Code"_s, u"Name"_s, u"UseDept"_s});
    for (const QString &code : codes)
        assets.AppendRow({code, u"笔记本电脑"_s, u"财务部"_s});
    TReportEngine engine(labels);
    engine.AddDataSet(u"d"_s, &assets);
    // This callback answers every variable name with the company name.
    engine.SetVariables([](const QString &, QString &value) {
        value = u"澜石测试单位"_s;
        return true;
    });
    const TPreparedReport report = engine.Prepare();
    QVERIFY2(report.Problems.isEmpty(), qPrintable(report.Problems.join(u'\n')));
    // Both labels are on page 0, and each must read back its own code.
    QCOMPARE(ReadLabels(ReportPageImage(report, 0, 300), LabelBoxes(report.Pages.front()), 300), codes);
}

QTEST_MAIN(TestLabels)
#include "test_labels.moc"
