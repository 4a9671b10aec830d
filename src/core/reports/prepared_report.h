#pragma once
// A prepared report: finished pages of device-independent primitives in millimetres, which one renderer
// draws on screen, on paper, into PDF and pictures, and which the RTF and spreadsheet writers place.

#include "barcode.h"
#include "report_template.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <vector>

// How a primitive looks; primitives of a report share them by number.
struct TPreparedStyle
{
    TReportFont Font;
    QColor Color = Qt::black;
    QColor Fill; // invalid: transparent
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignTop;
    TFrameLines Frame;
    double LineWidth = 0.2; // lines and rectangles, mm

    bool operator==(const TPreparedStyle &) const = default;
};

enum class TPreparedKind : quint8
{
    Text,    // the lines of Text in Box; Frame and Fill of the style around it
    Line,    // from Box's top left to its bottom right
    Rect,    // a rectangle outline (and fill)
    Picture, // Pictures[Index] scaled into Box (aspect kept when KeepAspect)
    Bars     // Shapes[Index]: a barcode, its modules placed in Box when drawn
};

// Text keeps this distance (mm) from the left and right sides of its box; the engine breaks lines to the
// width between them, and renderers align each line between them.
inline constexpr double ReportTextPadding = 0.5;

struct TPreparedItem
{
    TPreparedKind Kind = TPreparedKind::Text;
    bool KeepAspect = true;
    // Text holding exactly one number (an amount, a count) shown as Text: spreadsheets store Number.
    bool IsNumber = false;
    // A number wider than its box even at the smallest font: the preview marks the box.
    bool Overflows = false;
    int Style = 0;
    int Index = -1; // Picture, Bars
    QRectF Box;     // mm from the page's top left corner
    // Text: the lines as measured on the reference device, joined by '\n'. Each line is drawn with its own
    // horizontal alignment; the first line's top is Box.top() + TextTop, the next lines follow at LineHeight.
    QString Text;
    double FontSize = 9;   // points, after shrinking to fit
    double TextTop = 0;    // mm
    double LineHeight = 0; // mm
    double Ascent = 0;     // mm from a line's top to its baseline
    double Number = 0;
};

struct TPreparedPage
{
    QSizeF Size{210, 297}; // mm
    std::vector<TPreparedItem> Items;
};

struct TPreparedReport
{
    // The template's title: the PDF's document title, the workbook's sheet name, the suggested file name.
    QString Title;
    std::vector<TPreparedPage> Pages;
    std::vector<TPreparedStyle> Styles;
    std::vector<QImage> Pictures;
    std::vector<TBarcodeShape> Shapes;
    // Messages about the template met while preparing (a missing data set or field, an expression that does
    // not parse); the pages show them in place too.
    QStringList Problems;

    int PageCount() const { return int(Pages.size()); }
    // The number of an equal style, added when new.
    int AddStyle(const TPreparedStyle &style);
};
