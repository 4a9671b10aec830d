#pragma once
// Draws prepared pages with QPainter: on screen, on a printer, into PDF and into pictures.

#include "prepared_report.h"

class QPainter;

// Draws page number `page` (0-based) with its top left corner at the painter's origin, at dotsPerMm device
// units per millimetre (the screen's zoom, the printer's resolution). Text is drawn line by line as the
// engine broke it, so every device shows the same lines. Barcode modules are whole dots of a grid of
// barcodeDotsPerMm from the page's corner (0: the device's own dots), so a PDF drawn finer than a printer
// still gives the printer whole dots.
void DrawReportPage(QPainter &painter, const TPreparedReport &report, int page, double dotsPerMm,
                    double barcodeDotsPerMm = 0);

// The pages as pictures of `dpi` dots per inch on white.
QImage ReportPageImage(const TPreparedReport &report, int page, double dpi);
