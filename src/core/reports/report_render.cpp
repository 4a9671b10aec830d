/*
 * Paints prepared report pages and single items with QPainter, turning the millimetre boxes of
 * prepared items into device units by multiplying by a dots-per-millimetre factor. DrawReportPage
 * sets up one TPagePainter and passes it every item of the page in order through Draw. It then
 * calls DrawFrames, so the frame sides gathered along the way are painted last, over everything
 * else. TPagePainter keeps a font cache and remembers the font and text pen it last set, so it
 * skips repeated setFont and setPen calls. ReportPageImage and ReportItemImage reuse the same
 * painting to make a whole page on white, or one line, rectangle or barcode cropped onto a
 * transparent ground.
 */
#include "report_render.h"
#include "report_export_layout.h"

#include <cmath>
#include <map>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace {

// 25.4 mm per inch over 72 points per inch: one point is about 0.3528 mm.
constexpr double MillimetresPerPoint = 25.4 / 72;

// Paints one page in device units.
class TPagePainter
{
public:
    // A barcodeDotsPerMm of zero or less falls back to dotsPerMm, so the barcode grid becomes the
    // device's own grid.
    TPagePainter(QPainter &painter, const TPreparedReport &report, double dotsPerMm, double barcodeDotsPerMm)
        : m_painter(painter), m_report(report), m_dotsPerMm(dotsPerMm),
          m_barcodeDotsPerMm(barcodeDotsPerMm > 0 ? barcodeDotsPerMm : dotsPerMm)
    {
    }

    // Text is drawn as fill, then text, then frame. The frame sides are only collected here and
    // appear only once DrawFrames runs.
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
    const double m_barcodeDotsPerMm;
    // A font as this device draws it, with its measures.
    struct TDeviceFont
    {
        QFont Font;
        QFontMetricsF Metrics;
    };
    // A page has a handful of fonts; building and resolving one for every cell is what slows a long PDF.
    std::map<std::pair<int, double>, TDeviceFont> m_fonts;
    // Points into m_fonts. Nodes of a std::map never move when others are inserted, so the pointer
    // stays valid for the painter's life, and comparing addresses is enough to skip setFont.
    const TDeviceFont *m_current = nullptr;
    QRgb m_textColor = 0;
    // False whenever a line or rectangle pen has replaced the text pen. A flag is needed because
    // any QRgb, 0 included, is a real colour.
    bool m_textPen = false;
    // Pairs of (colour, width in mm) with their lines in device units. It is a vector searched in
    // order, so pens are drawn in the order they first appeared.
    std::vector<std::pair<std::pair<QRgb, double>, QList<QLineF>>> m_frames;

    const TPreparedStyle &Style(const TPreparedItem &item) const { return ItemStyle(m_report, item); }

    double Dots(double mm) const { return mm * m_dotsPerMm; }
    QPointF Dots(const QPointF &mm) const { return mm * m_dotsPerMm; }
    QRectF Dots(const QRectF &mm) const
    {
        return QRectF(mm.x() * m_dotsPerMm, mm.y() * m_dotsPerMm, mm.width() * m_dotsPerMm,
                      mm.height() * m_dotsPerMm);
    }

