#include "record_owner.h"

#include "data/database.h"
#include "data/record_set.h"
#include "support/errors.h"

#include <optional>

const QString NoOwnerAssetMessage = QStringLiteral("Id 为 %1 的资产不存在,可能已被其他用户删除,记录未保存.");

void RequireOwnerAsset(int assetId)
{
    TDatabase &db = GlobalDatabase();
    // A server lets another session delete the asset between this read and the commit unless the row is
    // held; the embedded database takes the whole transaction's reads and writes as one.
    const bool server = db.Connection().driverName() == QLatin1String("QPSQL");
    TRecordSet owner;
    const int found = owner.Query(QStringLiteral("select Id from assets where Id=:Id") +
                                      (server ? QStringLiteral(" for key share") : QString()),
                                  {DBParam(QStringLiteral("Id"), assetId)});
    if (found == 0)
        throw Exception(NoOwnerAssetMessage.arg(assetId));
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
