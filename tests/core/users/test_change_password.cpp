// Changing one's own password through a stand-in for the dialog: the check of the current password, a
// refused statement, an account gone meanwhile, and a change that takes effect at once and at the next
// login.
#include "scripted_interaction.h"
#include "test_database.h"
#include "users/login.h"
#include "users/operator.h"

#include <functional>
#include <QList>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One run of the dialog: OK with the two passwords typed, or Cancel.
struct TRun
{
    // Execute returns this flag, so false makes ChangePassword see the dialog as cancelled.
    bool Ok = false;
    QString Current;
    QString New;
    std::function<void()> Before; // runs as the dialog opens (changing the database meanwhile)
};

// Builds a run that answers OK with the current and new texts, and optionally a step to run just
// before Execute returns.
TRun Ok(const QString &current, const QString &newPassword, std::function<void()> before = {})
{
    return {true, current, newPassword, std::move(before)};
}

// A default TRun, so Execute returns false with empty texts and no Before step.
TRun Cancel()
{
    return {};
}

// Scripted password dialog: each Execute takes the next TRun from Runs, and PrePasswd and
// NewPasswd report the texts of the run last taken, so they only mean something after an Execute.
// Executed counts how often ChangePassword reopened the dialog.
class TFakePasswordPrompt : public TPasswordPrompt
{
public:
    QList<TRun> Runs; // Cancel when empty
    // Records the id ChangePassword hands over, so a test can check that it was the current
    // operator's.
    QString UserId;
    int Executed = 0;

    void SetUserId(const QString &loginId) override { UserId = loginId; }
    bool Execute() override
    {
        ++Executed;
        // takeFirst uses each scripted run once, so a loop that reopens the dialog more often than
        // scripted ends on a Cancel rather than repeating the last answer.
        m_run = Runs.isEmpty() ? Cancel() : Runs.takeFirst();
        // Runs before the result is returned, so a database change made here is already in place
        // when ChangePassword checks and saves the answer.
        if (m_run.Before)
            m_run.Before();
        return m_run.Ok;
    }
    QString PrePasswd() const override { return m_run.Current; }
    QString NewPasswd() const override { return m_run.New; }

private:
    TRun m_run;
};

// Expected message texts, compared exactly, including the leading CR LF and trailing tab.
const QString WrongCurrent = u"\r\n当前密码验证失败,请确认并重新输入.\t"_s;
const QString Changed = u"\r\n密码更改成功! 下次登陆时请使用新密码.\t"_s;

// Each row comes back as the login id and password joined by a space, ordered by LoginId, so sa
// with its empty password reads "sa ".
QStringList Passwords()
{
    return TTestDatabase::Rows(u"select LoginId, [Password] from operator order by LoginId"_s);
}

} // namespace

class TestChangePassword : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void changeTakesEffectAtOnceAndAtNextLogin();
    void wrongCurrentPasswordAsksAgain();
    void cancelChangesNothing();
    void emptyNewPasswordIsAllowed();
    void refusedStatementAsksAgain();
    void deletedAccountIsNotReportedAsChanged();

private:
    // Rebuilt in init for every test function, so no test sees another's rows.
    std::unique_ptr<TTestDatabase> m_db;
};

void TestChangePassword::init()
{
    // The fresh database already holds sa (it shows up in Passwords); zhang and li are added with
    // the same password, so a change can be seen to reach only one row.
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    QVERIFY(m_db->Exec(u"insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
                       "('zhang', 'Pw1', '张三', '', '', ',9,')"_s));
    QVERIFY(m_db->Exec(u"insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
                       "('li', 'Pw1', '李四', '', '', '')"_s));
    // Clearing first means the login below loads zhang into an empty CurrentOperator rather than
    // over another test's operator.
    CurrentOperator().Clear();
    // Every test starts logged in as zhang with Pw1, which is what ChangePassword checks the typed
    // current password against.
    QVERIFY(TryLogin(u"zhang"_s, u"Pw1"_s));
}

void TestChangePassword::cleanup()
{
    // Cleared before the database goes, so no operator outlives the rows it was loaded from.
    CurrentOperator().Clear();
    m_db.reset();
}

void TestChangePassword::changeTakesEffectAtOnceAndAtNextLogin()
{
    // While this scope lives, messages are recorded in scripted->Messages, not shown.
    TScriptedScope scripted;
    TFakePasswordPrompt prompt;
    // The new password has non-ASCII characters, so the update and the later login must carry them
    // through unchanged.
    prompt.Runs = {Ok(u"Pw1"_s, u"新Pw2"_s)};
    QVERIFY(CurrentOperator().ChangePassword(prompt));
    QCOMPARE(prompt.UserId, u"zhang"_s);
    QCOMPARE(prompt.Executed, 1);
    QCOMPARE(scripted->MessageTexts(), QStringList{Changed});
    QCOMPARE(scripted->Messages.first().Kind, TMsgKind::Information);
    QCOMPARE(CurrentOperator().Password, u"新Pw2"_s);
    // Only this operator's row changed.
    QCOMPARE(Passwords(), (QStringList{u"li Pw1"_s, u"sa "_s, u"zhang 新Pw2"_s}));

    // The same object now wants the new password as the current one.
    TFakePasswordPrompt again;
    // The old password is now refused because the in-memory password was replaced; the Cancel that
    // follows ends the loop, so ChangePassword returns false.
    again.Runs = {Ok(u"Pw1"_s, u"x"_s), Cancel()};
    QVERIFY(!CurrentOperator().ChangePassword(again));
    QCOMPARE(scripted->LastMessageText(), WrongCurrent);

    // The old password no longer logs in, so the change reached the stored row as well.
    QVERIFY(!TryLogin(u"zhang"_s, u"Pw1"_s));
    QVERIFY(TryLogin(u"zhang"_s, u"新Pw2"_s));
}

