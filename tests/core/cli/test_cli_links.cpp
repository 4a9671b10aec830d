// lanshi-cli links: the tools menu's links as CSV, added and deleted after a login with the right of the
// tools window, and bad command lines refused.
#include "cli_run.h"
#include "scripted_interaction.h"
#include "test_database.h"
#include "users/operator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// CSV header the links command prints before any row, ending in CRLF like every row; an empty link
// table lists as this line alone.
const QString Header = u"Id,标题,文件,参数,说明\r\n"_s;

// Reads the link table straight from the database in Id order, one string per row with the fields
// joined by spaces, so the tests can check what was stored apart from what the command prints.
// Empty fields still add a space, hence the trailing blanks in the expected rows.
QStringList Stored()
{
    return TTestDatabase::Rows(
        u"select Id, GroupId, Title, lpFile, lpParameters, [Note] from link order by Id"_s);
}

} // namespace

// Each test runs the command in-process through RunFull against a fresh TTestDatabase and compares
// exit code, standard output and standard error.
class TestCliLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Lists an empty table, adds a URL link and a file link, lists both, then deletes the same Id
    // twice to see the second delete refused.
    void addListDelete()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QTemporaryDir dir;
        // The file name holds a comma and a space, so the CSV listing must quote it, as the
        // expected output below checks.
        const QString document = dir.filePath(u"制度, 2008.doc"_s);
        // An empty file is enough; it must exist for the file link to be accepted.
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Cleared so no password from the test environment reaches the login.
        qunsetenv("LANSHI_PASSWORD");
        const QStringList db{u"--db"_s, fixture.Path()};

        TRun run = RunFull(db + QStringList{u"links"_s});
        QCOMPARE(run.Code, 0);
        QCOMPARE(run.Output, Header);

        // A --url link is stored with IEXPLORE.EXE as the file and the address as its parameters;
        // --user is accepted after the subcommand here and before it in the next run.
        run = RunFull(db + QStringList{u"links"_s, u"--add"_s, u"--title"_s, u"单位网站"_s, u"--url"_s,
                                       u"http://example.com"_s, u"--note"_s, u"打开单位网站"_s, u"--user"_s,
                                       u"sa"_s});
        QVERIFY2(run.Code == 0, qPrintable(run.Errors));
        run = RunFull(db + QStringList{u"--user"_s, u"sa"_s, u"links"_s, u"--add"_s, u"--title"_s, u"制度"_s,
                                       u"--file"_s, document});
        QVERIFY2(run.Code == 0, qPrintable(run.Errors));
        // The run that logged in left a current operator; cleared here so the listing below starts
        // without one.
        CurrentOperator().Clear();
        // Ids are given in order of adding, and GroupId is 0 for both; the file link has no
        // parameters and no note, so its row ends in two spaces.
        QCOMPARE(Stored(), (QStringList{u"1 0 单位网站 IEXPLORE.EXE http://example.com 打开单位网站"_s,
                                        u"2 0 制度 %1  "_s.arg(document)}));

        // Listing needs no --user; GroupId is not printed, the path is quoted for its comma, and
        // the empty parameters and note give ",,".
        run = RunFull(db + QStringList{u"links"_s});
        QCOMPARE(run.Code, 0);
        QCOMPARE(run.Output, Header + u"1,单位网站,IEXPLORE.EXE,http://example.com,打开单位网站\r\n"
                                      "2,制度,\"%1\",,\r\n"_s.arg(document));

        run = RunFull(db + QStringList{u"links"_s, u"--delete"_s, u"1"_s, u"--user"_s, u"sa"_s});
        QVERIFY2(run.Code == 0, qPrintable(run.Errors));
        // Id 1 is gone after the first delete, so the same command now fails with exit code 1 and
        // names the Id, leaving link 2 untouched.
        run = RunFull(db + QStringList{u"links"_s, u"--delete"_s, u"1"_s, u"--user"_s, u"sa"_s});
        CurrentOperator().Clear();
        QCOMPARE(run.Code, 1);
        QCOMPARE(run.Errors, u"lanshi-cli: 没有 Id 为 1 的链接\n"_s);
        QCOMPARE(Stored(), QStringList{u"2 0 制度 %1  "_s.arg(document)});
    }

    // Exit code 2 marks a command line refused before any login, and 1 a refusal after it, by the
    // right check or by the editor checks; "shown" holds the message texts captured by the
    // scripted interaction.
    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after --db
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QStringList>("shown"); // messages of the right check
        const QStringList none;
        QTest::newRow("add without operator")
            << QStringList{u"links"_s, u"--add"_s, u"--title"_s, u"t"_s, u"--url"_s, u"http://a"_s} << 2
            << u"lanshi-cli: 修改数据的命令需要 --user 操作员\n"_s << none;
        // clerk is inserted by refused() with its own rights string; the refusal comes as a
        // message text, with nothing written to standard error.
        QTest::newRow("operator without the right")
            << QStringList{u"--user"_s, u"clerk"_s, u"links"_s, u"--delete"_s, u"1"_s} << 1 << QString()
            << QStringList{u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(10007).\t"_s};
        // --url and --file together are refused like neither of them.
        QTest::newRow("url and file")
            << QStringList{u"links"_s, u"--add"_s, u"--title"_s, u"t"_s,
                           u"--url"_s, u"u"_s,     u"--file"_s,  u"f"_s}
            << 2 << u"lanshi-cli: links --add 需要 --title 和 --url 或 --file 之一\n"_s << none;
        QTest::newRow("title without --add")
            << QStringList{u"links"_s, u"--title"_s, u"t"_s} << 2
            << u"lanshi-cli: links 需要 --add 或 --delete Id 之一\n"_s << none;
        QTest::newRow("delete of no number") << QStringList{u"links"_s, u"--delete"_s, u"x"_s} << 2
                                             << u"lanshi-cli: --delete 需要一个整数: x\n"_s << none;
        QTest::newRow("unknown option") << QStringList{u"links"_s, u"--sql"_s, u"1"_s} << 2
                                        << u"lanshi-cli: 未知的选项: --sql\n"_s << none;
        // the checks of the editor, all of them
        QTest::newRow("empty title and missing file")
            << QStringList{u"--user"_s,  u"sa"_s, u"links"_s,  u"--add"_s,
                           u"--title"_s, u""_s,   u"--file"_s, u"/no/such.doc"_s}
            << 1 << u"lanshi-cli: \"标题\" 不能为空; 文件 /no/such.doc 不存在\n"_s << none;
        QTest::newRow("empty address")
            << QStringList{u"--user"_s,  u"sa"_s, u"links"_s, u"--add"_s,
                           u"--title"_s, u"t"_s,  u"--url"_s, u""_s}
            << 1 << u"lanshi-cli: \"网址\" 不能为空且应以 \"http://\" 开头\n"_s << none;
    }

    // Each row starts from one stored link and the clerk operator; whatever is refused, standard
    // output must stay empty and the link table unchanged.
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, errors);
        QFETCH(QStringList, shown);
        TScriptedScope scripted;
        TTestDatabase fixture;
        // The empty password lets clerk log in with LANSHI_PASSWORD unset.
        QVERIFY(fixture.Exec(u"insert into operator(LoginId, [Password], Name, Rights) values "
                             "('clerk', '', '出纳', ',9,,10006,')"_s));
        // The link with Id 1 that the "operator without the right" row tries to delete.
        QVERIFY(fixture.Exec(u"insert into link(GroupId,Title,lpFile,lpParameters,[Note]) values "
                             "(0,'单位网站','IEXPLORE.EXE','http://example.com','')"_s));
        qunsetenv("LANSHI_PASSWORD");
        const TRun run = RunFull(QStringList{u"--db"_s, fixture.Path()} + arguments);
        // Cleared before the checks, because a failing QCOMPARE returns at once and would
        // otherwise leave the operator set for the next row.
        CurrentOperator().Clear();
        QCOMPARE(run.Code, exitCode);
        QCOMPARE(run.Errors, errors);
        QCOMPARE(scripted->MessageTexts(), shown);
        QCOMPARE(run.Output, QString());
        QCOMPARE(Stored(), QStringList{u"1 0 单位网站 IEXPLORE.EXE http://example.com "_s});
    }
};

QTEST_GUILESS_MAIN(TestCliLinks)
#include "test_cli_links.moc"
