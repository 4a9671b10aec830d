/*
 * Deletes every row of the asset tables in a fixed order, the dependent records first, inside one
 * transaction.
 */
#include "asset_clearing.h"

#include "data/database.h"

void ClearAssetData()
{
    // the records first, the assets they hang on last
    static const char *const Statements[] = {"delete from reduce",       "delete from repair",
                                             "delete from modification", "delete from assetimages",
                                             "delete from accessories",  "delete from depreciation",
                                             "delete from assets"};
    // A throwing statement skips Commit, so that transaction is rolled back instead of committed.
    TTransaction transaction(GlobalDatabase());
    for (const char *sql : Statements)
        GlobalDatabase().Execute(QString::fromLatin1(sql));
    transaction.Commit();
}
