#pragma once
// Barcodes and QR codes as filled rectangles, for the report engine to place and any renderer to draw.

#include "report_template.h"

#include <QList>
#include <QRectF>
#include <QString>

struct TBarcodeShape
{
    QList<QRectF> Bars; // mm from the box's top left
    QString Error;      // why the data cannot be encoded (empty when it can)
};

// Encodes data as the kind's symbol scaled into a box of `size` millimetres (a QR code stays square,
// centred). Code 128 takes any text of printable ASCII; other text gives an Error and no bars.
TBarcodeShape MakeBarcode(TBarcodeKind kind, const QString &data, const QSizeF &size);
