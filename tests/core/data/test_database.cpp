// The database session: provider mapping, connection texts, statements with parameters, transactions,
// query errors, and the desktop dialect on SQLite.
#include "test_database.h"
#include "app/db_configer.h"
#include "data/database.h"
#include "data/database_errors.h"
#include "data/record_set.h"
#include "scripted_interaction.h"
#include "support/errors.h"

#include <optional>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// A Jet-provider string; parsing maps it to the SQLite driver and uses its Data Source as the
// database file.
const QString JetString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data "
                                         "Source=/opt/lanshi/lanshi.mdb;Jet OLEDB:Database Password=mirotabe;"
                                         "Persist Security Info=True");
// A SQL Server provider string whose Data Source is an alias that a resolver can turn into a host
// and port.
const QString ServerString =
    QStringLiteral("Provider=SQLOLEDB.1;Data Source=db1;User ID=sa;Password=pw;Initial "
                   "Catalog=assets;Persist Security Info=True");

// Runs sql on the shared scratch record set and reads the first field of the current row as an
// integer, for count(*) checks; the next query on GlobalRecordSet replaces this result.
int CountRows(const QString &sql)
{
    GlobalRecordSet().Query(sql);
    return GlobalRecordSet().DataSet()->Field(0)->AsInteger();
}

} // namespace

// Covers the session end to end: parsing provider strings into driver targets, binding parameters,
// transactions and one-row writes, error texts, and SQLite made to act like the desktop database
// in date literals, DateDiff, text order and text equality.
class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void connectionParam_data();
    void connectionParam();
    void providerMapping();
    void quotedValues_data();
    void quotedValues();
    void dateLiteral();
    void connectFailureMessage();
    void missingFileIsNotCreated();
    void executeErrors();
    void parameterNotInStatement();
    void transactionRollsBack();
    void oneRowWrites_data();
    void oneRowWrites();
    void queryError();
    void declaredFieldMissing();
    void scratchRecordSet();
    void recordSetHelpers();
    void desktopDialect_data();
    void desktopDialect();
    void textOrder_data();
    void textOrder();
    void listLoadsInGridOrder_data();
    void listLoadsInGridOrder();
    void textEquality_data();
    void textEquality();
    void schemaNamesNoCollation();
    void newKeyStopsAtTheLargestInteger();
    void commonErrorsAreSentences_data();
    void commonErrorsAreSentences();
};

void TestDatabase::connectionParam_data()
{
    // Keys are looked up with exact case, so "data source" finds nothing in the server string, and
    // an absent key gives an empty string; a double-quoted value may hold ";".
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("data source of the built-in string") << JetString << "Data Source"
                                                        << "/opt/lanshi/lanshi.mdb";
    QTest::newRow("provider") << JetString << "Provider"
                              << "Microsoft.Jet.OLEDB.4.0";
    QTest::newRow("last item has no value") << JetString << "Persist Security Info"
                                            << "";
    QTest::newRow("absent key") << JetString << "Initial Catalog"
                                << "";
    QTest::newRow("case-sensitive key") << ServerString << "data source"
                                        << "";
    QTest::newRow("server catalog") << ServerString << "Initial Catalog"
                                    << "assets";
    QTest::newRow("quoted data source")
        << QStringLiteral(
               "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/data/a;b.mdb\";Persist Security Info=True")
        << "Data Source"
        << "/data/a;b.mdb";
}

void TestDatabase::connectionParam()
{
    // ConnectionParam reads from the string passed to Connect, even when the connection itself
    // fails.
    QFETCH(QString, connection);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TScriptedScope scripted; // the server string cannot connect here; its message is scripted
    TDatabase db;
    // The result of Connect is ignored here; only the stored string matters.
    db.Connect(connection);
    QCOMPARE(db.ConnectionParam(key), expected);
}

void TestDatabase::providerMapping()
{
    // The Jet provider maps to QSQLITE, and the Data Source path becomes the database name
    // unchanged.
    const TConnectionTarget jet = TDatabase::ParseConnectionString(JetString);
    QCOMPARE(jet.Driver, QStringLiteral("QSQLITE"));
    QCOMPARE(jet.DatabaseName, QStringLiteral("/opt/lanshi/lanshi.mdb"));

    // The resolver returns "host,port" for the alias; the parser splits it at the comma into the
    // SERVER and PORT items of a FreeTDS ODBC string.
    TDatabase::SetServerAliasResolver([](const QString &server) {
        return server == QLatin1String("db1") ? QStringLiteral("10.1.2.3,1500") : QString();
    });
    const TConnectionTarget server = TDatabase::ParseConnectionString(ServerString);
    // The resolver is static, so it is cleared at once to keep it out of the later tests.
    TDatabase::SetServerAliasResolver({});
    QCOMPARE(server.Driver, QStringLiteral("QODBC"));
    QCOMPARE(
        server.DatabaseName,
        QStringLiteral("DRIVER={FreeTDS};SERVER=10.1.2.3;PORT=1500;DATABASE=assets;ClientCharset=UTF-8;"));
    QCOMPARE(server.UserName, QStringLiteral("sa"));
    QCOMPARE(server.Password, QStringLiteral("pw"));

    // A provider with no mapping throws EDatabaseError.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             TDatabase::ParseConnectionString(QStringLiteral("Provider=MSDASQL;")));
}

