// The RTF writer: the pages' text in reading order, rows of several boxes as table rows.
#include "report_export.h"
#include "report_export_layout.h"
#include "report_render.h"

#include "support/gbk_codec.h"
#include "support/safe_file.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

constexpr double TwipsPerMm = 1440 / 25.4;
// Pictures go into the document at no more than this resolution.
constexpr double PictureDpi = 300;
// Blank space shorter than this (mm) between rows is left out.
constexpr double SmallestGap = 0.5;

int Twips(double mm)
{
    return qRound(mm * TwipsPerMm);
}

// Text as RTF: the control characters escaped, every character outside ASCII as its UTF-16 number (with
// "?" for readers without Unicode), so any reader gets the Chinese whatever its code page.
void AppendText(QByteArray &out, const QString &text)
{
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code == '\\' || code == '{' || code == '}') {
            out += '\\';
            out += char(code);
        } else if (code == '\t') {
            out += "\\tab ";
        } else if (code == '\n') {
            out += "\\line ";
        } else if (code >= 0x20 && code < 0x7F) {
            out += char(code);
        } else if (code >= 0x80) {
            out += "\\u";
            out += QByteArray::number(qint16(code)); // RTF numbers are signed 16-bit
            out += '?';
        }
    }
}

// A picture as an RTF picture group shown at size (mm); empty for a picture that cannot be encoded.
QByteArray PictGroup(const QImage &picture, const QSizeF &size)
{
    if (picture.isNull() || size.isEmpty())
        return QByteArray();
    // Photographs stay JPEG; pictures with transparency become PNG.
    const bool jpeg = !picture.hasAlphaChannel();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, jpeg ? "jpeg" : "png");
    if (jpeg)
        writer.setQuality(90);
    if (!writer.write(picture))
        return QByteArray();
    QByteArray out = QByteArray("{\\pict") + (jpeg ? "\\jpegblip" : "\\pngblip") + "\\picw" +
                     QByteArray::number(picture.width()) + "\\pich" + QByteArray::number(picture.height()) +
                     "\\picwgoal" + QByteArray::number(Twips(size.width())) + "\\pichgoal" +
                     QByteArray::number(Twips(size.height())) + '\n';
    const QByteArray hex = bytes.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out += hex.mid(i, 128);
        out += '\n';
    }
    out += '}';
    return out;
}

class TRtfWriter
{
public:
    explicit TRtfWriter(const TPreparedReport &report) : m_report(report) {}

    QByteArray Document()
    {
        FindMargins();
        for (int page = 0; page < m_report.PageCount(); ++page) {
            if (page > 0)
                m_body += "\\page\n";
            WritePage(m_report.Pages[size_t(page)]);
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n";
        out += FontTable();
        out += ColorTable();
        out += m_pageSetup;
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    const TPreparedReport &m_report;
    QByteArray m_body;
    QByteArray m_pageSetup;
    QStringList m_fonts;    // families, by number
    QList<QColor> m_colors; // \cf and \clcbpat numbers start at 1
    double m_left = 0;      // mm, the left margin
    double m_top = 0;       // mm, the top margin
    double m_right = 0;     // mm from the paper's left side, where the content ends
    int m_shapes = 0;

    const TPreparedStyle &Style(const TPreparedItem &item) const { return ItemStyle(m_report, item); }

    int FontNumber(const TReportFont &font)
    {
        // Without a family of its own, report text uses the simplified-Chinese face, which also holds Latin
        // letters; a reader without it picks the face of the same character set.
        const QString family = font.Family.isEmpty() ? QStringLiteral("Noto Sans CJK SC") : font.Family;
        qsizetype found = m_fonts.indexOf(family);
        if (found < 0) {
            m_fonts.append(family);
            found = m_fonts.size() - 1;
        }
        return int(found);
    }

    int ColorNumber(const QColor &color)
    {
        const QColor rgb = color.toRgb();
        for (qsizetype i = 0; i < m_colors.size(); ++i)
            if (m_colors.at(i).rgb() == rgb.rgb())
                return int(i) + 1;
        m_colors.append(rgb);
        return int(m_colors.size());
    }

    QByteArray FontTable() const
    {
        QByteArray out = "{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134";
            if (m_fonts.at(i).startsWith(QLatin1String("Noto Sans CJK")))
                out += "{\\*\\falt SimSun}";
            out += ' ';
            // A face name is written in the font's code page.
            const QByteArray name = EncodeGbk(m_fonts.at(i));
            for (const char c : name) {
                const uchar byte = uchar(c);
                if (byte >= 0x80 || c == '\\' || c == '{' || c == '}' || c == ';')
                    out += "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
                else
                    out += c;
            }
            out += ";}";
        }
        if (m_fonts.isEmpty())
            out += "{\\f0\\fnil\\fcharset134{\\*\\falt SimSun} Noto Sans CJK SC;}";
        out += "}\n";
        return out;
    }

    QByteArray ColorTable() const
    {
        QByteArray out = "{\\colortbl;";
        for (const QColor &color : m_colors)
            out += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green()) +
                   "\\blue" + QByteArray::number(color.blue()) + ';';
        out += "}\n";
        return out;
    }