    // An invalid colour becomes black. A negative width is clamped to 0, which Qt draws as a
    // one-pixel cosmetic pen. The square cap extends line ends by half the width.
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
        // Keyed by style index and size only, so two items with the same style and size share one
        // font. The style's font must therefore follow from item.Style.
        const std::pair<int, double> key(item.Style, item.FontSize);
        const auto found = m_fonts.find(key);
        if (found != m_fonts.end())
            return found->second;
        QFont font = ReportQFont(style.Font, item.FontSize);
        // Example: 10 pt is 3.528 mm, and at 4 dots/mm that is about 14.11 device pixels.
        const double pixels = Dots(font.pointSizeF() * MillimetresPerPoint);
        // Continuing the example on a 96 dpi device, 14.11 * 72 / 96 gives about 10.58 pt, which
        // the painter turns back into 14.11 pixels. Without a device, the size is rounded to whole
        // pixels and is at least 1.
        QPaintDevice *device = m_painter.device();
        const int dpi = device ? device->logicalDpiY() : 0;
        // Point sizes keep a fraction of a pixel, which matters at a screen's zoom; the painter turns them
        // into pixels at its device's resolution.
        if (dpi > 0)
            font.setPointSizeF(pixels * 72 / dpi);
        else
            font.setPixelSize(qMax(1, qRound(pixels)));
        // The metrics are taken against the device, so horizontalAdvance in DrawText matches the
        // width the painter actually draws.
        const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        return m_fonts.emplace(key, TDeviceFont{font, metrics}).first->second;
    }

    void Fill(const QRectF &box, const QColor &fill)
    {
        // Skips invalid and fully transparent fills.
        if (fill.isValid() && fill.alpha() > 0)
            m_painter.fillRect(Dots(box), fill);
    }

    // Draws the lines the engine already broke at '\n'. Each baseline is the box top plus TextTop,
    // plus the line index times LineHeight, plus Ascent, all in mm. Example: top 20, TextTop 1,
    // LineHeight 4, Ascent 3 puts the second line's baseline at 28 mm.
    void DrawText(const TPreparedItem &item, const TPreparedStyle &style)
    {
        if (item.Text.isEmpty())
            return;
        const TDeviceFont &font = Font(item, style);
        if (m_current != &font) {
            m_painter.setFont(font.Font);
            m_current = &font;
        }
        const QRgb color = (style.Color.isValid() ? style.Color : QColor(Qt::black)).rgba();
        if (!m_textPen || m_textColor != color) {
            m_painter.setPen(QColor::fromRgba(color));
            m_textColor = color;
            m_textPen = true;
        }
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
            // An empty line draws nothing but still takes its height, because top comes from the
            // index.
            if (line.isEmpty())
                continue;
            const double baseline = Dots(item.Box.top() + top + item.Ascent);
            double x = left;
            // The free space is the inner width minus the line's advance. Right alignment adds all
            // of it and centring adds half. Example: width 100 dots and advance 60 give x + 40 or
            // x + 20. Justified and left-aligned lines start at the left padding.
            if (horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double free = width - font.Metrics.horizontalAdvance(line);
                x += horizontal & Qt::AlignRight ? free : free / 2;
            }
            m_painter.drawText(QPointF(x, baseline), line);
        }
    }

    // Frame sides are gathered by pen and drawn together when the page is done, over everything else: one
    // pen change and one drawing call per kind of line instead of four per cell keeps a long PDF quick.
    void DrawFrame(const QRectF &box, const TFrameLines &frame)
    {
        // Nothing to gather when no side is set or the width is not positive.
        if (!frame.Any() || frame.Width <= 0)
            return;
        const QColor color = frame.Color.isValid() ? frame.Color : QColor(Qt::black);
        QList<QLineF> *lines = nullptr;
        // Widths are matched with exact double equality. A new entry is added only when none
        // matches, so each (colour, width) key appears once.
        for (auto &[key, gathered] : m_frames) {
            if (key.first == color.rgba() && key.second == frame.Width)
                lines = &gathered;
        }
        if (!lines) {
            m_frames.emplace_back(std::make_pair(color.rgba(), frame.Width), QList<QLineF>());
            lines = &m_frames.back().second;
        }
        const QRectF r = Dots(box);
        // Each side reaches over the corners by half a line, so sides drawn separately meet closed.
        const double half = Dots(frame.Width) / 2;
        if (frame.Top)
            lines->append(QLineF(r.left() - half, r.top(), r.right() + half, r.top()));
        if (frame.Bottom)
            lines->append(QLineF(r.left() - half, r.bottom(), r.right() + half, r.bottom()));
        if (frame.Left)
            lines->append(QLineF(r.left(), r.top() - half, r.left(), r.bottom() + half));
        if (frame.Right)
            lines->append(QLineF(r.right(), r.top() - half, r.right(), r.bottom() + half));
    }

