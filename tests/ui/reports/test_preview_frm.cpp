// The preview window over hand-made pages: moving between pages by button, key and page box, the zoom modes,
// Ctrl+wheel, printing a page range, export failures that keep the window open, Esc.
#include "form_driving.h"
#include "reports/preview_frm.h"
#include "reports/qt_report_windows.h"
#include "reports/rep.h"
#include "reports/report_export.h"
#include "scripted_interaction.h"
#include "support/action.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Three pages, the second one landscape, each with its number in a framed box.
TPreparedReport ThreePages()
{
    TPreparedReport report;
    TPreparedStyle style;
    // A style with frame lines, so the Rect items are drawn with a visible frame.
    style.Frame = TFrameLines();
    report.Styles.push_back(style);
    // Sizes in millimetres, portrait, landscape and portrait, so tests can tell the pages apart by
    // shape.
    const QSizeF sizes[] = {{210, 297}, {297, 210}, {210, 297}};
    for (int i = 0; i < 3; ++i) {
        TPreparedPage page;
        page.Size = sizes[i];
        TPreparedItem box;
        box.Kind = TPreparedKind::Rect;
        box.Box = QRectF(10, 10, 100, 20);
        page.Items.push_back(box);
        TPreparedItem text;
        // The text sits 2 mm inside the 10,10 box, and its line height and ascent are set directly
        // because nothing here measures fonts.
        text.Box = QRectF(12, 12, 96, 16);
        text.Text = u"第 %1 页"_s.arg(i + 1);
        text.LineHeight = 5;
        text.Ascent = 4;
        page.Items.push_back(text);
        report.Pages.push_back(page);
    }
    return report;
}

// Builds "page <index> box <spin value><pages label> <enabled buttons>". mid(4).chopped(1) turns
// "tbtnNext1" into "Next". For example, index 0 of three pages gives "page 0 box 1/ 3 Next,Last":
// the index counts from 0 and the box from 1.
QString PageState(const TPreviewFrm &frm)
{
    QStringList enabled;
    for (const char *name : {"tbtnFirst1", "tbtnPrior1", "tbtnNext1", "tbtnLast1"})
        if (Child<QToolButton>(frm, name)->isEnabled())
            enabled << QString::fromLatin1(name).mid(4).chopped(1);
    return u"page %1 box %2%3 %4"_s.arg(frm.PageIndex())
        .arg(Child<QSpinBox>(frm, "edtPage1")->value())
        .arg(Child<QLabel>(frm, "lblPages1")->text().trimmed(), enabled.join(u','));
}

// A runner over 40 rows of 30 mm each: several pages.
void FillLongReport(TRep &rep)
{
    TReportTemplate &report = rep.Template();
    // This title appears in the preview's caption, "打印预览 - 资产清单", checked in
    // previewShowsThePreparedReport.
    report.Title = u"资产清单"_s;
    TReportBand band;
    band.Type = TBandType::MasterData;
    band.DataSet = u"d"_s;
    // 40 rows of 30 mm is 1200 mm of bands, more than fits on one page.
    band.Height = 30;
    TReportObject code;
    code.Rect = QRectF(0, 0, 60, 8);
    code.Text = u"[d.Code]"_s;
    band.Objects.append(code);
    report.Bands.append(band);
    // A single-column source; the padded arg gives codes ZC001 to ZC040.
    auto rows = std::make_unique<TListDataSource>(QStringList{u"Code"_s});
    for (int i = 1; i <= 40; ++i)
        rows->AppendRow({u"ZC%1"_s.arg(i, 3, 10, QLatin1Char('0'))});
    // Registered as "d" to match band.DataSet and the [d.Code] field in the text.
    rep.AddDataSource(u"d"_s, std::move(rows));
}

QScrollArea *ScrollBox(const TPreviewFrm &frm)
{
    return Child<QScrollArea>(frm, "ScrollBox1");
}

} // namespace

class TestPreviewFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void navigation_data();
    void navigation();
    void emptyReport();
    void zoomModes();
    void ctrlWheelZooms();
    void printsThePageRange();
    void exportWritesTheChosenFormat_data();
    void exportWritesTheChosenFormat();
    void exportFailureKeepsTheWindowOpen();
    void exportSuggestsTheReportsTitle_data();
    void exportSuggestsTheReportsTitle();
    void environmentFaultsAreMessages_data();
    void environmentFaultsAreMessages();
    void escCloses();
    void previewShowsThePreparedReport();
    void stoppedPreparationShowsNothing();
};