void TestDatabase::quotedValues_data()
{
    // Values that would break a naive split at ";" or "=", quoting with either quote character, a
    // lone opening quote, and spaces at the ends that must not be trimmed.
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("/data/资产.mdb");
    QTest::newRow("empty") << QString();
    QTest::newRow("semicolon") << QStringLiteral("/data/a;b.mdb");
    QTest::newRow("semicolon last") << QStringLiteral("pw;");
    QTest::newRow("equals signs") << QStringLiteral("a=b;c=d");
    QTest::newRow("double quotes") << QStringLiteral("say \"hi\"");
    QTest::newRow("single quote") << QStringLiteral("it's");
    QTest::newRow("both quotes") << QStringLiteral("it's \"x\";");
    QTest::newRow("opening quote") << QStringLiteral("\"pw");
    QTest::newRow("spaces at the ends") << QStringLiteral(" pw ");
}

// What the program builds, the session reads back: files and passwords with ";" or quotes included.
void TestDatabase::quotedValues()
{
    QFETCH(QString, value);
    // The same value fills both arguments, so the one that is the file path must round-trip
    // exactly into DatabaseName.
    const TConnectionTarget jet =
        TDatabase::ParseConnectionString(TDBConfiger::JetConnectionString(value, value));
    QCOMPARE(jet.DatabaseName, value);

    // User name and password must come back unchanged, and the catalog must still parse as its own
    // item rather than be swallowed by a value holding ";".
    const TConnectionTarget server = TDatabase::ParseConnectionString(TDBConfiger::SqlServerConnectionString(
        value, value, QStringLiteral("assets"), QStringLiteral("db1")));
    QCOMPARE(server.UserName, value);
    QCOMPARE(server.Password, value);
    QVERIFY2(server.DatabaseName.contains(QStringLiteral("DATABASE=assets;")),
             qPrintable(server.DatabaseName));

    // The third builder's string is checked the same way for user name and password.
    const TConnectionTarget fetched = TDatabase::ParseConnectionString(
        TDBConfiger::DipConnectionString(QStringLiteral("db1"), value, value, QStringLiteral("assets")));
    QCOMPARE(fetched.UserName, value);
    QCOMPARE(fetched.Password, value);

    TScriptedScope scripted; // the file does not exist; the failure message is scripted
    TDatabase db;
    // DataSourceName returns the second argument exactly as given, read back from the stored
    // string after the failed connect.
    db.Connect(TDBConfiger::JetConnectionString(QString(), value));
    QCOMPARE(db.DataSourceName(), value);
}

void TestDatabase::dateLiteral()
{
    TScriptedScope scripted;
    TDatabase db;
    db.Connect(JetString);
    // The dialect follows the string last passed to Connect, even when that connect fails.
    QVERIFY(!db.IsNotJet());
    QCOMPARE(db.DateLiteral(QDate(2008, 1, 26)), QStringLiteral("#2008-01-26#"));
    db.Connect(ServerString);
    QVERIFY(db.IsNotJet());
    // On a server connection the literal is single-quoted and the time is dropped: 13:00 on
    // 2008-01-26 gives '2008-01-26'.
    QCOMPARE(db.DateLiteral(QDateTime(QDate(2008, 1, 26), QTime(13, 0))), QStringLiteral("'2008-01-26'"));
}

