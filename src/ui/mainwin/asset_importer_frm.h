#pragma once
// The import of assets: the 35 asset fields to map, a preview of new assets, and storing them all in one
// transaction.

#include "grid/data_importer_frm.h"

#include <memory>

class TAssetsSet;

class TAssetImporterFrm : public TImportersFrm
{
    Q_OBJECT

public:
    explicit TAssetImporterFrm(QWidget *parent = nullptr);
    ~TAssetImporterFrm() override;

    // The new assets of the preview.
    TAssetsSet *Assets() const { return m_assets.get(); }

protected:
    void BuildMapping() override;
    void LoadPreview() override;
    TImportRowCheck RowCheck() override;
    void ImportRows() override;

private:
    std::unique_ptr<TAssetsSet> m_assets;
};
