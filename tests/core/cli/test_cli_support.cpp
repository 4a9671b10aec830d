// lanshi-cli about and feedback: what the about box tells, and the feedback sent as the form sends it.
#include "cli_run.h"
#include "local_http_server.h"
#include "scripted_interaction.h"
#include "app/ini_file.h"
#include "settings/company.h"
#include "test_database.h"

#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

// Runs the command-line program in-process through RunFull and checks its exit code, standard
// output and error text for the about and feedback commands.
class TestCliSupport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void about()
    {
        TScriptedScope scripted;
        const TRun run = RunFull({u"about"_s});
        QCOMPARE(run.Code, 0);
        // The about text uses CRLF line ends and is a two-column comma table with a header row
        // first.
        const QStringList lines = run.Output.split(u"\r\n"_s);
        QCOMPARE(lines.mid(0, 4), (QStringList{u"项目,内容"_s, u"产品名称,澜石固定资产管理系统"_s,
                                                u"产品版本,单机版 1.91.80126"_s, u"产品代码,ZAZUZO191"_s}));
        // The SQLite line is matched by its prefix only, so the check holds for any 3.x library.
        QVERIFY(run.Output.contains(u"\r\nSQLite 3."_s));
        // An extra positional argument is a usage error with exit code 2.
        QCOMPARE(RunFull({u"about"_s, u"extra"_s}).Code, 2);
    }

    // The server's body decides the outcome: "ok" gives exit 0 and the thanks line, and any other
    // body gives exit 1 with that body in the errors. For the first row the expected errors string
    // is empty, so contains() passes whatever stderr holds.
    void feedback_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");
        QTest::newRow("ok") << QByteArray("ok") << 0 << u":) 反馈成功！谢谢您的支持！\n"_s << QString();
        QTest::newRow("refused") << QByteArray("busy") << 1 << QString() << u"busy"_s;
    }

    void feedback()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, code);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        TScriptedScope scripted;
        TTestDatabase fixture;
        // The company row supplies the name and zip at the head of the report; no address is
        // stored, so that line is empty.
        QVERIFY(fixture.Exec(u"insert into Company(Id,CompanyName,Zip,Updated) values (0,'澜石市第一中学','430000',0)"_s));
        TLocalHttpServer server;
        server.Replies.enqueue({200, reply});
        // The report URL is read from cfg.ini in the database's directory, so the post goes to the
        // local server.
        TIniFile(fixture.Dir() + u"/cfg.ini"_s).WriteString(u"support"_s, u"ReportUrl"_s, server.Url(u"/back.asp"_s));

        // The note holds a bare \n; the sent report must carry it as \r\n.
        const TRun run = RunFull({u"--db"_s, fixture.Path(), u"feedback"_s, u"--note"_s, u"第一行\n第二行"_s,
                                  u"--email"_s, u"w@example.cn"_s});
        QCOMPARE(run.Code, code);
        QCOMPARE(run.Output, output);
        QVERIFY2(run.Errors.contains(errors), qPrintable(run.Errors));
        QCOMPARE(server.Requests.size(), 1);
        // The body is form-encoded and the report sits in the Data field, fully decoded here so
        // plain text can be compared.
        const QString sent = QUrlQuery(QString::fromUtf8(server.Requests.first().Body))
                                 .queryItemValue(u"Data"_s, QUrl::FullyDecoded);
        // Labels are padded on the left to 13 characters so the colons line up: 6 spaces before
        // Company, 10 before Zip.
        QVERIFY(sent.startsWith(u"      Company: 澜石市第一中学\r\n      Address: \r\n          Zip: 430000\r\n"_s));
        QVERIFY(sent.contains(u"        Email: w@example.cn\r\n"_s));
        QVERIFY(sent.contains(u"\r\n第一行\r\n第二行\r\n"_s));
    }

    void feedbackShownOrRefused()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        // With --show the report is printed, ending with the note and a dashed rule line.
        const TRun shown = RunFull({u"--db"_s, fixture.Path(), u"feedback"_s, u"--note"_s, u"好"_s, u"--show"_s});
        QCOMPARE(shown.Code, 0);
        QVERIFY(shown.Output.endsWith(u"\r\n好\r\n"_s + QString(45, u'-') + u"\r\n"_s));
        // A missing --note and an unknown option are both usage errors with exit code 2.
        QCOMPARE(RunFull({u"--db"_s, fixture.Path(), u"feedback"_s}).Code, 2);
        QCOMPARE(RunFull({u"--db"_s, fixture.Path(), u"feedback"_s, u"--note"_s, u"a"_s, u"--bad"_s, u"1"_s}).Code, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliSupport)
#include "test_cli_support.moc"
