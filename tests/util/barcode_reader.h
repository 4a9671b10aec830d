#pragma once
// Reads the barcodes in a picture as a scanner would (libzbar), for tests of printed labels.

#include <QImage>
#include <QStringList>

// The text of every symbol found in the picture, in the order the reader reports them.
QStringList ReadBarcodes(const QImage &image);
