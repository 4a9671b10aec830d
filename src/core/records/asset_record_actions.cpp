// The asset manager's actions that open the windows of an asset's repairs and of its accessories.
#include "assets/asset_set.h"
#include "support/errors.h"
#include "users/operator.h"
#include "users/rights.h"

void TAssetManager::OpenAssetWindow(const TAssetWindowOpener &open) const
{
    // with no current row there is no asset whose records could be kept
    if (CheckEmpty())
        return;
    if (!open)
        throw Exception(QStringLiteral("没有可用的窗口."));
    open(IdFld()->AsInteger());
}

void TAssetManager::RepairsClick()
{
    CurrentOperator().CheckRight(Right::Repair, true);
    OpenAssetWindow(m_repairsWindow);
}

void TAssetManager::AccessoriesClick()
{
    CurrentOperator().CheckRight(Right::AccessoryView, true);
    OpenAssetWindow(m_accessoriesWindow);
}
