// The password dialog driven as a person would, through the operator's password change: new passwords
// that differ keep the dialog open with both emptied, a wrong current password brings the dialog back with
// the fields as they were, and a change saves.
#include "form_driving.h"
#include "forms/qz_edit.h"
#include "scripted_interaction.h"
#include "test_database.h"
#include "users/login.h"
#include "users/operator.h"
#include "users/password_changer_frm.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Focuses the named edit and selects all of its text first, so the typed keys replace what the
// field holds instead of being appended to it.
void Type(QWidget *form, const char *field, const QString &text)
{
    auto *edit = Child<QLineEdit>(form, field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Clicks the button named "OkBtn1" with the mouse, so the dialog reacts through the same path as a
// person's click.
void PressOk(QDialog *dialog)
{
    QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
}

// The message texts the program is expected to show. They are compared exactly, including the
// leading line break and trailing tab of the last two.
const QString Mismatch = u"两次输入的新密码不一样,请确认并重新输入."_s;
const QString WrongCurrent = u"\r\n当前密码验证失败,请确认并重新输入.\t"_s;
const QString Changed = u"\r\n密码更改成功! 下次登陆时请使用新密码.\t"_s;

} // namespace

class TestPasswordChangerFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fields();
    void differentNewPasswordsKeepDialogOpen();
    void wrongCurrentPasswordComesBackAsTyped();

private:
    std::unique_ptr<TTestDatabase> m_db;
};

// Each test function gets a fresh database with one operator, zhang with password Pw1, and starts
// logged in as that operator. The current operator is cleared before logging in, so nothing
// carries over from an earlier test.
void TestPasswordChangerFrm::init()
{
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    QVERIFY(m_db->Exec(u"insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
                       "('zhang', 'Pw1', '张三', '', '', ',9,')"_s));
    CurrentOperator().Clear();
    QVERIFY(TryLogin(u"zhang"_s, u"Pw1"_s));
}

void TestPasswordChangerFrm::cleanup()
{
    // The operator is cleared before the database is dropped, the reverse of the order in which
    // init sets them up.
    CurrentOperator().Clear();
    m_db.reset();
}

void TestPasswordChangerFrm::fields()
{
    TPasswordChangerFrm dialog;
    QCOMPARE(dialog.objectName(), u"PasswordChangerFrm"_s);
    QCOMPARE(dialog.windowTitle(), u"更改密码"_s);
    dialog.SetUserId(u"zhang"_s);
    auto *user = Child<QLineEdit>(&dialog, "edtUserId1");
    QCOMPARE(user->text(), u"zhang"_s);
    QVERIFY(user->isReadOnly());
    const char *const labels[][2] = {{"lblUserId1", "当前用户"},
                                     {"lblPrePasswd1", "当前密码"},
                                     {"lblNewPasswd1", "新密码"},
                                     {"lblNewPasswd2", "新密码验证"}};
    for (const auto &[name, caption] : labels)
        QCOMPARE(Child<QLabel>(&dialog, name)->text(), QString::fromUtf8(caption));
    for (const char *name : {"edtPrePasswd1", "edtNewPasswd1", "edtNewPasswd2"}) {
        auto *edit = Child<TqzEdit>(&dialog, name);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(edit->text().isEmpty());
    }
    QVERIFY(ShowActive(&dialog));
    // Focus is checked after the dialog is shown active, because QApplication::focusWidget reports
    // only a widget of the active window.
    QCOMPARE(QApplication::focusWidget(), Child<QWidget>(&dialog, "edtPrePasswd1"));
}

