#pragma once
// The asset half of the import: the fields an import fills, with their captions, and storing the converted
// rows in one transaction.

#include "exchange/data_import.h"

class TCustomAssetsSet;
class TAssetsSet;

// The 35 fields an import can fill, in their fixed order, labelled with the set's captions (the custom
// fields with the captions the user gave them) and also known by the captions of the editor's boxes
// (资产编码, 资产名称, 保管人 …); no row is mapped yet. The method is taken by its code or by its name, as
// the method table of the database holds them.
TImportMappings AssetImportMapping(const TCustomAssetsSet &assets);

// The asset editor's rules for the current row of assets (in insert or edit state), as an import row check:
// where the row gives 残值率 and 原值 but no 残值 the residual value is computed as the editor computes it
// (and 原值 from 数量 × 单价 when it has none); amounts and lives beyond their bounds and everything the
// editor's OK checks refuse are the row's faults, with the editor's messages.
QList<TImportFault> CheckAssetImportRow(TCustomAssetsSet &assets);

// Converts the sheet's rows into the target (opened empty) with the editor's rules; see LoadImportRows.
TImportLoad LoadAssetImportRows(const TSheetData &sheet, const TImportMappings &mapping, TAssetsSet &target,
                                const TImportProgress &progress = {});

// Stores every row of the target with its Save, in one transaction, and returns how many were stored. Every
// row is checked first, as the editor and the column widths would (the preview may have been edited): a
// row that fails stops the import with an EConvertError listing the rows, and nothing is stored. Otherwise a
// row without an id is inserted under the next free id, a row with one is updated. On any error the
// transaction is rolled back, the rows inserted in it lose their ids again (so that the next attempt
// inserts each row once more, and only once) and the error is passed on; the database is as before.
int ImportAssetRows(TAssetsSet &target, const TImportProgress &progress = {});