public:
    // Must run after every item of a page. It clears the gathered lines, so each page starts
    // empty.
    void DrawFrames()
    {
        for (const auto &[key, lines] : m_frames) {
            QPen pen = Pen(QColor::fromRgba(key.first), key.second);
            // Flat caps, because the half-width overhang added in DrawFrame already closes the
            // corners. A square cap would extend them by another half width.
            pen.setCapStyle(Qt::FlatCap);
            m_painter.setPen(pen);
            m_painter.drawLines(lines);
        }
        m_frames.clear();
    }

private:
    void DrawLine(const QRectF &box, const TPreparedStyle &style)
    {
        if (style.LineWidth <= 0)
            return;
        // The pen is about to change, so the next text item must set its own pen again.
        m_textPen = false;
        m_painter.setPen(Pen(style.Color, style.LineWidth));
        // Joins the box's top-left and bottom-right corners, so a box of zero height gives a
        // horizontal line.
        m_painter.drawLine(Dots(box.topLeft()), Dots(box.bottomRight()));
    }

    void DrawRect(const QRectF &box, const TPreparedStyle &style)
    {
        Fill(box, style.Fill);
        if (style.LineWidth <= 0)
            return;
        m_textPen = false;
        m_painter.setPen(Pen(style.Color, style.LineWidth));
        // No brush, so the fill painted above stays and the outline does not pick up a brush left
        // from earlier drawing.
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(Dots(box));
    }

    void DrawPicture(const TPreparedItem &item)
    {
        // An index outside the report's pictures draws nothing.
        if (item.Index < 0 || item.Index >= int(m_report.Pictures.size()))
            return;
        const QImage &picture = m_report.Pictures[size_t(item.Index)];
        if (picture.isNull() || item.Box.isEmpty())
            return;
        QRectF target = Dots(item.Box);
        if (item.KeepAspect) {
            // Fits the picture inside the box, keeping its ratio, and centres it. Example: a
            // 200x100 picture in an 80x80 box becomes 80x40, with 20 left above and below.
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
        const TBarcodeShape &shape = m_report.Shapes[size_t(item.Index)];
        // One path for all bars: neighbouring bars do not show seams, and a PDF gets one fill.
        QPainterPath bars;
        if (shape.Columns > 0) {
            // The modules are laid out in whole dots of the barcode grid, then drawn in this device's units.
            const double grid = m_barcodeDotsPerMm;
            const QRectF box(item.Box.x() * grid, item.Box.y() * grid, item.Box.width() * grid,
                             item.Box.height() * grid);
            // Converts grid units to device units. Example: a device at 40 dots/mm over a 12
            // dots/mm grid gives a scale of about 3.33.
            const double scale = m_dotsPerMm / grid;
            for (const QRectF &bar : BarcodeDots(shape, box))
                bars.addRect(
                    QRectF(bar.x() * scale, bar.y() * scale, bar.width() * scale, bar.height() * scale));
        } else {
            // Without columns, the bars are stored in mm relative to the item's top-left corner.
            for (const QRectF &bar : shape.Bars)
                bars.addRect(Dots(bar.translated(item.Box.topLeft())));
        }
        // A QPainterPath fills with the odd-even rule by default, which would leave holes where
        // rectangles overlap. Winding fills them solid.
        bars.setFillRule(Qt::WindingFill);
        m_painter.fillPath(bars, Qt::black);
    }
};

} // namespace

void DrawReportPage(QPainter &painter, const TPreparedReport &report, int page, double dotsPerMm,
                    double barcodeDotsPerMm)
{
    // An out-of-range page or a non-positive resolution draws nothing.
    if (page < 0 || page >= report.PageCount() || dotsPerMm <= 0)
        return;
    // The render hints and the pens, fonts and brushes set while drawing are undone by restore, so
    // the caller's painter is left as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    TPagePainter pagePainter(painter, report, dotsPerMm, barcodeDotsPerMm);
    for (const TPreparedItem &item : report.Pages[size_t(page)].Items)
        pagePainter.Draw(item);
    // Frames go last, over fills, text and pictures.
    pagePainter.DrawFrames();
    painter.restore();
}

