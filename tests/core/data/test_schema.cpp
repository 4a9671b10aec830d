// A new database made from the creation script holds every table the program's statements name and the
// rows a first start needs.
#include "app/db_configer.h"
#include "data/database.h"
#include "data/record_set.h"
#include "data/schema.h"
#include "scripted_interaction.h"
#include "support/app_paths.h"
#include "support/errors.h"
#include "test_database.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitScript();
    void seedRows();
    void statementsRun_data();
    void statementsRun();
    void keyValueKeepsTypes();
    void linkNumbersItself();
    void existingFileIsRefused();
    void emptyDefaultDatabaseIsMadeAtStart_data();
    void emptyDefaultDatabaseIsMadeAtStart();
};

// SplitScript drops a comment line whole, even one holding a semicolon, and never splits at a
// semicolon inside quoted text. It trims the blanks around each statement, keeps line breaks
// inside a statement, and keeps a last statement that has no closing semicolon. Here the script of
// five lines yields three statements.
void TestSchema::splitScript()
{
    const QString script =
        QStringLiteral("-- comment;\ncreate table a (x int);\n\ninsert into a values ('x;y'\n);\nselect 1");
    QCOMPARE(SplitScript(script),
             (QStringList{QStringLiteral("create table a (x int)"),
                          QStringLiteral("insert into a values ('x;y'\n)"), QStringLiteral("select 1")}));
}

// Checks the rows the creation script seeds into a fresh database, table by table, by the row
// counts Query returns.
void TestSchema::seedRows()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TRecordSet rs;
    // The method table holds five rows numbered 0 to 4 in order; JoinValues writes them out with
    // commas.
    QCOMPARE(rs.Query(QStringLiteral("select * from method order by Id")), 5);
    QCOMPARE(rs.JoinValues(rs.DataSet()->FieldByName(QStringLiteral("Id")), QStringLiteral(",")),
             QStringLiteral("0,1,2,3,4"));
    // The seeded sa login exists once and has an empty password.
    QCOMPARE(rs.Query(QStringLiteral("select [Password] from operator where LoginId='sa'")), 1);
    QCOMPARE(rs.DataSet()->Field(0)->AsString(), QString());
    // The options table holds nine rows. Its List texts keep their CRLF line breaks, and on
    // failure the message prints the List text that was read.
    QCOMPARE(rs.Query(QStringLiteral("select * from options order by [Key]")), 9);
    QVERIFY2(rs.DataSet()->FieldByName(QStringLiteral("List"))->AsString().contains(QStringLiteral("\r\n")),
             qPrintable(rs.DataSet()->FieldByName(QStringLiteral("List"))->AsString()));
    QCOMPARE(rs.Query(QStringLiteral("select TypeId, BackDir from [backup]")), 1);
    // The keyvalue table starts with keys 0 and 1, which keyValueKeepsTypes reads back later.
    QCOMPARE(rs.Query(QStringLiteral("select [Value] from keyvalue where KeyId<=1")), 2);
    // The Company table starts with no row.
    QCOMPARE(rs.Query(QStringLiteral("select * from Company")), 0);
}

// Each row is one statement written as the program writes it. A row holding "; " is split and run
// as several statements.
void TestSchema::statementsRun_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("asset insert") << QStringLiteral(
        "insert into assets(Id, Code, Kind, Name, PartNo, GBCode, Config, Factory, BuildDate, Qty, Price, "
        "Unit, AddKind, "
        "UseDept, UseState, LayPlace, Depositary, AccountDate, OriginValue, EndValue, EndValueRate, "
        "UseYears, MethodId, "
        "AssetNote, Reduced, Str1, Str2, Str3, Str4, Str5, Str6, Float1, Float2, Float3, Date1, Date2, "
        "Date3)values(1, "
        "'A1', '03', '电脑', 'X', 'G', 'C', 'F', '2007', 1, 5000, '台', '购入', '财务部', '在用', '仓库', "
        "'张三', "
        "#2008-01-26#, 5000, 250, 5, 5, 1, '', 0, '', '', '', '', '', '', 0, 0, 0, null, null, null)");
    // Each row gets a new fixture, so this update and the deletes below meet no row. They pass
    // only if every table and column they name exists.
    QTest::newRow("reduction") << QStringLiteral("update assets set Reduced=1, ReduceDate=#2009-01-01#, "
                                                 "ReduceWay='报废', ReduceHandman='a', ReduceCheckman='b', "
                                                 "ReduceNote='c' where Id=1");
    QTest::newRow("cascading deletes") << QStringLiteral(
        "delete from modification where AssetId=1; delete from accessories where AssetId=1");
    // A join over four tables that holds every column the record screens use; with empty tables it
    // still has to compile.
    QTest::newRow("record tables") << QStringLiteral(
        "select m.Id, m.ModifyDate, m.UseDept1, m.Qty2, m.Description, r.SendDate, r.[Note], r.Fund, "
        "a.ProductName, "
        "i.Subject, i.Ext, i.Photo from modification m, repair r, accessories a, assetimages i");
    QTest::newRow("reduce and depreciation")
        << QStringLiteral("select AssetId from reduce union select AssetId from depreciation");
    QTest::newRow("report key") << QStringLiteral("select top 1 Id from report order by Id desc");
    QTest::newRow("layouts") << QStringLiteral("insert into syscols(F02, F06) values (1, 'True80')");
    QTest::newRow("operators") << QStringLiteral(
        "select LoginId, [Password], Name, Contact, [Note], Rights from operator");
    QTest::newRow("company") << QStringLiteral(
        "insert into Company(Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, Updated) values (0, "
        "'某公司', '', '', '', '', '', '', 0)");
    // The backup table is written in brackets here, as in every statement of these tests that
    // names it.
    QTest::newRow("backup") << QStringLiteral("update [backup] set TypeId=1, BackDir='/tmp'");
    QTest::newRow("pick lists") << QStringLiteral("update options set List='a' where [Key]=8");
}