// Each row gives a starting page index, an action and the expected PageState. The action is empty,
// a key-sequence name, a button's object name, or "box N" for typing N into the page box.
void TestPreviewFrm::navigation_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("state");

    QTest::newRow("first page") << 0 << QString() << u"page 0 box 1/ 3 Next,Last"_s;
    QTest::newRow("PgDn") << 0 << u"PgDown"_s << u"page 1 box 2/ 3 First,Prior,Next,Last"_s;
    // PgDown on the last page stays put, and Next and Last are off.
    QTest::newRow("PgDn on the last page") << 2 << u"PgDown"_s << u"page 2 box 3/ 3 First,Prior"_s;
    QTest::newRow("PgUp") << 2 << u"PgUp"_s << u"page 1 box 2/ 3 First,Prior,Next,Last"_s;
    QTest::newRow("PgUp on the first page") << 0 << u"PgUp"_s << u"page 0 box 1/ 3 Next,Last"_s;
    QTest::newRow("End") << 0 << u"End"_s << u"page 2 box 3/ 3 First,Prior"_s;
    QTest::newRow("Home") << 2 << u"Home"_s << u"page 0 box 1/ 3 Next,Last"_s;
    QTest::newRow("next button") << 0 << u"tbtnNext1"_s << u"page 1 box 2/ 3 First,Prior,Next,Last"_s;
    QTest::newRow("previous button") << 1 << u"tbtnPrior1"_s << u"page 0 box 1/ 3 Next,Last"_s;
    QTest::newRow("last button") << 0 << u"tbtnLast1"_s << u"page 2 box 3/ 3 First,Prior"_s;
    QTest::newRow("first button") << 2 << u"tbtnFirst1"_s << u"page 0 box 1/ 3 Next,Last"_s;
    QTest::newRow("page box") << 0 << u"box 3"_s << u"page 2 box 3/ 3 First,Prior"_s;
    // a number past the last page is not taken
    QTest::newRow("page box past the end") << 1 << u"box 9"_s << u"page 1 box 2/ 3 First,Prior,Next,Last"_s;
}

void TestPreviewFrm::navigation()
{
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(QString, state);

    // Scripted answers and recorded messages last for this scope, and the checks read them through
    // scripted.
    TScriptedScope scripted;
    TPreviewFrm frm(ThreePages());
    frm.resize(800, 600);
    QVERIFY(ShowActive(&frm));
    // Set directly and checked, so the action always starts from the given page.
    frm.SetPageIndex(start);
    QCOMPARE(frm.PageIndex(), start);
    // The prefix picks how the action is performed: a button click, typing into the page box, or a
    // key sequence.
    if (action.startsWith(u"tbtn"_s)) {
        Child<QToolButton>(frm, action)->click();
    } else if (action.startsWith(u"box "_s)) {
        auto *box = Child<QSpinBox>(frm, "edtPage1");
        box->setFocus();
        // Selecting all first makes the typed digits replace the current value, and the trailing
        // newline commits it.
        box->selectAll();
        TypeText(box, action.mid(4) + u'\n');
    } else if (!action.isEmpty()) {
        // the keys work wherever the focus is on the page
        QTest::keySequence(frm.focusWidget(), QKeySequence(action));
    }
    QCOMPARE(PageState(frm), state);
    // Even a refused page number shows no message.
    QVERIFY(scripted->Messages.isEmpty());
    QVERIFY(frm.isVisible());
}

void TestPreviewFrm::emptyReport()
{
    TScriptedScope scripted;
    // Braces are needed here, because parentheses with a temporary would declare a function named
    // frm.
    TPreviewFrm frm{TPreparedReport()};
    QVERIFY(ShowActive(&frm));
    // With no pages the index stays 0, the box shows 0 with "/ 0", and no move button is enabled;
    // the empty join leaves a trailing space.
    QCOMPARE(PageState(frm), u"page 0 box 0/ 0 "_s);
    QVERIFY(!Child<QToolButton>(frm, "tbtnPrint1")->isEnabled());
    QVERIFY(!Child<QToolButton>(frm, "tbtnExport1")->isEnabled());
    // End and PgDown do not move past the missing pages.
    QTest::keyClick(frm.focusWidget(), Qt::Key_End);
    QTest::keyClick(frm.focusWidget(), Qt::Key_PageDown);
    QCOMPARE(frm.PageIndex(), 0);
}

