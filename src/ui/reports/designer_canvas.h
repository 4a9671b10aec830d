#pragma once
// The designer's page: the sheet with its bands stacked under their captions and their objects drawn as
// they print, edited with the mouse and the keyboard on a millimetre grid.

#include "reports/designer_layout.h"

#include <QWidget>

class TDesignerDocument;

// What a click on the sheet makes.
enum class TDesignerTool
{
    Pointer,
    Text,
    Line,
    Rect,
    Picture,
    Barcode
};

// The drag format of a field or variable from the data tree: "dataSet\tfield\tcaption" in UTF-8 (an
// empty data set for a variable).
inline constexpr const char *DesignerFieldMime = "application/x-lanshi-report-field";

class TDesignerCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit TDesignerCanvas(TDesignerDocument &document, QWidget *parent = nullptr);

    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    double GridStep() const { return m_gridStep; }
    void SetGridStep(double step);
    bool SnapOn() const { return m_snap; }
    void SetSnap(bool snap) { m_snap = snap; }
    TDesignerTool Tool() const { return m_tool; }
    void SetTool(TDesignerTool tool);

    // Where a point of the sheet (mm) is on the widget, and back.
    QPointF SheetToWidget(const QPointF &mm) const;
    QPointF WidgetToSheet(const QPointF &point) const;
    double PixelsPerMm() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The tool went back to the pointer after placing an object.
    void ToolChanged(TDesignerTool tool);
    // The mouse is over the sheet at mm (for the status line).
    void PointerAt(const QPointF &mm);
    // A double click on an object: its text is to be edited.
    void EditRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class TDrag
    {
        None,
        Create,
        Move,
        Resize,
        BandEdge,
        Rubber
    };

    void PaintBand(QPainter &painter, int band, const TBandPlace &place, bool current);
    void PaintObject(QPainter &painter, const TReportObject &object, const QRectF &sheetBox);
    void PaintSelection(QPainter &painter);
    void UpdateGeometry();
    // A point of the sheet in the coordinates of band (from its top left corner).
    QPointF InBand(int band, const QPointF &mm) const;
    void UpdateCursor(const QPointF &mm);
    double Tolerance() const; // mm that a few pixels cover

    TDesignerDocument &m_document;
    QList<TBandPlace> m_places;
    double m_zoom = 1.0;
    double m_gridStep = 1.0;
    bool m_snap = true;
    TDesignerTool m_tool = TDesignerTool::Pointer;

    TDrag m_drag = TDrag::None;
    QPointF m_pressMm;   // where the drag started
    QPointF m_currentMm; // where it is now
    int m_dragBand = -1;
    TObjectRef m_dragObject;
    TGrip m_grip = TGrip::None;
};
