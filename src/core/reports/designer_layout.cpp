/*
 * Holds the designer's page geometry and its structural edits on a template. LayOutBands stacks
 * the bands under caption strips from the top margin, and ObjectSheetRect, the hit tests and
 * MoveObjects convert between sheet coordinates and band coordinates through those places: the
 * left margin on x, the band's Top on y. An object ref is a band index plus an index inside that
 * band, so the functions that remove objects remove them from the highest index down and recompute
 * indexes afterwards. New bands and objects are named with the first free number after a prefix.
 * Copy and paste carry objects as template XML holding one band.
 */
#include "designer_layout.h"
#include "prepared_report.h"
#include "report_expression.h"
#include "report_text.h"

#include <algorithm>
#include <cmath>
#include <QLineF>
#include <QSet>

QList<TBandPlace> LayOutBands(const TReportTemplate &report)
{
    QList<TBandPlace> places;
    // Bands follow each other with only the caption strip between them. E.g. top margin 10,
    // heights 15 and 6: band 0 caption 10, top 15, bottom 30; band 1 caption 30, top 35, bottom
    // 41.
    double y = report.Page.Margins.top();
    for (const TReportBand &band : report.Bands) {
        TBandPlace place;
        place.CaptionTop = y;
        place.Top = y + BandCaptionHeight;
        // A negative band height lays out as zero.
        place.Height = std::max(0.0, band.Height);
        places.append(place);
        y = place.Bottom();
    }
    return places;
}

double DesignHeight(const TReportTemplate &report, const QList<TBandPlace> &places)
{
    const double paper = report.Page.PageSize().height();
    if (places.isEmpty())
        return paper;
    // The bottom margin goes under the last band.
    return std::max(paper, places.last().Bottom() + report.Page.Margins.bottom());
}

int BandAt(const QList<TBandPlace> &places, double y)
{
    // The caption strip counts as part of its band. The bottom is exclusive, so a y on a boundary
    // belongs to the next band's caption.
    for (int i = 0; i < places.size(); ++i)
        if (y >= places[i].CaptionTop && y < places[i].Bottom())
            return i;
    return -1;
}

