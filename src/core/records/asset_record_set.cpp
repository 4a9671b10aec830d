/*
 * A record set over one per-asset table, whose table name, statements and column list come from
 * the TStatements given at construction. Save binds every listed column by name. It then either
 * inserts the row under a new highest key through InsertOwnedRecord, or runs an optimistic update
 * keyed by Id. Delete checks every non-Id column against the cached value before it deletes.
 * DeleteAll deletes every loaded row in one transaction and only then empties the cached rows. Id
 * and AssetId are declared in the constructor, so columns declared later through Declare follow
 * them.
 */
#include "asset_record_set.h"

#include "assets/record_owner.h"
#include "data/database.h"
#include "data/optimistic_write.h"

namespace {

// Names the engines reserve are written in brackets.
QString Bracketed(const QString &column)
{
    // Only the column Note is bracketed; any other name passes unchanged, so "Remark" stays
    // "Remark".
    return column == QLatin1String("Note") ? QStringLiteral("[Note]") : column;
}

} // namespace

TAssetRecordSet::TAssetRecordSet(TStatements statements, QObject *parent)
    : TRecordSet(parent), m_statements(std::move(statements))
{
    // A hidden integer key: Save treats an Id of 0 as a row never written and inserts it.
    m_id = Declare(TFieldType::Integer, "Id", -1, "Id", false);
    m_assetId = Declare(TFieldType::Integer, "AssetId", -1, "AssetId", false);
}

TField *TAssetRecordSet::Declare(TFieldType type, const char *name, int size, const char *label, bool visible,
                                 int width)
{
    TField *field = AddField(type, QString::fromLatin1(name), size, visible, QString::fromUtf8(label));
    // A width of 0 or less keeps the field's default display width.
    if (width > 0)
        field->SetDisplayWidth(width);
    return field;
}

int TAssetRecordSet::OpenByAsset(int assetId)
{
    return Query(QStringLiteral("select * from %1 where AssetId=:AssetId").arg(m_statements.Table),
                 {DBParam(QStringLiteral("AssetId"), assetId)});
}

void TAssetRecordSet::InitRecord(int assetId)
{
    m_assetId->SetAsInteger(assetId);
}

void TAssetRecordSet::Save()
{
    TDataSet *ds = DataSet();
    if (ds->State() == TDataSetState::Browse)
        ds->Edit();
    int id = m_id->AsInteger();
    // An Id of 0 selects the insert path; any other value updates the stored row with that Id.
    const bool insert = id == 0;
    if (insert) {
        TDBParameters params;
        for (const QString &column : std::as_const(m_statements.Columns))
            params.append(DBParam(column, column == QLatin1String("Id") ? QVariant(id)
                                                                        : ds->FieldByName(column)->Value()));
        // InsertOwnedRecord receives the row's AssetId along with the insert; the key it returns
        // replaces the 0 before Post.
        id = InsertOwnedRecord(m_assetId->AsInteger(), [&] {
            return GlobalDatabase().InsertWithNewKey(
                [&] { return HighestKey(QStringLiteral("select max(Id) from %1").arg(m_statements.Table)); },
                m_statements.Insert, params);
        });
    } else {
        // The update path locates the record by Id, and each non-Id column is handed to the
        // optimistic write.
        TOptimisticWrite write(m_statements.Table, QStringLiteral("Id"), QStringLiteral("Id"), id);
        for (const QString &column : std::as_const(m_statements.Columns)) {
            if (column != QLatin1String("Id"))
                write.Field(*ds->FieldByName(column), Bracketed(column));
        }
        write.Update(GlobalDatabase());
    }
    // The Id is written into the row only after the database call returned, so a throw leaves the
    // row in edit or append state with its old Id.
    m_id->SetAsInteger(id);
    ds->Post();
}

void TAssetRecordSet::Delete()
{
    TDataSet *ds = DataSet();
    // An inactive or empty list has no current row to delete.
    if (!ds->Active() || ds->IsEmpty())
        return;
    // the row by its Id, checked against every column as the list read it
    TOptimisticWrite write(m_statements.Table, QStringLiteral("Id"), m_statements.DeleteKey,
                           m_id->AsInteger());
    for (const QString &column : std::as_const(m_statements.Columns)) {
        if (column == QLatin1String("Id"))
            continue;
        const TField *field = ds->FieldByName(column);
        write.Check(Bracketed(column), field->Value(), field->DataType());
    }
    write.Delete(GlobalDatabase());
    // The cached row is removed only after the database delete returned without throwing.
    TRecordSet::Delete();
}

void TAssetRecordSet::DeleteAll()
{
    TDataSet *ds = DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    // The rows are loaded before the loop so that RecordCount and RowValue cover the whole list.
    ds->LoadAll();
    {
        // If Execute throws, Commit is skipped and the loop that empties the cached rows is never
        // reached.
        TTransaction transaction(GlobalDatabase());
        for (int row = 0; row < ds->RecordCount(); ++row)
            GlobalDatabase().Execute(m_statements.Delete,
                                     {DBParam(m_statements.DeleteKey, ds->RowValue(row, m_id->Index()))});
        transaction.Commit();
    }
    // the list follows once the table has
    while (!ds->IsEmpty())
        TRecordSet::Delete();
}
