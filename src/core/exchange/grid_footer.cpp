#include "grid_footer.h"

#include "data/dataset.h"
#include "data/money.h"
#include "support/errors.h"

QString FooterSumText(const TDataSet *dataSet, const QString &fieldName)
{
    // a list still arriving has no total yet
    if (!dataSet || !dataSet->Active() || dataSet->Loading())
        return QString();
    const TField *field = dataSet->FindField(fieldName);
    if (!field || !field->IsNumeric())
        return QString();
    const int index = field->Index();
    const int rows = dataSet->RecordCount();
    if (field->DataType() == TFieldType::Integer) {
        qint64 sum = 0;
        for (int row = 0; row < rows; ++row)
            sum += dataSet->RowValue(row, index).toLongLong();
        return field->FormatValue(sum);
    }
    if (field->DataType() == TFieldType::Currency) {
        // Money adds up exactly in ten-thousandths, so a long column does not drift by a cent; a sum (or an
        // amount) the count cannot hold is said to be so rather than shown wrapped around.
        TMoney sum;
        try {
            for (int row = 0; row < rows; ++row) {
                const QVariant value = dataSet->RowValue(row, index);
                if (value.isValid())
                    sum += TMoney::FromDouble(value.toDouble());
            }
        } catch (const EConvertError &) {
            return QStringLiteral("合计超出范围");
        }
        return sum.Format(field->DisplayFormat().contains(QLatin1Char(',')));
    }
    double sum = 0;
    for (int row = 0; row < rows; ++row)
        sum += dataSet->RowValue(row, index).toDouble();
    return field->FormatValue(sum);
}
