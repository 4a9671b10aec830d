/*
 * Shows a prepared report page by page in a TReportPageView inside a scroll box. Toolbar buttons,
 * export menu entries and keyboard shortcuts all pass their handlers through RunAction. Their
 * handlers call the page and zoom setters, which end in ApplyZoom and ShowPageState. ApplyZoom
 * works out the zoom from m_zoomMode and m_fixedZoom, and it runs again after a page change, a
 * resize or a show. Printing and export go through ShowingFaultsAsMessages. It turns an Exception
 * into a message box but lets EAbort pass on.
 */
#include "preview_frm.h"
#include "ui_preview_frm.h"

#include "app/pub_frm.h"
#include "forms/busy_cursor.h"
#include "report_page_view.h"
#include "report_printing.h"
#include "reports/report_export.h"
#include "reports/report_text.h"
#include "support/action.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/messages.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QWheelEvent>

namespace {

// With a step of 1.25, ZoomIn from 1 gives 1.25 and then 1.5625. At the bounds the clamp breaks
// the symmetry: ZoomIn from 7 gives 8.75, which is clamped to 8, and ZoomOut from there gives 6.4,
// not 7.
constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 8;
constexpr double ZoomStep = 1.25;

// The extension (with its dot) a file name typed without one gets from an export filter "text|*.ext": the
// filter's last pattern, which names what the writer makes ("*.xls;*.xlsx" gives ".xlsx").
QString FilterSuffix(const QString &filter)
{
    // Tracing "Excel|*.xls;*.xlsx": the part after the bar is "*.xls;*.xlsx", its last pattern is
    // "*.xlsx", and the result is "xlsx". A filter without a bar, a pattern without a dot, or one
    // ending in ".*" gives an empty string.
    const QString pattern = filter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char(';'), -1).trimmed();
    const qsizetype dot = pattern.lastIndexOf(QLatin1Char('.'));
    return dot < 0 || pattern.endsWith(QLatin1String(".*")) ? QString() : pattern.mid(dot + 1);
}

} // namespace

TPreviewFrm::TPreviewFrm(TPreparedReport report, QWidget *parent)
    : TaFrm(parent, Qt::Window), ui(std::make_unique<Ui::TPreviewFrm>()), m_report(std::move(report))
{
    SetupUi(*ui);
    setModal(true);
    setSizeGripEnabled(true);

    // The view is created without a parent, and setWidget reparents it into the scroll box.
    m_view = new TReportPageView;
    m_view->SetReport(&m_report);
    ui->ScrollBox1->setWidget(m_view);
    ui->ScrollBox1->setBackgroundRole(QPalette::Dark);
    // Focus given to the scroll box is passed on to the view, so the page keeps the keyboard.
    ui->ScrollBox1->setFocusProxy(m_view);

    QStyle *style = this->style();
    ui->tbtnPrint1->setIcon(TPubFrm::Image(TPubFrm::imgPrint));
    ui->tbtnExport1->setIcon(TPubFrm::Image(TPubFrm::imgExport));
    ui->tbtnClose1->setIcon(TPubFrm::Image(TPubFrm::imgExit));
    ui->tbtnFirst1->setIcon(style->standardIcon(QStyle::SP_MediaSkipBackward));
    ui->tbtnPrior1->setIcon(style->standardIcon(QStyle::SP_MediaSeekBackward));
    ui->tbtnNext1->setIcon(style->standardIcon(QStyle::SP_MediaSeekForward));
    ui->tbtnLast1->setIcon(style->standardIcon(QStyle::SP_MediaSkipForward));

    m_exportMenu = new QMenu(this);
    m_exportMenu->setObjectName(QStringLiteral("mnuExport1"));
    for (const QString &filter : ReportExportFilters()) {
        QAction *entry = m_exportMenu->addAction(filter.section(QLatin1Char('|'), 0, 0));
        // The menu shows only the text before the bar. The whole filter is stored in the action's
        // data and captured by value, so ExportClick receives the pattern as well.
        entry->setData(filter);
        connect(entry, &QAction::triggered, this,
                [this, filter] { RunAction([&] { ExportClick(filter); }); });
    }
    ui->tbtnExport1->setMenu(m_exportMenu);
    ui->tbtnExport1->setPopupMode(QToolButton::InstantPopup);

    auto command = [this](QAbstractButton *button, std::function<void()> handler) {
        connect(button, &QAbstractButton::clicked, this,
                [handler = std::move(handler)] { RunAction(handler); });
    };
    command(ui->tbtnPrint1, [this] { PrintClick(); });
    command(ui->tbtnWholePage1, [this] { SetZoomMode(TZoomMode::WholePage); });
    command(ui->tbtnPageWidth1, [this] { SetZoomMode(TZoomMode::PageWidth); });
    command(ui->tbtnActualSize1, [this] { SetZoom(1); });
    command(ui->tbtnZoomIn1, [this] { ZoomIn(); });
    command(ui->tbtnZoomOut1, [this] { ZoomOut(); });
    command(ui->tbtnFirst1, [this] { SetPageIndex(0); });
    command(ui->tbtnPrior1, [this] { SetPageIndex(PageIndex() - 1); });
    command(ui->tbtnNext1, [this] { SetPageIndex(PageIndex() + 1); });
    command(ui->tbtnLast1, [this] { SetPageIndex(m_report.PageCount() - 1); });
    command(ui->tbtnClose1, [this] { reject(); });
    // The spin box counts from 1 and the view from 0. ShowPageState blocks the box's signals while
    // it sets the box, so this connection reacts only to the user's changes.
    connect(ui->edtPage1, &QSpinBox::valueChanged, this, [this](int page) { SetPageIndex(page - 1); });

    auto key = [this](const QKeySequence &sequence, std::function<void()> handler) {
        auto *shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this,
                [handler = std::move(handler)] { RunAction(handler); });
    };
    key(QKeySequence(Qt::Key_PageUp), [this] { SetPageIndex(PageIndex() - 1); });
    key(QKeySequence(Qt::Key_PageDown), [this] { SetPageIndex(PageIndex() + 1); });
    key(QKeySequence(Qt::Key_Home), [this] { SetPageIndex(0); });
    key(QKeySequence(Qt::Key_End), [this] { SetPageIndex(m_report.PageCount() - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintClick(); });

    // The zoom is fitted once here and again in showEvent, after the window has its shown size.
    ShowPageState();
    ApplyZoom();
    m_view->setFocus();
}

