#include "barcode.h"

TBarcodeShape MakeBarcode(TBarcodeKind, const QString &, const QSizeF &)
{
    return {{}, QStringLiteral("条码还不能生成")};
}
