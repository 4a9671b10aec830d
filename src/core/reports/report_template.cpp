/*
 * Stores report templates as XML and reads them back, and also loads and saves them as files.
 * ToXml writes the page setup and then each band with its objects, leaving out most attributes
 * that equal a default-constructed band or object. TReader walks the same structure with
 * QXmlStreamReader: it checks the format version, number ranges, colours and paper names, and
 * throws EReportError on the first bad value, giving the reader's line and column. The band,
 * object and paper tables are shared by writing and reading, so one name serves both ways. The
 * file also lists the data sets a template refers to and builds the QFont for a report font.
 */
#include "report_template.h"

#include "support/safe_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The element ToXml writes as the root, and the one Read requires as the first element.
const QString RootElement = QStringLiteral("LanshiReport");

struct TNamedBand
{
    TBandType Type;
    const char *Name;
};
// The names stored in a band's "type" attribute. BandTypeName and BandTypeFromName both search
// this table, so each name must be unique.
constexpr TNamedBand BandNames[] = {
    {TBandType::ReportTitle, "ReportTitle"},   {TBandType::PageHeader, "PageHeader"},
    {TBandType::ColumnHeader, "ColumnHeader"}, {TBandType::MasterData, "MasterData"},
    {TBandType::DetailData, "DetailData"},     {TBandType::GroupHeader, "GroupHeader"},
    {TBandType::GroupFooter, "GroupFooter"},   {TBandType::ReportSummary, "ReportSummary"},
    {TBandType::PageFooter, "PageFooter"},
};

struct TNamedObject
{
    TObjectType Type;
    const char *Name;
};
// Maps object types to element names: WriteObject uses it to choose the element, and ReadBand to
// decide which children to read.
constexpr TNamedObject NamedObjectKinds[] = {
    {TObjectType::Text, "Text"},       {TObjectType::Line, "Line"},       {TObjectType::Rect, "Rect"},
    {TObjectType::Picture, "Picture"}, {TObjectType::Barcode, "Barcode"},
};

struct TNamedPaper
{
    TPaperSize Paper;
    const char *Name;
    QSizeF Size;
};
// Sizes are portrait millimetres. Letter is 8.5 x 11 inches. The size for Custom is only a
// starting value, because ReadPage replaces it with the stored width and height.
const TNamedPaper Papers[] = {
    {TPaperSize::A4, "A4", {210, 297}},
    {TPaperSize::A3, "A3", {297, 420}},
    {TPaperSize::A5, "A5", {148, 210}},
    {TPaperSize::B5, "B5", {176, 250}},
    {TPaperSize::Letter, "Letter", {215.9, 279.4}},
    {TPaperSize::Custom, "Custom", {210, 297}},
};

QString Number(double value)
{
    // Ten significant digits drop floating noise: 0.1 + 0.2 is written as "0.3", and 215.9 stays
    // "215.9".
    return QString::number(value, 'g', 10);
}

// Writes an attribute only when it differs from the default, so stored templates stay short and readable.
template <typename T> void WriteIf(QXmlStreamWriter &xml, const char *name, const T &value, const T &fallback)
{
    if (value == fallback)
        return;
    // Booleans are written as "1" or "0", which Flag reads back. An invalid colour is written as
    // an empty value, which Color reads back as an invalid QColor rather than the default.
    if constexpr (std::is_same_v<T, bool>)
        xml.writeAttribute(QLatin1String(name), value ? QStringLiteral("1") : QStringLiteral("0"));
    else if constexpr (std::is_same_v<T, double>)
        xml.writeAttribute(QLatin1String(name), Number(value));
    else if constexpr (std::is_same_v<T, int>)
        xml.writeAttribute(QLatin1String(name), QString::number(value));
    else if constexpr (std::is_same_v<T, QColor>)
        xml.writeAttribute(QLatin1String(name), value.isValid() ? value.name(QColor::HexArgb) : QString());
    else
        xml.writeAttribute(QLatin1String(name), value);
}