TPreviewFrm::~TPreviewFrm() = default;

int TPreviewFrm::PageIndex() const
{
    return m_view->Page();
}

void TPreviewFrm::SetPageIndex(int page)
{
    // The page is clamped into range. With 5 pages, 7 becomes 4 and -1 becomes 0. With no pages,
    // the upper bound is qMax(0, -1), which is 0. ShowPageState still runs when the page does not
    // change, so the controls always match the page shown.
    page = qBound(0, page, qMax(0, m_report.PageCount() - 1));
    if (page != m_view->Page()) {
        m_view->SetPage(page);
        // Another paper size changes what fits.
        ApplyZoom();
        // A new page starts at its top.
        ui->ScrollBox1->verticalScrollBar()->setValue(0);
    }
    ShowPageState();
}

double TPreviewFrm::Zoom() const
{
    return m_view->Zoom();
}

void TPreviewFrm::SetZoomMode(TZoomMode mode)
{
    m_zoomMode = mode;
    ApplyZoom();
}

void TPreviewFrm::SetZoom(double zoom)
{
    // Out-of-range requests are clamped before they are stored: SetZoom(20) stores 8.
    m_fixedZoom = qBound(MinZoom, zoom, MaxZoom);
    SetZoomMode(TZoomMode::Fixed);
}

void TPreviewFrm::ZoomIn()
{
    SetZoom(Zoom() * ZoomStep);
}

void TPreviewFrm::ZoomOut()
{
    SetZoom(Zoom() / ZoomStep);
}

void TPreviewFrm::ApplyZoom()
{
    double zoom = m_fixedZoom;
    if (m_zoomMode != TZoomMode::Fixed) {
        // The fitting modes fit the paper in pixels into the viewport, less a desk margin on each
        // side. Example: a 210 by 297 mm sheet at 4 dots per mm is 840 by 1188 pixels. With 800 by
        // 600 pixels of room, byWidth is about 0.952 and byHeight about 0.505, so WholePage uses
        // 0.505. PageWidth first takes 0.952, but 1188 times 0.952 is more than 600. With a
        // 16-pixel scroll bar it therefore recomputes to 784 / 840, which is about 0.933.
        const QSizeF paper = m_view->PaperSize() * m_view->ScreenDotsPerMm();
        const QSize room = ui->ScrollBox1->maximumViewportSize() -
                           QSize(2 * TReportPageView::Desk, 2 * TReportPageView::Desk);
        const double byWidth = room.width() / paper.width();
        const double byHeight = room.height() / paper.height();
        if (m_zoomMode == TZoomMode::WholePage) {
            zoom = qMin(byWidth, byHeight);
        } else {
            zoom = byWidth;
            // A page taller than the window gets a scroll bar beside it.
            if (paper.height() * zoom > room.height())
                zoom = (room.width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)) /
                       paper.width();
        }
        zoom = qBound(MinZoom, zoom, MaxZoom);
    }
    m_view->SetZoom(zoom);
    // The view is resized after SetZoom, so its size follows its hint for the new zoom.
    m_view->resize(m_view->sizeHint());
    // The label shows the zoom as a rounded percentage: 0.933 is shown as "93%".
    ui->lblZoom1->setText(QStringLiteral("%1%").arg(qRound(zoom * 100)));
}