void TestDatabase::connectFailureMessage()
{
    TScriptedScope scripted;
    TDatabase db;
    // A failed connect is reported through the scripted message box, not thrown: Connect returns
    // false and exactly one message is recorded.
    QVERIFY(!db.Connect(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=;Persist Security Info=True")));
    QCOMPARE(scripted->Messages.size(), 1);
    QCOMPARE(scripted->Messages.first().Caption, QStringLiteral("信息"));
    QVERIFY2(scripted->LastMessageText().startsWith(QStringLiteral("\r\n连接时失败,提示如下:\r\n")),
             qPrintable(scripted->LastMessageText()));
    QVERIFY2(scripted->LastMessageText().endsWith(QLatin1Char('\t')),
             qPrintable(scripted->LastMessageText()));
}

void TestDatabase::missingFileIsNotCreated()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    const QString missing = fixture.Dir() + QStringLiteral("/other.mdb");
    TDatabase db;
    QVERIFY(!db.Connect(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=True")
            .arg(missing)));
    // SQLite would create a missing file when it opens one; the session must refuse instead and
    // leave no file behind.
    QVERIFY(!QFile::exists(missing));
    // The message names the path so the user can see which file was not found.
    QVERIFY2(scripted->LastMessageText().contains(missing), qPrintable(scripted->LastMessageText()));
}

void TestDatabase::executeErrors()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    const QString sql = QStringLiteral("insert into nosuchtable(Id) values (:Id)");
    try {
        // Execute throws rather than showing a message; the text carries the driver's error and
        // ends with CRLF and the statement.
        GlobalDatabase().Execute(sql, {DBParam(QStringLiteral("Id"), 1)});
        QFAIL("the statement should fail");
    } catch (const EDatabaseError &error) {
        QVERIFY2(error.Message().endsWith(QStringLiteral("\r\n") + sql), qPrintable(error.Message()));
        QVERIFY2(error.Message().contains(QStringLiteral("nosuchtable")), qPrintable(error.Message()));
    }
}

void TestDatabase::parameterNotInStatement()
{
    TTestDatabase fixture;
    const QString sql = QStringLiteral("insert into method(Id, Name) values (:Id, :Name)");
    // A bound name with no placeholder in the statement (:Code here) is an error, and the row is
    // not written.
    QVERIFY_THROWS_EXCEPTION(
        EDatabaseError, GlobalDatabase().Execute(sql, {DBParam(QStringLiteral("Id"), 9),
                                                       DBParam(QStringLiteral("Name"), QStringLiteral("x")),
                                                       DBParam(QStringLiteral("Code"), 1)}));
    QCOMPARE(CountRows(QStringLiteral("select count(*) from method where Id=9")), 0);
    // With exactly the statement's parameters the insert goes through, and ExecSQL returns the 1
    // row it changed.
    QCOMPARE(GlobalDatabase().ExecSQL(sql, {DBParam(QStringLiteral("Id"), 9),
                                            DBParam(QStringLiteral("Name"), QStringLiteral("x"))}),
             1);
}

void TestDatabase::transactionRollsBack()
{
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(QStringLiteral("insert into repair(Id, AssetId) values (1, 7)")));
    try {
        // The guard rolls back when it is left without Commit: the second delete throws, Commit is
        // skipped, and the first delete is undone.
        TTransaction transaction(GlobalDatabase());
        GlobalDatabase().Execute(QStringLiteral("delete from repair where AssetId=:AssetId"),
                                 {DBParam(QStringLiteral("AssetId"), 7)});
        GlobalDatabase().Execute(QStringLiteral("delete from nosuchtable where AssetId=:AssetId"),
                                 {DBParam(QStringLiteral("AssetId"), 7)});
        transaction.Commit();
    } catch (const EDatabaseError &) {
    }
    // After the rollback the session is out of the transaction, and the row deleted inside it is
    // back.
    QVERIFY(!GlobalDatabase().InTransaction());
    QCOMPARE(CountRows(QStringLiteral("select count(*) from repair")), 1);

    {
        // A committed transaction keeps its delete.
        TTransaction transaction(GlobalDatabase());
        GlobalDatabase().Execute(QStringLiteral("delete from repair"));
        transaction.Commit();
    }
    QCOMPARE(CountRows(QStringLiteral("select count(*) from repair")), 0);
}

void TestDatabase::oneRowWrites_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("insideTransaction");
    QTest::addColumn<QString>("error");    // empty: the write succeeds
    QTest::addColumn<QStringList>("rows"); // repair afterwards: Id AssetId Note

    // Repair rows as "Id AssetId Note"; every failed write must leave all three as they were.
    const QStringList untouched{QStringLiteral("1 7 a"), QStringLiteral("2 7 b"), QStringLiteral("3 8 c")};
    const QString update = QStringLiteral("update repair set [Note]='x' where Id=:Key");
    const QString updateByAsset = QStringLiteral("update repair set [Note]='x' where AssetId=:Key");
    const QString remove = QStringLiteral("delete from repair where Id=:Key");
    const QString removeByAsset = QStringLiteral("delete from repair where AssetId=:Key");
    const QString gone = QStringLiteral("该记录已不存在,可能已被其他用户删除.");
    // A write that matches two rows is reported with the count, then the statement on the next
    // line, and its change is undone.
    const QString several = QStringLiteral("语句更改了 2 行记录, 应只更改 1 行, 已撤销.\r\n");

    // Each case runs alone and inside a caller's transaction; alone, ExecOneRow must undo a
    // two-row write by itself, as the untouched rows show.
    for (const bool inside : {false, true}) {
        const char *const where = inside ? "in a transaction" : "alone";
        QTest::addRow("update one, %s", where)
            << update << 2 << inside << QString()
            << QStringList{QStringLiteral("1 7 a"), QStringLiteral("2 7 x"), QStringLiteral("3 8 c")};
        QTest::addRow("delete one, %s", where)
            << remove << 3 << inside << QString()
            << QStringList{QStringLiteral("1 7 a"), QStringLiteral("2 7 b")};
        // Key 4 matches no row, so the write raises the gone message.
        QTest::addRow("update of a gone row, %s", where) << update << 4 << inside << gone << untouched;
        QTest::addRow("delete of a gone row, %s", where) << remove << 4 << inside << gone << untouched;
        // AssetId 7 matches rows 1 and 2, so the two-row error is raised with the statement
        // appended.
        QTest::addRow("update of two rows, %s", where)
            << updateByAsset << 7 << inside << several + updateByAsset << untouched;
        QTest::addRow("delete of two rows, %s", where)
            << removeByAsset << 7 << inside << several + removeByAsset << untouched;
    }
}

