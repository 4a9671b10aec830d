/*
 * Edits one record of a modification set in a dialog. SetEditSet binds seventeen boxes to fields
 * of the set through a field binder and fills the description memo by hand. On OK, both are
 * written back before CloseOk decides whether to close. The combo boxes are filled from the option
 * lists with nothing chosen, so each shows only what the binding puts there. Any close other than
 * OK calls CloseCancel before the base close.
 */
#include "move_editor_frm.h"

#include "ui_move_editor_frm.h"

#include "data/dataset.h"
#include "data/field.h"
#include "forms/field_binder.h"
#include "settings/options.h"
#include "support/edit_rules.h"
#include "support/interaction.h"

TMoveEditorFrm::TMoveEditorFrm(QWidget *parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TMoveEditorFrm>()), m_binder(new TFieldBinder(this))
{
    SetupUi(*ui);
    setWindowTitle(QStringLiteral("资产变更"));
    const TRovoOptions options;
    // fill leaves each box with the list entries, no selection and an empty text.
    const auto fill = [](QComboBox *box, const QString &list) {
        box->addItems(TRovoOptions::Entries(list));
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    };
    fill(ui->edtFormerDept1, options.UseDept());
    fill(ui->edtCurrentDept1, options.UseDept());
    fill(ui->edtUseState1, options.UseState());
    fill(ui->edtUseState2, options.UseState());
    // These four boxes share the depositary list.
    for (QComboBox *box : {ui->edtDepositary1, ui->edtDepositary2, ui->edtHandman1, ui->edtSanctionman1})
        fill(box, options.Depositary());
    fill(ui->edtLayplace1, options.LayPlace());
    fill(ui->edtLayplace2, options.LayPlace());
}

TMoveEditorFrm::~TMoveEditorFrm() = default;

// This must run before the dialog is shown, since the boxes are bound only here.
void TMoveEditorFrm::SetEditSet(TModificationSet *set)
{
    m_set = set;
    const std::pair<QWidget *, TField *> bindings[] = {
        {ui->dtpMoveDate1, set->ModifyDateFld()},        {ui->edtMoveReason1, set->ModifyReasonFld()},
        {ui->edtFormerDept1, set->UseDept1Fld()},        {ui->edtCurrentDept1, set->UseDept2Fld()},
        {ui->edtUseState1, set->UseState1Fld()},         {ui->edtUseState2, set->UseState2Fld()},
        {ui->edtDepositary1, set->Depositary1Fld()},     {ui->edtDepositary2, set->Depositary2Fld()},
        {ui->edtLayplace1, set->Layplace1Fld()},         {ui->edtLayplace2, set->Layplace2Fld()},
        {ui->edtOriginalValue1, set->OriginalValue1Fld()}, {ui->edtOriginalValue2, set->OriginalValue2Fld()},
        {ui->edtQty1, set->Qty1Fld()},                   {ui->edtQty2, set->Qty2Fld()},
        {ui->edtHandman1, set->HandmanFld()},            {ui->edtSanctionman1, set->SanctionmanFld()},
        {ui->edtRemark1, set->RemarkFld()},
    };
    for (const auto &[control, field] : bindings)
        m_binder->Bind(control, field);
    // the memo is no bound box: it is shown here and written back when the dialog closes with OK
    ui->edtDescription1->setPlainText(set->DescriptionFld()->AsString());
}

bool TMoveEditorFrm::ApplyChecked() const
{
    return ui->CheckBox1->isChecked();
}

void TMoveEditorFrm::SetApplyChecked(bool checked)
{
    ui->CheckBox1->setChecked(checked);
}

bool TMoveEditorFrm::Execute()
{
    return Interaction().ExecDialog(this) == Accepted;
}

bool TMoveEditorFrm::CanCloseOk()
{
    // The bound boxes are written first; if the binder refuses, the dialog stays open and the memo
    // is left unwritten.
    if (!m_binder->UpdateRecord())
        return false;
    if (m_set) {
        // The memo passes through MemoText, and an empty result is stored as a null value rather
        // than an empty string.
        const QString description = MemoText(ui->edtDescription1->toPlainText());
        m_set->DescriptionFld()->SetValue(description.isEmpty() ? QVariant() : QVariant(description));
    }
    return CloseOk();
}

void TMoveEditorFrm::done(int result)
{
    // Any result other than Accepted, such as Cancel, Esc or the close button, runs CloseCancel
    // before the base close.
    if (result != Accepted)
        CloseCancel();
    TADlgFrm::done(result);
}