    // The paper of the first page, and margins that leave every page's content where it stands.
    void FindMargins()
    {
        const QSizeF paper = m_report.PageCount() > 0 ? m_report.Pages.front().Size : QSizeF(210, 297);
        double left = paper.width(), top = paper.height(), right = 0, bottom = 0;
        for (const TPreparedPage &page : m_report.Pages)
            for (const TPreparedItem &item : page.Items) {
                if (item.Kind != TPreparedKind::Text && item.Kind != TPreparedKind::Picture)
                    continue;
                left = qMin(left, item.Box.left());
                top = qMin(top, item.Box.top());
                right = qMax(right, item.Box.right());
                bottom = qMax(bottom, item.Box.bottom());
            }
        if (right <= left || bottom <= top) {
            left = top = 10;
            right = paper.width() - 10;
            bottom = paper.height() - 10;
        }
        m_left = qMax(0.0, left);
        m_top = qMax(0.0, top);
        m_right = qMin(paper.width(), right);
        const double marginRight = qMax(0.0, paper.width() - right);
        const double marginBottom = qMax(0.0, paper.height() - bottom);
        m_pageSetup = "\\paperw" + QByteArray::number(Twips(paper.width())) + "\\paperh" +
                      QByteArray::number(Twips(paper.height())) + "\\margl" +
                      QByteArray::number(Twips(m_left)) + "\\margr" + QByteArray::number(Twips(marginRight)) +
                      "\\margt" + QByteArray::number(Twips(m_top)) + "\\margb" +
                      QByteArray::number(Twips(marginBottom));
        if (paper.width() > paper.height())
            m_pageSetup += "\\landscape";
        m_pageSetup += "\\viewkind1\n";
    }

    // Blank space of the given height before the next row.
    void Gap(double mm)
    {
        if (mm < SmallestGap)
            return;
        m_body += "\\pard\\plain\\sl-" + QByteArray::number(Twips(mm)) + "\\slmult0\\fs2\\par\n";
    }

    void WritePage(const TPreparedPage &page)
    {
        WriteGraphics(page);
        double flow = m_top; // where the text so far ends, mm from the page's top
        for (const QList<const TPreparedItem *> &row : ReadingRows(page)) {
            const double top = row.front()->Box.top();
            Gap(top - flow);
            const bool table = row.size() > 1 || Style(*row.front()).Frame.Any();
            if (table) {
                WriteTableRow(row);
                double bottom = top;
                for (const TPreparedItem *item : row)
                    bottom = qMax(bottom, item->Box.bottom());
                flow = qMax(flow, bottom);
            } else {
                flow = qMax(flow, WriteParagraph(*row.front()));
            }
        }
    }

