// The current operator: the ",n," rule, sa passing every check, the refusal message with and without stop,
// RequireSa, loading an operator and checking a password.
#include "app/app_init.h"
#include "data/record_set.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "test_database.h"
#include "users/operator.h"
#include "users/rights.h"

#include <QTest>

namespace {

// Builds an operator in memory with just an id, rights text and password, so these checks need no
// database.
TOperator Operator(const QString &loginId, const QString &rights, const QString &password = QString())
{
    TOperator op;
    op.LoginId = loginId;
    op.Rights = rights;
    op.Password = password;
    return op;
}

// Expected refusal text with the right's number put in at %1, e.g. Refusal(24) for right 24.
QString Refusal(int n)
{
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(n);
}

} // namespace

class TestOperator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hasRight_data();
    void hasRight();
    void checkRightHeld();
    void checkRightWithoutStop();
    void checkRightWithStop();
    void requireSa_data();
    void requireSa();
    void loadOperator();
    void loadOperatorNotFound();
    void checkPassword_data();
    void checkPassword();
    void currentOperator();
};

void TestOperator::hasRight_data()
{
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("held");
    // Under the ",n," rule, right 10 is held because ",10," occurs, while 11 and 100 are not even
    // though their digits appear in the text.
    const QString rights = QStringLiteral(",1,,10,");
    const QString op = QStringLiteral("op");
    QTest::newRow("1 granted") << op << rights << 1 << true;
    QTest::newRow("10 granted") << op << rights << 10 << true;
    QTest::newRow("0 not") << op << rights << 0 << false;
    QTest::newRow("11 not") << op << rights << 11 << false;
    QTest::newRow("100 not") << op << rights << 100 << false;
    QTest::newRow("empty rights") << op << QString() << 1 << false;
    // Rights beyond 10000 are granted the same way.
    QTest::newRow("10005 grantable") << op << QStringLiteral(",10005,") << 10005 << true;
    QTest::newRow("3 refused to others") << op << QStringLiteral(",9,,12,") << 3 << false;
    QTest::newRow("17 refused to others") << op << QStringLiteral(",9,,12,") << 17 << false;
    // sa holds every right even with empty rights text, but only the exact lower-case id with no
    // blank counts as sa.
    QTest::newRow("sa empty rights 1") << QStringLiteral("sa") << QString() << 1 << true;
    QTest::newRow("sa empty rights 3") << QStringLiteral("sa") << QString() << 3 << true;
    QTest::newRow("sa empty rights 17") << QStringLiteral("sa") << QString() << 17 << true;
    QTest::newRow("sa empty rights 100001") << QStringLiteral("sa") << QString() << 100001 << true;
    QTest::newRow("SA is not sa") << QStringLiteral("SA") << QString() << 1 << false;
    QTest::newRow("sa with blank is not sa") << QStringLiteral("sa ") << QString() << 1 << false;
    // With nobody loaded no right is held, not even 0.
    QTest::newRow("nobody loaded") << QString() << QString() << 1 << false;
    QTest::newRow("nobody loaded 0") << QString() << QString() << 0 << false;
}

void TestOperator::hasRight()
{
    QFETCH(QString, loginId);
    QFETCH(QString, rights);
    QFETCH(int, right);
    QFETCH(bool, held);
    QCOMPARE(Operator(loginId, rights).HasRight(right), held);
}

void TestOperator::checkRightHeld()
{
    TScriptedScope scripted;
    const TOperator op = Operator(QStringLiteral("op"), QStringLiteral(",9,"));
    // A held right passes with or without stop and shows nothing, and sa passes any number.
    QVERIFY(op.CheckRight(9, true));
    QVERIFY(op.CheckRight(9, false));
    QVERIFY(Operator(QStringLiteral("sa"), QString()).CheckRight(17, true));
    QVERIFY(scripted->Messages.isEmpty());
}