int BandEdgeAt(const QList<TBandPlace> &places, double y, double tolerance)
{
    int best = -1;
    double bestDistance = tolerance;
    for (int i = 0; i < places.size(); ++i) {
        const double distance = std::abs(y - places[i].Bottom());
        // With <= an equally near later edge wins, and an edge exactly at tolerance still counts.
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QString BandTypeCaption(TBandType type)
{
    switch (type) {
    case TBandType::ReportTitle:
        return QStringLiteral("报表标题");
    case TBandType::PageHeader:
        return QStringLiteral("页眉");
    case TBandType::ColumnHeader:
        return QStringLiteral("列头");
    case TBandType::MasterData:
        return QStringLiteral("主数据");
    case TBandType::DetailData:
        return QStringLiteral("明细数据");
    case TBandType::GroupHeader:
        return QStringLiteral("分组页眉");
    case TBandType::GroupFooter:
        return QStringLiteral("分组页脚");
    case TBandType::ReportSummary:
        return QStringLiteral("报表合计");
    case TBandType::PageFooter:
        return QStringLiteral("页脚");
    }
    // Reached only for a value outside the enum's cases.
    return QString();
}

QString BandCaption(const TReportBand &band)
{
    // Data bands name their data set, group headers their condition.
    QString detail;
    // Only data bands show a data set and only group headers a condition; other types show the
    // bare type name.
    if (band.Type == TBandType::MasterData || band.Type == TBandType::DetailData)
        detail = band.DataSet;
    else if (band.Type == TBandType::GroupHeader)
        detail = band.Condition;
    const QString caption = BandTypeCaption(band.Type);
    return detail.isEmpty() ? caption : caption + QStringLiteral(": ") + detail;
}

namespace {

// The order of the band types down a designed page.
int Rank(TBandType type)
{
    switch (type) {
    case TBandType::ReportTitle:
        return 0;
    case TBandType::PageHeader:
        return 1;
    case TBandType::ColumnHeader:
        return 2;
    case TBandType::GroupHeader:
        return 3;
    case TBandType::MasterData:
        return 4;
    case TBandType::DetailData:
        return 5;
    case TBandType::GroupFooter:
        return 6;
    case TBandType::ReportSummary:
        return 7;
    case TBandType::PageFooter:
        return 8;
    }
    // Any unlisted value ranks with the page footer, at the bottom.
    return 8;
}

QString ObjectPrefix(TObjectType type)
{
    switch (type) {
    case TObjectType::Text:
        return QStringLiteral("Memo");
    case TObjectType::Line:
        return QStringLiteral("Line");
    case TObjectType::Rect:
        return QStringLiteral("Rect");
    case TObjectType::Picture:
        return QStringLiteral("Picture");
    case TObjectType::Barcode:
        return QStringLiteral("Barcode");
    }
    return QStringLiteral("Object");
}

QSet<QString> ObjectNames(const TReportTemplate &report)
{
    QSet<QString> names;
    for (const TReportBand &band : report.Bands)
        for (const TReportObject &object : band.Objects)
            names.insert(object.Name);
    return names;
}

QString FreeName(const QSet<QString> &taken, const QString &prefix)
{
    // Tries 1, 2, 3 in turn; the set is finite, so the loop always ends.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!taken.contains(name))
            return name;
    }
}

bool ValidRef(const TReportTemplate &report, TObjectRef ref)
{
    return ref.Band >= 0 && ref.Band < report.Bands.size() && ref.Object >= 0 &&
           ref.Object < report.Bands[ref.Band].Objects.size();
}

// A box that a flat line still has: rectangles of no height or width intersect nothing in Qt.
QRectF Touchable(const QRectF &box)
{
    QRectF r = box.normalized();
    // Each flat side is widened by 0.01 mm on both sides.
    if (r.width() <= 0)
        r.adjust(-0.01, 0, 0.01, 0);
    if (r.height() <= 0)
        r.adjust(0, -0.01, 0, 0.01);
    return r;
}

double DistanceToSegment(const QPointF &p, const QLineF &line)
{
    const QPointF d = line.p2() - line.p1();
    const double length2 = d.x() * d.x() + d.y() * d.y();
    double t = 0;
    if (length2 > 0)
        t = std::clamp(((p.x() - line.x1()) * d.x() + (p.y() - line.y1()) * d.y()) / length2, 0.0, 1.0);
    const QPointF nearest = line.p1() + t * d;
    return QLineF(p, nearest).length();
}

} // namespace

int BandInsertIndex(const QList<TReportBand> &bands, TBandType type)
{
    // A new band follows the last band that belongs above it. A group footer goes in before the footers
    // there are (it closes the innermost group); a second master band after the first one's details and
    // footers.
    int limit = Rank(type);
    // E.g. bands PageHeader, MasterData, DetailData, GroupFooter, PageFooter: a new GroupFooter
    // takes DetailData's rank as its limit and goes at 3, before the existing footer; a new
    // MasterData takes GroupFooter's rank and goes at 4.
    if (type == TBandType::GroupFooter)
        limit = Rank(TBandType::DetailData);
    else if (type == TBandType::MasterData)
        limit = Rank(TBandType::GroupFooter);
    // With no bands, or none ranked at or under the limit, the band goes first.
    int index = 0;
    for (int i = 0; i < bands.size(); ++i)
        if (Rank(bands[i].Type) <= limit)
            index = i + 1;
    return index;
}

TReportBand NewBand(const TReportTemplate &report, TBandType type)
{
    QSet<QString> names;
    for (const TReportBand &band : report.Bands)
        names.insert(band.Name);
    TReportBand band;
    band.Type = type;
    band.Name = FreeName(names, BandTypeName(type));
    // Default heights in millimetres.
    switch (type) {
    case TBandType::ReportTitle:
        band.Height = 15;
        break;
    case TBandType::MasterData:
    case TBandType::DetailData:
        band.Height = 6;
        break;
    case TBandType::ColumnHeader:
    case TBandType::GroupHeader:
    case TBandType::GroupFooter:
        band.Height = 8;
        break;
    default:
        band.Height = 10;
        break;
    }
    return band;
}

double SnapToGrid(double value, double step, bool snap)
{
    // A step of zero or less turns snapping off just as snap false does.
    if (!snap || step <= 0)
        return value;
    // E.g. 2.94 on a 0.1 grid: 29 steps, whose product can come out a hair off 2.9 in floating
    // point; the rounding to hundredths below gives 2.9.
    const double snapped = std::round(value / step) * step;
    // Keep whole hundredths: 0.1 mm steps should not leave 2.9999999 in the template.
    return std::round(snapped * 100) / 100;
}

QPointF SnapToGrid(const QPointF &point, double step, bool snap)
{
    return QPointF(SnapToGrid(point.x(), step, snap), SnapToGrid(point.y(), step, snap));
}

QRectF ObjectSheetRect(const TReportTemplate &report, const QList<TBandPlace> &places, TObjectRef ref)
{
    // An invalid ref or a band without a place gives a null rect.
    if (!ValidRef(report, ref) || ref.Band >= places.size())
        return QRectF();
    return report.Bands[ref.Band].Objects[ref.Object].Rect.translated(report.Page.Margins.left(),
                                                                      places[ref.Band].Top);
}

TObjectRef ObjectAt(const TReportTemplate &report, const QList<TBandPlace> &places, const QPointF &point,
                    double tolerance)
{
    // Searching from the last band and last object means the first hit is the one drawn on top.
    // Only bands that have a place are searched.
    for (int b = std::min(report.Bands.size(), places.size()) - 1; b >= 0; --b) {
        const QList<TReportObject> &objects = report.Bands[b].Objects;
        for (int o = objects.size() - 1; o >= 0; --o) {
            const QRectF box = ObjectSheetRect(report, places, {b, o});
            bool hit;
            if (objects[o].Type == TObjectType::Line)
                hit = DistanceToSegment(point, QLineF(box.topLeft(), box.bottomRight())) <= tolerance;
            else {
                // A box too small to point into is hit near it too.
                QRectF area = box.normalized();
                // E.g. tolerance 1: a box 1.5 mm wide grows by 1 mm on every side; a 10 by 10 box
                // does not grow.
                if (area.width() < 2 * tolerance || area.height() < 2 * tolerance)
                    area.adjust(-tolerance, -tolerance, tolerance, tolerance);
                hit = area.contains(point);
            }
            if (hit)
                return {b, o};
        }
    }
    // The default ref, Band and Object -1, is the invalid one.
    return {};
}

QList<TObjectRef> ObjectsIn(const TReportTemplate &report, const QList<TBandPlace> &places,
                            const QRectF &area)
{
    QList<TObjectRef> refs;
    // Both sides are made touchable, so a flat line or a drag without extent still intersects.
    const QRectF wanted = Touchable(area);
    for (int b = 0; b < std::min(report.Bands.size(), places.size()); ++b)
        for (int o = 0; o < report.Bands[b].Objects.size(); ++o)
            if (wanted.intersects(Touchable(ObjectSheetRect(report, places, {b, o}))))
                refs.append({b, o});
    return refs;
}

QList<TObjectRef> MoveObjects(TReportTemplate &report, const QList<TObjectRef> &refs, const QPointF &delta)
{
    // Places come from the template before any change; moves do not alter band heights, so one
    // layout serves every object.
    const QList<TBandPlace> places = LayOutBands(report);
    struct TMove
    {
        TObjectRef From;
        int To = -1;
        QRectF Box;
    };
    QList<TMove> moves;
    for (const TObjectRef &ref : refs) {
        if (!ValidRef(report, ref))
            continue;
        const QRectF sheet = ObjectSheetRect(report, places, ref).translated(delta);
        // The moved top decides the band; above the first caption or below the last band, the
        // object stays in its own band.
        int to = BandAt(places, sheet.top());
        if (to < 0)
            to = ref.Band;
        // Converted into the target band's coordinates. A top landing in the caption strip is
        // pushed to 0, keeping the height; e.g. band Top 35 and sheet top 32 gives -3, moved to 0.
        // Only the top is held.
        QRectF box = sheet.translated(-report.Page.Margins.left(), -places[to].Top);
        if (box.top() < 0)
            box.moveTop(0);
        moves.append({ref, to, box});
    }

    // Objects that stay in their band keep their place in its order; those that change band are taken out
    // and added at the end of the new one.
    QList<TReportObject> carried(moves.size());
    // New boxes are written while all refs still point at their objects.
    for (const TMove &move : moves)
        report.Bands[move.From.Band].Objects[move.From.Object].Rect = move.Box;
    QList<TObjectRef> leaving;
    for (int i = 0; i < moves.size(); ++i)
        if (moves[i].To != moves[i].From.Band) {
            // Copied after the box update, so the carried object takes its new box.
            carried[i] = report.Bands[moves[i].From.Band].Objects[moves[i].From.Object];
            leaving.append(moves[i].From);
        }
    // Removed from the highest band and index down, so no removal shifts an index still to be
    // removed.
    std::sort(leaving.begin(), leaving.end(), [](TObjectRef a, TObjectRef b) {
        return a.Band != b.Band ? a.Band > b.Band : a.Object > b.Object;
    });
    for (const TObjectRef &ref : leaving)
        report.Bands[ref.Band].Objects.removeAt(ref.Object);

    QList<TObjectRef> result;
    for (int i = 0; i < moves.size(); ++i) {
        const TMove &move = moves[i];
        if (move.To == move.From.Band) {
            // The index drops by one for each removed object before it in the same band, e.g. with
            // (0,1) leaving, (0,3) becomes (0,2).
            int index = move.From.Object;
            for (const TObjectRef &gone : leaving)
                if (gone.Band == move.From.Band && gone.Object < move.From.Object)
                    --index;
            result.append({move.To, index});
        } else {
            // Carried objects are appended in the order the refs were given.
            report.Bands[move.To].Objects.append(carried[i]);
            result.append({move.To, int(report.Bands[move.To].Objects.size()) - 1});
        }
    }
    return result;
}

QRectF ResizeBox(const QRectF &box, TGrip grip, const QPointF &point, double step, bool snap, double minSize)
{
    // The dragged point is snapped before it limits any edge.
    const QPointF p = SnapToGrid(point, step, snap);
    double left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
    const bool moveLeft = grip == TGrip::TopLeft || grip == TGrip::Left || grip == TGrip::BottomLeft;
    const bool moveRight = grip == TGrip::TopRight || grip == TGrip::Right || grip == TGrip::BottomRight;
    const bool moveTop = grip == TGrip::TopLeft || grip == TGrip::Top || grip == TGrip::TopRight;
    const bool moveBottom = grip == TGrip::BottomLeft || grip == TGrip::Bottom || grip == TGrip::BottomRight;
    if (moveLeft)
        left = std::min(p.x(), right - minSize);
    if (moveRight)
        right = std::max(p.x(), left + minSize);
    if (moveTop)
        top = std::min(p.y(), bottom - minSize);
    if (moveBottom)
        bottom = std::max(p.y(), top + minSize);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

TGrip GripAt(const QRectF &box, const QPointF &point, double tolerance)
{
    const double cx = box.center().x(), cy = box.center().y();
    const struct
    {
        TGrip Grip;
        QPointF At;
    } grips[] = {{TGrip::TopLeft, box.topLeft()},         {TGrip::TopRight, box.topRight()},
                 {TGrip::BottomRight, box.bottomRight()}, {TGrip::BottomLeft, box.bottomLeft()},
                 {TGrip::Top, {cx, box.top()}},           {TGrip::Right, {box.right(), cy}},
                 {TGrip::Bottom, {cx, box.bottom()}},     {TGrip::Left, {box.left(), cy}}};
    for (const auto &grip : grips)
        if (std::abs(point.x() - grip.At.x()) <= tolerance && std::abs(point.y() - grip.At.y()) <= tolerance)
            return grip.Grip;
    return TGrip::None;
}

QString FreeObjectName(const TReportTemplate &report, const QString &prefix)
{
    return FreeName(ObjectNames(report), prefix);
}

TReportObject NewObject(const TReportTemplate &report, TObjectType type, const QRectF &box)
{
    TReportObject object;
    object.Type = type;
    object.Name = FreeObjectName(report, ObjectPrefix(type));
    QRectF rect = box.normalized();
    // Only both extents under 1 mm count as a click; a box wide in just one direction keeps its
    // size, and the default sizes are millimetres.
    if (rect.width() < 1 && rect.height() < 1) {
        QSizeF size;
        switch (type) {
        case TObjectType::Text:
            size = {30, 6};
            break;
        case TObjectType::Line:
            size = {40, 0};
            break;
        case TObjectType::Rect:
            size = {30, 10};
            break;
        case TObjectType::Picture:
            size = {30, 30};
            break;
        case TObjectType::Barcode:
            size = {40, 15};
            break;
        }
        // A click's box starts at the box's own top left, not its normalized one.
        rect = QRectF(box.topLeft(), size);
    }
    object.Rect = rect;
    return object;
}

void DeleteObjects(TReportTemplate &report, QList<TObjectRef> refs)
{
    // Sorted from the highest band and index down so removals do not shift refs still to come;
    // after sorting, duplicates are adjacent and unique drops them.
    std::sort(refs.begin(), refs.end(), [](TObjectRef a, TObjectRef b) {
        return a.Band != b.Band ? a.Band > b.Band : a.Object > b.Object;
    });
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
    for (const TObjectRef &ref : refs)
        if (ValidRef(report, ref))
            report.Bands[ref.Band].Objects.removeAt(ref.Object);
}

QByteArray CopyObjects(const TReportTemplate &report, const QList<TObjectRef> &refs)
{
    QList<TObjectRef> ordered = refs;
    // Ascending order keeps the objects' drawing order in the copy.
    std::sort(ordered.begin(), ordered.end(), [](TObjectRef a, TObjectRef b) {
        return a.Band != b.Band ? a.Band < b.Band : a.Object < b.Object;
    });
    TReportTemplate clip;
    clip.Page = report.Page;
    TReportBand holder;
    holder.Name = QStringLiteral("Clipboard");
    for (const TObjectRef &ref : ordered)
        if (ValidRef(report, ref))
            holder.Objects.append(report.Bands[ref.Band].Objects[ref.Object]);
    clip.Bands.append(holder);
    return clip.ToXml();
}

QList<TObjectRef> PasteObjects(TReportTemplate &report, int band, const QByteArray &bytes,
                               const QPointF &offset)
{
    // Empty bytes, as CopySelection gives for no selection, add nothing.
    if (band < 0 || band >= report.Bands.size() || bytes.isEmpty())
        return {};
    TReportTemplate clip;
    try {
        // Only EReportError is caught; any other exception from parsing propagates.
        clip = TReportTemplate::FromXml(bytes);
    } catch (const EReportError &) {
        return {}; // the clipboard holds something else
    }
    // Each name given out is added to taken, so two pasted objects never receive the same new
    // name; e.g. pasting Memo1 where Memo1 and Memo2 exist gives Memo3.
    QSet<QString> taken = ObjectNames(report);
    QList<TObjectRef> added;
    for (const TReportBand &holder : clip.Bands)
        for (TReportObject object : holder.Objects) {
            object.Rect.translate(offset);
            if (object.Name.isEmpty() || taken.contains(object.Name))
                object.Name = FreeName(taken, ObjectPrefix(object.Type));
            taken.insert(object.Name);
            report.Bands[band].Objects.append(object);
            added.append({band, int(report.Bands[band].Objects.size()) - 1});
        }
    return added;
}

QList<TObjectRef> DropField(TReportTemplate &report, int band, const QPointF &point, const QString &dataSet,
                            const QString &field, const QString &caption)
{
    if (band < 0 || band >= report.Bands.size() || field.isEmpty())
        return {};
    TReportBand &target = report.Bands[band];
    TReportObject text =
        NewObject(report, TObjectType::Text,
                  QRectF(point, QSizeF(30, std::clamp(target.Height - point.y(), 1.0, 6.0))));
    // Without a data set the text is "[field]".
    text.Text = QLatin1Char('[') + (dataSet.isEmpty() ? field : dataSet + QLatin1Char('.') + field) +
                QLatin1Char(']');
    target.Objects.append(text);
    QList<TObjectRef> added{{band, int(target.Objects.size()) - 1}};

    if (target.Type != TBandType::MasterData && target.Type != TBandType::DetailData)
        return added;
    // The column header nearest above the data band; one further down serves when there is none above.
    int header = -1;
    // Bands above are searched nearest first; only when none is found does the search below run.
    for (int i = band - 1; i >= 0 && header < 0; --i)
        if (report.Bands[i].Type == TBandType::ColumnHeader)
            header = i;
    for (int i = band + 1; i < report.Bands.size() && header < 0; ++i)
        if (report.Bands[i].Type == TBandType::ColumnHeader)
            header = i;
    if (header < 0)
        return added;
    TReportBand &headerBand = report.Bands[header];
    TReportObject title =
        NewObject(report, TObjectType::Text,
                  QRectF(QPointF(point.x(), 0), QSizeF(30, std::min(headerBand.Height, 6.0))));
    // An empty caption falls back to the field name.
    title.Text = caption.isEmpty() ? field : caption;
    title.Font.Bold = true;
    headerBand.Objects.append(title);
    added.append({header, int(headerBand.Objects.size()) - 1});
    return added;
}

bool AmountOverflows(const TReportObject &object)
{
    // Only text objects with a number format can overflow.
    if (object.Type != TObjectType::Text || !IsReportNumberFormat(object.Format))
        return false;
    const TParsedText parsed = ParseReportText(object.Text);
    // Exactly one part, and it must be an expression; mixed text and fields are not checked.
    if (parsed.Parts.size() != 1 || !parsed.Parts.front().Expr)
        return false;
    const QString widest = FormatReportValue(QVariant(WidestReportAmount), object.Format);
    // Padding is taken off both sides, never below zero width.
    const double width = std::max(0.0, object.Rect.width() - 2 * ReportTextPadding);
    const TTextLayout layout = LayoutReportText(widest, object.Font, width, false, 1e9);
    // Wrapping onto more than one line, or one line wider than the room, counts as an overflow;
    // 1e-6 absorbs floating point error in the width.
    return layout.Lines.size() != 1 ||
           ReportTextWidth(layout.Lines.front(), object.Font, layout.FontSize) > width + 1e-6;
}
