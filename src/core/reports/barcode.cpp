#include "barcode.h"

#include <memory>
#include <zint.h>

namespace {

struct TSymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using TSymbol = std::unique_ptr<zint_symbol, TSymbolDeleter>;

bool IsPrintableAscii(const QString &data)
{
    for (const QChar c : data)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// The symbol's rectangles in the library's units, with the symbol's whole size.
TBarcodeShape Encode(int symbology, const QByteArray &bytes, QSizeF &extent)
{
    TBarcodeShape shape;
    // A symbol of its own for every call: the library keeps no state between symbols, so calls from several
    // threads do not meet.
    const TSymbol symbol(ZBarcode_Create());
    if (!symbol) {
        shape.Error = QStringLiteral("无法生成条码: 内存不足");
        return shape;
    }
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0; // the code under the bars is report text of its own
    const int encoded = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    if (encoded >= ZINT_ERROR) {
        shape.Error = QStringLiteral("无法生成条码: %1").arg(QString::fromUtf8(symbol->errtxt));
        return shape;
    }
    const int drawn = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (drawn >= ZINT_ERROR || !symbol->vector) {
        shape.Error = QStringLiteral("无法生成条码: %1").arg(QString::fromUtf8(symbol->errtxt));
        return shape;
    }
    extent = QSizeF(symbol->vector->width, symbol->vector->height);
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next)
        shape.Bars.append(QRectF(rect->x, rect->y, rect->width, rect->height));
    return shape;
}

} // namespace

TBarcodeShape MakeBarcode(TBarcodeKind kind, const QString &data, const QSizeF &size)
{
    TBarcodeShape shape;
    if (data.isEmpty()) {
        shape.Error = QStringLiteral("条码内容为空");
        return shape;
    }
    if (kind == TBarcodeKind::Code128 && !IsPrintableAscii(data)) {
        shape.Error = QStringLiteral("Code 128 条码只能包含英文字母、数字和符号: %1").arg(data);
        return shape;
    }
    if (size.width() <= 0 || size.height() <= 0)
        return shape; // nothing to draw in a box of no area
    QSizeF extent;
    shape = Encode(kind == TBarcodeKind::QrCode ? BARCODE_QRCODE : BARCODE_CODE128, data.toUtf8(), extent);
    if (!shape.Error.isEmpty() || extent.isEmpty()) {
        shape.Bars.clear();
        return shape;
    }
    double scaleX = size.width() / extent.width();
    double scaleY = size.height() / extent.height();
    QPointF offset;
    if (kind == TBarcodeKind::QrCode) {
        // Square modules, the symbol centred in the box.
        scaleX = scaleY = qMin(scaleX, scaleY);
        offset = QPointF((size.width() - extent.width() * scaleX) / 2,
                         (size.height() - extent.height() * scaleY) / 2);
    }
    for (QRectF &bar : shape.Bars)
        bar = QRectF(offset.x() + bar.x() * scaleX, offset.y() + bar.y() * scaleY, bar.width() * scaleX,
                     bar.height() * scaleY);
    return shape;
}
