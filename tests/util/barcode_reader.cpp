/*
 * Finds the barcodes in a picture with libzbar. The picture is turned into 8-bit gray and copied
 * row by row into one unpadded buffer. That buffer is handed to a zbar image of the same format
 * and size, which is scanned with every symbol type enabled, and the data of each symbol found is
 * returned as UTF-8 text.
 */
#include "barcode_reader.h"

#include <memory>
#include <zbar.h>

// The library declares its C interface inside a namespace when included from C++.
using namespace zbar;

QStringList ReadBarcodes(const QImage &image)
{
    QStringList found;
    if (image.isNull())
        return found;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The reader wants rows without padding.
    QByteArray pixels;
    pixels.reserve(qsizetype(gray.width()) * gray.height());
    for (int y = 0; y < gray.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(gray.constScanLine(y)), gray.width());
    const std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t *)> scanner(
        zbar_image_scanner_create(), zbar_image_scanner_destroy);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    const std::unique_ptr<zbar_image_t, void (*)(zbar_image_t *)> picture(zbar_image_create(),
                                                                          zbar_image_destroy);
    zbar_image_set_format(picture.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(picture.get(), unsigned(gray.width()), unsigned(gray.height()));
    // The buffer gets no cleanup handler because pixels owns it, and pixels is declared before
    // picture, so it is destroyed after it.
    zbar_image_set_data(picture.get(), pixels.constData(), unsigned(pixels.size()), nullptr);
    // Zero means no symbol was found and a negative value means an error; both give an empty list.
    if (zbar_scan_image(scanner.get(), picture.get()) <= 0)
        return found;
    for (const zbar_symbol_t *symbol = zbar_image_first_symbol(picture.get()); symbol;
         symbol = zbar_symbol_next(symbol))
        found.append(
            QString::fromUtf8(zbar_symbol_get_data(symbol), int(zbar_symbol_get_data_length(symbol))));
    return found;
}