// One letter per side. The reader only tests whether each letter is present, so the order is not
// significant.
QString FrameSides(const TFrameLines &frame)
{
    QString sides;
    if (frame.Left)
        sides += QLatin1Char('l');
    if (frame.Top)
        sides += QLatin1Char('t');
    if (frame.Right)
        sides += QLatin1Char('r');
    if (frame.Bottom)
        sides += QLatin1Char('b');
    return sides;
}

QString HorizontalName(Qt::Alignment alignment)
{
    // Centre is tested before right, so a mask holding both is stored as "center".
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

QString VerticalName(Qt::Alignment alignment)
{
    // Anything that is neither top nor bottom is stored as "middle", which the reader turns back
    // into AlignVCenter.
    if (alignment & Qt::AlignTop)
        return QStringLiteral("top");
    if (alignment & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("middle");
}

void WriteObject(QXmlStreamWriter &xml, const TReportObject &object)
{
    // A default object supplies the defaults that WriteIf leaves out. The reader's fallbacks must
    // match these values for a saved template to read back the same.
    const TReportObject plain;
    for (const TNamedObject &named : NamedObjectKinds) {
        if (named.Type == object.Type)
            xml.writeStartElement(QLatin1String(named.Name));
    }
    WriteIf(xml, "name", object.Name, QString());
    // The position and size are always written, even when zero.
    xml.writeAttribute(QStringLiteral("x"), Number(object.Rect.x()));
    xml.writeAttribute(QStringLiteral("y"), Number(object.Rect.y()));
    xml.writeAttribute(QStringLiteral("width"), Number(object.Rect.width()));
    xml.writeAttribute(QStringLiteral("height"), Number(object.Rect.height()));
    WriteIf(xml, "format", object.Format, plain.Format);
    WriteIf(xml, "fontFamily", object.Font.Family, plain.Font.Family);
    WriteIf(xml, "fontSize", object.Font.Size, plain.Font.Size);
    WriteIf(xml, "bold", object.Font.Bold, plain.Font.Bold);
    WriteIf(xml, "italic", object.Font.Italic, plain.Font.Italic);
    WriteIf(xml, "underline", object.Font.Underline, plain.Font.Underline);
    WriteIf(xml, "color", object.Color, plain.Color);
    WriteIf(xml, "fill", object.Fill, plain.Fill);
    // Alignment is compared by name, so masks that map to the same name count as equal.
    WriteIf(xml, "align", HorizontalName(object.Alignment), HorizontalName(plain.Alignment));
    WriteIf(xml, "valign", VerticalName(object.Alignment), VerticalName(plain.Alignment));
    WriteIf(xml, "wordWrap", object.WordWrap, plain.WordWrap);
    WriteIf(xml, "autoShrink", object.AutoShrink, plain.AutoShrink);
    WriteIf(xml, "stretch", object.Stretch, plain.Stretch);
    WriteIf(xml, "frame", FrameSides(object.Frame), QString());
    WriteIf(xml, "frameWidth", object.Frame.Width, plain.Frame.Width);
    WriteIf(xml, "frameColor", object.Frame.Color, plain.Frame.Color);
    WriteIf(xml, "lineWidth", object.LineWidth, plain.LineWidth);
    WriteIf(xml, "keepAspect", object.KeepAspect, plain.KeepAspect);
    if (object.Type == TObjectType::Barcode) {
        // Written for every barcode. Any kind other than QrCode is stored as "code128".
        xml.writeAttribute(QStringLiteral("kind"), object.Barcode == TBarcodeKind::QrCode
                                                       ? QStringLiteral("qr")
                                                       : QStringLiteral("code128"));
        WriteIf(xml, "showText", object.BarcodeText, plain.BarcodeText);
    }
    // Picture bytes are kept as base64 in an attribute.
    if (!object.Picture.isEmpty())
        xml.writeAttribute(QStringLiteral("picture"), QString::fromLatin1(object.Picture.toBase64()));
    // The text becomes the element's content, which ReadObject reads last.
    if (!object.Text.isEmpty())
        xml.writeCharacters(object.Text);
    xml.writeEndElement();
}

// All of its helpers read attributes of the element the reader is currently on, so they must be
// called before the reader moves past that element.
class TReader
{
public:
    explicit TReader(const QByteArray &bytes) : m_xml(bytes) {}

    TReportTemplate Read()
    {
        TReportTemplate report;
        // The first element must be the root, or reading fails.
        if (!m_xml.readNextStartElement() || m_xml.name() != RootElement)
            Fail(QStringLiteral("不是报表模板"));
        bool ok = false;
        // The version must be an integer of at least 1. A newer version than this program knows is
        // rejected with its own message and no position.
        const int version = m_xml.attributes().value(QStringLiteral("version")).toInt(&ok);
        if (!ok || version < 1)
            Fail(QStringLiteral("报表模板没有版本号"));
        if (version > TReportTemplate::FormatVersion)
            throw EReportError(
                QStringLiteral("报表模板的格式版本为 %1, 本程序只能读取版本 %2 及以前的模板, 请升级程序.")
                    .arg(version)
                    .arg(TReportTemplate::FormatVersion));
        // The title is read from the root's attributes before the reader moves into the children.
        report.Title = Text(QStringLiteral("title"));
        // The loop ends at the root's end tag. Unknown children are skipped whole.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Page"))
                ReadPage(report.Page);
            else if (m_xml.name() == QLatin1String("Band"))
                report.Bands.append(ReadBand());
            else
                m_xml.skipCurrentElement();
        }
        // Catches malformed XML that stopped the loop early.
        if (m_xml.hasError())
            Fail(m_xml.errorString());
        return report;
    }

private:
    // Adds the reader's current line and column to the message. Being noreturn lets callers go on
    // as if the value were good.
    [[noreturn]] void Fail(const QString &why)
    {
        throw EReportError(QStringLiteral("报表模板无法读取(第 %1 行, 第 %2 列): %3")
                               .arg(m_xml.lineNumber())
                               .arg(m_xml.columnNumber())
                               .arg(why));
    }

    QString Text(const QString &name, const QString &fallback = QString()) const
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        // An absent attribute gives the fallback, but a present empty one gives an empty string.
        return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
    }

    // Absent or empty gives the fallback. Otherwise the value must be a finite number between
    // -10000 and 10000, so "1e5" and "abc" both fail.
    double Length(const QString &name, double fallback)
    {
        const QString text = Text(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < -10000 || value > 10000)
            Fail(QStringLiteral("属性 %1 的值 \"%2\" 不是长度").arg(name, text));
        return value;
    }

    // Absent or empty gives the fallback. Otherwise the value must be an integer within [low,
    // high].
    int Integer(const QString &name, int fallback, int low, int high)
    {
        const QString text = Text(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < low || value > high)
            Fail(QStringLiteral("属性 %1 的值 \"%2\" 不在 %3 到 %4 之间").arg(name, text).arg(low).arg(high));
        return value;
    }

    bool Flag(const QString &name, bool fallback) const
    {
        const QString text = Text(name);
        // Only "1" and "true" mean true, so "yes" reads as false. An empty or absent value gives
        // the fallback.
        return text.isEmpty() ? fallback : (text == QLatin1String("1") || text == QLatin1String("true"));
    }

    // Three cases. Absent gives the fallback. Present and empty gives an invalid colour, matching
    // WriteIf's empty value. Anything else must parse as a colour or reading fails.
    QColor Color(const QString &name, const QColor &fallback)
    {
        if (!m_xml.attributes().hasAttribute(name))
            return fallback;
        const QString text = Text(name);
        if (text.isEmpty())
            return QColor();
        const QColor color = QColor::fromString(text);
        if (!color.isValid())
            Fail(QStringLiteral("属性 %1 的值 \"%2\" 不是颜色").arg(name, text));
        return color;
    }

    // Picks the preset size by paper name (A4 when absent), lets width and height override it,
    // then requires at least 20 mm on each side. Margins default to 10 mm and must leave positive
    // content space. Child elements of Page are skipped.
    void ReadPage(TPageSetup &page)
    {
        const QString paper = Text(QStringLiteral("paper"), QStringLiteral("A4"));
        bool known = false;
        for (const TNamedPaper &named : Papers) {
            // Paper names match without regard to case, unlike band types.
            if (paper.compare(QLatin1String(named.Name), Qt::CaseInsensitive) == 0) {
                page.Paper = named.Paper;
                page.Size = named.Size;
                known = true;
            }
        }
        if (!known)
            Fail(QStringLiteral("未知的纸张 \"%1\"").arg(paper));
        page.Size = QSizeF(Length(QStringLiteral("width"), page.Size.width()),
                           Length(QStringLiteral("height"), page.Size.height()));
        if (page.Size.width() < 20 || page.Size.height() < 20)
            Fail(QStringLiteral("纸张太小"));
        // Only "landscape" sets landscape, and any other value is portrait.
        page.Landscape = Text(QStringLiteral("orientation")) == QLatin1String("landscape");
        page.Margins = QMarginsF(Length(QStringLiteral("left"), 10), Length(QStringLiteral("top"), 10),
                                 Length(QStringLiteral("right"), 10), Length(QStringLiteral("bottom"), 10));
        if (page.ContentWidth() <= 0 || page.ContentHeight() <= 0)
            Fail(QStringLiteral("页边距超出了纸张"));
        m_xml.skipCurrentElement();
    }

    TReportBand ReadBand()
    {
        TReportBand band;
        const QString type = Text(QStringLiteral("type"));
        // A band's type is required and must match BandTypeFromName exactly.
        if (!BandTypeFromName(type, band.Type))
            Fail(QStringLiteral("未知的报表区类型 \"%1\"").arg(type));
        band.Name = Text(QStringLiteral("name"));
        band.Height = Length(QStringLiteral("height"), band.Height);
        if (band.Height < 0)
            Fail(QStringLiteral("报表区的高度不能为负"));
        band.DataSet = Text(QStringLiteral("dataSet"));
        band.Condition = Text(QStringLiteral("condition"));
        band.Relation = Text(QStringLiteral("relation"));
        // One to twenty columns, with 1 when absent.
        band.Columns = Integer(QStringLiteral("columns"), 1, 1, 20);
        band.ColumnGap = Length(QStringLiteral("columnGap"), 0);
        band.KeepTogether = Flag(QStringLiteral("keepTogether"), false);
        band.StartNewPage = Flag(QStringLiteral("startNewPage"), false);
        // Known object elements become objects in document order. Anything else is skipped.
        while (m_xml.readNextStartElement()) {
            bool known = false;
            for (const TNamedObject &named : NamedObjectKinds) {
                if (m_xml.name() == QLatin1String(named.Name)) {
                    band.Objects.append(ReadObject(named.Type));
                    known = true;
                    break;
                }
            }
            if (!known)
                m_xml.skipCurrentElement();
        }
        return band;
    }

    TReportObject ReadObject(TObjectType type)
    {
        TReportObject object;
        object.Type = type;
        object.Name = Text(QStringLiteral("name"));
        object.Rect = QRectF(Length(QStringLiteral("x"), 0), Length(QStringLiteral("y"), 0),
                             Length(QStringLiteral("width"), 0), Length(QStringLiteral("height"), 0));
        object.Format = Text(QStringLiteral("format"));
        object.Font.Family = Text(QStringLiteral("fontFamily"));
        // The font size defaults to a default object's size and must lie in (0, 500].
        object.Font.Size = Length(QStringLiteral("fontSize"), object.Font.Size);
        if (object.Font.Size <= 0 || object.Font.Size > 500)
            Fail(QStringLiteral("字号 %1 不可用").arg(object.Font.Size));
        object.Font.Bold = Flag(QStringLiteral("bold"), false);
        object.Font.Italic = Flag(QStringLiteral("italic"), false);
        object.Font.Underline = Flag(QStringLiteral("underline"), false);
        object.Color = Color(QStringLiteral("color"), object.Color);
        object.Fill = Color(QStringLiteral("fill"), object.Fill);
        Qt::Alignment horizontal = Qt::AlignLeft;
        const QString align = Text(QStringLiteral("align"));
        // An unknown or absent value falls back to left, and below to vertical centring.
        if (align == QLatin1String("center"))
            horizontal = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            horizontal = Qt::AlignRight;
        else if (align == QLatin1String("justify"))
            horizontal = Qt::AlignJustify;
        Qt::Alignment vertical = Qt::AlignVCenter;
        const QString valign = Text(QStringLiteral("valign"));
        if (valign == QLatin1String("top"))
            vertical = Qt::AlignTop;
        else if (valign == QLatin1String("bottom"))
            vertical = Qt::AlignBottom;
        object.Alignment = horizontal | vertical;
        // These literal fallbacks stand in for attributes WriteObject left out, so they must match
        // a default TReportObject.
        object.WordWrap = Flag(QStringLiteral("wordWrap"), true);
        object.AutoShrink = Flag(QStringLiteral("autoShrink"), false);
        object.Stretch = Flag(QStringLiteral("stretch"), false);
        const QString sides = Text(QStringLiteral("frame"));
        object.Frame.Left = sides.contains(QLatin1Char('l'));
        object.Frame.Top = sides.contains(QLatin1Char('t'));
        object.Frame.Right = sides.contains(QLatin1Char('r'));
        object.Frame.Bottom = sides.contains(QLatin1Char('b'));
        object.Frame.Width = Length(QStringLiteral("frameWidth"), object.Frame.Width);
        object.Frame.Color = Color(QStringLiteral("frameColor"), object.Frame.Color);
        object.LineWidth = Length(QStringLiteral("lineWidth"), object.LineWidth);
        object.KeepAspect = Flag(QStringLiteral("keepAspect"), true);
        // Anything but "qr" reads as Code128, including an absent kind on objects that are not
        // barcodes.
        object.Barcode = Text(QStringLiteral("kind")) == QLatin1String("qr") ? TBarcodeKind::QrCode
                                                                             : TBarcodeKind::Code128;
        object.BarcodeText = Flag(QStringLiteral("showText"), true);
        // An absent attribute decodes to an empty picture.
        object.Picture = QByteArray::fromBase64(Text(QStringLiteral("picture")).toLatin1());
        // Ignores child elements and moves the reader to the end of this element, so it has to
        // come after every attribute read.
        object.Text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        return object;
    }

    QXmlStreamReader m_xml;
};

} // namespace

