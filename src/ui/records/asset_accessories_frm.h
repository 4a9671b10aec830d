#pragma once
// "附属设备": the accessories of one asset, with the asset's pictures in a strip at the bottom.

#include "asset_records_frm.h"

class TAccessoryLedger;
class TImageBox;

class TAssetAccessoriesFrm : public TAssetRecordsFrm
{
    Q_OBJECT

public:
    explicit TAssetAccessoriesFrm(QWidget *parent = nullptr);

    TAccessoryLedger *Accessories() const;
    TImageBox *ImageBox() const { return ImageBox1; }

protected:
    std::unique_ptr<TRecordEditor> NewEditor(TAssetRecordSet &records) override;
    void PrintClick() override;
    void AssetOpened(int assetId) override;

private:
    TImageBox *ImageBox1;
};
