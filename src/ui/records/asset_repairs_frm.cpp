/*
 * Specialises the records window for repairs. It hands the base a new TRepairLedger with the
 * repair caption and layout, builds TRepairEditorFrm dialogs over the ledger's set, and prints the
 * repairs together with the asset set under the repair report group.
 */
#include "asset_repairs_frm.h"

#include "assets/asset_set.h"
#include "records/asset_record_ledger.h"
#include "repair_editor_frm.h"
#include "reports/report_dialogs.h"

#include <QLabel>

TAssetRepairsFrm::TAssetRepairsFrm(QWidget *parent)
    : TAssetRecordsFrm(new TRepairLedger, QStringLiteral("维修记录"), TRepairSet::LayoutKey, parent)
{
    setObjectName(QStringLiteral("AssetRepairsFrm"));
    setWindowTitle(QStringLiteral("维修管理"));
    LblTitle1->setText(QStringLiteral("固定资产维修台帐"));
}

TRepairLedger *TAssetRepairsFrm::Repairs() const
{
    // The cast holds because the constructor always passes a TRepairLedger.
    return static_cast<TRepairLedger *>(Ledger());
}

std::unique_ptr<TRecordEditor> TAssetRepairsFrm::NewEditor(TAssetRecordSet &records)
{
    auto editor = std::make_unique<TRepairEditorFrm>(this);
    editor->SetEditSet(static_cast<TRepairSet *>(&records));
    return editor;
}

void TAssetRepairsFrm::PrintClick()
{
    ShowReportDialogFor({Repairs()->Repairs()->DataSet(), Repairs()->AssetSet()->DataSet()},
                        TRepairSet::ReportGroup);
}
