#pragma once
// The asset half of the import: the fields an import fills, with their captions, and storing the converted
// rows in one transaction.

#include "exchange/data_import.h"

class TCustomAssetsSet;
class TAssetsSet;

// The 35 fields an import can fill, in their fixed order, labelled with the set's captions (the custom
// fields with the captions the user gave them); no row is mapped yet.
TImportMappings AssetImportMapping(const TCustomAssetsSet &assets);

// Stores every row of the target with its Save, in one transaction, and returns how many were stored: a
// row without an id is inserted under the next free id, a row with one is updated. On any error the
// transaction is rolled back, the rows inserted in it lose their ids again (so that the next attempt
// inserts each row once more, and only once) and the error is passed on; the database is as before.
int ImportAssetRows(TAssetsSet &target, const TImportProgress &progress = {});