void TestOperator::checkRightWithoutStop()
{
    TScriptedScope scripted;
    const TOperator op = Operator(QStringLiteral("op"), QStringLiteral(",1,,10,"));
    bool result = true;
    // Without stop a refusal must come back as false, not as an exception.
    try {
        result = op.CheckRight(24, false);
    } catch (...) {
        QFAIL("CheckRight without stop must not raise");
    }
    QVERIFY(!result);
    // One Information message with only an OK button, carrying the right's number.
    QCOMPARE(scripted->Messages.size(), 1);
    QCOMPARE(scripted->Messages.first().Text, Refusal(24));
    QCOMPARE(scripted->Messages.first().Kind, TMsgKind::Information);
    QCOMPARE(scripted->Messages.first().Buttons, int(TMsgButton::Ok));
}

void TestOperator::checkRightWithStop()
{
    TScriptedScope scripted;
    const TOperator op = Operator(QStringLiteral("op"), QStringLiteral(",1,,10,"));
    // With stop the refusal message is shown first, then EAbort is thrown.
    QVERIFY_THROWS_EXCEPTION(EAbort, op.CheckRight(100001, true));
    QCOMPARE(scripted->MessageTexts(), QStringList{Refusal(100001)});
    // nobody logged in: refused as well
    QVERIFY_THROWS_EXCEPTION(EAbort, TOperator().CheckRight(9, true));
    QCOMPARE(scripted->LastMessageText(), Refusal(9));
}

void TestOperator::requireSa_data()
{
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<bool>("passes");
    QTest::newRow("sa") << QStringLiteral("sa") << true;
    QTest::newRow("operator") << QStringLiteral("op") << false;
    QTest::newRow("SA") << QStringLiteral("SA") << false;
    QTest::newRow("nobody") << QString() << false;
}

void TestOperator::requireSa()
{
    QFETCH(QString, loginId);
    QFETCH(bool, passes);
    TScriptedScope scripted;
    // all rights do not make a superuser
    const TOperator op = Operator(loginId, RightsText({9, 12, 10, 1, 3, 17, 10000, 100001}));
    if (passes) {
        op.RequireSa();
        QVERIFY(scripted->Messages.isEmpty());
    } else {
        QVERIFY_THROWS_EXCEPTION(EAbort, op.RequireSa());
        // Every failing id, including SA and an empty one, gets the same message before EAbort.
        QCOMPARE(scripted->MessageTexts(),
                 QStringList{QStringLiteral("\r\n只有系统用户(sa)才能执行此操作.\t")});
    }
}

void TestOperator::loadOperator()
{
    // A fresh database that already holds sa; zhang is added with every column set.
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
                       "('zhang', 'Pw1', '张三', '13800000000', '财务', ',9,,12,')")));
    TOperator op;
    QVERIFY(op.LoadOperator(QStringLiteral("zhang")));
    QCOMPARE(op.LoginId, QStringLiteral("zhang"));
    QCOMPARE(op.Password, QStringLiteral("Pw1"));
    QCOMPARE(op.Name, QStringLiteral("张三"));
    QCOMPARE(op.Contact, QStringLiteral("13800000000"));
    QCOMPARE(op.Note, QStringLiteral("财务"));
    QCOMPARE(op.Rights, QStringLiteral(",9,,12,"));
    // The load runs through the global record set with a parameter for the id, and the data set is
    // closed again afterwards.
    QCOMPARE(GlobalRecordSet().SqlText(),
             QStringLiteral(
                 "select LoginId,Password,Name,Contact,[Note],Rights from operator where LoginId=:LoginId"));
    QVERIFY(!GlobalRecordSet().DataSet()->Active());
    QVERIFY(op.HasRight(12));
    QVERIFY(!op.HasRight(1));

    TOperator sa;
    QVERIFY(sa.LoadOperator(QStringLiteral("sa")));
    QCOMPARE(sa.LoginId, QStringLiteral("sa"));
    QVERIFY(sa.Password.isEmpty());
    // sa loads with an empty stored password and holds Backup through the sa rule rather than
    // through its rights text.
    QVERIFY(sa.HasRight(Right::Backup));
}