    QByteArray Alignment(const TPreparedStyle &style) const
    {
        const Qt::Alignment horizontal = style.Alignment & Qt::AlignHorizontal_Mask;
        if (horizontal & Qt::AlignRight)
            return "\\qr";
        if (horizontal & Qt::AlignHCenter)
            return "\\qc";
        return "\\ql";
    }

    // The character formatting of an item, then its content.
    void WriteContent(const TPreparedItem &item)
    {
        const TPreparedStyle &style = Style(item);
        if (item.Kind == TPreparedKind::Picture) {
            WritePicture(item);
            return;
        }
        m_body += "\\f" + QByteArray::number(FontNumber(style.Font)) + "\\fs" +
                  QByteArray::number(qMax(2, qRound(item.FontSize * 2)));
        if (style.Font.Bold)
            m_body += "\\b";
        if (style.Font.Italic)
            m_body += "\\i";
        if (style.Font.Underline)
            m_body += "\\ul";
        if (style.Color.isValid() && style.Color.rgb() != QColor(Qt::black).rgb())
            m_body += "\\cf" + QByteArray::number(ColorNumber(style.Color));
        m_body += ' ';
        AppendText(m_body, item.Text);
    }

    // A row of one item without a frame: a paragraph at the box's place. Answers where its text ends.
    double WriteParagraph(const TPreparedItem &item)
    {
        const TPreparedStyle &style = Style(item);
        m_body += "\\pard\\plain" + Alignment(style) + "\\li" +
                  QByteArray::number(Twips(item.Box.left() + ReportTextPadding - m_left));
        // Centred and right-aligned text keeps to its box: the box's right side becomes the right indent.
        if (style.Alignment & (Qt::AlignRight | Qt::AlignHCenter))
            m_body +=
                "\\ri" + QByteArray::number(qMax(0, Twips(m_right - item.Box.right() + ReportTextPadding)));
        if (item.Kind == TPreparedKind::Text && item.TextTop > SmallestGap)
            m_body += "\\sb" + QByteArray::number(Twips(item.TextTop));
        if (item.Kind == TPreparedKind::Text && item.LineHeight > 0)
            m_body += "\\sl" + QByteArray::number(Twips(item.LineHeight)) + "\\slmult0";
        m_body += ' ';
        WriteContent(item);
        m_body += "\\par\n";
        if (item.Kind != TPreparedKind::Text)
            return item.Box.bottom();
        const double lineHeight = item.LineHeight > 0 ? item.LineHeight : item.FontSize * 1.2 * 25.4 / 72;
        return item.Box.top() + item.TextTop + double(item.Text.count(QLatin1Char('\n')) + 1) * lineHeight;
    }

    QByteArray Border(const char *side, bool present, const TFrameLines &frame)
    {
        if (!present || frame.Width <= 0)
            return QByteArray();
        QByteArray out = QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" +
                         QByteArray::number(qBound(1, Twips(frame.Width), 75));
        if (frame.Color.isValid() && frame.Color.rgb() != QColor(Qt::black).rgb())
            out += "\\brdrcf" + QByteArray::number(ColorNumber(frame.Color));
        return out;
    }

