// Stored values the program cannot read: the message that names where one is, the search of a whole
// database for them, and SQLite's integrity check.
#include "data/column_store.h"
#include "data/database.h"
#include "data/record_set.h"
#include "data/row_reader.h"
#include "data/stored_values.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "test_database.h"

#include <QTest>

Q_DECLARE_METATYPE(TFieldType)

using namespace Qt::StringLiterals;

// Each slot ending in _data fills the table of rows that the slot of the same name then runs once
// per row, as QtTest pairs them by name.
class TestStoredValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listNamesTheBadValue_data();
    void listNamesTheBadValue();
    void wholeDatabase();
    void integrityCheck();
    void loadingPathReadsAsTheField_data();
    void loadingPathReadsAsTheField();
};

// Each row stores one row in assets with a value its column cannot read, then lists it. When the
// result holds the Id of assets, the message names that record. When the result holds no Id, or
// only another table's Id (m.Id from method in the join row), the message names only the table and
// the field.
void TestStoredValues::listNamesTheBadValue_data()
{
    QTest::addColumn<QString>("stored");   // the row of assets with its one bad value
    QTest::addColumn<QString>("sql");      // the list's statement
    QTest::addColumn<bool>("declared");    // fields declared in code, or taken from the result
    QTest::addColumn<QString>("expected"); // what the message says after its first line
    // 2024-02-30 fails because February has no 30th. The good row written by the test itself uses
    // 2024-02-29, which 2024 allows.
    QTest::newRow("a date that does not exist")
        << u"insert into assets(Id, AccountDate) values (7, '2024-02-30')"_s << u"select * from assets"_s
        << false << u"表 assets 中 Id 为 7 的记录, 字段 AccountDate: \"2024-02-30\" 不是有效的日期."_s;
    // With declared set, OriginValue is given the Currency type in code before the query. So the
    // text is checked as an amount, not by a type taken from the result.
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
    // The scope collects the messages the program would show, so they can be compared after the
    // query fails.
    TScriptedScope scripted;
    SKIP_ON_SERVER("the server refuses a value its column cannot hold, so none is ever stored");
    TTestDatabase fixture;
    // A fully readable row with Id 1 sits beside the bad one. The message must name only the bad
    // record, not every row of the table.
    QVERIFY(fixture.Exec(
        u"insert into assets(Id, AccountDate, OriginValue, Qty) values (1, '2024-02-29', 5, 1)"_s));
    QVERIFY(fixture.Exec(stored));
    TRecordSet list;
    // The field list is built only for the declared rows. Otherwise the record set takes its
    // fields from the query's result.
    if (declared) {
        list.AddField(TFieldType::Integer, u"Id"_s);
        list.AddField(TFieldType::Currency, u"OriginValue"_s);
    }
    // The failure must surface as EDatabaseError, with exactly one message shown: a fixed first
    // line, then the expected text and a closing tab.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, list.Query(sql));
    QCOMPARE(scripted->MessageTexts(),
             QStringList{u"\r\n数据库中有不能读取的数据:\r\n"_s + expected + u"\t"_s});
    // A list whose reading failed must be left closed, not open with part of its rows.
    QVERIFY(!list.DataSet()->Active());
}

namespace {

// Joins each unreadable value into Table|Id|Column|Value|Reason. One list comparison then checks
// every field and the order of the finds together. A value without an Id leaves an empty slot
// between two bars.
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
    SKIP_ON_SERVER("the server refuses a value its column cannot hold, so none is ever stored");
    TScriptedScope scripted;
    TTestDatabase fixture;
    // The search runs before any bad value is written, so every find below comes from the inserts
    // that follow.
    QVERIFY(FindUnreadableValues(GlobalDatabase()).isEmpty()); // a new database reads whole

