/*
 * Draws one page of a prepared report, scaled from millimetres to screen pixels. PaperSize picks
 * the page's size, and ScreenDotsPerMm with the zoom turns it into pixels; sizeHint adds the desk
 * on both sides so a scroll area can size the view. Each setter stores its value, then asks for
 * new geometry and a repaint, so they can be called in any order. The painting hands the page
 * content to DrawReportPage with the painter already moved to the paper's corner.
 */
#include "report_page_view.h"

#include "reports/prepared_report.h"
#include "reports/report_render.h"

#include <cmath>
#include <QPainter>

TReportPageView::TReportPageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageView1"));
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TReportPageView::SetReport(const TPreparedReport *report)
{
    m_report = report;
    updateGeometry();
    update();
}

void TReportPageView::SetPage(int page)
{
    m_page = page;
    updateGeometry();
    update();
}

void TReportPageView::SetZoom(double zoom)
{
    m_zoom = zoom;
    updateGeometry();
    update();
}

double TReportPageView::ScreenDotsPerMm() const
{
    // There are 25.4 millimetres to the inch, so at 96 dpi this is about 3.78 pixels per
    // millimetre.
    return logicalDpiX() / 25.4;
}

QSizeF TReportPageView::PaperSize() const
{
    if (m_report && m_page >= 0 && m_page < m_report->PageCount())
        return m_report->Pages[size_t(m_page)].Size;
    return QSizeF(210, 297);
}

QSize TReportPageView::sizeHint() const
{
    const QSizeF paper = PaperSize() * ScreenDotsPerMm() * m_zoom;
    // Example: A4 at 96 dpi and zoom 1 is 793.7 by 1122.5 pixels, rounded up to 794 by 1123, plus
    // 24 each way, giving 818 by 1147.
    return QSize(int(std::ceil(paper.width())) + 2 * Desk, int(std::ceil(paper.height())) + 2 * Desk);
}

void TReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_report || m_page < 0 || m_page >= m_report->PageCount())
        return;
    const double dotsPerMm = ScreenDotsPerMm() * m_zoom;
    const QSizeF paper = PaperSize() * dotsPerMm;
    const QRectF sheet(Desk, Desk, paper.width(), paper.height());
    // The shadow is drawn first and the white sheet over it, so only a 3-pixel strip of shadow
    // shows on the right and at the bottom.
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 90));
    painter.fillRect(sheet, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.save();
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    DrawReportPage(painter, *m_report, m_page, dotsPerMm);
    // A number too wide for its cell even at the smallest font is marked on screen (not on paper), so the
    // person widens the column before printing.
    QPen overflow(QColor(0xC0, 0x00, 0x00));
    overflow.setWidthF(2);
    overflow.setStyle(Qt::DashLine);
    painter.setPen(overflow);
    for (const TPreparedItem &item : m_report->Pages[size_t(m_page)].Items)
        if (item.Overflows)
            painter.drawRect(QRectF(item.Box.topLeft() * dotsPerMm, item.Box.size() * dotsPerMm));
    painter.restore();
}