void TPreviewFrm::ShowPageState()
{
    const int count = m_report.PageCount();
    const int page = PageIndex();
    {
        const QSignalBlocker quiet(ui->edtPage1);
        // With no pages, the range is 0 to 1 and the value is 0. With 5 pages, the range is 1 to 5
        // and the value is the page index plus 1.
        ui->edtPage1->setRange(qMin(1, count), qMax(1, count));
        ui->edtPage1->setValue(count > 0 ? page + 1 : 0);
    }
    ui->edtPage1->setEnabled(count > 1);
    ui->lblPages1->setText(QStringLiteral(" / %1 ").arg(count));
    ui->tbtnFirst1->setEnabled(page > 0);
    ui->tbtnPrior1->setEnabled(page > 0);
    // With no pages, 0 is not below -1, so Next and Last are disabled, just like First and Prior.
    ui->tbtnNext1->setEnabled(page < count - 1);
    ui->tbtnLast1->setEnabled(page < count - 1);
    ui->tbtnPrint1->setEnabled(count > 0);
    ui->tbtnExport1->setEnabled(count > 0);
}

namespace {

// A missing printer, missing fonts or a full disk is the machine's fault, not the program's: the person is
// told what failed and what to check, not offered to send an error report.
template <class Work> void ShowingFaultsAsMessages(Work &&work)
{
    // If fonts are missing, only that message is shown and the work never runs.
    const QString fonts = MissingReportFontsMessage(QFontDatabase::families());
    if (!fonts.isEmpty()) {
        ShowMessage(TMsgKind::Error, ErrorCaption, fonts);
        return;
    }
    try {
        work();
    } catch (const EAbort &) {
        // An EAbort is rethrown so that it reaches the callers unchanged; any other Exception
        // becomes a message. Exceptions of other types are not caught here.
        throw;
    } catch (const Exception &error) {
        ShowMessage(TMsgKind::Error, ErrorCaption, error.Message());
    }
}

} // namespace

void TPreviewFrm::PrintClick()
{
    ShowingFaultsAsMessages([this] { Print(); });
}

void TPreviewFrm::Print()
{
    if (m_report.PageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Full-page mode places the printer's origin at the paper's corner rather than at the
    // printable area.
    printer.setFullPage(true);
    // The print queue and a PDF printer's document take the report's title, not the window's caption.
    printer.setDocName(m_report.Title);
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
    // The dialog's page range is limited to the report's own pages, counted from 1.
    dialog.setMinMax(1, m_report.PageCount());
    if (Interaction().ExecDialog(&dialog) != QDialog::Accepted)
        return;
    // Printing to a PDF file with a name needs no installed printer. In every other case a missing
    // or invalid printer throws, and PrintClick shows the exception as a message.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!toFile && (!printer.isValid() || QPrinterInfo::availablePrinters().isEmpty()))
        throw Exception(QStringLiteral("没有可用的打印机.\r\n请先安装打印机, 或者打印到文件."));
    TBusyCursor busy;
    PrintReport(m_report, printer);
}

void TPreviewFrm::ExportClick(const QString &filter)
{
    // The file is named after the report unless the person types another name.
    QString name = m_report.Title;
    // Slashes would be read as folders, so "A/B" becomes "A B".
    name.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
    const QString path = Interaction().SaveFileAs(QStringLiteral("导出"), name, filter, FilterSuffix(filter));
    if (path.isEmpty())
        return;
    // The busy cursor covers both the font check and the writing, and the font check runs only
    // after the file has been chosen.
    TBusyCursor busy;
    ShowingFaultsAsMessages([&] { ExportReport(m_report, path); });
}

void TPreviewFrm::resizeEvent(QResizeEvent *event)
{
    TaFrm::resizeEvent(event);
    // A fixed zoom does not depend on the window's size, so a resize changes nothing in that mode.
    if (m_zoomMode != TZoomMode::Fixed)
        ApplyZoom();
}

void TPreviewFrm::showEvent(QShowEvent *event)
{
    TaFrm::showEvent(event);
    ApplyZoom();
}

bool TPreviewFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Only wheel events over the page view or the scroll box's viewport are handled here;
    // everything else goes to the base class.
    if (event->type() == QEvent::Wheel && (watched == m_view || watched == ui->ScrollBox1->viewport())) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Each wheel event zooms one step, whatever the size of the delta. A purely horizontal
            // wheel gives 0 and does not zoom, but because the Control key is held it is still
            // consumed.
            const int delta = wheel->angleDelta().y();
            if (delta > 0)
                ZoomIn();
            else if (delta < 0)
                ZoomOut();
            // Returning true keeps the scroll box from also scrolling on the same wheel event.
            return true;
        }
    }
    return TaFrm::eventFilter(watched, event);
}
