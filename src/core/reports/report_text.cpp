/*
 * Lays report text out in lines and measures it on one 1200-dpi monochrome image, so line and page
 * breaks do not depend on the screen or printer. LayoutReportText gets a cached TMeasure for the
 * font and size from MeasureFor. BreakText splits the text at newlines, and BreakParagraph wraps
 * each paragraph greedily. When asked to shrink, the layout retries 0.5 points smaller. Each
 * thread keeps its own list of measures, and each measure caches the advances of the characters it
 * has met.
 */
#include "report_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <memory>
#include <vector>

namespace {

// The reference device: 1200 dots per inch, finer than any printer's hinting steps.
constexpr double ReferenceDpi = 1200;
// One dot is 25.4/1200, about 0.0212 mm: an advance of 100 dots is about 2.12 mm.
constexpr double MillimetresPerDot = 25.4 / ReferenceDpi;
constexpr double SmallestShrink = 4;

// Built once on first use; the 1x1 image only carries the resolution the metrics are taken at,
// qRound(1200 / 0.0254) = 47244 dots per metre.
const QImage &ReferenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(ReferenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// One font at one size on the reference device, with the advances of the characters met so far.
class TMeasure
{
public:
    TMeasure(const TReportFont &font, double size)
        : m_font(ReportQFont(font, size)), m_metrics(m_font, &ReferenceDevice())
    {
        // The Chinese face is taller than the Latin one: a line holds the highest of both.
        QFont chinese = m_font;
        chinese.setFamilies({QStringLiteral("Noto Sans CJK SC")});
        const QFontMetricsF other(chinese, &ReferenceDevice());
        const double ascent = std::max(m_metrics.ascent(), other.ascent());
        const double descent = std::max(m_metrics.descent(), other.descent());
        m_ascent = ascent * MillimetresPerDot;
        m_lineHeight = (ascent + descent) * MillimetresPerDot;
    }

    double LineHeight() const { return m_lineHeight; }
    double Ascent() const { return m_ascent; }

    // Returns the advance in mm of the character at 'at' and sets length to the code units it
    // takes. A surrogate pair is 2 units, measured together and not cached; any other character is
    // 1 unit, cached by its code unit.
    double Advance(const QString &text, qsizetype at, qsizetype &length)
    {
        const QChar c = text.at(at);
        length = 1;
        if (c.isHighSurrogate() && at + 1 < text.size()) {
            length = 2;
            return m_metrics.horizontalAdvance(text.mid(at, 2)) * MillimetresPerDot;
        }
        auto found = m_advances.constFind(c.unicode());
        if (found != m_advances.constEnd())
            return *found;
        const double advance = m_metrics.horizontalAdvance(QString(c)) * MillimetresPerDot;
        m_advances.insert(c.unicode(), advance);
        return advance;
    }

    // Sums single-character advances, the same sum BreakParagraph builds up, so both agree on a
    // line's width; kerning between characters is not counted.
    double Width(const QString &text)
    {
        double width = 0;
        for (qsizetype i = 0, length = 1; i < text.size(); i += length)
            width += Advance(text, i, length);
        return width;
    }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    double m_lineHeight = 0;
    double m_ascent = 0;
    QHash<char16_t, double> m_advances;
};

// Entries are never removed. Each TMeasure sits behind a unique_ptr, so a returned reference stays
// valid when push_back reallocates the vector. Sizes are compared exactly, so each 0.5-point
// shrink step adds its own entry.
TMeasure &MeasureFor(const TReportFont &font, double size)
{
    // A report uses a handful of fonts: a short list searched from the one used last beats hashing a key.
    struct TEntry
    {
        TReportFont Font;
        double Size;
        std::unique_ptr<TMeasure> Measure;
    };
    thread_local std::vector<TEntry> measures;
    thread_local size_t last = 0;
    if (last < measures.size() && measures[last].Size == size && measures[last].Font == font)
        return *measures[last].Measure;
    for (size_t i = 0; i < measures.size(); ++i) {
        if (measures[i].Size == size && measures[i].Font == font) {
            last = i;
            return *measures[i].Measure;
        }
    }
    measures.push_back(TEntry{font, size, std::make_unique<TMeasure>(font, size)});
    last = measures.size() - 1;
    return *measures.back().Measure;
}

bool IsWide(QChar c)
{
    return c.unicode() >= 0x2E80;
}

// Marks that stay at the end of the line before them.
bool IsClosingMark(QChar c)
{
    static const QString marks = QStringLiteral(",.;:?!)]}%，。、；：？！）》」』】〕”’");
    return marks.contains(c);
}

struct TBreak
{
    QStringList Lines;
    bool WordsBroken = false;
};

// Greedy breaking of one paragraph.
void BreakParagraph(TMeasure &measure, const QString &text, double width, TBreak &result)
{
    QString line;
    double lineWidth = 0;
    qsizetype lastBreak = -1; // position in line after which it may break
    for (qsizetype i = 0, length = 1; i < text.size(); i += length) {
        const double advance = measure.Advance(text, i, length);
        const QChar c = text.at(i);
        // Only a non-blank character that would overflow ends the line; a blank is appended even
        // past the width and becomes the break point for the next character.
        if (lineWidth + advance > width && !line.isEmpty() && !c.isSpace()) {
            QString rest;
            // A closing mark pulls the previous character down with it. Otherwise the line is cut
            // at the last break point inside it. With no break point inside or at its end, the
            // word is cut at the width and WordsBroken is set. A break point at the very end, as
            // after a blank, ends the line cleanly.
            if (IsClosingMark(c) && line.size() > 1 && !line.back().isSpace()) {
                // The closing mark takes the last character with it to the next line.
                rest = line.right(1);
                line.chop(1);
            } else if (lastBreak > 0 && lastBreak < line.size()) {
                rest = line.mid(lastBreak);
                line.truncate(lastBreak);
            } else if (lastBreak != line.size()) {
                result.WordsBroken = true;
            }
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            result.Lines.append(line);
            line = rest;
            lineWidth = measure.Width(line);
            lastBreak = -1;
        }
        if (c.isSpace() && line.isEmpty() && !result.Lines.isEmpty())
            continue; // a wrapped line does not start with the blank it broke at
        line.append(text.mid(i, length));
        lineWidth += advance;
        // A break may follow a blank or a wide character, or come before a wide character that is
        // not a closing mark: in "ab中" the point after "b" is one.
        if (c.isSpace() || IsWide(c))
            lastBreak = line.size();
        else if (i + length < text.size() && IsWide(text.at(i + length)) &&
                 !IsClosingMark(text.at(i + length)))
            lastBreak = line.size();
    }
    result.Lines.append(line);
}

TBreak BreakText(TMeasure &measure, const QString &text, double width, bool wrap)
{
    TBreak result;
    // Each '\n' starts a paragraph, and a trailing '\r' is dropped; empty text gives one empty
    // line. When wrap is off, a paragraph is kept whole even if too wide, and that overflow is
    // caught by LayoutReportText's width check.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString paragraph : paragraphs) {
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        if (!wrap || measure.Width(paragraph) <= width)
            result.Lines.append(paragraph);
        else
            BreakParagraph(measure, paragraph, width, result);
    }
    return result;
}

} // namespace

