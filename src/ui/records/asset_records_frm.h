#pragma once
// The windows over one asset's records (its repairs, its accessories): the asset's main columns read-only at
// the top, the records in the grid, "添加" and "功能 ▼" above it, the grid's menu with add, delete, modify
// and print. Each works on the asset it was opened for, whatever the main list does afterwards.

#include "forms/tbl_frm.h"

#include <memory>

namespace Ui {
class AssetRecordsPanel;
}
class TAssetRecordLedger;
class TAssetRecordSet;
class TRecordEditor;

class TAssetRecordsFrm : public TTblFrm
{
    Q_OBJECT

public:
    ~TAssetRecordsFrm() override;

    // Reads the asset and its records; the window keeps the Id.
    void OpenAsset(int assetId);
    TAssetRecordLedger *Ledger() const { return m_ledger; }

protected:
    // ledger: owned by the window. listCaption: the label over the grid.
    TAssetRecordsFrm(TAssetRecordLedger *ledger, const QString &listCaption, int layoutKey,
                     QWidget *parent = nullptr);

    // The editing dialog of one record, over the window's record set.
    virtual std::unique_ptr<TRecordEditor> NewEditor(TAssetRecordSet &records) = 0;
    // "打印...": the template chooser of the window's report group.
    virtual void PrintClick() = 0;
    // After OpenAsset has read the asset and its records: what else a window shows of the asset.
    virtual void AssetOpened(int assetId) { Q_UNUSED(assetId); }

private:
    std::unique_ptr<Ui::AssetRecordsPanel> ui;
    TAssetRecordLedger *m_ledger;
};
