/*
 * A confirmation dialog whose OK clears the asset data once the range box is ticked and the
 * deletion is confirmed.
 */
#include "clear_data_frm.h"

#include "ui_clear_data_frm.h"

#include "assets/asset_clearing.h"
#include "support/messages.h"

TClearDataFrm::TClearDataFrm(QWidget *parent) : TADlgFrm(parent), ui(std::make_unique<Ui::TClearDataFrm>())
{
    SetupUi(*ui);
}

TClearDataFrm::~TClearDataFrm() = default;

bool TClearDataFrm::CanCloseOk()
{
    // Returning false keeps the dialog open for another try.
    if (!ui->CheckBox1->isChecked()) {
        ShowInfo(QStringLiteral("必须选择要清除的数据范围!"));
        return false;
    }
    if (!ConfirmDelete(QStringLiteral("所选中的数据")))
        return false;
    ClearAssetData();
    return true;
}
