/*
 * Edits one operator through properties that read and write the dialog's boxes directly, with the
 * rights held as a checkable list. The caller adds the rights with AddRight first, then sets the
 * properties; SetRights only checks or clears items already in the list, so rights added later
 * stay unchecked. Rights and SetRights convert between the checked items' numbers and the rights
 * text through RightsText and RightsTextHolds. CanCloseOk only validates; storing is left to
 * whoever reads the properties after OK.
 */
#include "operator_editor_frm.h"

#include "ui_operator_editor_frm.h"

#include "support/messages.h"
#include "users/operator.h"

TOperatorEditorFrm::TOperatorEditorFrm(QWidget *parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TOperatorEditorFrm>())
{
    SetupUi(*ui);
    // a double click on a right turns it on or off
    connect(ui->lstRights1, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

TOperatorEditorFrm::~TOperatorEditorFrm() = default;

void TOperatorEditorFrm::AddRight(const QString &caption, int number)
{
    auto *item = new QListWidgetItem(caption, ui->lstRights1);
    // ItemIsUserCheckable lets a click toggle the box; the double-click handler in the constructor
    // toggles it as well.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, number);
}

void TOperatorEditorFrm::ResetEditor()
{
    for (QLineEdit *box :
         {ui->edtUserId1, ui->edtEmpName1, ui->edtEmpTel1, ui->edtEmpNote1, ui->edtPasswd1, ui->edtPasswd2})
        box->clear();
    SetRights(QString());
    // The box is re-enabled here because clearing it does not go through SetUserId.
    ui->edtUserId1->setEnabled(true);
}

QString TOperatorEditorFrm::UserId() const
{
    return ui->edtUserId1->text();
}

void TOperatorEditorFrm::SetUserId(const QString &value)
{
    ui->edtUserId1->setText(value);
    // disabled, the box takes the dialog's colour
    ui->edtUserId1->setEnabled(value.isEmpty());
}

QString TOperatorEditorFrm::EmpName() const
{
    return ui->edtEmpName1->text();
}

void TOperatorEditorFrm::SetEmpName(const QString &value)
{
    ui->edtEmpName1->setText(value);
}

QString TOperatorEditorFrm::EmpTel() const
{
    return ui->edtEmpTel1->text();
}

void TOperatorEditorFrm::SetEmpTel(const QString &value)
{
    ui->edtEmpTel1->setText(value);
}

QString TOperatorEditorFrm::EmpNote() const
{
    return ui->edtEmpNote1->text();
}

void TOperatorEditorFrm::SetEmpNote(const QString &value)
{
    ui->edtEmpNote1->setText(value);
}

QString TOperatorEditorFrm::Passwd() const
{
    return ui->edtPasswd1->text();
}

void TOperatorEditorFrm::SetPasswd(const QString &value)
{
    ui->edtPasswd1->setText(value);
    ui->edtPasswd2->setText(value);
}

QString TOperatorEditorFrm::Rights() const
{
    QList<int> checked;
    for (int i = 0; i < ui->lstRights1->count(); ++i) {
        const QListWidgetItem *item = ui->lstRights1->item(i);
        if (item->checkState() == Qt::Checked)
            checked.append(item->data(Qt::UserRole).toInt());
    }
    // Items are visited in list order, so the numbers reach RightsText in the order AddRight added
    // them.
    return RightsText(checked);
}

void TOperatorEditorFrm::SetRights(const QString &value)
{
    for (int i = ui->lstRights1->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = ui->lstRights1->item(i);
        // Each item is set one way or the other, so rights missing from the text are cleared
        // rather than left as they were.
        item->setCheckState(RightsTextHolds(value, item->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                     : Qt::Unchecked);
    }
}

bool TOperatorEditorFrm::CanCloseOk()
{
    if (UserId().isEmpty()) {
        ShowInfo(QStringLiteral("必须填写登陆名."));
        ui->edtUserId1->setFocus();
        return false;
    }
    if (ui->edtPasswd1->text() != ui->edtPasswd2->text()) {
        ShowInfo(QStringLiteral("两次输入的密码不一样,请重新输入."));
        // Both boxes are emptied so the password must be typed twice anew.
        ui->edtPasswd1->clear();
        ui->edtPasswd2->clear();
        ui->edtPasswd1->setFocus();
        return false;
    }
    return true;
}