void TestDatabase::oneRowWrites()
{
    QFETCH(QString, sql);
    QFETCH(int, key);
    QFETCH(bool, insideTransaction);
    QFETCH(QString, error);
    QFETCH(QStringList, rows);

    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into repair(Id, AssetId, [Note]) values (1, 7, 'a'), (2, 7, 'b'), "
                       "(3, 8, 'c')")));
    QString raised;
    bool gone = false;
    try {
        // the caller's transaction is rolled back by its guard when the error passes through
        std::optional<TTransaction> transaction;
        // The optional lets one body run with or without an outer guard; emplace starts the
        // transaction.
        if (insideTransaction)
            transaction.emplace(GlobalDatabase());
        GlobalDatabase().ExecOneRow(sql, {DBParam(QStringLiteral("Key"), key)});
        if (transaction)
            transaction->Commit();
    } catch (const ERowGone &e) {
        raised = e.Message();
        gone = true;
    } catch (const EDatabaseError &e) {
        raised = e.Message();
    }
    QCOMPARE(raised, error);
    // only a row that is not there is "gone"; several rows are an error of another kind
    QCOMPARE(gone, error.startsWith(QStringLiteral("该记录")));
    // Whatever happened, no transaction is left open.
    QVERIFY(!GlobalDatabase().InTransaction());
    // Rows returns each row's values joined by spaces, in the same form as the data rows.
    QCOMPARE(TTestDatabase::Rows(QStringLiteral("select Id, AssetId, [Note] from repair order by Id")), rows);
}

void TestDatabase::queryError()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    TRecordSet recordSet;
    const QString sql = QStringLiteral("select * from nosuchtable");
    // Query both shows a message and throws; the message quotes the statement and then the
    // driver's text, which reads "no such table" on SQLite and "does not exist" on a server.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, recordSet.Query(sql));
    QCOMPARE(scripted->Messages.size(), 1);
    const QString text = scripted->LastMessageText();
    QVERIFY2(text.startsWith(QStringLiteral("\r\nSQL语句错误,原文如下:\r\n") + sql +
                             QStringLiteral("\r\n\r\n错误提示:\r\n")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("no such table")) ||
                 text.contains(QStringLiteral("does not exist")),
             qPrintable(text));
    // A failed query leaves the data set inactive.
    QVERIFY(!recordSet.DataSet()->Active());
}

void TestDatabase::declaredFieldMissing()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    TRecordSet recordSet;
    // Every declared field must appear in the result; a declared column that the query does not
    // return makes Query fail, and the message names it.
    recordSet.AddField(TFieldType::Integer, QStringLiteral("Id"));
    recordSet.AddField(TFieldType::String, QStringLiteral("Nonexistent"), 20);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, recordSet.Query(QStringLiteral("select * from method")));
    QVERIFY2(scripted->LastMessageText().contains(QStringLiteral("Nonexistent")),
             qPrintable(scripted->LastMessageText()));
}

void TestDatabase::scratchRecordSet()
{
    TTestDatabase fixture;
    GlobalRecordSet().Query(QStringLiteral("select max(Id) from assets"));
    // max() over an empty table is NULL, and AsInteger reads NULL as 0.
    QVERIFY(GlobalRecordSet().DataSet()->Field(0)->IsNull());
    QCOMPARE(GlobalRecordSet().DataSet()->Field(0)->AsInteger(), 0);
    GlobalRecordSet().Query(QStringLiteral("select Id, Name from method where Id=:Id"),
                            {DBParam(QStringLiteral("Id"), 1)});
    // With no declared fields, the record set takes its fields from the result: 2 columns here.
    QCOMPARE(GlobalRecordSet().DataSet()->FieldCount(), 2);
    QCOMPARE(GlobalRecordSet().DataSet()->FieldByName(QStringLiteral("Name"))->AsString(),
             QStringLiteral("平均年限法"));
}

