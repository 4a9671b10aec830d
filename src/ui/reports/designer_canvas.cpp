/*
 * Draws a report template as an editable sheet and turns mouse, key, wheel and drop input into
 * edits of a TDesignerDocument. Positions are kept in sheet millimetres: SheetToWidget and
 * WidgetToSheet convert through the zoom and the screen's DPI, and InBand makes a point relative
 * to a band's left margin and top. m_places, the band layout, is rebuilt by UpdateGeometry when
 * the document signals Changed and when the zoom changes, and every paint and hit test reads it. A
 * press chooses one drag kind into m_drag, moves only update m_currentMm and repaint a preview,
 * and the release commits the edit to the document and resets m_drag.
 */
#include "designer_canvas.h"

#include "reports/barcode.h"
#include "reports/designer_document.h"
#include "support/action.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {

// Also the sheet's top offset and its smallest left offset; UpdateGeometry adds it on both sides
// of the minimum size.
constexpr int Pad = 24; // pixels of desk around the sheet

const QColor Desk(0x9a, 0xa3, 0xad);
const QColor CaptionFill(0xe3, 0xe9, 0xf1);
const QColor CurrentCaptionFill(0xc4, 0xd7, 0xef);
const QColor CaptionText(0x2c, 0x3e, 0x50);
const QColor OverflowMark(0xC0, 0x00, 0x00);
const QColor GridDot(0xcf, 0xd6, 0xde);
const QColor BandEdge(0x9f, 0xb3, 0xc8);
const QColor Selection(0x1f, 0x6f, 0xd1);
const QColor Guide(0xb4, 0xbc, 0xc8);

// A linear search comparing references with TObjectRef's equality.
bool Contains(const QList<TObjectRef> &refs, TObjectRef ref)
{
    return std::find(refs.begin(), refs.end(), ref) != refs.end();
}

} // namespace

