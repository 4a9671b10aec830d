/*
 * The repair record dialog: the constructor builds the form and fills both staff pick lists from
 * the options, and SetEditSet binds each box to its field of the repair set through the base
 * class, whose OK handling saves the row.
 */
#include "repair_editor_frm.h"
#include "ui_repair_editor_frm.h"

#include "settings/options.h"

TRepairEditorFrm::TRepairEditorFrm(QWidget *parent)
    : TRecordEditorFrm(parent), ui(std::make_unique<Ui::TRepairEditorFrm>())
{
    SetupUi(*ui);
    // applicants and approvers are staff
    const TRovoOptions options;
    FillList(ui->edtHandman1, options.Depositary());
    FillList(ui->edtSanctionman1, options.Depositary());
}

TRepairEditorFrm::~TRepairEditorFrm() = default;

void TRepairEditorFrm::SetEditSet(TRepairSet *editSet)
{
    // Each pair ties one box to one field of the current row; the set is used at once, so it must
    // not be null, and the boxes stay bound for as long as the dialog's binder lives.
    BindTo(editSet, {{ui->dtpSendDate1, editSet->SendDateFld()},
                     {ui->edtMalfunction1, editSet->MalfunctionFld()},
                     {ui->dtpRepairDate1, editSet->RepairDateFld()},
                     {ui->edtFund1, editSet->FundFld()},
                     {ui->MemDetails1, editSet->RepairDetailsFld()},
                     {ui->edtNote1, editSet->NoteFld()},
                     {ui->edtHandman1, editSet->HandmanFld()},
                     {ui->edtSanctionman1, editSet->SanctionmanFld()}});
}