    // Good values of every kind around the bad ones, in more than one table.
    QVERIFY(fixture.Exec(u"insert into assets(Id, Name, AccountDate, OriginValue, Qty, Str1) values "
                         "(1, '电脑', '2024-02-29 00:00:00', 12000.5, 1, 'abc'), "
                         "(7, '桌子', '2024-02-30', 300, 2, ''), "
                         "(8, '椅子', '2008-01-26 00:00:00', '一千', 'x', '')"_s));
    // A second table, so the search must cover more than assets.
    QVERIFY(fixture.Exec(u"insert into repair(Id, AssetId, SendDate, Fund) values (3, 1, 'gestern', 10)"_s));
    // The statement changes every row of backup. Its expected line below has an empty Id, unlike
    // the finds in the other tables.
    QVERIFY(fixture.Exec(u"update [backup] set TypeId='每天'"_s));
    QVERIFY(
        fixture.Exec(u"insert into Company(Id, CompanyName, Updated) values (0, '澜石', 'vielleicht')"_s));
    // The good values in rows 1 and 7, including the leap day, 12000.5 and the empty Str1, must
    // not appear. The expected order is assets, backup, Company, repair, and within Id 8 Qty comes
    // before OriginValue.
    QCOMPARE(Lines(FindUnreadableValues(GlobalDatabase())),
             (QStringList{u"assets|7|AccountDate|2024-02-30|\"2024-02-30\" 不是有效的日期."_s,
                          u"assets|8|Qty|x|\"x\" 不是有效的整数."_s,
                          u"assets|8|OriginValue|一千|\"一千\" 不是有效的数字."_s,
                          u"backup||TypeId|每天|\"每天\" 不是有效的整数."_s,
                          u"Company|0|Updated|vielleicht|\"vielleicht\" 不是有效的布尔值."_s,
                          u"repair|3|SendDate|gestern|\"gestern\" 不是有效的日期."_s}));
    // The search reports only through its returned list; it shows no message of its own.
    QVERIFY(scripted->Messages.isEmpty());
}

void TestStoredValues::integrityCheck()
{
    SKIP_ON_SERVER("SQLite's integrity check");
    TScriptedScope scripted;
    TTestDatabase fixture;
    // A fresh database must pass with an empty list.
    QCOMPARE(IntegrityProblems(GlobalDatabase()), QStringList());

    // An index whose stored definition no longer matches its entries.
    QVERIFY(
        fixture.Exec(u"insert into assets(Id, Code, Name) values (1, 'A-1', '电脑'), (2, 'A-2', '桌子')"_s));
    QVERIFY(fixture.Exec(u"create index IX_assets_Code on assets (Code)"_s));
    // writable_schema lets the stored text of the index be rewritten. The index's entries still
    // hold Code while its definition now says Name.
    QVERIFY(fixture.Exec(u"pragma writable_schema=on"_s));
    QVERIFY(fixture.Exec(u"update sqlite_master set sql='CREATE INDEX IX_assets_Code ON assets (Name)' "
                         "where name='IX_assets_Code'"_s));
    // Reconnecting makes SQLite read the altered schema; the open connection would keep using the
    // definition it had already loaded.
    QVERIFY(GlobalDatabase().Connect(fixture.ConnectionString()));
    // The expected lines are SQLite's own integrity_check wording, one for each of the two rows
    // whose Name has no entry in the index.
    QCOMPARE(IntegrityProblems(GlobalDatabase()),
             (QStringList{u"row 1 missing from index IX_assets_Code"_s,
                          u"row 2 missing from index IX_assets_Code"_s}));
}