void TestChangePassword::wrongCurrentPasswordAsksAgain()
{
    TScriptedScope scripted;
    TFakePasswordPrompt prompt;
    // Three attempts: a case variant, an empty field, then the right one, so the current password
    // is compared exactly and each wrong one reopens the dialog.
    prompt.Runs = {Ok(u"pw1"_s, u"New"_s), Ok(QString(), u"New"_s), Ok(u"Pw1"_s, u"New"_s)};
    QVERIFY(CurrentOperator().ChangePassword(prompt));
    QCOMPARE(prompt.Executed, 3);
    QCOMPARE(scripted->MessageTexts(), (QStringList{WrongCurrent, WrongCurrent, Changed}));
    QCOMPARE(CurrentOperator().Password, u"New"_s);
}

void TestChangePassword::cancelChangesNothing()
{
    const QStringList before = Passwords();
    TScriptedScope scripted;
    TFakePasswordPrompt prompt;
    // A wrong current password followed by Cancel: ChangePassword returns false and neither memory
    // nor database changes.
    prompt.Runs = {Ok(u"bad"_s, u"New"_s), Cancel()};
    QVERIFY(!CurrentOperator().ChangePassword(prompt));
    QCOMPARE(prompt.Executed, 2);
    QCOMPARE(scripted->MessageTexts(), QStringList{WrongCurrent});
    QCOMPARE(CurrentOperator().Password, u"Pw1"_s);
    QCOMPARE(Passwords(), before);
}

void TestChangePassword::emptyNewPasswordIsAllowed()
{
    TScriptedScope scripted;
    TFakePasswordPrompt prompt;
    // An empty new password is not refused.
    prompt.Runs = {Ok(u"Pw1"_s, QString())};
    QVERIFY(CurrentOperator().ChangePassword(prompt));
    QCOMPARE(CurrentOperator().Password, QString());
    // Stored as an empty text, which an empty field matches.
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from operator where LoginId='zhang' and [Password]=''"_s),
             QStringList{u"1"_s});
    // The empty field at login matches the empty stored password.
    QVERIFY(TryLogin(u"zhang"_s, QString()));
}

void TestChangePassword::refusedStatementAsksAgain()
{
    // The trigger aborts every update on operator, so saving the password fails in the database.
    QVERIFY(m_db->Exec(u"create trigger refuse_password before update on operator "
                       "begin select raise(abort, 'password refused'); end"_s));
    const QStringList before = Passwords();
    TScriptedScope scripted;
    TFakePasswordPrompt prompt;
    prompt.Runs = {Ok(u"Pw1"_s, u"New"_s), Cancel()};
    QVERIFY(!CurrentOperator().ChangePassword(prompt));
    QCOMPARE(prompt.Executed, 2);
    // Only the database error is shown, not the wrong-password message, and the text carries both
    // the trigger's message and the update statement.
    QCOMPARE(scripted->Messages.size(), 1);
    const QString error = scripted->LastMessageText();
    QVERIFY2(error.contains(u"password refused"_s), qPrintable(error));
    QVERIFY2(error.contains(u"update operator set [Password]=:Password where LoginId=:LoginId"_s),
             qPrintable(error));
    // A failed save leaves the in-memory password as it was too.
    QCOMPARE(CurrentOperator().Password, u"Pw1"_s);
    QCOMPARE(Passwords(), before);

    // Back in the dialog after the error, the next OK saves once the database accepts it.
    scripted->Messages.clear();
    // Reset the scripted state; the first run still hits the trigger, and the second drops it in
    // Before just before its save, giving two messages: the error, then Changed.
    prompt.Executed = 0;
    prompt.Runs = {Ok(u"Pw1"_s, u"New"_s),
                   Ok(u"Pw1"_s, u"New"_s, [this] { m_db->Exec(u"drop trigger refuse_password"_s); })};
    QVERIFY(CurrentOperator().ChangePassword(prompt));
    QCOMPARE(prompt.Executed, 2);
    QCOMPARE(scripted->Messages.size(), 2);
    QCOMPARE(scripted->LastMessageText(), Changed);
    QCOMPARE(CurrentOperator().Password, u"New"_s);
    QVERIFY(TryLogin(u"zhang"_s, u"New"_s));
}

void TestChangePassword::deletedAccountIsNotReportedAsChanged()
{
    // The row goes while zhang stays loaded in memory, so the update matches no row.
    QVERIFY(m_db->Exec(u"delete from operator where LoginId='zhang'"_s));
    TScriptedScope scripted;
    TFakePasswordPrompt prompt;
    prompt.Runs = {Ok(u"Pw1"_s, u"New"_s), Cancel()};
    QVERIFY(!CurrentOperator().ChangePassword(prompt));
    // The dialog reopens after that message just as after a refused statement, and the message
    // names the login id.
    QCOMPARE(prompt.Executed, 2);
    QCOMPARE(scripted->Messages.size(), 1);
    QVERIFY(scripted->LastMessageText() != Changed);
    QVERIFY2(scripted->LastMessageText().contains(u"zhang"_s), qPrintable(scripted->LastMessageText()));
    QCOMPARE(CurrentOperator().Password, u"Pw1"_s);
}

QTEST_GUILESS_MAIN(TestChangePassword)
#include "test_change_password.moc"
