// Stored values the program cannot read: the message that names where one is, the search of a whole
// database for them, and SQLite's integrity check.
#include "data/database.h"
#include "data/record_set.h"
#include "data/stored_values.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "test_database.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestStoredValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listNamesTheBadValue_data();
    void listNamesTheBadValue();
    void wholeDatabase();
    void integrityCheck();
};

void TestStoredValues::listNamesTheBadValue_data()
{
    QTest::addColumn<QString>("stored");   // the row of assets with its one bad value
    QTest::addColumn<QString>("sql");      // the list's statement
    QTest::addColumn<bool>("declared");    // fields declared in code, or taken from the result
    QTest::addColumn<QString>("expected"); // what the message says after its first line
    QTest::newRow("a date that does not exist")
        << u"insert into assets(Id, AccountDate) values (7, '2024-02-30')"_s << u"select * from assets"_s
        << false << u"表 assets 中 Id 为 7 的记录, 字段 AccountDate: \"2024-02-30\" 不是有效的日期."_s;
    QTest::newRow("text in the original value, declared as an amount")
        << u"insert into assets(Id, OriginValue) values (12, '一千元')"_s
        << u"select Id, OriginValue from assets"_s << true
        << u"表 assets 中 Id 为 12 的记录, 字段 OriginValue: \"一千元\" 不是有效的数字."_s;
    QTest::newRow("text in a whole number")
        << u"insert into assets(Id, Qty) values (3, '2个')"_s << u"select * from assets"_s << false
        << u"表 assets 中 Id 为 3 的记录, 字段 Qty: \"2个\" 不是有效的整数."_s;
    QTest::newRow("the Id of another table")
        << u"insert into assets(Id, MethodId, Date3) values (9, 1, '2024-13-01')"_s
        << u"select m.Id, a.Date3 from method m join assets a on a.MethodId=m.Id"_s << false
        << u"表 assets 的字段 Date3: \"2024-13-01\" 不是有效的日期."_s;
    QTest::newRow("a result without the Id")
        << u"insert into assets(Id, Date2) values (5, 'gestern')"_s << u"select Name, Date2 from assets"_s
        << false << u"表 assets 的字段 Date2: \"gestern\" 不是有效的日期."_s;
}

void TestStoredValues::listNamesTheBadValue()
{
    QFETCH(QString, stored);
    QFETCH(QString, sql);
    QFETCH(bool, declared);
    QFETCH(QString, expected);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(
        u"insert into assets(Id, AccountDate, OriginValue, Qty) values (1, '2024-02-29', 5, 1)"_s));
    QVERIFY(fixture.Exec(stored));
    TRecordSet list;
    if (declared) {
        list.AddField(TFieldType::Integer, u"Id"_s);
        list.AddField(TFieldType::Currency, u"OriginValue"_s);
    }
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, list.Query(sql));
    QCOMPARE(scripted->MessageTexts(),
             QStringList{u"\r\n数据库中有不能读取的数据:\r\n"_s + expected + u"\t"_s});
    QVERIFY(!list.DataSet()->Active());
}

namespace {

QStringList Lines(const QList<TUnreadableValue> &values)
{
    QStringList lines;
    for (const TUnreadableValue &value : values)
        lines.append(QStringList{value.Table, value.Id, value.Column, value.Value, value.Reason}.join(u'|'));
    return lines;
}

} // namespace

void TestStoredValues::wholeDatabase()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(FindUnreadableValues(GlobalDatabase()).isEmpty()); // a new database reads whole

    // Good values of every kind around the bad ones, in more than one table.
    QVERIFY(fixture.Exec(u"insert into assets(Id, Name, AccountDate, OriginValue, Qty, Str1) values "
                         "(1, '电脑', '2024-02-29 00:00:00', 12000.5, 1, 'abc'), "
                         "(7, '桌子', '2024-02-30', 300, 2, ''), "
                         "(8, '椅子', '2008-01-26 00:00:00', '一千', 'x', '')"_s));
    QVERIFY(fixture.Exec(u"insert into repair(Id, AssetId, SendDate, Fund) values (3, 1, 'gestern', 10)"_s));
    QVERIFY(fixture.Exec(u"update [backup] set TypeId='每天'"_s));
    QVERIFY(
        fixture.Exec(u"insert into Company(Id, CompanyName, Updated) values (0, '澜石', 'vielleicht')"_s));
    QCOMPARE(Lines(FindUnreadableValues(GlobalDatabase())),
             (QStringList{u"assets|7|AccountDate|2024-02-30|\"2024-02-30\" 不是有效的日期."_s,
                          u"assets|8|Qty|x|\"x\" 不是有效的整数."_s,
                          u"assets|8|OriginValue|一千|\"一千\" 不是有效的数字."_s,
                          u"backup||TypeId|每天|\"每天\" 不是有效的整数."_s,
                          u"Company|0|Updated|vielleicht|\"vielleicht\" 不是有效的布尔值."_s,
                          u"repair|3|SendDate|gestern|\"gestern\" 不是有效的日期."_s}));
    QVERIFY(scripted->Messages.isEmpty());
}

void TestStoredValues::integrityCheck()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QCOMPARE(IntegrityProblems(GlobalDatabase()), QStringList());

    // An index whose stored definition no longer matches its entries.
    QVERIFY(
        fixture.Exec(u"insert into assets(Id, Code, Name) values (1, 'A-1', '电脑'), (2, 'A-2', '桌子')"_s));
    QVERIFY(fixture.Exec(u"create index IX_assets_Code on assets (Code)"_s));
    QVERIFY(fixture.Exec(u"pragma writable_schema=on"_s));
    QVERIFY(fixture.Exec(u"update sqlite_master set sql='CREATE INDEX IX_assets_Code ON assets (Name)' "
                         "where name='IX_assets_Code'"_s));
    QVERIFY(GlobalDatabase().Connect(fixture.ConnectionString()));
    QCOMPARE(IntegrityProblems(GlobalDatabase()),
             (QStringList{u"row 1 missing from index IX_assets_Code"_s,
                          u"row 2 missing from index IX_assets_Code"_s}));
}

QTEST_GUILESS_MAIN(TestStoredValues)
#include "test_stored_values.moc"