void TestDatabase::recordSetHelpers()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    TRecordSet recordSet;
    TField *name = recordSet.AddField(TFieldType::String, QStringLiteral("Name"), 50);
    // Query returns the row count; Id>99 matches none.
    QCOMPARE(recordSet.Query(QStringLiteral("select * from method where Id>:Id order by Id"),
                             {DBParam(QStringLiteral("Id"), 99)}),
             0);
    // On an empty result JoinValues returns the fallback given as the third argument.
    QCOMPARE(recordSet.JoinValues(name, QStringLiteral(","), QStringLiteral("unchanged")),
             QStringLiteral("unchanged"));
    // CheckEmpty returns true and shows exactly one message when there are no rows.
    QVERIFY(recordSet.CheckEmpty());
    QCOMPARE(scripted->MessageTexts(), QStringList{QStringLiteral("\r\n数据集为空, 不能进行操作.\t")});

    QCOMPARE(recordSet.Query(QStringLiteral("select * from method where Id<:Id order by Id"),
                             {DBParam(QStringLiteral("Id"), 2)}),
             2);
    // The two matching rows are joined with "|"; joining walks the cursor to the end, so Eof is
    // true afterwards.
    QCOMPARE(recordSet.JoinValues(name, QStringLiteral("|")), QStringLiteral("不计提折旧|平均年限法"));
    QVERIFY(recordSet.DataSet()->Eof());
    QVERIFY(!recordSet.CheckEmpty());

    QVERIFY(fixture.Exec(QStringLiteral("insert into method(Id, Name) values (-1, '测试')")));
    recordSet.Refresh(); // same statement, same parameter values
    // The new row with Id -1 also satisfies Id<2, so Refresh finds 3 rows.
    QCOMPARE(recordSet.DataSet()->RecordCount(), 3);
    recordSet.Clear();
    QVERIFY(recordSet.DataSet()->IsEmpty());
    QCOMPARE(CountRows(QStringLiteral("select count(*) from method")),
             6); // clearing the cache writes nothing
}

void TestDatabase::desktopDialect_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("expected");
    // DateDiff('m') counts month boundaries crossed, not elapsed time: from 2008-01-31 to
    // 2008-03-01 is 2, although only 30 days lie between.
    QTest::newRow("month difference")
        << "select DateDiff('m', AccountDate, #2008-03-01#) from assets where Id=1" << 2;
    // From 2007-12-31 to 2008-01-31 one month boundary is crossed, across the year end.
    QTest::newRow("month difference across years")
        << "select DateDiff('m', #2007-12-31#, AccountDate) from assets where Id=1" << 1;
    // DateDiff('d') counts whole days: 2008-01-01 to 2008-01-31 is 30.
    QTest::newRow("day difference")
        << "select DateDiff('d', #2008-01-01#, AccountDate) from assets where Id=1" << 30;
    // A #...# literal compares with the stored date, so row 1, on 2008-01-31, counts under >= and
    // under <=.
    QTest::newRow("bound included by >=")
        << "select count(*) from assets where AccountDate>=#2008-01-31#" << 1;
    // A single-digit month in the literal is accepted; both rows fall on or before 2008-01-31,
    // giving 2.
    QTest::newRow("bound included by <=")
        << "select count(*) from assets where AccountDate<=#2008-1-31#" << 2;
    // Row 2 is stored at 09:30 on 2007-06-01, so a bound of that date alone excludes it: 0.
    QTest::newRow("time of day after the bound")
        << "select count(*) from assets where AccountDate<=#2007-06-01#" << 0;
    // len counts characters, not UTF-8 bytes: three Chinese characters give 3.
    QTest::newRow("len counts characters") << "select len(Name) from assets where Id=1" << 3;
    // left takes two characters, and both kinds start with "03".
    QTest::newRow("left takes characters") << "select count(*) from assets where left(Kind, 2)='03'" << 2;
    // top 1 with a descending order returns the larger Id, 2.
    QTest::newRow("top") << "select top 1 Id from assets order by Id desc" << 2;
    // Square brackets quote a name that is a keyword, such as Key.
    QTest::newRow("bracketed names") << "select count(*) from options where [Key]>=0" << 9;
}