TDesignerCanvas::TDesignerCanvas(TDesignerDocument &document, QWidget *parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("cvsPage1"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The layout is rebuilt before the repaint because painting and hit tests read m_places and
    // the minimum size.
    connect(&m_document, &TDesignerDocument::Changed, this, [this] {
        UpdateGeometry();
        update();
    });
    // An initial layout gives m_places and the minimum size valid values before the first paint or
    // press.
    UpdateGeometry();
}

void TDesignerCanvas::SetZoom(double zoom)
{
    // The zoom is held between a quarter and four; for example Ctrl+wheel up from 3.5 would give
    // 4.375 and stops at 4.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    UpdateGeometry();
    update();
}

void TDesignerCanvas::SetGridStep(double step)
{
    // A step of zero or less is ignored and the old one kept: PaintBand multiplies the step by
    // five until the dots are eight pixels apart, which a zero step would never reach.
    if (step > 0)
        m_gridStep = step;
    update();
}

void TDesignerCanvas::SetTool(TDesignerTool tool)
{
    m_tool = tool;
    setCursor(tool == TDesignerTool::Pointer ? Qt::ArrowCursor : Qt::CrossCursor);
}

double TDesignerCanvas::PixelsPerMm() const
{
    // The logical DPI counts pixels per inch and an inch is 25.4 mm; at 96 dpi and zoom 1 this
    // gives about 3.78 pixels per millimetre.
    return m_zoom * logicalDpiX() / 25.4;
}

QPointF TDesignerCanvas::SheetToWidget(const QPointF &mm) const
{
    const double ppm = PixelsPerMm();
    const double sheetWidth = m_document.Template().Page.PageSize().width() * ppm;
    // The sheet is centred when the widget is wider than it, and otherwise starts at Pad; a 210 mm
    // sheet at 3.78 px/mm is about 794 px wide, so in a 1000 px widget it starts at 103.
    const double left = std::max<double>(Pad, (width() - sheetWidth) / 2);
    return QPointF(left + mm.x() * ppm, Pad + mm.y() * ppm);
}

QPointF TDesignerCanvas::WidgetToSheet(const QPointF &point) const
{
    // The inverse of SheetToWidget, found from where the sheet's origin lies now, so it follows
    // centring and zoom.
    const QPointF origin = SheetToWidget(QPointF(0, 0));
    return (point - origin) / PixelsPerMm();
}

double TDesignerCanvas::Tolerance() const
{
    // Four screen pixels in millimetres, so grips and edges are equally easy to hit at any zoom;
    // at 3.78 px/mm this is about 1.06 mm.
    return 4 / PixelsPerMm();
}

QSize TDesignerCanvas::sizeHint() const
{
    // The preferred size is the whole design sheet plus the desk around it, as UpdateGeometry sets
    // the minimum.
    return minimumSize();
}

void TDesignerCanvas::UpdateGeometry()
{
    // The band places come first because the sheet's height is taken from them by DesignHeight,
    // and that height can exceed the paper's.
    m_places = LayOutBands(m_document.Template());
    const double ppm = PixelsPerMm();
    const QSizeF sheet(m_document.Template().Page.PageSize().width(),
                       DesignHeight(m_document.Template(), m_places));
    // The sheet in pixels, truncated to whole pixels, with Pad on each side.
    setMinimumSize(int(sheet.width() * ppm) + 2 * Pad, int(sheet.height() * ppm) + 2 * Pad);
}

QPointF TDesignerCanvas::InBand(int band, const QPointF &mm) const
{
    // A band index outside the layout leaves the point in sheet millimetres unchanged.
    if (band < 0 || band >= m_places.size())
        return mm;
    return QPointF(mm.x() - m_document.Template().Page.Margins.left(), mm.y() - m_places[band].Top);
}

void TDesignerCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Desk);
    painter.setRenderHint(QPainter::Antialiasing);
    const TReportTemplate &report = m_document.Template();
    const double ppm = PixelsPerMm();
    const QSizeF sheetMm(report.Page.PageSize().width(), DesignHeight(report, m_places));
    const QRectF sheet(SheetToWidget({0, 0}), sheetMm * ppm);
    // A translucent shadow four pixels down and right, under the white sheet drawn next.
    painter.fillRect(sheet.translated(4, 4), QColor(0, 0, 0, 60));
    painter.fillRect(sheet, Qt::white);

    // The margins, and the paper's end when the bands reach beyond it.
    const QMarginsF &m = report.Page.Margins;
    painter.setPen(QPen(Guide, 1, Qt::DotLine));
    painter.drawRect(QRectF(SheetToWidget({m.left(), m.top()}),
                            SheetToWidget({sheetMm.width() - m.right(), sheetMm.height() - m.bottom()})));
    // The 0.01 mm slack keeps rounding from drawing the paper's end when the bands just fill the
    // page.
    if (sheetMm.height() > report.Page.PageSize().height() + 0.01) {
        painter.setPen(QPen(QColor(0xd0, 0x60, 0x60), 1, Qt::DashLine));
        const double y = SheetToWidget({0, report.Page.PageSize().height()}).y();
        painter.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
    }

    // Both bounds keep the index valid in both lists; the current band's strip is highlighted only
    // while no object is selected.
    for (int b = 0; b < m_places.size() && b < report.Bands.size(); ++b)
        PaintBand(painter, b, m_places[b], b == m_document.CurrentBand() && m_document.Selection().isEmpty());
    // Objects after every band's strip: one reaching below its band stays in sight.
    for (int b = 0; b < m_places.size() && b < report.Bands.size(); ++b)
        for (const TReportObject &object : report.Bands[b].Objects)
            PaintObject(painter, object, object.Rect.translated(report.Page.Margins.left(), m_places[b].Top));
    // An empty template draws no strips, so a hint is written on the sheet instead.
    if (report.Bands.isEmpty()) {
        painter.setPen(CaptionText);
        painter.drawText(sheet.adjusted(0, 40, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("空白报表: 请从“栏”菜单添加栏"));
    }
    // The selection outlines, grips and drag previews come last so they lie over every band and
    // object.
    PaintSelection(painter);
}

