/*
 * Builds a TMessageRequest for each kind of box and hands it to Interaction().MessageBox. The
 * asking functions turn the button it returns into a bool. ShowInfo pads its text and the two
 * confirmations wrap their subject in a fixed question; every other text is passed as given.
 * Requests that set no Buttons keep the request's default buttons.
 */
#include "messages.h"

#include "interaction.h"

#include "app/globals.h"

void ShowInfo(const QString &text)
{
    TMessageRequest request;
    request.Kind = TMsgKind::Information;
    request.Caption = InfoCaption;
    // The text is padded with a line break above and a tab after, so "已保存" becomes "\r\n已保存\t".
    request.Text = QStringLiteral("\r\n") + text + QStringLiteral("\t");
    Interaction().MessageBox(request);
}

void ShowPlainMessage(const QString &text)
{
    TMessageRequest request;
    request.Kind = TMsgKind::Information;
    request.Caption = AppTitle;
    request.Text = text;
    Interaction().MessageBox(request);
}

void ShowMessage(TMsgKind kind, const QString &caption, const QString &text)
{
    TMessageRequest request;
    request.Kind = kind;
    request.Caption = caption;
    request.Text = text;
    Interaction().MessageBox(request);
}

void ShowInformation(const QString &text)
{
    ShowMessage(TMsgKind::Information, InfoCaption, text);
}

void ShowWarning(const QString &text)
{
    ShowMessage(TMsgKind::Warning, WarningCaption, text);
}

// Shared by the OK/Cancel questions: true only when the box returns Ok, false for Cancel or any
// other returned button.
static bool AskOkCancel(TMsgKind kind, const QString &caption, const QString &text)
{
    TMessageRequest request;
    request.Kind = kind;
    request.Caption = caption;
    request.Text = text;
    request.Buttons = int(TMsgButton::Ok) | int(TMsgButton::Cancel);
    request.DefaultButton = TMsgButton::Ok;
    return Interaction().MessageBox(request) == TMsgButton::Ok;
}

bool ConfirmDelete(const QString &what)
{
    // An empty what falls back to "当前记录", so ConfirmDelete() with no argument asks about the
    // current record.
    const QString subject = what.isEmpty() ? QStringLiteral("当前记录") : what;
    return AskOkCancel(TMsgKind::Warning, WarningCaption,
                       QStringLiteral("\r您确定要删除 %1 吗?\t\t").arg(subject));
}

bool ConfirmAction(const QString &action)
{
    return AskOkCancel(TMsgKind::Question, ConfirmCaption,
                       QStringLiteral("\r您确定要 %1 吗?\t\t").arg(action));
}

bool AskQuestion(const QString &text)
{
    return AskOkCancel(TMsgKind::Question, ConfirmCaption, text);
}

bool AskWarningOkCancel(const QString &text)
{
    return AskOkCancel(TMsgKind::Warning, WarningCaption, text);
}

// Same as AskOkCancel but with Yes and No; only Yes gives true.
static bool AskYesNo(TMsgKind kind, const QString &caption, const QString &text)
{
    TMessageRequest request;
    request.Kind = kind;
    request.Caption = caption;
    request.Text = text;
    request.Buttons = int(TMsgButton::Yes) | int(TMsgButton::No);
    request.DefaultButton = TMsgButton::Yes;
    return Interaction().MessageBox(request) == TMsgButton::Yes;
}

bool AskWarningYesNo(const QString &text)
{
    return AskYesNo(TMsgKind::Warning, WarningCaption, text);
}

bool AskErrorYesNo(const QString &text)
{
    return AskYesNo(TMsgKind::Error, ErrorCaption, text);
}

QString RepeatChar(QChar ch, int n)
{
    // QString(n, ch) is never given a negative count: n of 0 or less yields an empty string, and
    // RepeatChar('-', 3) gives "---".
    return n > 0 ? QString(n, ch) : QString();
}