void TestPreviewFrm::zoomModes()
{
    TScriptedScope scripted;
    TPreviewFrm frm(ThreePages());
    frm.resize(800, 600);
    QVERIFY(ShowActive(&frm));
    QScrollArea *area = ScrollBox(frm);
    QWidget *view = area->widget();
    auto *zoomLabel = Child<QLabel>(frm, "lblZoom1");
    // Logical dots per inch divided by 25.4 mm per inch.
    const double dotsPerMm = view->logicalDpiX() / 25.4;

    // the page's width fits: no sideways scrolling, a tall page scrolls down
    QCOMPARE(frm.ZoomMode(), TPreviewFrm::TZoomMode::PageWidth);
    // In page-width mode the page never needs sideways scrolling.
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    // The view fills the viewport to within 2 pixels.
    QVERIFY2(view->width() >= area->viewport()->width() - 2,
             qPrintable(u"%1 in %2"_s.arg(view->width()).arg(area->viewport()->width())));

    // the whole page fits
    Child<QToolButton>(frm, "tbtnWholePage1")->click();
    QCOMPARE(frm.ZoomMode(), TPreviewFrm::TZoomMode::WholePage);
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    const double whole = frm.Zoom();
    // The label shows the zoom as a rounded percentage.
    QCOMPARE(zoomLabel->text(), u"%1%"_s.arg(qRound(whole * 100)));
    // a smaller window shows the page smaller
    frm.resize(600, 450);
    // QTRY_VERIFY keeps processing events until the zoom recomputed after the resize shows up.
    QTRY_VERIFY(frm.Zoom() < whole);
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);

    // 100 %: the paper's real size
    Child<QToolButton>(frm, "tbtnActualSize1")->click();
    QCOMPARE(frm.ZoomMode(), TPreviewFrm::TZoomMode::Fixed);
    QCOMPARE(frm.Zoom(), 1.0);
    QCOMPARE(zoomLabel->text(), u"100%"_s);
    // At 96 dpi, for example, 210 × 3.7795 = 793.7 rounds up to 794, and 24 pixels more make a
    // view 818 wide.
    QCOMPARE(view->width(), int(std::ceil(210 * dotsPerMm)) + 24);
    // a fixed zoom stays when the window changes
    frm.resize(800, 600);
    QCOMPARE(frm.Zoom(), 1.0);

    Child<QToolButton>(frm, "tbtnZoomIn1")->click();
    // Each step is a factor of 1.25: 1.0 to 1.25 in; out twice gives 1.25, then 1.0, then 0.8.
    QCOMPARE(frm.Zoom(), 1.25);
    QCOMPARE(zoomLabel->text(), u"125%"_s);
    Child<QToolButton>(frm, "tbtnZoomOut1")->click();
    Child<QToolButton>(frm, "tbtnZoomOut1")->click();
    QCOMPARE(frm.Zoom(), 0.8);
    QCOMPARE(zoomLabel->text(), u"80%"_s);
    // the landscape page at the same zoom is wider
    const int portraitWidth = view->width();
    // The landscape page is 297 mm wide against 210 mm, so at the same zoom its view is wider.
    frm.SetPageIndex(1);
    QCOMPARE(frm.Zoom(), 0.8);
    QVERIFY(view->width() > portraitWidth);
    // zooming stops somewhere
    for (int i = 0; i < 40; ++i)
        frm.ZoomOut();
    // Forty steps of ÷1.25 would take the zoom close to zero; it stays positive and the view stays
    // wider than its 24-pixel margin.
    QVERIFY(frm.Zoom() > 0);
    QVERIFY(view->width() > 24);
}

void TestPreviewFrm::ctrlWheelZooms()
{
    TScriptedScope scripted;
    TPreviewFrm frm(ThreePages());
    frm.resize(800, 600);
    QVERIFY(ShowActive(&frm));
    // A fixed zoom of 1 gives the wheel steps a known starting point.
    frm.SetZoom(1);
    QWidget *view = ScrollBox(frm)->widget();
    // Sends a wheel event straight to the page view, at its horizontal centre and 40 pixels down.
    // A delta of 120 is one notch.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(view->width() / 2.0, 40);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    // One notch up with Ctrl zooms in by one step, the same as the button.
    wheel(120, Qt::ControlModifier);
    QCOMPARE(frm.Zoom(), 1.25);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(frm.Zoom(), 0.8);
    // without Ctrl the wheel scrolls and the zoom stays
    wheel(-120, Qt::NoModifier);
    QCOMPARE(frm.Zoom(), 0.8);
}

