/*
 * Collects feedback. The constructor prefills five contact fields from the company settings,
 * empties the note and puts focus there. Feedback reads every field back, and CanCloseOk posts the
 * formatted text to the support contacts. The prompt check box writes its setting on each click,
 * whether the form then ends with OK or Cancel.
 */
#include "feedback_frm.h"
#include "ui_feedback_frm.h"

#include "app/globals.h"
#include "forms/busy_cursor.h"
#include "settings/company.h"
#include "settings/key_value.h"
#include "support/bug_report.h"
#include "support/edit_rules.h"
#include "support/messages.h"

#include <QPushButton>

TFeedbackFrm::TFeedbackFrm(QWidget *parent) : TADlgFrm(parent), ui(std::make_unique<Ui::TFeedbackFrm>())
{
    SetupUi(*ui);
    // The inherited OK button is relabelled as the submit button, with S as its accelerator.
    OkBtn1->setText(QStringLiteral("提交(&S)"));

    ui->chkPrompt1->setChecked(GlobalKeyValue().GetBool(SettingKey::FeedbackPrompt));
    // The choice counts at once, also when the form is then cancelled.
    connect(ui->chkPrompt1, &QCheckBox::clicked, this,
            [](bool checked) { GlobalKeyValue().SetValue(SettingKey::FeedbackPrompt, checked); });

    ui->memNote1->clear();
    // Only company, address, zip, contact person and phone are prefilled. The email field keeps
    // what the form starts with, though Feedback reads it back.
    const TFeedback contacts = CompanyFeedback(GlobalCompany());
    ui->edtCompany1->setText(contacts.Company);
    ui->edtAddress1->setText(contacts.Address);
    ui->edtZip1->setText(contacts.Zip);
    ui->edtLinkman1->setText(contacts.Linkman);
    ui->edtLinkTel1->setText(contacts.LinkTel);
    ui->memNote1->setFocus();
}

TFeedbackFrm::~TFeedbackFrm() = default;

TFeedback TFeedbackFrm::Feedback() const
{
    TFeedback feedback;
    feedback.Company = ui->edtCompany1->text();
    feedback.Address = ui->edtAddress1->text();
    feedback.Zip = ui->edtZip1->text();
    feedback.Linkman = ui->edtLinkman1->text();
    feedback.LinkTel = ui->edtLinkTel1->text();
    feedback.Email = ui->edtEmail1->text();
    feedback.Note = MemoText(ui->memNote1->toPlainText());
    return feedback;
}

bool TFeedbackFrm::CanCloseOk()
{
    QString failure;
    bool sent = false;
    {
        const TBusyCursor busy;
        // The block ends before the message shows, so the normal cursor is back for it.
        sent = PostReport(FeedbackText(Feedback()), SupportContacts(), &failure);
    }
    // Shows one plain message either way: the success text or the reason the post gave. False
    // keeps the form open with what was typed.
    ShowPlainMessage(sent ? FeedbackSentMessage : failure);
    return sent;
}