void TestDatabase::desktopDialect()
{
    QFETCH(QString, sql);
    QFETCH(int, expected);
    TTestDatabase fixture;
    // Row 1 binds a date only and row 2 a date with a time of day, which the "time of day after
    // the bound" row depends on.
    GlobalDatabase().Execute(
        QStringLiteral(
            "insert into assets(Id, Name, Kind, AccountDate) values (:Id, :Name, :Kind, :AccountDate)"),
        {DBParam(QStringLiteral("Id"), 1), DBParam(QStringLiteral("Name"), QStringLiteral("笔记本")),
         DBParam(QStringLiteral("Kind"), QStringLiteral("0301计算机设备")),
         DBParam(QStringLiteral("AccountDate"), QDate(2008, 1, 31))});
    GlobalDatabase().Execute(
        QStringLiteral("insert into assets(Id, Kind, AccountDate) values (2, '03通用设备', :AccountDate)"),
        {DBParam(QStringLiteral("AccountDate"), QDateTime(QDate(2007, 6, 1), QTime(9, 30)))});
    QCOMPARE(CountRows(sql), expected);
}

// Texts sort in one order everywhere: a statement's order by and the grid's title-click sort agree.
void TestDatabase::textOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // "0301…" sorts before "05…" comparing digit by digit, and "10号机" sorts before "9号机", so
    // numbers inside a text are not compared by value.
    QTest::newRow("class codes digit by digit")
        << QStringLiteral("0301计算机设备") << QStringLiteral("05家具用具");
    QTest::newRow("numbers in a text digit by digit") << QStringLiteral("10号机") << QStringLiteral("9号机");
    // Chinese sorts by pinyin, whatever the code points are.
    QTest::newRow("pinyin, not code points") << QStringLiteral("阿") << QStringLiteral("北");
    QTest::newRow("qian before zhao") << QStringLiteral("钱柜") << QStringLiteral("赵柜");
    // Case is secondary: "apple" comes before "Banana" because a precedes b.
    QTest::newRow("letters before their case") << QStringLiteral("apple") << QStringLiteral("Banana");
}

void TestDatabase::textOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // The rows are inserted in reverse (Id 1 holds second), so Id order alone never yields the
    // expected list.
    GlobalDatabase().Execute(
        QStringLiteral("insert into assets(Id, Name) values (1, :Second), (2, :First)"),
        {DBParam(QStringLiteral("First"), first), DBParam(QStringLiteral("Second"), second)});
    const QString expected = first + QLatin1Char(',') + second;
    TRecordSet listed;
    TField *name = listed.AddField(TFieldType::String, QStringLiteral("Name"), 50);
    listed.Query(QStringLiteral("select Name from assets order by Name"));
    QCOMPARE(listed.JoinValues(name, QStringLiteral(",")), expected);
    listed.Query(QStringLiteral("select Name from assets order by Id"));
    // SetSort re-sorts the loaded rows; the result must match the statement's order by.
    listed.DataSet()->SetSort(QStringLiteral("Name"));
    QCOMPARE(listed.JoinValues(name, QStringLiteral(",")), expected);
}

// A list opened with an order by shows the rows as a title click on the same columns would: empty first,
// then digits one by one, Chinese by pinyin, Latin letters.
void TestDatabase::listLoadsInGridOrder_data()
{
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("ids");
    // Null (5) sorts before empty (11); then "0301…" comes before "03通用…" because a digit precedes
    // a Chinese character; within a kind, names go digits first, then Chinese, then Latin: 9, 10,
    // 2, 3, 4.
    QTest::newRow("kind, name") << QStringLiteral("Kind, Name") << QStringLiteral("Kind,Name")
                                << QStringLiteral("5,11,9,10,2,3,4,6,7,8,1");
    // Descending applies to Kind only: "05" first, then "03通用…", then "0301…" with names still
    // ascending, and empty (11) and null (5) last.
    QTest::newRow("kind descending, name")
        << QStringLiteral("Kind desc, Name") << QStringLiteral("Kind DESC,Name")
        << QStringLiteral("1,6,7,8,9,10,2,3,4,11,5");
}

void TestDatabase::listLoadsInGridOrder()
{
    QFETCH(QString, orderBy);
    QFETCH(QString, sort);
    QFETCH(QString, ids);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(fixture.Exec(QStringLiteral(
        "insert into assets(Id, Kind, Name) values (1, '05家具用具', '书柜'), (2, '0301计算机设备', "
        "'笔记本'), "
        "(3, '0301计算机设备', 'Apple电脑'), (4, '0301计算机设备', 'apple显示器'), (5, null, '未分类'), "
        "(6, '03通用设备', '阿'), (7, '03通用设备', '钱柜'), (8, '03通用设备', '赵柜'), "
        "(9, '0301计算机设备', '10号机'), (10, '0301计算机设备', '9号机'), (11, '', '空')")));
    TRecordSet listed;
    TField *id = listed.AddField(TFieldType::Integer, QStringLiteral("Id"));
    listed.AddField(TFieldType::String, QStringLiteral("Kind"), 50);
    listed.AddField(TFieldType::String, QStringLiteral("Name"), 50);
    // The order by is appended as given, in SQL syntax, while the grid's sort text is written as
    // "Kind DESC,Name".
    listed.Query(QStringLiteral("select Id, Kind, Name from assets order by ") + orderBy);
    QCOMPARE(listed.JoinValues(id, QStringLiteral(",")), ids);
    listed.Query(QStringLiteral("select Id, Kind, Name from assets order by Id"));
    // The rows are loaded in Id order and then re-sorted with the grid's text, which must
    // reproduce the statement's order exactly.
    listed.DataSet()->SetSort(sort);
    QCOMPARE(listed.JoinValues(id, QStringLiteral(",")), ids);
}