TTextLayout LayoutReportText(const QString &text, const TReportFont &font, double width, bool wrap,
                             double shrinkTo)
{
    double size = font.Size > 0 ? font.Size : 9;
    for (;;) {
        TMeasure &measure = MeasureFor(font, size);
        TBreak lines = BreakText(measure, text, width, wrap);
        TTextLayout layout;
        layout.FontSize = size;
        layout.LineHeight = measure.LineHeight();
        layout.Ascent = measure.Ascent();
        bool fits = true;
        // At 4 points fits stays true and the loop ends whatever the lines. Example: three 4 mm
        // lines against shrinkTo 10 give 12 > 10.01, so the next round tries 0.5 points smaller;
        // the 0.01 mm absorbs rounding.
        if (shrinkTo > 0 && size > SmallestShrink) {
            fits = !lines.WordsBroken && lines.Lines.size() * layout.LineHeight <= shrinkTo + 0.01;
            if (fits && !wrap) {
                for (const QString &line : std::as_const(lines.Lines))
                    fits = fits && measure.Width(line) <= width;
            }
        }
        if (fits) {
            layout.Lines = std::move(lines.Lines);
            return layout;
        }
        size = std::max(SmallestShrink, size - 0.5);
    }
}

double ReportTextWidth(const QString &text, const TReportFont &font, double size)
{
    return MeasureFor(font, size).Width(text);
}

// Any installed family is enough to return empty; the Chinese face is not looked for.
QString MissingReportFontsMessage(const QStringList &families)
{
    if (!families.isEmpty())
        return QString();
    return QStringLiteral(
        "这台电脑上没有安装字体, 报表不能打印或导出.\r\n请安装中文字体 (如 Noto Sans CJK SC) 后再试.");
}
