#pragma once
// The asset a new modification, repair, accessory or picture belongs to must exist when the record is
// stored: a record of no asset is listed nowhere and never deleted with its asset.

#include <functional>
#include <QString>

// What a record of an asset that does not exist is refused with; %1 is the asset's Id.
extern const QString NoOwnerAssetMessage;

// Throws Exception with NoOwnerAssetMessage when no asset has this Id. Call it inside the transaction that
// stores the record, so that the check and the insert see the same database; on a server the asset's row is
// also held against deletion by another session until that transaction ends.
void RequireOwnerAsset(int assetId);

// Runs insert (which stores one record of the asset and returns its key) after RequireOwnerAsset, both in
// the caller's transaction or, when there is none, in one of their own: nothing is stored when the asset is
// gone.
int InsertOwnedRecord(int assetId, const std::function<int()> &insert);

// Before an asset is deleted with its records: on a server its row is locked until the transaction ends, so
// that a record another session stores meanwhile is either deleted with it or refused; the embedded
// database's write transaction holds the whole file already.
void HoldAssetForDelete(int assetId);
