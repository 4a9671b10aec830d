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

// A line, rectangle or barcode of a page alone, at `dpi` on a transparent ground, for the document writers
// that place pictures rather than draw. Answers the picture and, in area, where it lies on the page (mm):
// the item's box with the line's width around it, on whole dots of the page's grid, so barcode modules
// stay whole dots. A null picture for other kinds and for what draws nothing.
QImage ReportItemImage(const TPreparedReport &report, const TPreparedItem &item, double dpi, QRectF *area);
