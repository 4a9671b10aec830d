/*
 * A window that lists operator login ids and lets the user edit, add and delete operators through
 * one shared editor dialog. The list is filled once from the operator set's dataset when the
 * window is built. After that, AddClick and DeleteClick keep the list in step by hand. Edit and
 * delete first call FindSelected, which makes the selected login's row current, so that the field
 * reads that follow return that operator's values. Add and edit write through the operator set. An
 * Exception shows its message and reopens the editor with the typed values.
 */
#include "operators_frm.h"

#include "ui_operators_frm.h"

#include "operator_editor_frm.h"
#include "support/action.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/messages.h"
#include "users/operator_set.h"
#include "users/rights.h"

TOperatorsFrm::TOperatorsFrm(QWidget *parent)
    : TAInfoDlgFrm(parent), ui(std::make_unique<Ui::TOperatorsFrm>()), m_editor(new TOperatorEditorFrm(this)),
      m_operators(std::make_unique<TOperatorSet>())
{
    SetupUi(*ui);
    TDataSet *data = m_operators->DataSet();
    // Each row's user-id column becomes one list entry, in dataset order. Later inserts and
    // deletes don't reload this list, so the click handlers update it themselves.
    for (int row = 0; row < data->RecordCount(); ++row)
        ui->ListView1->addItem(data->RowValue(row, m_operators->UserIdField()->Index()).toString());

    connect(ui->btnProperty1, &QPushButton::clicked, this, ActionSlot(this, &TOperatorsFrm::PropertyClick));
    connect(ui->btnAdd1, &QPushButton::clicked, this, ActionSlot(this, &TOperatorsFrm::AddClick));
    connect(ui->btnDelete1, &QPushButton::clicked, this, ActionSlot(this, &TOperatorsFrm::DeleteClick));
    connect(ui->ListView1, &QListWidget::itemDoubleClicked, this,
            ActionSlot(this, &TOperatorsFrm::PropertyClick));
    connect(ui->ListView1, &QListWidget::itemSelectionChanged, this, &TOperatorsFrm::SelectionChanged);
    // Sets the starting button state: nothing is selected yet, so properties and delete start
    // disabled.
    SelectionChanged();
}

TOperatorsFrm::~TOperatorsFrm() = default;

void TOperatorsFrm::showEvent(QShowEvent *event)
{
    // the rights of this window's own commands follow those the main window added
    if (!m_rightsAdded) {
        // The flag is set before the loop, so rights are appended only on the first show even when
        // the window is shown again.
        m_rightsAdded = true;
        for (const TRightInfo &right : RightsOfGroup(TRightGroup::Management))
            m_editor->AddRight(right.CaptionText(), right.Number);
    }
    TAInfoDlgFrm::showEvent(event);
}

void TOperatorsFrm::SelectionChanged()
{
    const bool selected = !ui->ListView1->selectedItems().isEmpty();
    ui->btnProperty1->setEnabled(selected);
    ui->btnDelete1->setEnabled(selected);
}

bool TOperatorsFrm::FindSelected()
{
    const QList<QListWidgetItem *> selected = ui->ListView1->selectedItems();
    // The short-circuit skips the lookup when nothing is selected. A successful FindLogin leaves
    // that operator's row current, and the field reads in PropertyClick and DeleteClick depend on
    // that.
    return !selected.isEmpty() && m_operators->FindLogin(selected.first()->text());
}

void TOperatorsFrm::PropertyClick()
{
    if (!FindSelected())
        return;
    // Loads the editor from the row FindSelected just made current.
    m_editor->SetUserId(m_operators->UserIdField()->AsString());
    m_editor->SetPasswd(m_operators->PasswdField()->AsString());
    m_editor->SetEmpName(m_operators->NameField()->AsString());
    m_editor->SetEmpTel(m_operators->ContactField()->AsString());
    m_editor->SetEmpNote(m_operators->NoteField()->AsString());
    m_editor->SetRights(m_operators->RightsField()->AsString());
    // an error keeps what was typed, and the editor comes back
    while (Interaction().ExecDialog(m_editor) == QDialog::Accepted) {
        try {
            m_operators->UpdateOperator(m_editor->UserId(), m_editor->Passwd(), m_editor->Rights(),
                                        m_editor->EmpNote(), m_editor->EmpTel(), m_editor->EmpName());
            return;
        } catch (const Exception &error) {
            ShowInfo(error.Message());
        }
    }
}

void TOperatorsFrm::AddClick()
{
    m_editor->ResetEditor();
    while (Interaction().ExecDialog(m_editor) == QDialog::Accepted) {
        try {
            m_operators->InsertOperator(m_editor->UserId(), m_editor->Passwd(), m_editor->Rights(),
                                        m_editor->EmpNote(), m_editor->EmpTel(), m_editor->EmpName());
            // The list entry is added only after InsertOperator returned without throwing, so a
            // rejected insert leaves the list unchanged.
            ui->ListView1->addItem(m_editor->UserId());
            return;
        } catch (const Exception &error) {
            ShowInfo(error.Message());
        }
    }
}

void TOperatorsFrm::DeleteClick()
{
    if (!FindSelected())
        return;
    // The login is read while the row is still current, before DeleteOperator removes it.
    const QString loginId = m_operators->UserIdField()->AsString();
    if (!ConfirmDelete(loginId))
        return;
    m_operators->DeleteOperator(loginId);
    // Deleting the QListWidgetItem takes it out of the list widget. It is the entry that
    // FindSelected matched.
    delete ui->ListView1->selectedItems().first();
    // Re-evaluates the buttons against whatever is selected after the removal.
    SelectionChanged();
}