void TestOperator::loadOperatorNotFound()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
                       "('zhang', 'Pw1', '张三', '', '', ',9,')")));
    TOperator op = Operator(QStringLiteral("li"), QStringLiteral(",1,"), QStringLiteral("old"));
    op.Name = QStringLiteral("李四");
    // Neither an unknown id nor zhang with a trailing blank is found, and a failed load leaves
    // each field from before in place.
    QVERIFY(!op.LoadOperator(QStringLiteral("wang")));
    QVERIFY(!op.LoadOperator(QStringLiteral("zhang ")));
    QCOMPARE(op.LoginId, QStringLiteral("li"));
    QCOMPARE(op.Password, QStringLiteral("old"));
    QCOMPARE(op.Name, QStringLiteral("李四"));
    QCOMPARE(op.Rights, QStringLiteral(",1,"));
    // The data set is closed after a failed load too.
    QVERIFY(!GlobalRecordSet().DataSet()->Active());

    TOperator empty;
    // An empty id finds nothing and the operator stays empty.
    QVERIFY(!empty.LoadOperator(QString()));
    QVERIFY(empty.IsEmpty());
}

void TestOperator::checkPassword_data()
{
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    const QString op = QStringLiteral("op");
    QTest::newRow("exact") << op << QStringLiteral("Secret") << QStringLiteral("Secret") << true;
    QTest::newRow("lower case") << op << QStringLiteral("Secret") << QStringLiteral("secret") << false;
    QTest::newRow("upper case") << op << QStringLiteral("Secret") << QStringLiteral("SECRET") << false;
    QTest::newRow("trailing blank") << op << QStringLiteral("Secret") << QStringLiteral("Secret ") << false;
    QTest::newRow("empty typed") << op << QStringLiteral("Secret") << QString() << false;
    // An empty stored password matches only an empty field.
    QTest::newRow("empty password") << QStringLiteral("sa") << QString() << QString() << true;
    QTest::newRow("empty password, text typed")
        << QStringLiteral("sa") << QString() << QStringLiteral("x") << false;
    QTest::newRow("chinese") << op << QStringLiteral("密码") << QStringLiteral("密码") << true;
    // With nobody loaded the check fails even though the empty typed and stored passwords match.
    QTest::newRow("nobody loaded") << QString() << QString() << QString() << false;
}

void TestOperator::checkPassword()
{
    QFETCH(QString, loginId);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    // The check runs on the operator in memory; no database is opened here.
    QCOMPARE(Operator(loginId, QString(), stored).CheckPassword(typed), ok);
}

void TestOperator::currentOperator()
{
    // The operator loaded as the current one is the one the program's checks consult: here the start-up's
    // question for the company name, which only an operator with the company right is asked.
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into operator(LoginId,[Password],Name,Contact,[Note],Rights) values "
                       "('zhang', '', '', '', '', ',10000,'), ('li', '', '', '', '', ',9,')")));
    QVERIFY(CurrentOperator().IsEmpty());
    // With nobody loaded there is no question: only zhang's right 10000 makes it asked, li's right
    // 9 does not, and Clear takes it away again.
    QVERIFY(!NeedsCompanyPrompt());
    QVERIFY(CurrentOperator().LoadOperator(QStringLiteral("zhang")));
    QVERIFY(NeedsCompanyPrompt());
    QVERIFY(CurrentOperator().LoadOperator(QStringLiteral("li")));
    QVERIFY(!NeedsCompanyPrompt());
    CurrentOperator().Clear();
    QVERIFY(CurrentOperator().IsEmpty());
    QVERIFY(!NeedsCompanyPrompt());
}

QTEST_GUILESS_MAIN(TestOperator)
#include "test_operator.moc"
