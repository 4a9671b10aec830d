// lanshi-cli stocktake: the table and the unknown barcodes as CSV for a chosen asset list, the counted
// quantities written with --apply after a login, and bad command lines and files refused.
#include "cli_run.h"
#include "scripted_interaction.h"
#include "test_database.h"
#include "users/operator.h"

#include <cstdio>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Four assets: 资产3 has a non-ASCII code to test the decoding of the collector file, A4 alone has
// Reduced 1, and UseDept splits them two and two.
const QString Fixture = u"insert into assets(Id, Code, Kind, Name, Qty, UseDept, Reduced) values "
                        "(1, 'A1', '1', 'a', 1, '财务部', 0), (2, 'A2', '2', 'b', 2, '财务部', 0), "
                        "(3, '资产3', '3', 'c', 3, '仓库', 0), (4, 'A4', '4', 'd', 4, '仓库', 1)"_s;

// GBK, as collectors write it: A1 counted 3, A2 as recorded, 资产3 counted 1, an unknown code twice.
QByteArray CollectorFile()
{
    // GB18030 contains GBK, so the file's Chinese codes come out in the bytes a GBK collector
    // writes.
    QStringEncoder encoder("GB18030");
    return encoder.encode(u"A1,3\r\nA2,2\r\n资产3,1\r\n新码,2\r\n新码,1\r\n"_s);
}

// Table columns are code, recorded quantity, counted quantity and difference, the difference being
// counted minus recorded: A1 gives 3 − 1 = 2, 资产3 gives 1 − 3 = −2.
const QString Header = u"条形码,原来数量,盘点数量,相差\r\n"_s;
// The leading newline leaves a blank line between the table and the unknown codes.
const QString UnknownHeader = u"\n条形码,数量,行号,文件\r\n"_s;
const QString UnknownPart = UnknownHeader + u"新码,3,\"4, 5\",%1\r\n"_s;

} // namespace

class TestCliStocktake : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void table_data();
    void table();
    void apply_data();
    void apply();
    void refused_data();
    void refused();
};

void TestCliStocktake::table_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("unknown"); // %1 is the file
    // A4 is not in the file, so its counted quantity and difference stay empty.
    QTest::newRow("every asset") << QStringList() << u"A1,1,3,2\r\nA2,2,2,0\r\n资产3,3,1,-2\r\nA4,4,,\r\n"_s
                                 << UnknownPart;
    // an asset outside the chosen list is a code the stocktaking does not know
    QTest::newRow("in service, one department")
        << QStringList{u"--reduced"_s, u"0"_s, u"--UseDept"_s, u"财务部"_s} << u"A1,1,3,2\r\nA2,2,2,0\r\n"_s
        << UnknownHeader + u"资产3,1,3,%1\r\n新码,3,\"4, 5\",%1\r\n"_s;
    // --differences drops A2, whose difference is 0, and --reduced 0 drops A4.
    QTest::newRow("differences only") << QStringList{u"--differences"_s, u"--reduced"_s, u"0"_s}
                                      << u"A1,1,3,2\r\n资产3,3,1,-2\r\n"_s << UnknownPart;
}