void TestPreviewFrm::printsThePageRange()
{
    TScriptedScope scripted;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"printed.pdf"_s);
    TPreviewFrm frm(ThreePages());
    QVERIFY(ShowActive(&frm));
    // the print dialog: pages 2 to 3, into a file in place of a printer
    QString offered;
    // The script notes what the dialog offers, then sends the output to a PDF file with pages 2 to
    // 3 and accepts.
    scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        if (!print)
            return ScriptFailure(u"the print dialog"_s, DescribeDialog(dialog));
        offered = u"pages %1-%2, full page %3"_s.arg(print->minPage())
                      .arg(print->maxPage())
                      .arg(print->printer()->fullPage());
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        print->printer()->setPrintRange(QPrinter::PageRange);
        print->printer()->setFromTo(2, 3);
        return int(QDialog::Accepted);
    });
    Child<QToolButton>(frm, "tbtnPrint1")->click();
    // All three pages are offered, and fullPage's true shows as 1 through the integer arg.
    QCOMPARE(offered, u"pages 1-3, full page 1"_s);
    QVERIFY(scripted->Messages.isEmpty());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // two pages: the landscape one, then a portrait one
    const QRegularExpression page(u"/Type\\s*/Page[^s]"_s);
    QCOMPARE(QString::fromLatin1(bytes).count(page), 2);
    // Each page's width and height come from its MediaBox; width above height is landscape. The
    // file's order follows pages 2 then 3.
    const QRegularExpression box(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"_s);
    QStringList boxes;
    for (auto match = box.globalMatch(QString::fromLatin1(bytes)); match.hasNext();) {
        const auto m = match.next();
        boxes << (m.captured(1).toDouble() > m.captured(2).toDouble() ? u"landscape"_s : u"portrait"_s);
    }
    QCOMPARE(boxes, (QStringList{u"landscape"_s, u"portrait"_s}));

    // a cancelled print dialog prints nothing
    QFile::remove(pdf);
    // No dialog script is queued for this click, and no file may appear.
    Child<QToolButton>(frm, "tbtnPrint1")->click();
    QVERIFY(!QFile::exists(pdf));
}

void TestPreviewFrm::exportWritesTheChosenFormat_data()
{
    // These columns describe, for each row, the export entry to pick, the name to type, the files
    // to expect and the bytes they should start with.
    QTest::addColumn<QString>("entry");     // the export menu's entry
    QTest::addColumn<QString>("typed");     // the name given in the file dialog
    QTest::addColumn<QStringList>("files"); // what the folder holds afterwards
    QTest::addColumn<QByteArray>("begins"); // how the first file begins

    // a name without an extension gets the one of the chosen format
    QTest::newRow("PDF") << u"PDF 文档"_s << u"清单"_s << QStringList{u"清单.pdf"_s} << QByteArray("%PDF");
    QTest::newRow("spreadsheet") << u"Excel 文件"_s << u"清单"_s << QStringList{u"清单.xlsx"_s}
                                 << QByteArray("PK");
    QTest::newRow("RTF") << u"RTF 文档"_s << u"清单"_s << QStringList{u"清单.rtf"_s} << QByteArray("{\\rtf");
    // JPEG writes one file per page with _1 to _3 added to the name.
    QTest::newRow("JPEG, a picture per page")
        << u"JPEG 图片"_s << u"清单"_s << QStringList{u"清单_1.jpg"_s, u"清单_2.jpg"_s, u"清单_3.jpg"_s}
        << QByteArray("\xff\xd8");
    // a name with an extension is kept
    QTest::newRow("PDF named") << u"PDF 文档"_s << u"清单.pdf"_s << QStringList{u"清单.pdf"_s}
                               << QByteArray("%PDF");
}

void TestPreviewFrm::exportWritesTheChosenFormat()
{
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, begins);

    TScriptedScope scripted;
    QTemporaryDir dir;
    TPreviewFrm frm(ThreePages());
    QVERIFY(ShowActive(&frm));
    QAction *command = nullptr;
    for (QAction *action : frm.ExportMenu()->actions())
        if (action->text() == entry)
            command = action;
    QVERIFY2(command, qPrintable(entry));
    scripted->FileAnswers.enqueue(dir.filePath(typed));
    command->trigger();
    // On failure the message that was shown is printed.
    QVERIFY2(scripted->Messages.isEmpty(), qPrintable(scripted->LastMessageText()));
    // The folder must hold exactly these files, sorted by name, and nothing else.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files);
    QFile first(dir.filePath(files.first()));
    QVERIFY(first.open(QIODevice::ReadOnly));
    // The leading bytes identify the written format.
    QVERIFY(first.read(begins.size()) == begins);
    QVERIFY(frm.isVisible());
}