// Equality with a text compares ASCII letters without case, as the desktop database did.
void TestDatabase::textEquality_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("value"); // the parameter :V when the statement has one
    QTest::addColumn<int>("expected");
    // "PC", "pc" and "Pc" match; the fullwidth "ＰＣ" and "购入" do not, giving 3.
    QTest::newRow("equals a text") << "select count(*) from assets where AddKind='pc'" << QVariant() << 3;
    // <> leaves the other two rows.
    QTest::newRow("differs from a text")
        << "select count(*) from assets where AddKind<>'pc'" << QVariant() << 2;
    QTest::newRow("equals a text parameter")
        << "select count(*) from assets where AddKind=:V" << QVariant(QStringLiteral("pC")) << 3;
    // The parameter may stand on either side of the comparison.
    QTest::newRow("parameter on the left")
        << "select count(*) from assets where :V=AddKind" << QVariant(QStringLiteral("PC")) << 3;
    // Fullwidth letters are outside ASCII, so "ｐｃ" matches neither "PC" nor "ＰＣ", whose case
    // differs: 0.
    QTest::newRow("letters beyond ASCII keep their case")
        << "select count(*) from assets where AddKind=:V" << QVariant(QStringLiteral("ｐｃ")) << 0;
    // A number parameter compares as a number and matches only Id 2.
    QTest::newRow("number parameter") << "select count(*) from assets where Id=:V" << QVariant(2) << 1;
}

void TestDatabase::textEquality()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, value);
    QFETCH(int, expected);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(
        fixture.Exec(QStringLiteral("insert into assets(Id, AddKind) values (1, 'PC'), (2, 'pc'), (3, 'Pc'), "
                                    "(4, 'ＰＣ'), (5, '购入')")));
    TRecordSet rs;
    // A row without a value runs its statement with an empty parameter list.
    rs.Query(sql, value.isValid() ? TDBParameters{DBParam(QStringLiteral("V"), value)} : TDBParameters{});
    QCOMPARE(rs.DataSet()->Field(0)->AsInteger(), expected);
}

// The collation lives in the session only: what the program writes into the schema stays readable by any
// SQLite tool.
void TestDatabase::schemaNamesNoCollation()
{
    SKIP_ON_SERVER("the schema of the database file");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // The view compares and orders texts; a custom collation written into its schema would stop a
    // plain SQLite connection, which lacks that collation, from reading it.
    QVERIFY(fixture.Exec(
        QStringLiteral("create view pcs as select Kind from assets where AddKind='PC' order by Kind")));
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into assets(Id, Kind, AddKind) values (1, 'b', 'PC'), (2, 'a', 'pc')")));
    // The session lets go of the file, so the plain connection is the only one open on it.
    GlobalDatabase().SetConnected(false);
    const QString name = QStringLiteral("plain-sqlite");
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        plain.setDatabaseName(fixture.Path());
        QVERIFY(plain.open());
        QSqlQuery query(plain);
        QVERIFY2(query.exec(QStringLiteral("select Kind from pcs")), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        // Plain SQLite compares with case, so only row 1, with AddKind "PC" and Kind "b", matches.
        QCOMPARE(query.value(0).toString(), QStringLiteral("b"));
        QVERIFY(!query.next());
        // The stored view text must carry no collate clause.
        QVERIFY(query.exec(QStringLiteral("select sql from sqlite_master where name='pcs'")));
        QVERIFY(query.next());
        QVERIFY2(!query.value(0).toString().contains(QLatin1String("collate"), Qt::CaseInsensitive),
                 qPrintable(query.value(0).toString()));
    }
    // removeDatabase runs after the scope ends, once no QSqlDatabase or QSqlQuery copy still
    // refers to the connection.
    QSqlDatabase::removeDatabase(name);
}

