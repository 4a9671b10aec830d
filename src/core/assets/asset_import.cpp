#include "asset_import.h"

#include "asset_changes.h"
#include "asset_set.h"
#include "data/database.h"
#include "data/dataset.h"

#include <QScopeGuard>

TImportMappings AssetImportMapping(const TCustomAssetsSet &assets)
{
    const QList<TField *> fields{
        assets.CodeFld(),        assets.NameFld(),        assets.KindFld(),     assets.PartNoFld(),
        assets.GBCodeFld(),      assets.ConfigFld(),      assets.FactoryFld(),  assets.BuildDateFld(),
        assets.QtyFld(),         assets.PriceFld(),       assets.UnitFld(),     assets.AddKindFld(),
        assets.UseDeptFld(),     assets.UseStateFld(),    assets.LayPlaceFld(), assets.DepositaryFld(),
        assets.AccountDateFld(), assets.OriginValueFld(), assets.EndValueFld(), assets.EndValueRateFld(),
        assets.UseYearsFld(),    assets.AssetNoteFld(),   assets.MethodIdFld(), assets.Str1Fld(),
        assets.Str2Fld(),        assets.Str3Fld(),        assets.Str4Fld(),     assets.Str5Fld(),
        assets.Str6Fld(),        assets.Float1Fld(),      assets.Float2Fld(),   assets.Float3Fld(),
        assets.Date1Fld(),       assets.Date2Fld(),       assets.Date3Fld()};
    TImportMappings mapping;
    mapping.reserve(fields.size());
    for (const TField *field : fields)
        mapping.append({field->FieldName(), field->DisplayLabel(), QString()});
    return mapping;
}

int ImportAssetRows(TAssetsSet &target, const TImportProgress &progress)
{
    TDataSet *ds = target.DataSet();
    // the rows that get their id from this import, by position
    QList<int> inserted;
    // a row with an Id replaces the stored asset as a whole
    target.SetWholeRows(true);
    const auto edits = qScopeGuard([&target] { target.SetWholeRows(false); });
    ds->DisableControls();
    const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
    try {
        TTransaction transaction(GlobalDatabase());
        int done = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const bool isNew = target.IdFld()->AsInteger() == 0;
            ds->Edit();
            target.Save();
            if (isNew)
                inserted.append(ds->RecNo());
            ++done;
            if (progress)
                progress(done);
        }
        transaction.Commit();
        // every open list of assets shows the new rows
        NotifyAssetsChanged({}, &target);
        return done;
    } catch (...) {
        // the rolled-back rows are new again
        const int current = ds->RecNo();
        for (const int recNo : std::as_const(inserted)) {
            ds->SetRecNo(recNo);
            ds->Edit();
            target.IdFld()->Clear();
            ds->Post();
        }
        if (current > 0)
            ds->SetRecNo(current);
        throw;
    }
}