void TestPasswordChangerFrm::differentNewPasswordsKeepDialogOpen()
{
    // QVERIFY and QCOMPARE return void from the function they are in, which cannot compile inside
    // a script that must return an int. The script therefore records what it sees in these locals,
    // and the test checks them once ChangePassword returns.
    TScriptedScope scripted;
    bool keptOpen = false;
    bool emptied = false;
    bool focusOnFirst = false;
    QString currentKept;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        auto *dialog = static_cast<QDialog *>(form);
        if (!ShowActive(dialog))
            return ScriptFailure(QStringLiteral("the dialog shown and active"), DescribeDialog(form));
        Type(form, "edtPrePasswd1", u"Pw1"_s);
        Type(form, "edtNewPasswd1", u"New2"_s);
        // New2 and new2 differ only in case, so the test also requires the two new passwords to be
        // compared case-sensitively.
        Type(form, "edtNewPasswd2", u"new2"_s);
        PressOk(dialog);
        // Read right after the click: a mismatch is handled inside the running dialog, which stays
        // shown with both new fields emptied and the focus back on the first of them.
        keptOpen = dialog->isVisible();
        emptied = Child<QLineEdit>(form, "edtNewPasswd1")->text().isEmpty() &&
                  Child<QLineEdit>(form, "edtNewPasswd2")->text().isEmpty();
        focusOnFirst = QApplication::focusWidget() == Child<QWidget>(form, "edtNewPasswd1");
        currentKept = Child<QLineEdit>(form, "edtPrePasswd1")->text();
        // Only the new passwords are typed again; the current password is still the Pw1 typed
        // before.
        Type(form, "edtNewPasswd1", u"New2"_s);
        Type(form, "edtNewPasswd2", u"New2"_s);
        PressOk(dialog);
        return ClosedResult(dialog);
    });
    TPasswordChangerFrm frm;
    QVERIFY(CurrentOperator().ChangePassword(frm));
    QVERIFY(keptOpen);
    QVERIFY(emptied);
    QVERIFY(focusOnFirst);
    QCOMPARE(currentKept, u"Pw1"_s);
    // One dialog run in all: the mismatch never closes the dialog, so ChangePassword runs it only
    // once.
    QCOMPARE(scripted->Dialogs.size(), 1);
    QCOMPARE(scripted->Dialogs.first().ObjectName, u"PasswordChangerFrm"_s);
    QCOMPARE(scripted->MessageTexts(), (QStringList{Mismatch, Changed}));
    QCOMPARE(CurrentOperator().Password, u"New2"_s);
    QCOMPARE(TTestDatabase::Rows(u"select [Password] from operator where LoginId='zhang'"_s),
             QStringList{u"New2"_s});
}

void TestPasswordChangerFrm::wrongCurrentPasswordComesBackAsTyped()
{
    TScriptedScope scripted;
    scripted->DialogScripts.enqueue([](QWidget *form) {
        auto *dialog = static_cast<QDialog *>(form);
        if (!ShowActive(dialog))
            return ScriptFailure(QStringLiteral("the dialog shown and active"), DescribeDialog(form));
        // pw1 differs from the stored Pw1 only in case, so this fails only if the current password
        // is checked case-sensitively.
        Type(form, "edtPrePasswd1", u"pw1"_s);
        Type(form, "edtNewPasswd1", u"New2"_s);
        Type(form, "edtNewPasswd2", u"New2"_s);
        PressOk(dialog);
        return ClosedResult(dialog);
    });
    QStringList shownAgain;
    // The second script sees the dialog as it comes back after the failure message and records its
    // four fields in order. Rejecting it ends the change without saving, so ChangePassword returns
    // false.
    scripted->DialogScripts.enqueue([&shownAgain](QWidget *form) {
        for (const char *name : {"edtUserId1", "edtPrePasswd1", "edtNewPasswd1", "edtNewPasswd2"})
            shownAgain.append(Child<QLineEdit>(form, name)->text());
        return int(QDialog::Rejected);
    });
    TPasswordChangerFrm frm;
    QVERIFY(!CurrentOperator().ChangePassword(frm));
    QCOMPARE(scripted->Dialogs.size(), 2);
    QCOMPARE(shownAgain, (QStringList{u"zhang"_s, u"pw1"_s, u"New2"_s, u"New2"_s}));
    QCOMPARE(scripted->MessageTexts(), QStringList{WrongCurrent});
    // Both the logged-in operator and the stored row keep the old password.
    QCOMPARE(CurrentOperator().Password, u"Pw1"_s);
    QCOMPARE(TTestDatabase::Rows(u"select [Password] from operator where LoginId='zhang'"_s),
             QStringList{u"Pw1"_s});
}

QTEST_MAIN(TestPasswordChangerFrm)
#include "test_password_changer_frm.moc"