void TDesignerCanvas::PaintBand(QPainter &painter, int b, const TBandPlace &place, bool current)
{
    const TReportTemplate &report = m_document.Template();
    const TReportBand &band = report.Bands[b];
    const double ppm = PixelsPerMm();
    const double left = report.Page.Margins.left();
    const double right = report.Page.PageSize().width() - report.Page.Margins.right();

    // The caption strip.
    const QRectF caption(SheetToWidget({left, place.CaptionTop}), SheetToWidget({right, place.Top}));
    painter.fillRect(caption, current ? CurrentCaptionFill : CaptionFill);
    QFont font = QApplication::font();
    // The caption text is 62% of the strip's pixel height, at least 7 px; a 20 px strip gives 12
    // px text.
    font.setPixelSize(std::max(7, int(caption.height() * 0.62)));
    painter.setFont(font);
    painter.setPen(CaptionText);
    painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, BandCaption(band));
    painter.setPen(QColor(0x6b, 0x7a, 0x8c));
    painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1  %2 mm").arg(band.Name).arg(band.Height, 0, 'f', 1));

    // Grid dots, at least eight pixels apart.
    double step = m_gridStep;
    // The step grows fivefold until dots are at least eight pixels apart: a 1 mm step at 3.78
    // px/mm is 3.78 px, so it becomes 5 mm, about 18.9 px.
    while (step * ppm < 8)
        step *= 5;
    painter.setPen(QPen(GridDot, 1));
    // The dots start at the band's top and its left margin, so they line up with band-relative
    // object positions.
    for (double y = 0; y < place.Height; y += step)
        for (double x = 0; x < right - left; x += step)
            painter.drawPoint(SheetToWidget({left + x, place.Top + y}));

    painter.setPen(QPen(BandEdge, 1, Qt::DashLine));
    // The band's bottom edge, the line a press near it drags.
    const double bottom = SheetToWidget({0, place.Bottom()}).y();
    painter.drawLine(QPointF(caption.left(), bottom), QPointF(caption.right(), bottom));
}

