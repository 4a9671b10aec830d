#pragma once
// Barcodes and QR codes as filled rectangles, for the report engine to place and any renderer to draw.

#include "report_template.h"

#include <QList>
#include <QRectF>
#include <QString>

// A scanner needs this much white (in modules) on each side of the symbol, inside the barcode's box.
inline constexpr int BarcodeQuietModules = 10;
// The narrowest module scanners read from paper, mm.
inline constexpr double BarcodeMinModule = 0.19;

struct TBarcodeShape
{
    QList<QRectF> Bars; // mm from the box's top left, at the largest module the box allows
    QString Error;      // why the data cannot be encoded or printed readably (empty when it can)
    // The symbol in modules: each dark run as (column, row, length, 1). A linear symbol has one row whose
    // bars run the box's whole height; a matrix symbol (QR) has square modules.
    QList<QRectF> Modules;
    int Columns = 0;
    int Rows = 0;
    bool Matrix = false;
};

// Encodes data as the kind's symbol in a box of `size` millimetres: the symbol in the middle with a quiet
// zone of BarcodeQuietModules on each side (a QR code square). Code 128 takes any text of printable ASCII;
// other text, and a symbol whose modules would be narrower than BarcodeMinModule, give an Error and no bars.
TBarcodeShape MakeBarcode(TBarcodeKind kind, const QString &data, const QSizeF &size);

// The shape's bars in device dots for a box at `box` (dots): every module a whole number of dots when the
// box holds at least one dot per module, the symbol centred with its quiet zone.
QList<QRectF> BarcodeDots(const TBarcodeShape &shape, const QRectF &box);
