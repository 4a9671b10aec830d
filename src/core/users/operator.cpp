/*
 * Keeps one operator account in memory. It loads the account by login id through the shared record
 * set, checks its password and rights, and writes a new password. Rights are stored as one text of
 * ",n," tokens appended one after another, so a right is held when its token occurs anywhere in
 * that text; the superuser holds every right. CurrentOperator is the single instance for the
 * signed-in session.
 */
#include "operator.h"

#include "data/database.h"
#include "data/record_set.h"
#include "support/errors.h"
#include "support/messages.h"

// Resets every field at once by assigning a default-constructed operator.
void TOperator::Clear()
{
    *this = TOperator();
}

bool TOperator::LoadOperator(const QString &loginId)
{
    // The shared scratch record set is reused; its data set is closed at the end on both paths,
    // found or not.
    TRecordSet &scratch = GlobalRecordSet();
    const int count = scratch.Query(
        QStringLiteral(
            "select LoginId,Password,Name,Contact,[Note],Rights from operator where LoginId=:LoginId"),
        {DBParam(QStringLiteral("LoginId"), loginId)});
    bool loaded = false;
    // Zero rows, or more than one, leaves every field as it was and gives false.
    if (count == 1) {
        TDataSet *data = scratch.DataSet();
        data->First();
        LoginId = data->Field(0)->AsString();
        Password = data->Field(1)->AsString();
        Name = data->Field(2)->AsString();
        Contact = data->Field(3)->AsString();
        Note = data->Field(4)->AsString();
        Rights = data->Field(5)->AsString();
        loaded = true;
    }
    scratch.DataSet()->Close();
    return loaded;
}

bool TOperator::CheckPassword(const QString &password) const
{
    // An operator never loaded (empty LoginId) fails even when the stored and given passwords are
    // both empty.
    return !LoginId.isEmpty() && Password == password;
}

bool TOperator::HasRight(int n) const
{
    return IsSuperUser() || RightsTextHolds(Rights, n);
}

bool TOperator::CheckRight(int n, bool stop) const
{
    // A refusal shows a message carrying the right's number; with stop, Abort follows the message,
    // otherwise false is returned.
    const bool held = HasRight(n);
    if (!held) {
        ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(n));
        if (stop)
            Abort();
    }
    return held;
}

void TOperator::RequireSa() const
{
    if (IsSuperUser())
        return;
    ShowInfo(QStringLiteral("只有系统用户(sa)才能执行此操作."));
    Abort();
}

void TOperator::SavePassword(const QString &newPassword) const
{
    const QString sql = QStringLiteral("update operator set [Password]=:Password where LoginId=:LoginId");
    // A text, never null: an empty password is stored as an empty text, as the login compares it.
    GlobalDatabase().ExecOneRow(
        sql,
        {TextParam(QStringLiteral("Password"), newPassword), DBParam(QStringLiteral("LoginId"), LoginId)},
        QStringLiteral("找不到登陆名为 %1 的操作员, 密码没有更改.").arg(LoginId));
}

// Loops until the prompt is cancelled (false) or a password is saved (true). A wrong current
// password or a database error shows a message and opens the prompt again. Password in memory
// changes only after SavePassword succeeded.
bool TOperator::ChangePassword(TPasswordPrompt &prompt)
{
    prompt.SetUserId(LoginId);
    for (;;) {
        if (!prompt.Execute())
            return false;
        if (prompt.PrePasswd() != Password) {
            ShowInfo(QStringLiteral("当前密码验证失败,请确认并重新输入."));
            continue;
        }
        const QString newPassword = prompt.NewPasswd();
        try {
            SavePassword(newPassword);
        } catch (const EDatabaseError &error) {
            ShowInfo(error.Message());
            continue;
        }
        Password = newPassword;
        ShowInfo(QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
        return true;
    }
}

QString RightToken(int n)
{
    // The commas make tokens exact: ",12," does not hold right 1 or right 2, since neither ",1,"
    // nor ",2," occurs in it.
    return QStringLiteral(",%1,").arg(n);
}

QString AddRight(const QString &rightsText, int n)
{
    return rightsText + RightToken(n);
}

QString RightsText(const QList<int> &rights)
{
    // RightsText({1, 12}) gives ",1,,12,"; an empty list gives an empty text, which holds no
    // right.
    QString text;
    for (const int right : rights)
        text = AddRight(text, right);
    return text;
}

bool RightsTextHolds(const QString &rightsText, int n)
{
    return rightsText.contains(RightToken(n));
}

TOperator &CurrentOperator()
{
    static TOperator current;
    return current;
}