// The loading path stores engine values straight into the columns; whatever it takes, it must take as the
// field's conversion does, and what it does not take must still convert or fail the same way.
void TestStoredValues::loadingPathReadsAsTheField_data()
{
    QTest::addColumn<TFieldType>("type");
    QTest::addColumn<QString>("literal"); // as SQLite stores it
    // Rows carry no expected value: each literal is only checked for the loading path and the
    // reading path agreeing, so the row name records the case.
    const auto row = [](const char *name, TFieldType type, const QString &literal) {
        QTest::newRow(name) << type << literal;
    };
    row("integer", TFieldType::Integer, u"42"_s);
    row("integer as text", TFieldType::Integer, u"' 12 '"_s);
    row("integer as real, halves to even", TFieldType::Integer, u"2.5"_s);
    row("integer beyond 32 bits", TFieldType::Integer, u"2147483648"_s);
    row("integer from words", TFieldType::Integer, u"'2个'"_s);
    row("amount from an integer", TFieldType::Currency, u"7"_s);
    row("amount", TFieldType::Currency, u"1234.565"_s);
    row("amount as text", TFieldType::Currency, u"'12.5'"_s);
    row("float beyond range", TFieldType::Float, u"1e999"_s);
    row("text", TFieldType::String, u"'办公楼 一层'"_s);
    row("empty text", TFieldType::String, u"''"_s);
    row("text beyond the basic plane", TFieldType::Memo, u"'𠀋 𠀋'"_s);
    row("text from an integer", TFieldType::String, u"12"_s);
    row("text from a real", TFieldType::String, u"1.5"_s);
    // The cast keeps the blob's bytes as text without conversion, so the reader receives them as
    // stored.
    row("invalid UTF-8", TFieldType::String, u"cast(x'41ff42' as text)"_s);
    row("date", TFieldType::DateTime, u"'2024-02-29'"_s);
    row("date and time", TFieldType::DateTime, u"'2024-02-29 13:04:05'"_s);
    row("date with T", TFieldType::DateTime, u"'2024-02-29T13:04:05'"_s);
    row("date with spaces", TFieldType::DateTime, u"' 2024-02-29 '"_s);
    row("date without leading zeros", TFieldType::DateTime, u"'2024-2-9'"_s);
    row("empty date", TFieldType::DateTime, u"''"_s);
    row("date before 1970", TFieldType::DateTime, u"'1900-03-01 23:59:59'"_s);
    row("date that does not exist", TFieldType::DateTime, u"'2023-02-29'"_s);
    row("boolean", TFieldType::Boolean, u"2"_s);
    row("boolean as text", TFieldType::Boolean, u"'true'"_s);
    // A null with a date type checks that both paths agree on the empty value.
    row("null", TFieldType::DateTime, u"null"_s);
}

void TestStoredValues::loadingPathReadsAsTheField()
{
    QFETCH(TFieldType, type);
    QFETCH(QString, literal);
    TTestDatabase fixture;
    const TField field(u"Value"_s, type);
    // Selecting the bare literal gives one row with one column, holding exactly what SQLite makes
    // of it.
    const std::unique_ptr<TRowReader> rows = GlobalDatabase().OpenQuery(u"select "_s + literal);
    QVERIFY(rows->Next());
    QVariant expected;
    QString expectedError;
    try {
        // ReadStoredValue is the reference. Its value or its error message is what the loading
        // path must reproduce.
        expected = ReadStoredValue(*rows, 0, field, -1);
    } catch (const EConvertError &error) {
        expectedError = error.Message();
    }
    // The column gets one empty row so that LoadStoredValue has row 0 to write into.
    TValueColumn column(type);
    column.AppendRow();
    try {
        LoadStoredValue(*rows, 0, field, -1, column, 0);
        // Loading succeeded, so the reference must have succeeded too; otherwise the reference's
        // message is printed.
        QVERIFY2(expectedError.isEmpty(), qPrintable(expectedError));
    } catch (const EConvertError &error) {
        // Both paths failed, so the messages must match word for word. The return skips the value
        // checks, which would have nothing to compare.
        QCOMPARE(error.Message(), expectedError);
        return;
    }
    const QVariant stored = column.Value(0);
    // The type is compared first. A stored int against an expected double of equal value would
    // otherwise pass the QVariant comparison.
    QCOMPARE(stored.typeId(), expected.typeId());
    QCOMPARE(stored, expected);
    // Dates must come out of the column in UTC, not only equal as instants.
    if (stored.typeId() == QMetaType::QDateTime)
        QCOMPARE(stored.toDateTime().timeSpec(), Qt::UTC);
}

QTEST_GUILESS_MAIN(TestStoredValues)
#include "test_stored_values.moc"
