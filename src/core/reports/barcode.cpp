#include "barcode.h"

#include <cmath>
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

bool ModuleIsSet(const zint_symbol &symbol, int row, int column)
{
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

// The symbol's dark runs in modules, read from the library's module matrix.
TBarcodeShape Encode(int symbology, const QByteArray &bytes)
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
    shape.Columns = symbol->width;
    shape.Rows = symbol->rows;
    shape.Matrix = symbology == BARCODE_QRCODE;
    for (int row = 0; row < symbol->rows; ++row) {
        for (int column = 0; column < symbol->width;) {
            if (!ModuleIsSet(*symbol, row, column)) {
                ++column;
                continue;
            }
            int end = column;
            while (end < symbol->width && ModuleIsSet(*symbol, row, end))
                ++end;
            shape.Modules.append(QRectF(column, row, end - column, 1));
            column = end;
        }
    }
    return shape;
}

// The largest module (in the box's units) that keeps the quiet zones inside the box.
double ModuleSize(const TBarcodeShape &shape, const QSizeF &box)
{
    double module = box.width() / (shape.Columns + 2 * BarcodeQuietModules);
    if (shape.Matrix)
        module = qMin(module, box.height() / (shape.Rows + 2 * BarcodeQuietModules));
    return module;
}

// The modules at `module` units each, the symbol's top left at `origin`; a linear symbol's bars run
// `height`.
QList<QRectF> Place(const TBarcodeShape &shape, double module, const QPointF &origin, double height)
{
    QList<QRectF> bars;
    bars.reserve(shape.Modules.size());
    for (const QRectF &run : shape.Modules) {
        if (shape.Matrix)
            bars.append(QRectF(origin.x() + run.x() * module, origin.y() + run.y() * module,
                               run.width() * module, module));
        else
            bars.append(QRectF(origin.x() + run.x() * module, origin.y(), run.width() * module, height));
    }
    return bars;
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
        shape.Error = QStringLiteral("%1 不能印成 Code 128 条码: 它只能包含英文字母、数字和符号, "
                                     "含有汉字的编号请用二维码")
                          .arg(data);
        return shape;
    }
    if (size.width() <= 0 || size.height() <= 0)
        return shape; // nothing to draw in a box of no area
    shape = Encode(kind == TBarcodeKind::QrCode ? BARCODE_QRCODE : BARCODE_CODE128, data.toUtf8());
    if (!shape.Error.isEmpty() || shape.Columns <= 0) {
        shape.Modules.clear();
        return shape;
    }
    const double module = ModuleSize(shape, size);
    if (module < BarcodeMinModule) {
        const double needed = (shape.Columns + 2 * BarcodeQuietModules) * BarcodeMinModule;
        shape.Error = QStringLiteral("%1 的条码太长, 印出来扫描不了: 需要 %2 mm 宽, 条码框只有 %3 mm")
                          .arg(data)
                          .arg(needed, 0, 'f', 1)
                          .arg(shape.Matrix ? qMin(size.width(), size.height()) : size.width(), 0, 'f', 1);
        shape.Modules.clear();
        return shape;
    }
    const QPointF origin((size.width() - shape.Columns * module) / 2,
                         shape.Matrix ? (size.height() - shape.Rows * module) / 2 : 0);
    shape.Bars = Place(shape, module, origin, size.height());
    return shape;
}

QList<QRectF> BarcodeDots(const TBarcodeShape &shape, const QRectF &box)
{
    if (shape.Columns <= 0 || box.isEmpty())
        return shape.Bars;
    double module = ModuleSize(shape, box.size());
    // Whole dots on a printer or in a picture; a screen at a small zoom has less than a dot per module and
    // draws the symbol as it falls.
    const bool whole = module >= 1;
    if (whole)
        module = std::floor(module);
    QPointF origin(box.left() + (box.width() - shape.Columns * module) / 2,
                   shape.Matrix ? box.top() + (box.height() - shape.Rows * module) / 2 : box.top());
    double height = box.height();
    if (whole) {
        origin = QPointF(std::round(origin.x()), std::round(origin.y()));
        height = std::round(box.bottom()) - origin.y();
    }
    return Place(shape, module, origin, height);
}