void TestPreviewFrm::exportFailureKeepsTheWindowOpen()
{
    TScriptedScope scripted;
    QTemporaryDir dir;
    TPreviewFrm frm(ThreePages());
    QVERIFY(ShowActive(&frm));
    QMenu *menu = frm.ExportMenu();
    // One menu entry per export filter, and the toolbar button opens this same menu.
    QCOMPARE(menu->actions().size(), ReportExportFilters().size());
    QCOMPARE(Child<QToolButton>(frm, "tbtnExport1")->menu(), menu);

    // a cancelled file choice writes nothing
    menu->actions().constLast()->trigger();
    QVERIFY(scripted->Messages.isEmpty());

    // a folder that does not exist: the message, and the preview stays
    scripted->FileAnswers.enqueue(dir.filePath(u"missing/report.pdf"_s));
    menu->actions().constLast()->trigger();
    QCOMPARE(scripted->Messages.size(), 1);
    // The export failure is one error message, and the window stays on the same page.
    QCOMPARE(scripted->Messages.first().Kind, TMsgKind::Error);
    QVERIFY(frm.isVisible());
    QCOMPARE(frm.PageIndex(), 0);
}

// The export's file chooser starts with the report's title as the file name, not the window's caption; a
// title with slashes still names one file.
void TestPreviewFrm::exportSuggestsTheReportsTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("plain") << u"固定资产折旧表"_s << u"固定资产折旧表"_s;
    QTest::newRow("slashes") << u"2026/12 月折旧\\明细"_s << u"2026 12 月折旧 明细"_s;
}

void TestPreviewFrm::exportSuggestsTheReportsTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, suggested);
    TScriptedScope scripted;
    TPreparedReport report = ThreePages();
    report.Title = title;
    TPreviewFrm frm(report);
    QVERIFY(ShowActive(&frm));
    // The suggestion cannot have come from the window caption.
    QVERIFY(frm.windowTitle() != suggested);
    for (QAction *action : frm.ExportMenu()->actions())
        action->trigger(); // each chooser cancelled
    // The chooser records one suggested name per file dialog, and all of them are the same.
    QCOMPARE(scripted->SuggestedNames, QStringList(ReportExportFilters().size(), suggested));
    QVERIFY(scripted->Messages.isEmpty());
}

// A folder that is not there, a disk that fills up (a file-size limit fails writes the way a full disk does)
// and a printer that is not there: each is an error message, never handed to the error handler that offers
// to send an error report.
void TestPreviewFrm::environmentFaultsAreMessages_data()
{
    QTest::addColumn<QString>("entry"); // the export menu's entry; empty: the print button
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("says");

    QTest::newRow("missing folder") << u"PDF 文档"_s << u"没有/清单.pdf"_s << false << u"清单.pdf"_s;
    QTest::newRow("full disk, PDF") << u"PDF 文档"_s << u"清单.pdf"_s << true << u"清单.pdf"_s;
    QTest::newRow("full disk, workbook") << u"Excel 文件"_s << u"清单.xlsx"_s << true << u"清单.xlsx"_s;
    QTest::newRow("full disk, RTF") << u"RTF 文档"_s << u"清单.rtf"_s << true << u"清单.rtf"_s;
    QTest::newRow("full disk, printing into a file") << QString() << u"清单.pdf"_s << true << u"清单.pdf"_s;
    // An empty file name selects NativeFormat, and the message names printing rather than a file.
    QTest::newRow("no printer") << QString() << QString() << false << u"打印"_s;
}

