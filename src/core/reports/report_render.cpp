#include "report_render.h"
#include "report_export_layout.h"

#include <map>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double MillimetresPerPoint = 25.4 / 72;

// Paints one page in device units.
class TPagePainter
{
public:
    TPagePainter(QPainter &painter, const TPreparedReport &report, double dotsPerMm)
        : m_painter(painter), m_report(report), m_dotsPerMm(dotsPerMm)
    {
    }

    void Draw(const TPreparedItem &item)
    {
        const TPreparedStyle &style = Style(item);
        switch (item.Kind) {
        case TPreparedKind::Text:
            Fill(item.Box, style.Fill);
            DrawText(item, style);
            DrawFrame(item.Box, style.Frame);
            break;
        case TPreparedKind::Line:
            DrawLine(item.Box, style);
            break;
        case TPreparedKind::Rect:
            DrawRect(item.Box, style);
            break;
        case TPreparedKind::Picture:
            DrawPicture(item);
            break;
        case TPreparedKind::Bars:
            DrawBars(item);
            break;
        }
    }

private:
    QPainter &m_painter;
    const TPreparedReport &m_report;
    const double m_dotsPerMm;
    // A font as this device draws it, with its measures.
    struct TDeviceFont
    {
        QFont Font;
        QFontMetricsF Metrics;
    };
    // A page has a handful of fonts; building and resolving one for every cell is what slows a long PDF.
    std::map<std::pair<int, double>, TDeviceFont> m_fonts;
    const TDeviceFont *m_current = nullptr;

    const TPreparedStyle &Style(const TPreparedItem &item) const { return ItemStyle(m_report, item); }

    double Dots(double mm) const { return mm * m_dotsPerMm; }
    QPointF Dots(const QPointF &mm) const { return mm * m_dotsPerMm; }
    QRectF Dots(const QRectF &mm) const
    {
        return QRectF(mm.x() * m_dotsPerMm, mm.y() * m_dotsPerMm, mm.width() * m_dotsPerMm,
                      mm.height() * m_dotsPerMm);
    }

    QPen Pen(const QColor &color, double widthMm) const
    {
        QPen pen(color.isValid() ? color : QColor(Qt::black));
        pen.setWidthF(qMax(Dots(widthMm), 0.0));
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }

    // The report font at the item's size for this device: the size is set in the device's own units, so
    // the painter's resolution (a screen's, a printer's, a PDF's) does not change it.
    const TDeviceFont &Font(const TPreparedItem &item, const TPreparedStyle &style)
    {
        const std::pair<int, double> key(item.Style, item.FontSize);
        const auto found = m_fonts.find(key);
        if (found != m_fonts.end())
            return found->second;
        QFont font = ReportQFont(style.Font, item.FontSize);
        const double pixels = Dots(font.pointSizeF() * MillimetresPerPoint);
        QPaintDevice *device = m_painter.device();
        const int dpi = device ? device->logicalDpiY() : 0;
        // Point sizes keep a fraction of a pixel, which matters at a screen's zoom; the painter turns them
        // into pixels at its device's resolution.
        if (dpi > 0)
            font.setPointSizeF(pixels * 72 / dpi);
        else
            font.setPixelSize(qMax(1, qRound(pixels)));
        const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        return m_fonts.emplace(key, TDeviceFont{font, metrics}).first->second;
    }

    void Fill(const QRectF &box, const QColor &fill)
    {
        if (fill.isValid() && fill.alpha() > 0)
            m_painter.fillRect(Dots(box), fill);
    }