void TDesignerCanvas::PaintObject(QPainter &painter, const TReportObject &o, const QRectF &sheetBox)
{
    const double ppm = PixelsPerMm();
    // The widget box is built from both converted corners, so it scales with the zoom.
    const QRectF box(SheetToWidget(sheetBox.topLeft()), SheetToWidget(sheetBox.bottomRight()));
    // The pen is at least one pixel wide however thin the width in millimetres or low the zoom,
    // and an invalid colour falls back to black.
    const auto pen = [ppm](const QColor &color, double widthMm) {
        QPen p(color.isValid() ? color : QColor(Qt::black), std::max(1.0, widthMm * ppm));
        p.setCapStyle(Qt::FlatCap);
        return p;
    };
    const auto frame = [&] {
        // An object with no frame side still gets a dotted guide outline, so it can be seen and
        // hit on the sheet.
        if (!o.Frame.Any()) {
            painter.setPen(QPen(Guide, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            return;
        }
        painter.setPen(pen(o.Frame.Color, o.Frame.Width));
        if (o.Frame.Left)
            painter.drawLine(box.topLeft(), box.bottomLeft());
        if (o.Frame.Top)
            painter.drawLine(box.topLeft(), box.topRight());
        if (o.Frame.Right)
            painter.drawLine(box.topRight(), box.bottomRight());
        if (o.Frame.Bottom)
            painter.drawLine(box.bottomLeft(), box.bottomRight());
    };

    switch (o.Type) {
    case TObjectType::Text: {
        if (o.Fill.isValid())
            painter.fillRect(box, o.Fill);
        painter.save();
        // The clip reaches one pixel beyond the box, so text stays inside its object while glyphs
        // at the very edge are not cut.
        painter.setClipRect(box.adjusted(-1, -1, 1, 1));
        // The font size is multiplied by the zoom, so text keeps its size relative to the sheet.
        painter.setFont(ReportQFont(o.Font, o.Font.Size * m_zoom));
        painter.setPen(o.Color.isValid() ? o.Color : QColor(Qt::black));
        // Half a millimetre of inner padding at each side.
        const double pad = 0.5 * ppm;
        painter.drawText(box.adjusted(pad, 0, -pad, 0),
                         int(o.Alignment) | (o.WordWrap ? int(Qt::TextWordWrap) : 0), o.Text);
        painter.restore();
        frame();
        if (AmountOverflows(o)) {
            // Marked as the preview marks a number that overflowed, so the column is widened before printing.
            QPen overflow(OverflowMark);
            overflow.setWidthF(2);
            overflow.setStyle(Qt::DashLine);
            painter.setPen(overflow);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        break;
    }
    case TObjectType::Line:
        painter.setPen(pen(o.Color, o.LineWidth));
        // A line runs from the box's top-left to its bottom-right; a level or upright line comes
        // from a box of zero height or width.
        painter.drawLine(box.topLeft(), box.bottomRight());
        break;
    case TObjectType::Rect:
        painter.setPen(pen(o.Color, o.LineWidth));
        painter.setBrush(o.Fill.isValid() ? QBrush(o.Fill) : QBrush(Qt::NoBrush));
        painter.drawRect(box);
        // The brush is reset so later outlines are not filled.
        painter.setBrush(Qt::NoBrush);
        break;
    case TObjectType::Picture: {
        // The picture bytes are decoded on each paint; when they are empty or cannot be decoded
        // the placeholder below is drawn.
        QImage image;
        if (!o.Picture.isEmpty())
            image.loadFromData(o.Picture);
        if (!image.isNull()) {
            QRectF target = box;
            // With KeepAspect the image is scaled to fit inside the box and centred, leaving equal
            // bands on two opposite sides.
            if (o.KeepAspect) {
                const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                target = QRectF(box.topLeft() + QPointF((box.width() - size.width()) / 2,
                                                        (box.height() - size.height()) / 2),
                                size);
            }
            painter.drawImage(target, image);
        } else {
            painter.fillRect(box, QColor(0xee, 0xf2, 0xf6));
            // A small landscape: the usual sign of a picture.
            const double s = std::min(box.width(), box.height()) * 0.4;
            const QPointF c = box.center() - QPointF(0, s * 0.15);
            QPainterPath hills;
            hills.moveTo(c + QPointF(-s / 2, s / 3));
            hills.lineTo(c + QPointF(-s / 6, -s / 6));
            hills.lineTo(c + QPointF(s / 12, s / 8));
            hills.lineTo(c + QPointF(s / 4, -s / 24));
            hills.lineTo(c + QPointF(s / 2, s / 3));
            hills.closeSubpath();
            painter.fillPath(hills, QColor(0x9a, 0xb0, 0xc6));
            painter.setBrush(QColor(0xe8, 0xb9, 0x4a));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(c + QPointF(s / 4, -s / 3), s / 10, s / 10);
            painter.setBrush(Qt::NoBrush);
            if (!o.Text.isEmpty()) {
                QFont font = QApplication::font();
                font.setPixelSize(std::max(8, int(2.5 * ppm)));
                painter.setFont(font);
                painter.setPen(CaptionText);
                painter.drawText(box.adjusted(2, 0, -2, -2), Qt::AlignHCenter | Qt::AlignBottom, o.Text);
            }
        }
        frame();
        break;
    }
    case TObjectType::Barcode: {
        const bool qr = o.Barcode == TBarcodeKind::QrCode;
        // Without a QR code, the readable text under the bars takes a third of the box's height,
        // at most 4 mm: a 12 mm box gives 4 mm of text and 8 mm of bars.
        const double textHeight = (o.BarcodeText && !qr) ? std::min(sheetBox.height() / 3, 4.0) : 0;
        const QSizeF barsMm(sheetBox.width(), sheetBox.height() - textHeight);
        // A sample code shows how the symbol will look; the expression is written under it.
        const TBarcodeShape shape =
            MakeBarcode(o.Barcode, qr ? QStringLiteral("LANSHI-0001") : QStringLiteral("ZC0001"), barsMm);
        const QColor ink = o.Color.isValid() ? o.Color : QColor(Qt::black);
        if (!shape.Bars.isEmpty()) {
            for (const QRectF &bar : shape.Bars)
                painter.fillRect(QRectF(box.topLeft() + bar.topLeft() * ppm, bar.size() * ppm), ink);
        } else {
            // Without the encoder's bars, a plain pattern stands for them.
            const double barsHeight = barsMm.height() * ppm;
            // Slots every 0.66 mm; the second of each three is left empty, and every fourth slot
            // is 0.5 mm wide, the rest 0.25 mm.
            for (double x = 0, i = 0; x < box.width(); x += ppm * 0.66, ++i)
                if (int(i) % 3 != 1)
                    painter.fillRect(
                        QRectF(box.left() + x, box.top(), ppm * (int(i) % 4 == 0 ? 0.5 : 0.25), barsHeight),
                        ink);
        }
        // The text line is at least 3 mm tall; over the plain pattern its area is whitened first,
        // so the words stay readable over the bars.
        if (textHeight > 0 || shape.Bars.isEmpty()) {
            QFont font = ReportQFont(TReportFont(), 8 * m_zoom);
            painter.setFont(font);
            painter.setPen(ink);
            const QRectF under(box.left(), box.bottom() - std::max(textHeight, 3.0) * ppm, box.width(),
                               std::max(textHeight, 3.0) * ppm);
            if (shape.Bars.isEmpty())
                painter.fillRect(under, Qt::white);
            painter.drawText(under, Qt::AlignCenter, o.Text.isEmpty() ? QStringLiteral("条码") : o.Text);
        }
        // A dotted guide outline marks the object's full box, text line included.
        painter.setPen(QPen(Guide, 1, Qt::DotLine));
        painter.drawRect(box);
        break;
    }
    }
}

void TDesignerCanvas::PaintSelection(QPainter &painter)
{
    const TReportTemplate &report = m_document.Template();
    const double ppm = PixelsPerMm();
    // While moving, each selected box is drawn shifted by the snapped distance the mouse has
    // travelled; the document itself changes only on release.
    const QPointF dragDelta =
        m_drag == TDrag::Move ? SnapToGrid(m_currentMm - m_pressMm, m_gridStep, m_snap) : QPointF();
    painter.setBrush(Qt::NoBrush);
    for (const TObjectRef &ref : m_document.Selection()) {
        QRectF sheet = ObjectSheetRect(report, m_places, ref);
        if (!sheet.isValid() && sheet.isNull())
            continue;
        if (m_drag == TDrag::Resize && ref == m_dragObject) {
            const QRectF band = report.Bands[ref.Band].Objects[ref.Object].Rect;
            const bool line = report.Bands[ref.Band].Objects[ref.Object].Type == TObjectType::Line;
            // Lines pass 0 and other objects 1 as ResizeBox's last argument, the same values
            // mouseReleaseEvent passes, so the preview matches the committed result.
            sheet = ResizeBox(band, m_grip, InBand(ref.Band, m_currentMm), m_gridStep, m_snap, line ? 0 : 1)
                        .translated(report.Page.Margins.left(), m_places[ref.Band].Top);
        }
        sheet.translate(dragDelta);
        const QRectF box(SheetToWidget(sheet.topLeft()), SheetToWidget(sheet.bottomRight()));
        painter.setPen(QPen(Selection, 1, Qt::DashLine));
        painter.drawRect(box.normalized());
        // During a move only the outlines are drawn, with no grips.
        if (m_drag == TDrag::Move)
            continue;
        painter.setPen(QPen(Qt::white, 1));
        const double cx = box.center().x(), cy = box.center().y();
        // Eight grips at the corners and edge midpoints, each a 6 px square centred on its point.
        for (const QPointF &grip :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(), QPointF(cx, box.top()),
              QPointF(cx, box.bottom()), QPointF(box.left(), cy), QPointF(box.right(), cy)}) {
            const QRectF handle(grip - QPointF(3, 3), QSizeF(6, 6));
            painter.fillRect(handle, Selection);
            painter.drawRect(handle);
        }
    }
    Q_UNUSED(ppm);

    switch (m_drag) {
    case TDrag::Rubber:
    case TDrag::Create: {
        // The rubber band follows the mouse exactly, while a new object's box is snapped, as it
        // will be on release.
        QPointF a = m_pressMm, b = m_currentMm;
        if (m_drag == TDrag::Create) {
            a = SnapToGrid(a, m_gridStep, m_snap);
            b = SnapToGrid(b, m_gridStep, m_snap);
        }
        const QRectF area(SheetToWidget(a), SheetToWidget(b));
        painter.setPen(QPen(Selection, 1, Qt::DashLine));
        painter.setBrush(QColor(0x1f, 0x6f, 0xd1, 30));
        painter.drawRect(area.normalized());
        painter.setBrush(Qt::NoBrush);
        break;
    }
    case TDrag::BandEdge: {
        // The new bottom edge: the height from the band's top, snapped and not below zero, just as
        // the release passes it to SetBandHeight.
        const double top = m_places[m_dragBand].Top;
        const double bottom = top + std::max(0.0, SnapToGrid(m_currentMm.y() - top, m_gridStep, m_snap));
        const double left = report.Page.Margins.left();
        const double right = report.Page.PageSize().width() - report.Page.Margins.right();
        painter.setPen(QPen(Selection, 2));
        painter.drawLine(SheetToWidget({left, bottom}), SheetToWidget({right, bottom}));
        break;
    }
    default:
        break;
    }
}

void TDesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    // Focus is taken so that the arrow keys and Escape reach this canvas afterwards.
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    RunAction([&] {
        const QPointF mm = WidgetToSheet(event->position());
        // Shift or Ctrl adds to or removes from the selection in place of replacing it.
        const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        const TReportTemplate &report = m_document.Template();
        m_pressMm = m_currentMm = mm;
        // With a drawing tool a press inside a band starts a Create drag; a press outside every
        // band starts none.
        if (m_tool != TDesignerTool::Pointer) {
            const int band = BandAt(m_places, mm.y());
            if (band >= 0) {
                m_drag = TDrag::Create;
                m_dragBand = band;
            }
            return;
        }
        // Grips of already selected objects win over every other target, except while adding to
        // the selection.
        if (!adding)
            for (const TObjectRef &ref : m_document.Selection()) {
                const TGrip grip = GripAt(ObjectSheetRect(report, m_places, ref), mm, Tolerance());
                if (grip != TGrip::None) {
                    m_drag = TDrag::Resize;
                    m_dragObject = ref;
                    m_grip = grip;
                    return;
                }
            }
        // A band's bottom edge comes before the objects: texts often fill their band to the edge.
        const int edge = BandEdgeAt(m_places, mm.y(), Tolerance() / 2);
        if (edge >= 0 && !adding) {
            m_drag = TDrag::BandEdge;
            m_dragBand = edge;
            return;
        }
        const TObjectRef hit = ObjectAt(report, m_places, mm, Tolerance() / 2);
        if (hit.Band >= 0) {
            QList<TObjectRef> selection = m_document.Selection();
            // Adding toggles the object in the selection and starts no drag.
            if (adding) {
                if (Contains(selection, hit))
                    selection.removeAll(hit);
                else
                    selection.append(hit);
                m_document.Select(selection);
                return;
            }
            // Pressing an object already selected keeps the whole selection, so several objects
            // move together.
            if (!Contains(selection, hit))
                m_document.Select({hit});
            m_drag = TDrag::Move;
            return;
        }
        // On an empty place a plain press selects the band there, or clears the selection outside
        // every band; a rubber band starts either way.
        if (!adding) {
            const int band = BandAt(m_places, mm.y());
            if (band >= 0)
                m_document.SelectBand(band);
            else
                m_document.Select({});
        }
        m_drag = TDrag::Rubber;
    });
    update();
}

void TDesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF mm = WidgetToSheet(event->position());
    // The sheet position is reported on every move, drag or not.
    Q_EMIT PointerAt(mm);
    if (m_drag == TDrag::None) {
        // Without a drag the move only changes the cursor to show what a press would do here.
        UpdateCursor(mm);
        return;
    }
    m_currentMm = mm;
    update();
}

void TDesignerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == TDrag::None)
        return;
    m_currentMm = WidgetToSheet(event->position());
    // m_drag is cleared before the edit is applied, so no preview is drawn once the release is
    // handled.
    const TDrag drag = std::exchange(m_drag, TDrag::None);
    RunAction([&] {
        const TReportTemplate &report = m_document.Template();
        switch (drag) {
        case TDrag::Create: {
            const QPointF a = SnapToGrid(InBand(m_dragBand, m_pressMm), m_gridStep, m_snap);
            const QPointF b = SnapToGrid(InBand(m_dragBand, m_currentMm), m_gridStep, m_snap);
            // Indexed by the tool's integer value; the first two entries both create text.
            static const TObjectType types[] = {TObjectType::Text,    TObjectType::Text,
                                                TObjectType::Line,    TObjectType::Rect,
                                                TObjectType::Picture, TObjectType::Barcode};
            const TObjectType type = types[int(m_tool)];
            QRectF box(a, b);
            // A line drawn nearly level or upright is made exactly so.
            if (type == TObjectType::Line) {
                // A line is made level when its height is under an eighth of its width: 40 mm
                // across and 3 mm down becomes level, since 3 < 5.
                if (std::abs(box.height()) < std::abs(box.width()) / 8)
                    box.setHeight(0);
                else if (std::abs(box.width()) < std::abs(box.height()) / 8)
                    box.setWidth(0);
                box = box.normalized();
                // A line shorter than 1 mm both ways counts as a click and gets a zero-size box at
                // the press point.
                if (box.width() < 1 && box.height() < 1)
                    box = QRectF(a, QSizeF(0, 0));
            } else {
                box = box.normalized();
                // Any other object under 1 mm in either direction is treated as a click the same
                // way.
                if (box.width() < 1 || box.height() < 1)
                    box = QRectF(a, QSizeF(0, 0)); // a click: the type's usual size
            }
            m_document.AddObject(m_dragBand, NewObject(report, type, box));
            // The tool goes back to the pointer after each new object, and ToolChanged tells
            // listeners of the change.
            SetTool(TDesignerTool::Pointer);
            Q_EMIT ToolChanged(m_tool);
            break;
        }
        case TDrag::Move:
            // The same snapped distance the move preview showed is applied to every selected
            // object.
            m_document.MoveSelection(SnapToGrid(m_currentMm - m_pressMm, m_gridStep, m_snap));
            break;
        case TDrag::Resize: {
            // The object is read from the template as it stands at release, so the resize starts
            // from its current rectangle.
            const TReportObject &object = report.Bands[m_dragObject.Band].Objects[m_dragObject.Object];
            m_document.SetObjectRect(m_dragObject,
                                     ResizeBox(object.Rect, m_grip, InBand(m_dragObject.Band, m_currentMm),
                                               m_gridStep, m_snap, object.Type == TObjectType::Line ? 0 : 1));
            break;
        }
        case TDrag::BandEdge:
            m_document.SetBandHeight(
                m_dragBand,
                std::max(0.0, SnapToGrid(m_currentMm.y() - m_places[m_dragBand].Top, m_gridStep, m_snap)));
            // The band whose height changed is selected afterwards.
            m_document.SelectBand(m_dragBand);
            break;
        case TDrag::Rubber: {
            const QRectF area = QRectF(m_pressMm, m_currentMm).normalized();
            // A rubber band smaller than the tolerance both ways is a click; the press already set
            // the selection.
            if (area.width() < Tolerance() && area.height() < Tolerance())
                break; // a click on an empty place
            QList<TObjectRef> refs = ObjectsIn(report, m_places, area);
            // With Shift or Ctrl the objects in the area are added to the current selection
            // instead of replacing it.
            if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
                for (const TObjectRef &ref : m_document.Selection())
                    if (!Contains(refs, ref))
                        refs.append(ref);
            m_document.Select(refs);
            break;
        }
        case TDrag::None:
            break;
        }
    });
    update();
}

void TDesignerCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const TObjectRef hit =
        ObjectAt(m_document.Template(), m_places, WidgetToSheet(event->position()), Tolerance() / 2);
    if (hit.Band < 0)
        return;
    m_document.Select({hit});
    Q_EMIT EditRequested();
}

void TDesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    // Arrows move by the grid step; with Ctrl by a tenth of a millimetre.
    const double step = event->modifiers() & Qt::ControlModifier ? 0.1 : m_gridStep;
    QPointF delta;
    switch (event->key()) {
    case Qt::Key_Left:
        delta = {-step, 0};
        break;
    case Qt::Key_Right:
        delta = {step, 0};
        break;
    case Qt::Key_Up:
        delta = {0, -step};
        break;
    case Qt::Key_Down:
        delta = {0, step};
        break;
    case Qt::Key_Escape:
        // Escape first cancels a drag, then clears the selection, and only otherwise is passed on.
        if (m_drag != TDrag::None) {
            m_drag = TDrag::None;
            update();
            return;
        }
        if (!m_document.Selection().isEmpty()) {
            m_document.Select({});
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrows with nothing selected go to the base handler, which leaves the event unhandled.
    if (m_document.Selection().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    RunAction([&] { m_document.MoveSelection(delta); });
}

void TDesignerCanvas::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl the wheel is ignored, so a parent widget can scroll with it.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // A step up multiplies by 1.25 and a step down by 0.8, which undo each other: 1 → 1.25 → 1.
    SetZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
    event->accept();
}

void TDesignerCanvas::UpdateCursor(const QPointF &mm)
{
    // A drawing tool keeps its crosshair wherever the pointer is.
    if (m_tool != TDesignerTool::Pointer)
        return;
    const TReportTemplate &report = m_document.Template();
    // Grips of the selection are tested first, in the same order as a press, so the cursor shows
    // what a press here would do.
    for (const TObjectRef &ref : m_document.Selection()) {
        switch (GripAt(ObjectSheetRect(report, m_places, ref), mm, Tolerance())) {
        case TGrip::TopLeft:
        case TGrip::BottomRight:
            setCursor(Qt::SizeFDiagCursor);
            return;
        case TGrip::TopRight:
        case TGrip::BottomLeft:
            setCursor(Qt::SizeBDiagCursor);
            return;
        case TGrip::Left:
        case TGrip::Right:
            setCursor(Qt::SizeHorCursor);
            return;
        case TGrip::Top:
        case TGrip::Bottom:
            setCursor(Qt::SizeVerCursor);
            return;
        case TGrip::None:
            break;
        }
    }
    // A band edge wins over an object, matching the press.
    if (BandEdgeAt(m_places, mm.y(), Tolerance() / 2) >= 0)
        setCursor(Qt::SplitVCursor);
    else if (ObjectAt(report, m_places, mm, Tolerance() / 2).Band >= 0)
        setCursor(Qt::SizeAllCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void TDesignerCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying the designer's field data are accepted.
    if (event->mimeData()->hasFormat(QString::fromLatin1(DesignerFieldMime)))
        event->acceptProposedAction();
}

void TDesignerCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    // A drop is offered only while the pointer is over a band.
    if (BandAt(m_places, WidgetToSheet(event->position()).y()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDesignerCanvas::dropEvent(QDropEvent *event)
{
    const QPointF mm = WidgetToSheet(event->position());
    const int band = BandAt(m_places, mm.y());
    // The data is split on tabs; with fewer than three parts, or outside every band, the drop does
    // nothing.
    const QStringList parts =
        QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(DesignerFieldMime))).split(u'\t');
    if (band < 0 || parts.size() < 3)
        return;
    QPointF at = SnapToGrid(InBand(band, mm), m_gridStep, m_snap);
    // A snapped position above the band's top is pulled back to the band's top.
    at.setY(std::max(0.0, at.y()));
    RunAction([&] {
        if (!parts[0].isEmpty()) {
            // With a first part, the document makes the field's object from the three parts;
            // without one, a text of the second part in square brackets is added.
            m_document.DropField(band, at, parts[0], parts[1], parts[2]);
        } else {
            TReportObject text =
                NewObject(m_document.Template(), TObjectType::Text, QRectF(at, QSizeF(0, 0)));
            text.Text = QLatin1Char('[') + parts[1] + QLatin1Char(']');
            m_document.AddObject(band, text);
        }
    });
    event->acceptProposedAction();
    // Focus moves here so that the arrow keys can move what was dropped.
    setFocus();
}