void TestPreviewFrm::environmentFaultsAreMessages()
{
    QFETCH(QString, entry);
    QFETCH(QString, fileName);
    QFETCH(bool, diskFull);
    QFETCH(QString, says);

    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignored, the
    // write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList handed;
    // Any exception passed to the error handler is collected here, and there must be none.
    SetErrorHandler([&](const std::exception &error) { handed << ErrorMessageOf(error); });
    TScriptedScope scripted;
    QTemporaryDir dir;
    const QString path = fileName.isEmpty() ? QString() : dir.filePath(fileName);
    TPreviewFrm frm(ThreePages());
    QVERIFY(ShowActive(&frm));
    // Saved so the original limit can be put back.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit drops to 512 bytes. The hard limit copied from saved stays, so setrlimit
    // can restore the old value later.
    limited.rlim_cur = 512;
    if (diskFull)
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    if (entry.isEmpty()) {
        scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            auto *print = qobject_cast<QPrintDialog *>(dialog);
            if (!print)
                return ScriptFailure(u"the print dialog"_s, DescribeDialog(dialog));
            // No file: the printer of a machine that has none.
            print->printer()->setOutputFormat(path.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
            // An empty name with NativeFormat leaves the output on the system printer.
            print->printer()->setOutputFileName(path);
            return int(QDialog::Accepted);
        });
        Child<QToolButton>(frm, "tbtnPrint1")->click();
    } else {
        scripted->FileAnswers.enqueue(path);
        // Every entry with a matching caption is triggered, and it takes the queued path.
        for (QAction *action : frm.ExportMenu()->actions())
            if (action->text() == entry)
                action->trigger();
    }
    // Restored before any check, because a failing QVERIFY returns at once and would leave the
    // limit and the handler in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    SetErrorHandler({});
    QVERIFY2(handed.isEmpty(), qPrintable(handed.join(u'\n')));
    QCOMPARE(scripted->Messages.size(), 1);
    QCOMPARE(scripted->Messages.first().Kind, TMsgKind::Error);
    QVERIFY2(scripted->Messages.first().Text.contains(says), qPrintable(scripted->LastMessageText()));
    QVERIFY(frm.isVisible());
}

void TestPreviewFrm::escCloses()
{
    TScriptedScope scripted;
    TPreviewFrm frm(ThreePages());
    QVERIFY(ShowActive(&frm));
    frm.SetPageIndex(1);
    QTest::keyClick(frm.focusWidget(), Qt::Key_Escape);
    QVERIFY(!frm.isVisible());
    // Escape closes the window as Rejected, whatever page is showing.
    QCOMPARE(frm.result(), int(QDialog::Rejected));
}

void TestPreviewFrm::previewShowsThePreparedReport()
{
    TScriptedScope scripted;
    TRep rep;
    FillLongReport(rep);
    QString shown;
    // The script records the caption, the page count and the one-based current page, then closes
    // the preview as Rejected.
    scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        auto *frm = qobject_cast<TPreviewFrm *>(dialog);
        if (!frm)
            return ScriptFailure(u"the preview"_s, DescribeDialog(dialog));
        shown = u"%1, %2 pages, page %3"_s.arg(frm->windowTitle())
                    .arg(frm->Report().PageCount())
                    .arg(frm->PageIndex() + 1);
        return int(QDialog::Rejected);
    });
    TQtReportWindows windows;
    // ShowPreview prepares the report and shows the preview modally, so the script above runs
    // inside this call.
    windows.ShowPreview(rep);
    // Preparing the report again gives the page count that the preview should have shown.
    const int pages = rep.Prepare().PageCount();
    QVERIFY(pages > 1);
    QCOMPARE(shown, u"打印预览 - 资产清单, %1 pages, page 1"_s.arg(pages));
    // no progress box was left behind
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    // No progress dialog is left among the top-level windows once the preview returns.
    QVERIFY(std::none_of(topLevel.cbegin(), topLevel.cend(),
                         [](QWidget *w) { return qobject_cast<QProgressDialog *>(w) != nullptr; }));
}

void TestPreviewFrm::stoppedPreparationShowsNothing()
{
    TScriptedScope scripted;
    TRep rep;
    FillLongReport(rep);
    // the progress shows at once; the user stops at the first page
    QString progressText;
    // A zero timer runs on the next pass of the event loop, during preparation; it reads the
    // visible progress dialog's text and cancels it.
    QTimer::singleShot(0, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(window); progress && progress->isVisible()) {
                progressText = progress->labelText();
                progress->cancel();
            }
    });
    TQtReportWindows windows(0);
    windows.ShowPreview(rep);
    QCOMPARE(progressText, u"正在生成报表,已完成 1 页..."_s);
    // After the stop no dialog reached the scripted runner, so no preview was shown.
    QVERIFY(scripted->Dialogs.isEmpty());
}

QTEST_MAIN(TestPreviewFrm)
#include "test_preview_frm.moc"