void TestDatabase::newKeyStopsAtTheLargestInteger()
{
    TTestDatabase fixture;
    // The highest Id is already 2147483647, the largest 32-bit signed integer, so one more would
    // overflow.
    QVERIFY(fixture.Exec(QStringLiteral("insert into assets (Id, Code) values (2147483647, 'ZC-last')")));
    const QString insert = QStringLiteral("insert into assets (Id, Code) values (:Id, :Code)");
    try {
        // InsertWithNewKey takes the highest key from the lambda to choose the new row's Id; at
        // the limit it must throw before it writes.
        GlobalDatabase().InsertWithNewKey(
            [] { return HighestKey(QStringLiteral("select max(Id) from assets")); }, insert,
            {DBParam(QStringLiteral("Id"), 0), DBParam(QStringLiteral("Code"), QStringLiteral("ZC-next"))});
        QFAIL("a key past the largest integer was taken");
    } catch (const EDatabaseError &error) {
        QCOMPARE(error.Message(),
                 QStringLiteral("表 assets 的编号已经达到最大值 2147483647, 不能再增加记录."));
    }
    // The failed insert leaves only the existing row.
    QCOMPARE(TTestDatabase::Rows(QStringLiteral("select Id, Code from assets")),
             QStringList{QStringLiteral("2147483647 ZC-last")});
}

void TestDatabase::commonErrorsAreSentences_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("driverText");
    // Each row pairs a way to provoke a driver error with the plain sentence that must open the
    // message and a fragment expected in the driver's text on the next line.
    QTest::newRow("locked by another program")
        << QStringLiteral("locked") << TroubleSentence(TDatabaseTrouble::Locked)
        << QStringLiteral("database is locked");
    QTest::newRow("read-only") << QStringLiteral("read-only") << TroubleSentence(TDatabaseTrouble::ReadOnly)
                               << QStringLiteral("readonly database");
    QTest::newRow("disk full") << QStringLiteral("full") << TroubleSentence(TDatabaseTrouble::DiskFull)
                               << QStringLiteral("database or disk is full");
    QTest::newRow("damaged file") << QStringLiteral("damaged") << TroubleSentence(TDatabaseTrouble::Damaged)
                                  << QStringLiteral("malformed");
}

void TestDatabase::commonErrorsAreSentences()
{
    QFETCH(QString, trouble);
    QFETCH(QString, sentence);
    QFETCH(QString, driverText);
    SKIP_ON_SERVER("the embedded database's file and locks");
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(QStringLiteral("insert into assets (Id, Code, Name) values (1, 'ZC1', '电脑')")));
    const QString sql = QStringLiteral("update assets set Name = :Name");
    TScriptedScope scripted;
    // Declared outside the branch, so the exclusive lock lasts until the failing statement has
    // run.
    QSqlDatabase holder;
    if (trouble == QLatin1String("locked")) {
        holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(fixture.Path());
        QVERIFY(holder.open());
        // begin exclusive on a second connection keeps the session from writing to the file.
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("begin exclusive")));
    } else if (trouble == QLatin1String("read-only")) {
        // query_only makes the session refuse every write, which SQLite reports as a read-only
        // database.
        GlobalDatabase().Execute(QStringLiteral("pragma query_only = 1"));
    } else if (trouble == QLatin1String("full")) {
        // the file may not grow by a page more
        const int pages = TTestDatabase::Rows(QStringLiteral("pragma page_count")).value(0).toInt();
        // The page count is capped at the current size, so any write that needs another page fails
        // as disk full; the 200000-character name below needs new pages.
        GlobalDatabase().Execute(QStringLiteral("pragma max_page_count = %1").arg(pages));
    } else {
        // the first table's page overwritten
        GlobalDatabase().SetConnected(false);
        QFile file(fixture.Path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray header(100, Qt::Uninitialized);
        QCOMPARE(file.read(header.data(), 100), 100);
        // The page size is the big-endian 16-bit value at bytes 16 and 17 of the SQLite header;
        // seeking to that offset reaches the second page.
        const int pageSize = (quint8(header.at(16)) << 8) | quint8(header.at(17));
        QVERIFY(file.seek(pageSize));
        // 64 bytes of 0xff overwrite the start of that page, which the update has to read.
        file.write(QByteArray(64, '\xff'));
        file.close();
    }
    const QString value =
        trouble == QLatin1String("full") ? QString(200000, QLatin1Char('x')) : QStringLiteral("打印机");
    try {
        GlobalDatabase().Execute(sql, {DBParam(QStringLiteral("Name"), value)});
        QFAIL("the statement succeeded");
    } catch (const EDatabaseError &error) {
        // Line one is the sentence, line two the driver's text, and the statement comes last.
        const QStringList lines = error.Message().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), sentence);
        QVERIFY2(lines.value(1).contains(driverText), qPrintable(error.Message()));
        QVERIFY2(error.Message().endsWith(QStringLiteral("\r\n") + sql), qPrintable(error.Message()));
    }
    if (trouble == QLatin1String("locked")) {
        // waited a moment for the lock first
        QVERIFY(scripted->LockWaits > 0);
        // The holder is closed and the handle emptied before removeDatabase, so Qt can drop the
        // connection.
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
