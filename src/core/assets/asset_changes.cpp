/*
 * Holds the single notice object of the process and raises its Changed signal for written assets.
 */
#include "asset_changes.h"

TAssetChanges &TAssetChanges::Instance()
{
    static TAssetChanges changes;
    return changes;
}

void NotifyAssetsChanged(const QList<int> &ids, const QObject *writer)
{
    Q_EMIT TAssetChanges::Instance().Changed(ids, writer);
}
