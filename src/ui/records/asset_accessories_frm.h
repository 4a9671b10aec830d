#pragma once
// "附属设备": the accessories of one asset, with the asset's pictures in a strip at the bottom.

#include "asset_records_frm.h"

class TAccessoryLedger;

class TAssetAccessoriesFrm : public TAssetRecordsFrm
{
    Q_OBJECT

public:
    explicit TAssetAccessoriesFrm(QWidget *parent = nullptr);

    TAccessoryLedger *Accessories() const;

protected:
    std::unique_ptr<TRecordEditor> NewEditor(TAssetRecordSet &records) override;
    void PrintClick() override;

private:
    QWidget *ImageBox1;
};
