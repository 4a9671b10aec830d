/*
 * Builds and sends error reports. ReportUnexpectedError first asks the user. Only on yes does it
 * gather the context (error text, the class handling the current event, the active window and
 * focused widget, the OS, the company and the time) and show the report dialog prefilled from it.
 * On OK, CanCloseOk posts the edited text under a busy cursor and lets the dialog close only when
 * the post succeeded.
 */
#include "bugger_frm.h"
#include "ui_bugger_frm.h"

#include "forms/busy_cursor.h"
#include "settings/company.h"
#include "support/action.h"
#include "support/bug_report.h"
#include "support/edit_rules.h"
#include "support/interaction.h"
#include "support/messages.h"

#include <QApplication>

TBuggerFrm::TBuggerFrm(const TBugContext &context, QWidget *parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TBuggerFrm>())
{
    SetupUi(*ui);
    ui->Memo1->setPlainText(BugReportText(context));
}

TBuggerFrm::~TBuggerFrm() = default;

QString TBuggerFrm::ReportText() const
{
    return MemoText(ui->Memo1->toPlainText());
}

bool TBuggerFrm::CanCloseOk()
{
    QString failure;
    bool sent = false;
    {
        const TBusyCursor busy;
        sent = PostReport(ReportText(), SupportContacts(), &failure);
    }
    if (sent)
        ShowInfo(QStringLiteral("报告成功！我们会尽快处理并与您联系，谢谢！"));
    else
        ShowInfo(failure);
    // False keeps the dialog open with the user's text for another try.
    return sent;
}

void ReportUnexpectedError(const std::exception &error)
{
    const QString message = ErrorMessageOf(error);
    // A no answer ends here, before any context is gathered.
    if (!AskErrorYesNo(ErrorPromptText(message, SupportContacts())))
        return;

    TBugContext context;
    context.ErrorMessage = message;
    context.SenderClass = CurrentEventSenderClass();
    // With no event sender recorded, the application object's class name is used instead.
    if (context.SenderClass.isEmpty() && qApp)
        context.SenderClass = QString::fromLatin1(qApp->metaObject()->className());
    if (const QWidget *active = QApplication::activeWindow())
        context.ActiveForm = active->objectName();
    if (const QWidget *focus = QApplication::focusWidget())
        context.ActiveControl = focus->objectName();
    context.Os = OsDescription(CurrentOsVersion());
    context.CompanyName = GlobalCompany().CompanyName;
    context.Time = Interaction().Now();
    TBuggerFrm frm(context, QApplication::activeWindow());
    Interaction().ExecDialog(&frm);
}