QImage ReportPageImage(const TPreparedReport &report, int page, double dpi)
{
    if (page < 0 || page >= report.PageCount() || dpi <= 0)
        return QImage();
    // Example: 300 dpi gives about 11.81 dots/mm, so a 210 mm wide page becomes 2480 pixels.
    const double dotsPerMm = dpi / 25.4;
    const QSizeF size = report.Pages[size_t(page)].Size;
    QImage image(qMax(1, qRound(size.width() * dotsPerMm)), qMax(1, qRound(size.height() * dotsPerMm)),
                 QImage::Format_RGB32);
    // Storing the resolution makes the image report it as its logical dpi, which Font uses to turn
    // pixel sizes back into points.
    const int dotsPerMetre = qRound(dotsPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Barcodes use the image's own grid, since barcodeDotsPerMm is left at 0.
    DrawReportPage(painter, report, page, dotsPerMm);
    painter.end();
    return image;
}

QImage ReportItemImage(const TPreparedReport &report, const TPreparedItem &item, double dpi, QRectF *area)
{
    // Only lines, rectangles and barcodes can be drawn alone. Any other kind gives a null image.
    if (dpi <= 0 || (item.Kind != TPreparedKind::Line && item.Kind != TPreparedKind::Rect &&
                     item.Kind != TPreparedKind::Bars))
        return QImage();
    const TPreparedStyle &style = ItemStyle(report, item);
    QRectF box = item.Box.normalized();
    if (item.Kind == TPreparedKind::Bars) {
        if (item.Index < 0 || item.Index >= int(report.Shapes.size()) || box.isEmpty())
            return QImage();
    } else {
        // A rectangle with no outline still counts if its fill is visible.
        const bool filled =
            item.Kind == TPreparedKind::Rect && style.Fill.isValid() && style.Fill.alpha() > 0;
        if (style.LineWidth <= 0 && !filled)
            return QImage();
        // The stroke is centred on the box edge, so the box grows by half the line width on each
        // side. Example: 10 to 50 mm with a 0.5 mm line becomes 9.75 to 50.25 mm.
        const double half = qMax(0.0, style.LineWidth) / 2;
        box.adjust(-half, -half, half, half);
    }
    const double dotsPerMm = dpi / 25.4;
    // Rounds outward to whole dots counted from the page's corner. Example at 300 dpi: 9.75 mm is
    // 115.2 dots, which floors to 115.
    const int left = int(std::floor(box.left() * dotsPerMm));
    const int top = int(std::floor(box.top() * dotsPerMm));
    // The picture is always at least one dot wide and high.
    const int right = qMax(left + 1, int(std::ceil(box.right() * dotsPerMm)));
    const int bottom = qMax(top + 1, int(std::ceil(box.bottom() * dotsPerMm)));
    // A picture of a page's size at most: a box far off the paper draws nothing worth keeping.
    if (double(right - left) * (bottom - top) > 64e6)
        return QImage();
    QImage image(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = qRound(dotsPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shift lets the item be drawn at its page position and still land inside the picture.
    painter.translate(-left, -top);
    // The same resolution is passed for the barcode grid, so barcode modules fall on the picture's
    // own dots. Only Draw is called, which is enough because these kinds gather no frames.
    TPagePainter(painter, report, dotsPerMm, dotsPerMm).Draw(item);
    painter.end();
    // Converts the dot bounds back to mm on the page. Example: 115 dots at 11.81 dots/mm is about
    // 9.74 mm.
    if (area)
        *area =
            QRectF(left / dotsPerMm, top / dotsPerMm, (right - left) / dotsPerMm, (bottom - top) / dotsPerMm);
    return image;
}
