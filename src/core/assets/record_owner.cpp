#include "record_owner.h"

#include "data/database.h"
#include "data/record_set.h"
#include "support/errors.h"

#include <optional>

const QString NoOwnerAssetMessage = QStringLiteral("Id 为 %1 的资产不存在,可能已被其他用户删除,记录未保存.");

namespace {

// Reads the asset's row, on a server under the row lock named; the number of rows found.
int ReadAssetRow(int assetId, const QString &serverLock)
{
    const bool server = GlobalDatabase().Connection().driverName() == QLatin1String("QPSQL");
    TRecordSet owner;
    return owner.Query(QStringLiteral("select Id from assets where Id=:Id") +
                           (server ? QLatin1Char(' ') + serverLock : QString()),
                       {DBParam(QStringLiteral("Id"), assetId)});
}

} // namespace

void RequireOwnerAsset(int assetId)
{
    // A server lets another session delete the asset between this read and the commit unless the row is
    // held; the embedded database takes the whole transaction's reads and writes as one.
    if (ReadAssetRow(assetId, QStringLiteral("for key share")) == 0)
        throw Exception(NoOwnerAssetMessage.arg(assetId));
}

void HoldAssetForDelete(int assetId)
{
    ReadAssetRow(assetId, QStringLiteral("for update"));
}

int InsertOwnedRecord(int assetId, const std::function<int()> &insert)
{
    TDatabase &db = GlobalDatabase();
    std::optional<TTransaction> own;
    if (!db.InTransaction())
        own.emplace(db);
    RequireOwnerAsset(assetId);
    const int id = insert();
    if (own)
        own->Commit();
    return id;
}