QSizeF TPageSetup::PaperMillimetres(TPaperSize paper)
{
    for (const TNamedPaper &named : Papers) {
        if (named.Paper == paper)
            return named.Size;
    }
    // A size not in the table falls back to A4.
    return {210, 297};
}

QString BandTypeName(TBandType type)
{
    for (const TNamedBand &named : BandNames) {
        if (named.Type == type)
            return QLatin1String(named.Name);
    }
    // An empty name for a type not in the table.
    return QString();
}

// Exact, case-sensitive match. On failure, type is left unchanged and false is returned.
bool BandTypeFromName(const QString &name, TBandType &type)
{
    for (const TNamedBand &named : BandNames) {
        if (name == QLatin1String(named.Name)) {
            type = named.Type;
            return true;
        }
    }
    return false;
}

QByteArray TReportTemplate::ToXml() const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // Indents by two spaces so stored templates stay readable.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(RootElement);
    // Lets the reader reject templates written by a newer format.
    xml.writeAttribute(QStringLiteral("version"), QString::number(FormatVersion));
    if (!Title.isEmpty())
        xml.writeAttribute(QStringLiteral("title"), Title);

    xml.writeStartElement(QStringLiteral("Page"));
    // The paper name comes from the table, while width and height are always written. This keeps
    // Custom sizes, because the reader applies them over the preset.
    for (const TNamedPaper &named : Papers) {
        if (named.Paper == Page.Paper)
            xml.writeAttribute(QStringLiteral("paper"), QLatin1String(named.Name));
    }
    xml.writeAttribute(QStringLiteral("width"), Number(Page.Size.width()));
    xml.writeAttribute(QStringLiteral("height"), Number(Page.Size.height()));
    xml.writeAttribute(QStringLiteral("orientation"),
                       Page.Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    xml.writeAttribute(QStringLiteral("left"), Number(Page.Margins.left()));
    xml.writeAttribute(QStringLiteral("top"), Number(Page.Margins.top()));
    xml.writeAttribute(QStringLiteral("right"), Number(Page.Margins.right()));
    xml.writeAttribute(QStringLiteral("bottom"), Number(Page.Margins.bottom()));
    xml.writeEndElement();

    // A default band supplies the values that WriteIf leaves out, matching ReadBand's fallbacks.
    const TReportBand plain;
    for (const TReportBand &band : Bands) {
        xml.writeStartElement(QStringLiteral("Band"));
        xml.writeAttribute(QStringLiteral("type"), BandTypeName(band.Type));
        WriteIf(xml, "name", band.Name, QString());
        // The height is always written, so it reads back even when it equals the default.
        xml.writeAttribute(QStringLiteral("height"), Number(band.Height));
        WriteIf(xml, "dataSet", band.DataSet, QString());
        WriteIf(xml, "condition", band.Condition, QString());
        WriteIf(xml, "relation", band.Relation, QString());
        WriteIf(xml, "columns", band.Columns, plain.Columns);
        WriteIf(xml, "columnGap", band.ColumnGap, plain.ColumnGap);
        WriteIf(xml, "keepTogether", band.KeepTogether, plain.KeepTogether);
        WriteIf(xml, "startNewPage", band.StartNewPage, plain.StartNewPage);
        for (const TReportObject &object : band.Objects)
            WriteObject(xml, object);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

TReportTemplate TReportTemplate::FromXml(const QByteArray &bytes)
{
    return TReader(bytes).Read();
}

TReportTemplate TReportTemplate::LoadFromFile(const QString &path)
{
    QFile file(path);
    // Fails with the path in native form and the file's error text.
    if (!file.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("无法打开报表文件 %1:\r\n%2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    try {
        return FromXml(file.readAll());
    } catch (const EReportError &error) {
        throw EReportError(QStringLiteral("%1:\r\n%2").arg(QDir::toNativeSeparators(path), error.Message()));
    }
}

void TReportTemplate::SaveToFile(const QString &path) const
{
    // EReportError passes through unchanged, while any other Exception from writing is rethrown as
    // EReportError with the same message.
    try {
        WriteFileSafely(path, ToXml());
    } catch (const EReportError &) {
        throw;
    } catch (const Exception &error) {
        throw EReportError(error.Message());
    }
}

// Collects, in order of first appearance and without duplicates, each band's data set and every
// identifier written before a dot in an object's text. Example: "Orders.Total * 2" adds "Orders",
// while "1.5" adds nothing because the name must start with a letter or underscore.
QStringList TReportTemplate::DataSetNames() const
{
    QStringList names;
    const auto note = [&names](const QString &name) {
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    };
    // Static, so the pattern is compiled once.
    static const QRegularExpression fieldReference(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\.[A-Za-z_]"));
    for (const TReportBand &band : Bands) {
        note(band.DataSet);
        for (const TReportObject &object : band.Objects) {
            for (const QRegularExpressionMatch &match : fieldReference.globalMatch(object.Text))
                note(match.captured(1));
        }
    }
    return names;
}

QFont ReportQFont(const TReportFont &font, double pointSize)
{
    QFont result;
    // A Latin face first: with the Chinese face alone, PDF text extraction loses digits after letters; with
    // the Latin face alone, the fallback picks the Japanese forms of the characters.
    if (font.Family.isEmpty())
        result.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    else
        result.setFamilies({font.Family, QStringLiteral("Noto Sans CJK SC")});
    // A size of zero or less falls back to 9 points.
    result.setPointSizeF(pointSize > 0 ? pointSize : 9);
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    return result;
}