void TestCliStocktake::table()
{
    QFETCH(QStringList, options);
    QFETCH(QString, rows);
    QFETCH(QString, unknown);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(Fixture));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"c.txt"_s);
    QFile collector(file);
    // The write must return more than zero so the file is never empty, which would be refused.
    QVERIFY(collector.open(QIODevice::WriteOnly) && collector.write(CollectorFile()) > 0);
    collector.close();
    const TRun run = RunFull(QStringList{u"--db"_s, fixture.Path(), u"stocktake"_s, file} + options);
    QCOMPARE(run.Errors, QString());
    QCOMPARE(run.Code, 0);
    QCOMPARE(run.Output, Header + rows + unknown.arg(file));
    // Without --apply the stored quantities stay as they were.
    QCOMPARE(TTestDatabase::Rows(u"select Qty from assets order by Id"_s),
             (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
}

void TestCliStocktake::apply_data()
{
    QTest::addColumn<QStringList>("login");
    // The trigger column holds SQL run on the fixture before the command, or an empty string for
    // none.
    QTest::addColumn<QString>("trigger"); // a statement that makes an update fail, or nothing
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("quantities");
    const QStringList before{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    // A1 takes its count 3 and 资产3 its count 1; A2 was counted as recorded and A4 is not in the
    // file, so both keep 2 and 4.
    QTest::newRow("written") << QStringList{u"--user"_s, u"clerk"_s} << QString() << 0
                             << QStringList{u"3"_s, u"2"_s, u"1"_s, u"4"_s};
    // --apply without --user is a command-line refusal, exit 2, before anything is read or
    // written.
    QTest::newRow("no operator") << QStringList() << QString() << 2 << before;
    QTest::newRow("unknown operator") << QStringList{u"--user"_s, u"nobody"_s} << QString() << 1 << before;
    // The trigger aborts only the update of Id 3; since every quantity must end as before, A1's
    // update has to be undone as well.
    QTest::newRow("a failing update rolls every change back")
        << QStringList{u"--user"_s, u"clerk"_s}
        << u"create trigger refuse before update on assets when new.Id = 3 "
           "begin select raise(abort, '磁盘已满'); end"_s
        << 1 << before;
}

void TestCliStocktake::apply()
{
    QFETCH(QStringList, login);
    QFETCH(QString, trigger);
    QFETCH(int, exitCode);
    QFETCH(QStringList, quantities);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(Fixture));
    // clerk has an empty rights string, so --apply needs a login but no right from it.
    QVERIFY(fixture.Exec(
        u"insert into operator(LoginId, [Password], Name, Rights) values ('clerk', '', '盘点员', '')"_s));
    if (!trigger.isEmpty())
        QVERIFY(fixture.Exec(trigger));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"c.txt"_s);
    QFile collector(file);
    QVERIFY(collector.open(QIODevice::WriteOnly) && collector.write(CollectorFile()) > 0);
    collector.close();
    qunsetenv("LANSHI_PASSWORD");
    const TRun run = RunFull(QStringList{u"--db"_s, fixture.Path()} + login +
                             QStringList{u"stocktake"_s, file, u"--apply"_s});
    // Cleared before the checks so a failing one cannot leave the operator set for the next row.
    CurrentOperator().Clear();
    QVERIFY2(run.Code == exitCode, qPrintable(run.Errors));
    QCOMPARE(TTestDatabase::Rows(u"select Qty from assets order by Id"_s), quantities);
    // On success the table shows the quantities recorded before the update; on any failure nothing
    // is printed.
    if (exitCode == 0) // the table shows what was recorded before
        QCOMPARE(run.Output,
                 Header + u"A1,1,3,2\r\nA2,2,2,0\r\n资产3,3,1,-2\r\nA4,4,,\r\n"_s + UnknownPart.arg(file));
    else
        QCOMPARE(run.Output, QString());
}

void TestCliStocktake::refused_data()
{
    // A null QByteArray means no file is created, while ""_ba is empty but not null and creates an
    // empty file.
    QTest::addColumn<QStringList>("arguments"); // after --db; FILE stands for the collector file
    QTest::addColumn<QByteArray>("content");    // of the collector file; null for none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors");
    QTest::newRow("no file") << QStringList{u"stocktake"_s} << QByteArray() << 2
                             << u"lanshi-cli: stocktake 需要一个数据采集器文件\n"_s;
    QTest::newRow("two files") << QStringList{u"stocktake"_s, u"a"_s, u"b"_s} << QByteArray() << 2
                               << u"lanshi-cli: stocktake 只读一个文件: a b\n"_s;
    QTest::newRow("unknown condition") << QStringList{u"stocktake"_s, u"FILE"_s, u"--Colour"_s, u"red"_s}
                                       << "A1,1"_ba << 2 << u"lanshi-cli: 未知的条件: --Colour\n"_s;
    // Everything after the first comma is taken as the count, so "1,5" is read as the count and
    // refused with the line number and the line's text.
    QTest::newRow("count that is not an integer")
        << QStringList{u"stocktake"_s, u"FILE"_s} << "A1,1\r\nA2,1,5\r\n"_ba << 1
        << u"lanshi-cli: 第 2 行 \"A2,1,5\": \"1,5\" 不是有效的整数.\n"_s;
    // A missing or empty file ends with exit code 1 but no standard error; refused() checks the
    // message text instead.
    QTest::newRow("missing file") << QStringList{u"stocktake"_s, u"FILE"_s} << QByteArray() << 1 << QString();
    QTest::newRow("empty file") << QStringList{u"stocktake"_s, u"FILE"_s} << ""_ba << 1 << QString();
}

void TestCliStocktake::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(Fixture));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"c.txt"_s);
    // The QFile is destroyed at the end of this block, so the file is closed and flushed before
    // the command reads it.
    if (!content.isNull()) {
        QFile collector(file);
        QVERIFY(collector.open(QIODevice::WriteOnly));
        collector.write(content);
    }
    // Puts the real path in place of every FILE placeholder in the arguments.
    arguments.replaceInStrings(u"FILE"_s, file);
    const TRun run = RunFull(QStringList{u"--db"_s, fixture.Path()} + arguments);
    QCOMPARE(run.Code, exitCode);
    QCOMPARE(run.Errors, errors);
    QCOMPARE(run.Output, QString());
    // a missing or empty file is named in the information message
    if (errors.isEmpty())
        QCOMPARE(
            scripted->MessageTexts(),
            QStringList{(content.isNull() ? u"\r\n文件不存在,"_s : u"\r\n文件无内容,"_s) + file + u'\t'});
    // No refused run may change any stored quantity.
    QCOMPARE(TTestDatabase::Rows(u"select Qty from assets order by Id"_s),
             (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
}

QTEST_GUILESS_MAIN(TestCliStocktake)
#include "test_cli_stocktake.moc"
