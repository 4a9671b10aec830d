#pragma once
// A report template: the page, its bands and the objects on them, and the XML that stores it.
//
// The stored form (the bytes of report.Fr3File and of ".fr3" files) is UTF-8 XML:
//
//   <LanshiReport version="1" title="资产清单">
//     <Page paper="A4" width="210" height="297" orientation="portrait"
//           left="10" top="10" right="10" bottom="10"/>
//     <Band type="PageHeader" name="PageHeader1" height="12">
//       <Text name="Memo1" x="0" y="0" width="190" height="8" fontSize="16" bold="1" align="center">
//         [u_Company]固定资产清单</Text>
//     </Band>
//     <Band type="MasterData" name="MasterData1" height="6" dataSet="d" columns="1">
//       <Text x="0" y="0" width="30" height="6" frame="ltrb" format=",0.00"
//       align="right">[d.OriginValue]</Text> <Barcode x="40" y="0" width="40" height="12" kind="code128"
//       showText="1">[d.Code]</Barcode> <Picture x="0" y="0" width="30" height="30">[d2.Picture]</Picture>
//       <Line x="0" y="6" width="190" height="0" lineWidth="0.2"/>
//       <Rect x="0" y="0" width="190" height="6" lineWidth="0.2"/>
//     </Band>
//   </LanshiReport>
//
// Lengths are millimetres, font sizes points; absent attributes take the defaults of the structs below.
// Band types: ReportTitle, PageHeader, ColumnHeader, MasterData, DetailData, GroupHeader, GroupFooter,
// ReportSummary, PageFooter. A file of a later version, or XML that does not parse, is refused with a
// message saying so (EReportError).

#include "support/errors.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>

// A template that cannot be read or written.
class EReportError : public Exception
{
public:
    using Exception::Exception;
};

enum class TBandType
{
    ReportTitle,   // once, at the top of the first page
    PageHeader,    // at the top of every page
    ColumnHeader,  // under the page header of every page that prints data
    MasterData,    // once per row of its data set
    DetailData,    // after each master row, once per row of its data set that belongs to it
    GroupHeader,   // before the first row of each group of the next master band
    GroupFooter,   // after the last row of each group (its totals run over the group)
    ReportSummary, // once, after the last data (its totals run over the report)
    PageFooter     // at the bottom of every page (its totals run over the page)
};

enum class TObjectType
{
    Text,
    Line,
    Rect,
    Picture,
    Barcode
};

enum class TBarcodeKind
{
    Code128,
    QrCode
};

enum class TPaperSize
{
    A4,
    A3,
    A5,
    B5,
    Letter,
    Custom
};

struct TReportFont
{
    QString Family;  // empty: the report's Latin face with the simplified-Chinese face behind it
    double Size = 9; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const TReportFont &) const = default;
};

// The lines drawn on the sides of an object's box.
struct TFrameLines
{
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
    double Width = 0.2; // mm
    QColor Color = Qt::black;

    bool Any() const { return Left || Top || Right || Bottom; }
    bool operator==(const TFrameLines &) const = default;
};

struct TReportObject
{
    TObjectType Type = TObjectType::Text;
    QString Name;
    // The box in millimetres from the band's top left corner (the left page margin). A line runs from the
    // top left to the bottom right corner of its box.
    QRectF Rect;
    // Text: literal text with expressions in square brackets ("合计:[SUM(d.OriginValue)]").
    // Picture and barcode: the expression giving the picture's bytes or the code ("[d.Code]"); a picture
    // with an empty expression shows its embedded Picture.
    QString Text;
    // How every expression's value is shown: ",0.00" (thousands, two decimals), "0.00", "0", "yyyy-mm-dd"
    // and other date patterns. Empty: a field as its data set shows it, other values as they are.
    QString Format;
    TReportFont Font;
    QColor Color = Qt::black;
    QColor Fill; // invalid: transparent
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool WordWrap = true;
    bool AutoShrink = false; // the font gets smaller until the text fits the box
    bool Stretch = false;    // the box, and its band, grow with the text
    TFrameLines Frame;
    double LineWidth = 0.2; // line and rectangle, mm
    QByteArray Picture;     // embedded picture (PNG or JPEG bytes)
    bool KeepAspect = true;
    TBarcodeKind Barcode = TBarcodeKind::Code128;
    bool BarcodeText = true; // the code printed under the bars

    bool operator==(const TReportObject &) const = default;
};

struct TReportBand
{
    TBandType Type = TBandType::MasterData;
    QString Name;
    double Height = 10; // mm
    QString DataSet;    // data bands: the data set's name ("d", "d0")
    QString Condition;  // group header: the expression whose change starts a new group ("[d.DeptName]")
    // Detail band: "DetailField=MasterField" keeps the detail rows whose field equals the master row's;
    // empty prints every detail row under each master row.
    QString Relation;
    int Columns = 1;      // data bands: rows side by side across the page, filled left to right
    double ColumnGap = 0; // mm between those columns
    bool KeepTogether =
        false; // a group (or a master row with its details) starts a new page rather than split
    bool StartNewPage = false; // the band starts on a new page (not on the first)
    QList<TReportObject> Objects;

    bool operator==(const TReportBand &) const = default;
};

struct TPageSetup
{
    TPaperSize Paper = TPaperSize::A4;
    QSizeF Size{210, 297}; // portrait width and height, mm
    bool Landscape = false;
    QMarginsF Margins{10, 10, 10, 10};

    // The sheet as printed: width and height swapped in landscape.
    QSizeF PageSize() const { return Landscape ? Size.transposed() : Size; }
    double ContentWidth() const { return PageSize().width() - Margins.left() - Margins.right(); }
    double ContentHeight() const { return PageSize().height() - Margins.top() - Margins.bottom(); }
    // The portrait size of a paper; Custom keeps the given size.
    static QSizeF PaperMillimetres(TPaperSize paper);
    bool operator==(const TPageSetup &) const = default;
};

class TReportTemplate
{
public:
    static constexpr int FormatVersion = 1;

    QString Title;
    TPageSetup Page;
    QList<TReportBand> Bands;

    // No bands: what a template row without bytes loads as (an empty report, one blank page to design).
    bool IsEmpty() const { return Bands.isEmpty(); }
    void Clear() { *this = TReportTemplate(); }

    QByteArray ToXml() const;
    // Throws EReportError for bytes that are not a template of this or an earlier version.
    static TReportTemplate FromXml(const QByteArray &bytes);
    // Files; both throw EReportError (a file that cannot be read, written or parsed) with the file name.
    static TReportTemplate LoadFromFile(const QString &path);
    void SaveToFile(const QString &path) const;

    // The data-set names the bands and expressions refer to, in order of first use.
    QStringList DataSetNames() const;

    bool operator==(const TReportTemplate &) const = default;
};

// The band type's name as the XML writes it ("MasterData"), and back (false for an unknown name).
QString BandTypeName(TBandType type);
bool BandTypeFromName(const QString &name, TBandType &type);

// The font of report text: the template's family, or the Latin face with the simplified-Chinese face
// named behind it, at the given size in points.
QFont ReportQFont(const TReportFont &font, double pointSize);
