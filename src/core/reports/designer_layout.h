#pragma once
// The designer's rules of the page: where each band stands, what lies under a point, the grid, and how
// objects move, resize, are copied and pasted. Everything in millimetres from the sheet's top left corner.

#include "report_template.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// An object of the template: its band's index and its index in that band.
struct TObjectRef
{
    int Band = -1;
    int Object = -1;

    bool operator==(const TObjectRef &) const = default;
};

// A band as the designer stacks it: a caption strip, then the band's own height.
struct TBandPlace
{
    double CaptionTop = 0; // mm from the sheet's top
    double Top = 0;        // the band's first line, where its objects' y counts from
    double Height = 0;

    double Bottom() const { return Top + Height; }
};

// The strip above each band that holds its caption, mm.
inline constexpr double BandCaptionHeight = 5;

// The bands in template order, from the top margin down, each under its caption strip.
QList<TBandPlace> LayOutBands(const TReportTemplate &report);
// The height the designer's sheet needs: the paper, or more when the bands reach further.
double DesignHeight(const TReportTemplate &report, const QList<TBandPlace> &places);

// The band whose caption or body holds y, -1 for none.
int BandAt(const QList<TBandPlace> &places, double y);
// The band whose bottom edge is within tolerance of y (the edge that resizes it), -1 for none.
int BandEdgeAt(const QList<TBandPlace> &places, double y, double tolerance);

// The caption a band shows in the designer ("主数据: d", "分组页眉: [d.DeptName]").
QString BandCaption(const TReportBand &band);
// The name of a kind of band ("主数据"), as menus and captions show it.
QString BandTypeCaption(TBandType type);
// Where a new band of the type goes: title and page header on top, group headers before the data, group
// footers after it (a new one nearest the data, for the inner group), the summary and page footer last.
int BandInsertIndex(const QList<TReportBand> &bands, TBandType type);
// A new band of the type, named after it with the first free number ("MasterData1").
TReportBand NewBand(const TReportTemplate &report, TBandType type);

// value on the nearest line of a grid of step millimetres; as it is when snapping is off.
double SnapToGrid(double value, double step, bool snap);
QPointF SnapToGrid(const QPointF &point, double step, bool snap);

// An object's box on the sheet.
QRectF ObjectSheetRect(const TReportTemplate &report, const QList<TBandPlace> &places, TObjectRef ref);
// The top-most object under the point (later objects lie over earlier ones), or an invalid ref. A line is
// hit within tolerance of its stroke; other objects anywhere in their box.
TObjectRef ObjectAt(const TReportTemplate &report, const QList<TBandPlace> &places, const QPointF &point,
                    double tolerance);
// The objects whose boxes the rectangle (a rubber band) touches, in template order.
QList<TObjectRef> ObjectsIn(const TReportTemplate &report, const QList<TBandPlace> &places,
                            const QRectF &area);

// Moves the objects by delta. Each lands in the band under its new top left corner (kept inside the band
// it was in when no band is there); its y then counts from that band. Returns where the objects are now,
// in the order given.
QList<TObjectRef> MoveObjects(TReportTemplate &report, const QList<TObjectRef> &refs, const QPointF &delta);

// The grips of a selected object's box.
enum class TGrip
{
    None,
    TopLeft,
    Top,
    TopRight,
    Right,
    BottomRight,
    Bottom,
    BottomLeft,
    Left
};
// The box after dragging the grip to point (band coordinates), snapped; the edges not dragged stay. A
// box never turns inside out: it keeps at least minSize (0 for a line, which may be flat).
QRectF ResizeBox(const QRectF &box, TGrip grip, const QPointF &point, double step, bool snap, double minSize);
// The grip of the box under point within tolerance, None when there is none.
TGrip GripAt(const QRectF &box, const QPointF &point, double tolerance);

// A new object of the type in the box; a box without extent (a click) gets the type's usual size. Named
// after its type with the first free number in the template ("Memo3").
TReportObject NewObject(const TReportTemplate &report, TObjectType type, const QRectF &box);
// The first free name of the form prefix + number among the template's objects.
QString FreeObjectName(const TReportTemplate &report, const QString &prefix);

// Removes the objects; refs may come in any order.
void DeleteObjects(TReportTemplate &report, QList<TObjectRef> refs);

// The objects as template XML for the clipboard (one band holding them, their boxes as they are).
QByteArray CopyObjects(const TReportTemplate &report, const QList<TObjectRef> &refs);
// The objects of clipboard bytes added to the band, moved by offset and renamed where their names are
// taken; empty (nothing added) for bytes that are not copied objects.
QList<TObjectRef> PasteObjects(TReportTemplate &report, int band, const QByteArray &bytes,
                               const QPointF &offset);

// A field dropped on a band: a text "[dataSet.field]" at point (band coordinates). Dropped on a data band,
// the field's caption goes into the column header band above it too, at the same x.
QList<TObjectRef> DropField(TReportTemplate &report, int band, const QPointF &point, const QString &dataSet,
                            const QString &field, const QString &caption);

// The widest amount a cell showing amounts must have room for.
inline constexpr double WidestReportAmount = 999999999.99;
// A text object showing one expression through a number format, too narrow for the widest amount in that
// format even at the smallest font the engine shrinks numbers to: the designer marks it, as the preview
// marks a number that overflowed.
bool AmountOverflows(const TReportObject &object);
