#include "report_template.h"

QFont ReportQFont(const TReportFont &font, double pointSize)
{
    QFont result;
    // A Latin face first: with the Chinese face alone, PDF text extraction loses digits after letters; with
    // the Latin face alone, the fallback picks the Japanese forms of the characters.
    if (font.Family.isEmpty())
        result.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    else
        result.setFamilies({font.Family, QStringLiteral("Noto Sans CJK SC")});
    result.setPointSizeF(pointSize > 0 ? pointSize : 9);
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    return result;
}
