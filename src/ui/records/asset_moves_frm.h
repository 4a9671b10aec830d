#pragma once
// "变更管理": the modification ledger of one asset, its descriptive columns above the grid of its records.
// The commands are TAssetMoves'.

#include "forms/tbl_frm.h"
#include "records/asset_moves.h"

#include <memory>

namespace Ui {
class AssetMovesPanel;
}

class QAbstractButton;
class TAssetManager;
class TFieldBinder;

class TAssetMovesFrm : public TTblFrm
{
    Q_OBJECT
public:
    explicit TAssetMovesFrm(QWidget *parent = nullptr);
    ~TAssetMovesFrm() override;

    // Reads the asset and its records; the window works on this asset whatever the main list does.
    void OpenAsset(int assetId);
    TAssetMoves &Moves() { return m_moves; }

private:
    void FormCreate();
    void AddClick();
    void ModifyClick();
    void DeleteClick();
    void PrintClick();

    std::unique_ptr<Ui::AssetMovesPanel> ui;
    TAssetMoves m_moves;
    TFieldBinder *m_binder;
};

// "变更" of the main window: a new ledger window for the current asset of assets. It is a window of its
// own beside parent, which only closes it when it closes itself.
void ShowAssetMoves(TAssetManager &assets, QWidget *parent);
