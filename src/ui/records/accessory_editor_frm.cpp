/*
 * An accessory editor: it sets up the generated form, fills the unit box from the options' asset
 * units, and SetEditSet binds its six boxes to the matching fields of the given accessory set.
 */
#include "accessory_editor_frm.h"
#include "ui_accessory_editor_frm.h"

#include "settings/options.h"

TAccessoryEditorFrm::TAccessoryEditorFrm(QWidget *parent)
    : TRecordEditorFrm(parent), ui(std::make_unique<Ui::TAccessoryEditorFrm>())
{
    SetupUi(*ui);
    FillList(ui->edtUnit1, TRovoOptions().AssetUnit());
}

TAccessoryEditorFrm::~TAccessoryEditorFrm() = default;

void TAccessoryEditorFrm::SetEditSet(TAccessoriesSet *editSet)
{
    // editSet is dereferenced for its fields, so it must not be null.
    BindTo(editSet, {{ui->edtProductName1, editSet->ProductNameFld()},
                     {ui->edtPartNo1, editSet->PartNoFld()},
                     {ui->edtUnit1, editSet->UnitFld()},
                     {ui->edtQty1, editSet->QtyFld()},
                     {ui->edtFund1, editSet->FundFld()},
                     {ui->edtRemark1, editSet->RemarkFld()}});
}
