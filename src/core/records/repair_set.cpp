/*
 * Sets up the repair record set on top of TAssetRecordSet: the constructor hands the base class
 * the statements that insert and delete a repair row, then declares each column as a field, and
 * InitRecord lets the base class prepare a new record before giving it today's date as its send
 * date.
 */
#include "repair_set.h"

#include "support/interaction.h"

namespace {

TAssetRecordSet::TStatements RepairStatements()
{
    // The insert binds every column to a parameter of the same name, the delete finds the row by
    // Id through a parameter named Code, and the closing list repeats the insert's columns.
    return {
        QStringLiteral("repair"),
        QStringLiteral("insert into repair(Id, AssetId, SendDate, Malfunction, RepairDate, RepairDetails, "
                       "Fund, Handman, Sanctionman, [Note]) values (:Id, :AssetId, :SendDate, :Malfunction, "
                       ":RepairDate, :RepairDetails, :Fund, :Handman, :Sanctionman, :Note)"),
        QStringLiteral("delete from repair where Id=:Code"),
        QStringLiteral("Code"),
        {QStringLiteral("Id"), QStringLiteral("AssetId"), QStringLiteral("SendDate"),
         QStringLiteral("Malfunction"), QStringLiteral("RepairDate"), QStringLiteral("RepairDetails"),
         QStringLiteral("Fund"), QStringLiteral("Handman"), QStringLiteral("Sanctionman"),
         QStringLiteral("Note")}};
}

} // namespace

TRepairSet::TRepairSet(QObject *parent) : TAssetRecordSet(RepairStatements(), parent)
{
    // grid widths in characters: the dates 70, the fault 200, the cost 80 screen units
    m_sendDate = Declare(TFieldType::DateTime, "SendDate", -1, "送修日期", true, 10);
    m_malfunction = Declare(TFieldType::String, "Malfunction", 50, "故障描述", true, 28);
    m_repairDate = Declare(TFieldType::DateTime, "RepairDate", -1, "维修日期", true, 10);
    // edited in the dialog only
    m_repairDetails = Declare(TFieldType::Memo, "RepairDetails", -1, "维修描述", false);
    m_fund = Declare(TFieldType::Float, "Fund", -1, "维修费用", true, 12);
    // Fund is the one money column here, and its format is the same one the summary report gives
    // its amounts.
    m_fund->SetDisplayFormat(QStringLiteral(",0.00"));
    m_handman = Declare(TFieldType::String, "Handman", 30, "申请人");
    m_sanctionman = Declare(TFieldType::String, "Sanctionman", 30, "批准人");
    m_note = Declare(TFieldType::String, "Note", 150, "备注");
}

void TRepairSet::InitRecord(int assetId)
{
    TAssetRecordSet::InitRecord(assetId);
    m_sendDate->SetAsDateTime(CalendarDateTime(Interaction().Today()));
}