    // Several boxes on one row: a table row, a cell per box with the box's width, and an empty cell where
    // boxes leave room between them.
    void WriteTableRow(const QList<const TPreparedItem *> &row)
    {
        struct TCell
        {
            const TPreparedItem *Item; // null: the room between two boxes
            int Right;                 // twips from the left margin
        };
        QList<TCell> cells;
        const int start = Twips(row.front()->Box.left() - m_left);
        int edge = start;
        double height = 0;
        for (const TPreparedItem *item : row) {
            const int left = Twips(item->Box.left() - m_left);
            if (left - edge > Twips(ReportEdgeTolerance))
                cells.append({nullptr, left});
            // Overlapping boxes still need cells that grow to the right.
            edge = qMax(edge + Twips(ReportEdgeTolerance), Twips(item->Box.right() - m_left));
            cells.append({item, edge});
            height = qMax(height, item->Box.height());
        }
        m_body += "\\trowd\\trgaph28\\trleft" + QByteArray::number(start) + "\\trrh" +
                  QByteArray::number(Twips(height)) + '\n';
        for (const TCell &cell : cells) {
            if (cell.Item) {
                const TPreparedStyle &style = Style(*cell.Item);
                const Qt::Alignment vertical = style.Alignment & Qt::AlignVertical_Mask;
                m_body += vertical & Qt::AlignVCenter  ? "\\clvertalc"
                          : vertical & Qt::AlignBottom ? "\\clvertalb"
                                                       : "\\clvertalt";
                m_body += Border("t", style.Frame.Top, style.Frame) +
                          Border("l", style.Frame.Left, style.Frame) +
                          Border("b", style.Frame.Bottom, style.Frame) +
                          Border("r", style.Frame.Right, style.Frame);
                if (style.Fill.isValid() && style.Fill.alpha() > 0)
                    m_body += "\\clcbpat" + QByteArray::number(ColorNumber(style.Fill));
            }
            m_body += "\\cellx" + QByteArray::number(cell.Right) + '\n';
        }
        for (const TCell &cell : cells) {
            m_body += "\\pard\\plain\\intbl";
            if (cell.Item) {
                m_body += Alignment(Style(*cell.Item)) + ' ';
                WriteContent(*cell.Item);
            }
            m_body += "\\cell\n";
        }
        m_body += "\\row\n";
    }

    void WritePicture(const TPreparedItem &item)
    {
        if (item.Index < 0 || item.Index >= int(m_report.Pictures.size()))
            return;
        QImage picture = m_report.Pictures[size_t(item.Index)];
        if (picture.isNull() || item.Box.isEmpty())
            return;
        QSizeF size = item.Box.size();
        if (item.KeepAspect)
            size = QSizeF(picture.size()).scaled(size, Qt::KeepAspectRatio);
        const QSize most(qMax(1, qRound(size.width() * PictureDpi / 25.4)),
                         qMax(1, qRound(size.height() * PictureDpi / 25.4)));
        if (picture.width() > most.width() || picture.height() > most.height())
            picture = picture.scaled(most, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_body += PictGroup(picture, size);
    }

    // The lines, rectangles and barcodes of a page as pictures in shapes placed on the page where they were
    // drawn, behind the text, so the text flows as without them. They are anchored to a paragraph of no
    // height at the page's start.
    void WriteGraphics(const TPreparedPage &page)
    {
        QByteArray shapes;
        for (const TPreparedItem &item : page.Items) {
            QRectF area;
            const QImage image = ReportItemImage(m_report, item, ReportGraphicDpi, &area);
            const QByteArray pict = PictGroup(image, area.size());
            if (pict.isEmpty())
                continue;
            ++m_shapes;
            shapes += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(Twips(area.left())) + "\\shptop" +
                      QByteArray::number(Twips(area.top())) + "\\shpright" +
                      QByteArray::number(Twips(area.right())) + "\\shpbottom" +
                      QByteArray::number(Twips(area.bottom())) +
                      "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0"
                      "\\shpfblwtxt1\\shpz" +
                      QByteArray::number(m_shapes) + "\\shplid" + QByteArray::number(1024 + m_shapes) +
                      "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fBehindDocument}{\\sv 1}}"
                      "{\\sp{\\sn fLayoutInCell}{\\sv 0}}{\\sp{\\sn pib}{\\sv " +
                      pict + "}}}}\n";
        }
        if (!shapes.isEmpty())
            m_body += "\\pard\\plain\\sl-1\\slmult0\\fs2 " + shapes + "\\par\n";
    }
};

} // namespace

void ExportReportRtf(const TPreparedReport &report, const QString &path)
{
    WriteFileSafely(path, TRtfWriter(report).Document());
}
