#pragma once
// Text measured on the one reference device every output of a report shares, so the preview, the printer
// and the PDF break lines and pages alike.

#include "report_template.h"

#include <QStringList>

struct TTextLayout
{
    QStringList Lines;
    double FontSize = 9;   // points, after shrinking
    double LineHeight = 0; // mm
    double Ascent = 0;     // mm
    double Height() const { return Lines.size() * LineHeight; }
};

// Lays text out in lines no wider than width (mm): at each '\n', and when wrap is set between words and
// between Chinese characters (a closing mark never starts a line). With shrinkTo > 0 the font gets smaller,
// down to 4 points, until the lines fit width without breaking words and the height fits shrinkTo (mm).
TTextLayout LayoutReportText(const QString &text, const TReportFont &font, double width, bool wrap,
                             double shrinkTo = 0);
// The width of one line of text in mm.
double ReportTextWidth(const QString &text, const TReportFont &font, double size);

// The message for a machine without any font installed, where reports would print and export without their
// text; empty when fonts are there. families: the installed font families.
QString MissingReportFontsMessage(const QStringList &families);
