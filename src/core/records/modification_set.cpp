/*
 * A record set over the modification table, with twenty columns declared in the order of
 * ModificationFields. Save is split into WriteRow and PostWritten. WriteRow binds every column by
 * name, then inserts under a new highest key when Id is 0 or runs an optimistic update otherwise.
 * PostWritten stores the returned Id and posts the row. Delete checks every non-Id column before
 * deleting, then drops the cached row.
 */
#include "modification_set.h"

#include "assets/record_owner.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/optimistic_write.h"

namespace {

struct TModificationField
{
    const char *Name;
    TFieldType Type;
    int Size;
    const char *Caption;
    bool Visible;
};

// An entry's position here is its index in m_fields, which the header's accessors read by number,
// so reordering entries changes what each accessor returns; more than FieldTotal entries does not
// compile.
const TModificationField ModificationFields[TModificationSet::FieldTotal] = {
    {"Id", TFieldType::Integer, -1, "Id", false},
    {"AssetId", TFieldType::Integer, -1, "AssetId", false},
    {"ModifyDate", TFieldType::DateTime, -1, "变理日期", true},
    {"ModifyReason", TFieldType::String, 50, "变更原因", true},
    {"UseDept1", TFieldType::String, 50, "原使用部门", true},
    {"UseDept2", TFieldType::String, 50, "使用部门", true},
    {"UseState1", TFieldType::String, 50, "原使用情况", true},
    {"UseState2", TFieldType::String, 50, "使用情况", true},
    {"Depositary1", TFieldType::String, 50, "原保管人", true},
    {"Depositary2", TFieldType::String, 50, "保管人", true},
    {"Layplace1", TFieldType::String, 50, "原存放地点", true},
    {"Layplace2", TFieldType::String, 50, "存放地点", true},
    {"OriginalValue1", TFieldType::Float, -1, "变更前原值", true},
    {"OriginalValue2", TFieldType::Float, -1, "原值", true},
    {"Qty1", TFieldType::Float, -1, "原数量", true},
    {"Qty2", TFieldType::Float, -1, "数量", true},
    {"Description", TFieldType::Memo, -1, "其他变更", true},
    {"Handman", TFieldType::String, 20, "申请人", true},
    {"Sanctionman", TFieldType::String, 20, "批准人", true},
    {"Remark", TFieldType::String, 250, "备注", true},
};

// Parameters are bound by name, so the column order here need not follow ModificationFields, but
// every parameter must match a field name bound in WriteRow.
const char InsertSql[] =
    "insert into modification(Id, AssetId, ModifyDate, UseDept1, UseDept2, UseState1, UseState2, "
    "Depositary1, "
    "Depositary2, Layplace1, Layplace2, OriginalValue1, OriginalValue2, Qty1, Qty2, Description, Handman, "
    "Sanctionman, ModifyReason, Remark)values(:Id, :AssetId, :ModifyDate, :UseDept1, :UseDept2, :UseState1, "
    ":UseState2, :Depositary1, :Depositary2, :Layplace1, :Layplace2, :OriginalValue1, :OriginalValue2, "
    ":Qty1, "
    ":Qty2, :Description, :Handman, :Sanctionman, :ModifyReason, :Remark)";

} // namespace

TModificationSet::TModificationSet(QObject *parent) : TRecordSet(parent)
{
    // Field i of the table goes to m_fields[i], keeping the accessor indices in step with
    // ModificationFields.
    for (int i = 0; i < FieldTotal; ++i) {
        const TModificationField &f = ModificationFields[i];
        m_fields[i] =
            AddField(f.Type, QString::fromLatin1(f.Name), f.Size, f.Visible, QString::fromUtf8(f.Caption));
    }
}

void TModificationSet::OpenByAsset(int assetId)
{
    Query(QStringLiteral("select * from modification where AssetId=:AssetId"),
          {DBParam(QStringLiteral("AssetId"), assetId)});
}

int TModificationSet::WriteRow()
{
    int id = IdFld()->AsInteger();
    const bool insert = id == 0;
    // Id is bound first with its current value (0 for an insert); then indices 1 to 19 are bound
    // under their field names.
    TDBParameters params{DBParam(QStringLiteral("Id"), id)};
    for (int i = 1; i < FieldTotal; ++i)
        params.append(DBParam(m_fields[i]->FieldName(), m_fields[i]->Value()));
    // The insert leaves the row untouched and returns the new key for PostWritten to set.
    if (insert)
        return InsertOwnedRecord(AssetIdFld()->AsInteger(), [&] {
            return GlobalDatabase().InsertWithNewKey(
                [&] { return HighestKey(QStringLiteral("select max(Id) from modification")); },
                QString::fromLatin1(InsertSql), params);
        });
    // the columns the edit changed, where they still hold what was read
    TOptimisticWrite write(QStringLiteral("modification"), QStringLiteral("Id"), QStringLiteral("Id"), id);
    // Index 0 is left out: Id keys the write rather than being written.
    for (int i = 1; i < FieldTotal; ++i)
        write.Field(*m_fields[i]);
    write.Update(GlobalDatabase());
    // An update keeps the Id the row already had.
    return id;
}

void TModificationSet::PostWritten(int id)
{
    IdFld()->SetAsInteger(id);
    // The Id is set before Post, so the posted row carries the database key.
    DataSet()->Post();
}

void TModificationSet::Save()
{
    // If WriteRow throws, PostWritten never runs and the row stays in edit or append state.
    PostWritten(WriteRow());
}

void TModificationSet::Delete()
{
    TDataSet *ds = DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    TOptimisticWrite write(QStringLiteral("modification"), QStringLiteral("Id"), QStringLiteral("Id"),
                           IdFld()->AsInteger());
    // Each of the 19 non-Id columns is checked against its cached value, so a record changed since
    // it was read is not deleted.
    for (int i = 1; i < FieldTotal; ++i)
        write.Check(m_fields[i]->FieldName(), m_fields[i]->Value(), m_fields[i]->DataType());
    write.Delete(GlobalDatabase());
    TRecordSet::Delete();
}
