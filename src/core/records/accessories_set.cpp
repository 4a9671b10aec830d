/*
 * Builds the accessories record set: the table name, the insert and delete statements, the key
 * column and the column list go to TAssetRecordSet, then the constructor declares the typed
 * fields.
 */
#include "accessories_set.h"

namespace {

TAssetRecordSet::TStatements AccessoryStatements()
{
    // The insert's parameters match the column list one for one, Id and AssetId first.
    return {
        QStringLiteral("accessories"),
        QStringLiteral("insert into accessories(Id, AssetId, ProductName, PartNo, Unit, Qty, Fund, Remark)"
                       "values(:Id, :AssetId, :ProductName, :PartNo, :Unit, :Qty, :Fund, :Remark)"),
        QStringLiteral("delete from accessories where Id=:Id"),
        QStringLiteral("Id"),
        {QStringLiteral("Id"), QStringLiteral("AssetId"), QStringLiteral("ProductName"),
         QStringLiteral("PartNo"), QStringLiteral("Unit"), QStringLiteral("Qty"), QStringLiteral("Fund"),
         QStringLiteral("Remark")}};
}

} // namespace

TAccessoriesSet::TAccessoriesSet(QObject *parent) : TAssetRecordSet(AccessoryStatements(), parent)
{
    m_productName = Declare(TFieldType::String, "ProductName", 50, "附件名称");
    m_partNo = Declare(TFieldType::String, "PartNo", 50, "型号规格");
    m_unit = Declare(TFieldType::String, "Unit", 20, "单位");
    // Numeric fields pass -1 as their size; only the string fields give a width.
    m_qty = Declare(TFieldType::Integer, "Qty", -1, "数量");
    m_fund = Declare(TFieldType::Float, "Fund", -1, "金额");
    // Only the amount gets a display format.
    m_fund->SetDisplayFormat(QStringLiteral(",0.00"));
    m_remark = Declare(TFieldType::String, "Remark", 50, "备注");
}