    void DrawText(const TPreparedItem &item, const TPreparedStyle &style)
    {
        if (item.Text.isEmpty())
            return;
        const TDeviceFont &font = Font(item, style);
        if (m_current != &font) {
            m_painter.setFont(font.Font);
            m_current = &font;
        }
        m_painter.setPen(style.Color.isValid() ? style.Color : QColor(Qt::black));
        const Qt::Alignment horizontal = style.Alignment & Qt::AlignHorizontal_Mask;
        const QStringList lines = item.Text.split(QLatin1Char('\n'));
        const double left = Dots(item.Box.left() + ReportTextPadding);
        const double width = Dots(item.Box.width() - 2 * ReportTextPadding);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double top = item.TextTop + double(i) * item.LineHeight;
            // Lines below a box that does not grow are cut off, as the engine laid them out.
            if (i > 0 && top >= item.Box.height() - 1e-6)
                break;
            const QString &line = lines.at(i);
            if (line.isEmpty())
                continue;
            const double baseline = Dots(item.Box.top() + top + item.Ascent);
            double x = left;
            if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double free = width - font.Metrics.horizontalAdvance(line);
                x += horizontal & Qt::AlignRight ? free : free / 2;
            }
            m_painter.drawText(QPointF(x, baseline), line);
        }
    }

    void DrawFrame(const QRectF &box, const TFrameLines &frame)
    {
        if (!frame.Any() || frame.Width <= 0)
            return;
        QPen pen = Pen(frame.Color, frame.Width);
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        const QRectF r = Dots(box);
        // Each side reaches over the corners by half a line, so sides drawn separately meet closed.
        const double half = pen.widthF() / 2;
        if (frame.Top)
            m_painter.drawLine(QPointF(r.left() - half, r.top()), QPointF(r.right() + half, r.top()));
        if (frame.Bottom)
            m_painter.drawLine(QPointF(r.left() - half, r.bottom()), QPointF(r.right() + half, r.bottom()));
        if (frame.Left)
            m_painter.drawLine(QPointF(r.left(), r.top() - half), QPointF(r.left(), r.bottom() + half));
        if (frame.Right)
            m_painter.drawLine(QPointF(r.right(), r.top() - half), QPointF(r.right(), r.bottom() + half));
    }

    void DrawLine(const QRectF &box, const TPreparedStyle &style)
    {
        if (style.LineWidth <= 0)
            return;
        m_painter.setPen(Pen(style.Color, style.LineWidth));
        m_painter.drawLine(Dots(box.topLeft()), Dots(box.bottomRight()));
    }

    void DrawRect(const QRectF &box, const TPreparedStyle &style)
    {
        Fill(box, style.Fill);
        if (style.LineWidth <= 0)
            return;
        m_painter.setPen(Pen(style.Color, style.LineWidth));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(Dots(box));
    }

    void DrawPicture(const TPreparedItem &item)
    {
        if (item.Index < 0 || item.Index >= int(m_report.Pictures.size()))
            return;
        const QImage &picture = m_report.Pictures[size_t(item.Index)];
        if (picture.isNull() || item.Box.isEmpty())
            return;
        QRectF target = Dots(item.Box);
        if (item.KeepAspect) {
            const QSizeF fitted = QSizeF(picture.size()).scaled(target.size(), Qt::KeepAspectRatio);
            target = QRectF(target.center().x() - fitted.width() / 2,
                            target.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
        }
        m_painter.drawImage(target, picture);
    }

    void DrawBars(const TPreparedItem &item)
    {
        if (item.Index < 0 || item.Index >= int(m_report.Shapes.size()))
            return;
        // One path for all bars: neighbouring bars do not show seams, and a PDF gets one fill.
        QPainterPath bars;
        for (const QRectF &bar : m_report.Shapes[size_t(item.Index)])
            bars.addRect(Dots(bar.translated(item.Box.topLeft())));
        bars.setFillRule(Qt::WindingFill);
        m_painter.fillPath(bars, Qt::black);
    }
};

} // namespace

void DrawReportPage(QPainter &painter, const TPreparedReport &report, int page, double dotsPerMm)
{
    if (page < 0 || page >= report.PageCount() || dotsPerMm <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    TPagePainter pagePainter(painter, report, dotsPerMm);
    for (const TPreparedItem &item : report.Pages[size_t(page)].Items)
        pagePainter.Draw(item);
    painter.restore();
}

QImage ReportPageImage(const TPreparedReport &report, int page, double dpi)
{
    if (page < 0 || page >= report.PageCount() || dpi <= 0)
        return QImage();
    const double dotsPerMm = dpi / 25.4;
    const QSizeF size = report.Pages[size_t(page)].Size;
    QImage image(qMax(1, qRound(size.width() * dotsPerMm)), qMax(1, qRound(size.height() * dotsPerMm)),
                 QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dotsPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawReportPage(painter, report, page, dotsPerMm);
    painter.end();
    return image;
}