void TestSchema::statementsRun()
{
    QFETCH(QString, sql);
    TTestDatabase fixture;
    // This split is the test's own and cuts only at a semicolon followed by a space, so a row must
    // not hold "; " inside a quoted text.
    for (const QString &statement : sql.split(QStringLiteral("; ")))
        QVERIFY(fixture.Exec(statement));
}

// The Value column keeps whatever type was bound: a text under key 4 and a boolean under key 1.
void TestSchema::keyValueKeepsTypes()
{
    TTestDatabase fixture;
    GlobalDatabase().Execute(
        QStringLiteral("insert into keyvalue(KeyId, [Value]) values (:KeyId, :Value)"),
        {DBParam(QStringLiteral("KeyId"), 4), DBParam(QStringLiteral("Value"), QStringLiteral("型号"))});
    GlobalDatabase().Execute(QStringLiteral("update keyvalue set [Value]=:Value where KeyId=:KeyId"),
                             {DBParam(QStringLiteral("KeyId"), 1), DBParam(QStringLiteral("Value"), true)});
    GlobalRecordSet().Query(QStringLiteral("select [Value] from keyvalue where KeyId=:KeyId"),
                            {DBParam(QStringLiteral("KeyId"), 4)});
    QCOMPARE(GlobalRecordSet().DataSet()->Field(0)->AsString(), QStringLiteral("型号"));
    GlobalRecordSet().Query(QStringLiteral("select [Value] from keyvalue where KeyId=:KeyId"),
                            {DBParam(QStringLiteral("KeyId"), 1)});
    QVERIFY(GlobalRecordSet().DataSet()->Field(0)->AsBoolean());
    // Key 0 comes from the seed rows and reads as false.
    GlobalRecordSet().Query(QStringLiteral("select [Value] from keyvalue where KeyId=:KeyId"),
                            {DBParam(QStringLiteral("KeyId"), 0)});
    QVERIFY(!GlobalRecordSet().DataSet()->Field(0)->AsBoolean());
}

// Neither insert gives an Id, so the database numbers the rows; in a fresh table two inserts reach
// 2.
void TestSchema::linkNumbersItself()
{
    TTestDatabase fixture;
    for (int i = 0; i < 2; ++i)
        QVERIFY(fixture.Exec(
            QStringLiteral("insert into link(GroupId, Title, lpFile, lpParameters, [Note]) values "
                           "(0, '记事本', 'notepad', '', '')")));
    GlobalRecordSet().Query(QStringLiteral("select max(Id) from link"));
    QCOMPARE(GlobalRecordSet().DataSet()->Field(0)->AsInteger(), 2);
}

// CreateDatabaseFile refuses a path that already exists and throws, and the open connection to
// that file stays up.
void TestSchema::existingFileIsRefused()
{
    SKIP_ON_SERVER("the database file");
    TTestDatabase fixture;
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, CreateDatabaseFile(fixture.Path()));
    QVERIFY(GlobalDatabase().Connected());
}

// An interrupted first start can leave an empty file where the default database belongs; the next start
// makes the database in its place. Nothing is left beside it.
void TestSchema::emptyDefaultDatabaseIsMadeAtStart_data()
{
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("missing") << false;
    QTest::newRow("empty file") << true;
}

// The default database path is derived from the profile directory, so a temporary directory stands
// in for it. The scope guard disconnects and clears the directory on every exit, a failed check
// included.
void TestSchema::emptyDefaultDatabaseIsMadeAtStart()
{
    QFETCH(bool, emptyFile);
    QTemporaryDir profile;
    AppPaths::SetProfileDir(profile.path());
    const auto restore = qScopeGuard([] {
        GlobalDatabase().SetConnected(false);
        AppPaths::SetProfileDir(QString());
    });
    // Opening for writing and closing at the end of the block leaves a file of zero bytes.
    if (emptyFile) {
        QFile file(AppPaths::DefaultDatabasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TScriptedScope scripted;
    // Connecting with the built-in string must build the database in place of an empty or missing
    // file without showing any message.
    QVERIFY(GlobalDatabase().Connect(TDBConfiger::BuiltInConnectionString()));
    QVERIFY(scripted->Messages.isEmpty());
    TRecordSet rs;
    QCOMPARE(rs.Query(QStringLiteral("select * from method")), 5);
    // Hidden files count too, so the directory must hold the database file and nothing else.
    QCOMPARE(QDir(profile.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(AppPaths::DefaultDatabasePath()).fileName()});
}

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
