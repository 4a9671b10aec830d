/*
 * Declares the repair window: a TAssetRecordsFrm that supplies the editor and the printing of
 * repair records.
 */
#pragma once
// "维修管理": the repair records of one asset.

#include "asset_records_frm.h"

class TRepairLedger;

class TAssetRepairsFrm : public TAssetRecordsFrm
{
    Q_OBJECT

public:
    explicit TAssetRepairsFrm(QWidget *parent = nullptr);

    TRepairLedger *Repairs() const;

protected:
    std::unique_ptr<TRecordEditor> NewEditor(TAssetRecordSet &records) override;
    void PrintClick() override;
};
