/*
 * The accessories ledger window: it builds on the asset records window with a TAccessoryLedger and
 * the accessories layout key, and adds a picture strip below the grid. The base window asks
 * NewEditor for an editor over a record set; here that is an accessory editor bound to the set.
 * AssetOpened loads the opened asset's pictures into the strip. PrintClick passes the accessory,
 * asset and image data sets to the report dialog for the accessories report group.
 */
#include "asset_accessories_frm.h"

#include "accessory_editor_frm.h"
#include "image_box.h"
#include "assets/asset_set.h"
#include "records/asset_record_ledger.h"
#include "reports/report_dialogs.h"

#include <QLabel>
#include <QVBoxLayout>

TAssetAccessoriesFrm::TAssetAccessoriesFrm(QWidget *parent)
    : TAssetRecordsFrm(new TAccessoryLedger, QStringLiteral("附属设备"), TAccessoriesSet::LayoutKey, parent)
{
    setObjectName(QStringLiteral("AssetAccessoriesFrm"));
    setWindowTitle(QStringLiteral("附属设备"));
    LblTitle1->setText(QStringLiteral("固定资产附属设备台帐"));

    // the pictures of the asset, under the accessories, in the window's face colour
    auto *pictures = new QWidget(this);
    pictures->setObjectName(QStringLiteral("PicturePanel1"));
    pictures->setBackgroundRole(QPalette::Window);
    pictures->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(pictures);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *caption = new QLabel(QStringLiteral("  相关图片信息"), pictures);
    caption->setObjectName(QStringLiteral("lblImages1"));
    caption->setMinimumHeight(20);
    layout->addWidget(caption);
    ImageBox1 = new TImageBox(pictures);
    ImageBox1->setObjectName(QStringLiteral("ImageBox1"));
    ImageBox1->setFixedHeight(150);
    layout->addWidget(ImageBox1);
    AddBelowGrid(pictures);
}

TAccessoryLedger *TAssetAccessoriesFrm::Accessories() const
{
    // The cast holds because the ledger given to the base constructor is a TAccessoryLedger.
    return static_cast<TAccessoryLedger *>(Ledger());
}

std::unique_ptr<TRecordEditor> TAssetAccessoriesFrm::NewEditor(TAssetRecordSet &records)
{
    auto editor = std::make_unique<TAccessoryEditorFrm>(this);
    // The cast assumes the records handed in are this ledger's accessory set.
    editor->SetEditSet(static_cast<TAccessoriesSet *>(&records));
    return editor;
}

void TAssetAccessoriesFrm::PrintClick()
{
    ShowReportDialogFor({Accessories()->Accessories()->DataSet(), Accessories()->AssetSet()->DataSet(),
                         ImageBox1->ImageSet()->DataSet()},
                        TAccessoriesSet::ReportGroup);
}

void TAssetAccessoriesFrm::AssetOpened(int assetId)
{
    ImageBox1->LoadImages(assetId);
}
