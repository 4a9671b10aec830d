// The asset query built from the condition set: order of conditions, value formats, providers, quotes.
#include "assets/asset_where.h"
#include "data/database.h"
#include "data/record_set.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "test_database.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks that TAssetWhere turns the values set in its one condition row into a select statement on
// assets, and that those statements pick the right rows. Fill writes the conditions into the row
// between Edit and Post, and SqlText builds the text for a given database. The expected texts join
// conditions with "and" in a fixed column order. They put two spaces before "where" or "order by"
// and always end with the same ordering. The selection tests insert rows into a fixture database
// and compare the Ids that the statement returns.
const QString Order = QStringLiteral(" order by Kind, Name, PartNo");

// Expected text for a non-empty predicate: Where("Reduced=0") gives "select * from assets  where
// Reduced=0  order by Kind, Name, PartNo", because the added space and the leading space of Order
// make two spaces before "order".
QString Where(const QString &predicate)
{
    return QStringLiteral("select * from assets  where ") + predicate + QStringLiteral(" ") + Order;
}

// Sets the named conditions in the condition row.
void Fill(TAssetWhere &where, const QVariantMap &conditions)
{
    where.DataSet()->Edit();
    // A QVariantMap iterates in key order, so fields are assigned alphabetically; the "order
    // follows the table" row relies on this to show that the statement order does not come from
    // assignment order.
    for (auto it = conditions.cbegin(); it != conditions.cend(); ++it)
        where.DataSet()->FieldByName(it.key())->SetValue(it.value());
    where.DataSet()->Post();
}

// The Ids of the assets the conditions select, in ascending order, joined with commas.
QString SelectedIds(const QVariantMap &conditions)
{
    // A new condition object for each call, so no condition from an earlier row carries over.
    TAssetWhere where;
    Fill(where, conditions);
    TRecordSet rs;
    // Only the Id column is declared; sorting by Id before joining keeps the result independent of
    // the statement's own Kind, Name, PartNo order.
    TField *id = rs.AddField(TFieldType::Integer, QStringLiteral("Id"));
    rs.Query(where.SqlText(GlobalDatabase()));
    rs.DataSet()->SetSort(QStringLiteral("Id"));
    // An empty selection joins to an empty string, which the data rows use for "no asset
    // selected".
    return rs.JoinValues(id, QStringLiteral(","));
}

} // namespace

// Each data-driven slot is paired with its _data function by QtTest naming; the _data function
// supplies the condition map and the expected text or Ids.
class TestAssetWhere : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void statement_data();
    void statement();
    void eachCondition_data();
    void eachCondition();
    void datesPerProvider();
    void quotesSelectWhatTheTextNames();
    void badMonth();
    void selections_data();
    void selections();
    void textSelections_data();
    void textSelections();
};

void TestAssetWhere::statement_data()
{
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addColumn<QString>("sql");
    // An empty map gives the bare statement with no where clause.
    QTest::newRow("all cleared") << QVariantMap{}
                                 << QStringLiteral("select * from assets  order by Kind, Name, PartNo");
    QTest::newRow("in service, name")
        << QVariantMap{{u"Reduced"_s, false}, {u"AssetName"_s, QStringLiteral("车")}}
        << Where(QStringLiteral("Reduced=0 and Name like '%车%'"));
    QTest::newRow("depreciation table")
        << QVariantMap{{u"IsDepr"_s, true},
                       {u"Reduced"_s, false},
                       {u"AssetKind"_s, QStringLiteral("办公")},
                       {u"UseDept"_s, QStringLiteral("财务")}}
        << Where(QStringLiteral("MethodId>0 and Reduced=0 and Kind like '办公%' and UseDept like '%财务%'"));
    // Zero, negative and null bounds on numeric range fields all count as unset, including the
    // integer bound UseYears2 = 0.
    QTest::newRow("bounds of 0, negative and null add nothing")
        << QVariantMap{{u"OriginValue1"_s, 0.0},
                       {u"OriginValue2"_s, -5.0},
                       {u"EndValue1"_s, QVariant()},
                       {u"UseYears2"_s, 0},
                       {u"Float12"_s, 0.0}}
        << QStringLiteral("select * from assets  order by Kind, Name, PartNo");
    // Numbers appear without trailing zeros, so 1500.0 becomes "1500". A lower bound above the
    // upper bound (1500 against 1234.5) is still emitted unchanged.
    QTest::newRow("numbers as %g")
        << QVariantMap{{u"OriginValue1"_s, 1500.0},
                       {u"OriginValue2"_s, 1234.5},
                       {u"UseYears1"_s, 3},
                       {u"Float31"_s, 0.25}}
        << Where(
               QStringLiteral("OriginValue>=1500 and OriginValue<=1234.5 and UseYears>=3 and Float3>=0.25"));
    // The keys sort as AddType, Changed, Repaired, Str2, but the statement puts AddKind first,
    // then Str2, then the modification and repair subqueries.
    QTest::newRow("order follows the table, not the assignment")
        << QVariantMap{{u"Repaired"_s, true},
                       {u"Str2"_s, QStringLiteral("x")},
                       {u"AddType"_s, QStringLiteral("购入")},
                       {u"Changed"_s, true}}
        << Where(QStringLiteral("AddKind='购入' and Str2 like '%x%' and Id in (select AssetId from "
                                "modification group by AssetId)"
                                " and Id in (select AssetId from repair group by AssetId)"));
    // YearR without MonthR adds no condition.
    QTest::newRow("only the year of the end month")
        << QVariantMap{{u"YearR"_s, 2008}}
        << QStringLiteral("select * from assets  order by Kind, Name, PartNo");
    // Single quotes are doubled in both equality values and like patterns: O'Neil becomes
    // 'O''Neil'.
    QTest::newRow("quote doubled") << QVariantMap{{u"Depositary"_s, QStringLiteral("O'Neil")},
                                                  {u"PartNo"_s, QStringLiteral("a'b")}}
                                   << Where(QStringLiteral("Depositary='O''Neil' and PartNo like '%a''b%'"));
}

// After checking the built text, Clear must bring the object back to the bare statement.
void TestAssetWhere::statement()
{
    QFETCH(QVariantMap, conditions);
    QFETCH(QString, sql);
    TScriptedScope scripted;
    TTestDatabase fixture;
    TAssetWhere where;
    Fill(where, conditions);
    // With the fixture database the dates come out as #yyyy-mm-dd#, as the eachCondition rows
    // expect.
    QCOMPARE(where.SqlText(GlobalDatabase()), sql);
    where.Clear();
    QCOMPARE(where.SqlText(GlobalDatabase()),
             QStringLiteral("select * from assets  order by Kind, Name, PartNo"));
}

// Maps each condition field to its column and operator. AddType goes to AddKind, AssetCode to
// Code, AssetName to Name, AssetKind to Kind, and IsDepr to a test on MethodId. AddType, LayPlace
// and Depositary compare for equality, AssetKind matches only as a prefix, and the other text
// fields match anywhere.
void TestAssetWhere::eachCondition_data()
{
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addColumn<QString>("predicate");
    auto row = [](const char *name, const QVariantMap &conditions, const QString &predicate) {
        QTest::newRow(name) << conditions << predicate;
    };
    // One date serves every date bound; it is expected as #2008-03-05#.
    const QDate day(2008, 3, 5);
    row("IsDepr yes", {{u"IsDepr"_s, true}}, u"MethodId>0"_s);
    row("IsDepr no", {{u"IsDepr"_s, false}}, u"MethodId=0"_s);
    row("Reduced yes", {{u"Reduced"_s, true}}, u"Reduced=1"_s);
    row("Reduced no", {{u"Reduced"_s, false}}, u"Reduced=0"_s);
    row("AddType", {{u"AddType"_s, u"购入"_s}}, u"AddKind='购入'"_s);
    row("LayPlace", {{u"LayPlace"_s, u"一楼"_s}}, u"LayPlace='一楼'"_s);
    row("Depositary", {{u"Depositary"_s, u"张三"_s}}, u"Depositary='张三'"_s);
    row("AssetCode", {{u"AssetCode"_s, u"ZC"_s}}, u"Code like '%ZC%'"_s);
    row("AssetName", {{u"AssetName"_s, u"车"_s}}, u"Name like '%车%'"_s);
    row("PartNo", {{u"PartNo"_s, u"X1"_s}}, u"PartNo like '%X1%'"_s);
    row("GBCode", {{u"GBCode"_s, u"G"_s}}, u"GBCode like '%G%'"_s);
    row("Factory", {{u"Factory"_s, u"厂"_s}}, u"Factory like '%厂%'"_s);
    row("AssetKind", {{u"AssetKind"_s, u"03"_s}}, u"Kind like '03%'"_s);
    row("UseState", {{u"UseState"_s, u"在用"_s}}, u"UseState like '%在用%'"_s);
    row("UseDept", {{u"UseDept"_s, u"财务"_s}}, u"UseDept like '%财务%'"_s);
    // A suffix of 1 gives a >= bound and a suffix of 2 gives <=, for dates, values, years and the
    // Float and Date pairs alike.
    row("AccountDate1", {{u"AccountDate1"_s, day}}, u"AccountDate>=#2008-03-05#"_s);
    row("AccountDate2", {{u"AccountDate2"_s, day}}, u"AccountDate<=#2008-03-05#"_s);
    row("OriginValue1", {{u"OriginValue1"_s, 1500.5}}, u"OriginValue>=1500.5"_s);
    row("OriginValue2", {{u"OriginValue2"_s, 2000.0}}, u"OriginValue<=2000"_s);
    row("EndValue1", {{u"EndValue1"_s, 10.0}}, u"EndValue>=10"_s);
    row("EndValue2", {{u"EndValue2"_s, 20.25}}, u"EndValue<=20.25"_s);
    row("UseYears1", {{u"UseYears1"_s, 3}}, u"UseYears>=3"_s);
    row("UseYears2", {{u"UseYears2"_s, 8}}, u"UseYears<=8"_s);
    // YearR 2008 and MonthR 2 become the literal for the first day of that month, 2008-02-01. The
    // months since AccountDate are compared with UseYears*12.
    row("YearR and MonthR", {{u"YearR"_s, 2008}, {u"MonthR"_s, 2}},
        u"DateDiff('m', AccountDate, #2008-02-01#) > UseYears*12"_s);
    // MonthR without YearR gives no condition; the empty predicate stands for the bare statement.
    row("MonthR alone", {{u"MonthR"_s, 2}}, QString());
    row("Str1", {{u"Str1"_s, u"a"_s}}, u"Str1 like '%a%'"_s);
    row("Str2", {{u"Str2"_s, u"b"_s}}, u"Str2 like '%b%'"_s);
    row("Str3", {{u"Str3"_s, u"c"_s}}, u"Str3 like '%c%'"_s);
    row("Str4", {{u"Str4"_s, u"d"_s}}, u"Str4 like '%d%'"_s);
    row("Str5", {{u"Str5"_s, u"e"_s}}, u"Str5 like '%e%'"_s);
    row("Str6", {{u"Str6"_s, u"f"_s}}, u"Str6 like '%f%'"_s);
    row("Float11", {{u"Float11"_s, 1.5}}, u"Float1>=1.5"_s);
    row("Float12", {{u"Float12"_s, 2.5}}, u"Float1<=2.5"_s);
    row("Float21", {{u"Float21"_s, 3.0}}, u"Float2>=3"_s);
    row("Float22", {{u"Float22"_s, 4.0}}, u"Float2<=4"_s);
    row("Float31", {{u"Float31"_s, 5.0}}, u"Float3>=5"_s);
    row("Float32", {{u"Float32"_s, 6.0}}, u"Float3<=6"_s);
    row("Date11", {{u"Date11"_s, day}}, u"Date1>=#2008-03-05#"_s);
    row("Date12", {{u"Date12"_s, day}}, u"Date1<=#2008-03-05#"_s);
    row("Date21", {{u"Date21"_s, day}}, u"Date2>=#2008-03-05#"_s);
    row("Date22", {{u"Date22"_s, day}}, u"Date2<=#2008-03-05#"_s);
    row("Date31", {{u"Date31"_s, day}}, u"Date3>=#2008-03-05#"_s);
    row("Date32", {{u"Date32"_s, day}}, u"Date3<=#2008-03-05#"_s);
    // Changed and Repaired select assets that have at least one row in modification or in repair.
    row("Changed", {{u"Changed"_s, true}}, u"Id in (select AssetId from modification group by AssetId)"_s);
    row("Repaired", {{u"Repaired"_s, true}}, u"Id in (select AssetId from repair group by AssetId)"_s);
}

// Each condition alone, as the statement the program sends and shows.
void TestAssetWhere::eachCondition()
{
    QFETCH(QVariantMap, conditions);
    QFETCH(QString, predicate);
    TScriptedScope scripted;
    TTestDatabase fixture;
    // A broken fixture fails here, before any comparison.
    QVERIFY(fixture.IsValid());
    TAssetWhere where;
    Fill(where, conditions);
    // An empty predicate means no where clause at all.
    QCOMPARE(where.SqlText(GlobalDatabase()),
             predicate.isEmpty() ? QStringLiteral("select * from assets  order by Kind, Name, PartNo")
                                 : Where(predicate));
}

// The same conditions are rendered for two connections. The first gives #...# date literals and
// the second gives quoted strings; only SqlText is called on them, and no query runs.
void TestAssetWhere::datesPerProvider()
{
    TScriptedScope scripted;
    TAssetWhere where;
    // The output keeps table order: AccountDate, then the depreciation test, then Date3.
    Fill(where, {{u"AccountDate1"_s, QDate(2008, 3, 5)},
                 {u"YearR"_s, 2008},
                 {u"MonthR"_s, 2},
                 {u"Date32"_s, QDate(2009, 12, 31)}});
    TDatabase jet;
    jet.Connect(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=;Persist Security Info=True"));
    QCOMPARE(where.SqlText(jet),
             Where(QStringLiteral("AccountDate>=#2008-03-05# and DateDiff('m', AccountDate, #2008-02-01#) "
                                  "> UseYears*12 and Date3<=#2009-12-31#")));
    TDatabase server;
    server.Connect(QStringLiteral("Provider=SQLOLEDB.1;Data Source=db1;User ID=sa;Password=;Initial "
                                  "Catalog=x;Persist Security Info=True"));
    QCOMPARE(where.SqlText(server),
             Where(QStringLiteral("AccountDate>='2008-03-05' and DateDiff('m', AccountDate, '2008-02-01') "
                                  "> UseYears*12 and Date3<='2009-12-31'")));
}

// Row 1 keeps O'Neil and row 2 keeps Neil; equality on the doubled quote must match only row 1.
void TestAssetWhere::quotesSelectWhatTheTextNames()
{
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into assets(Id, Name, Depositary, Reduced) values (1, 'a', 'O''Neil', 0)")));
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into assets(Id, Name, Depositary, Reduced) values (2, 'b', 'Neil', 0)")));
    TAssetWhere where;
    Fill(where, {{u"Depositary"_s, QStringLiteral("O'Neil")}});
    // The value Query returns is compared as the number of rows selected.
    QCOMPARE(GlobalRecordSet().Query(where.SqlText(GlobalDatabase())), 1);
    Fill(where, {{u"Depositary"_s, QStringLiteral("x' or '1'='1")}}); // cannot widen the selection
    // The whole text is one doubled-quote value that equals no Depositary, so no rows are
    // returned; the second Fill overwrites the first value.
    QCOMPARE(GlobalRecordSet().Query(where.SqlText(GlobalDatabase())), 0);
}

// With YearR set, MonthR 13 makes SqlText throw EConvertError instead of returning a statement.
void TestAssetWhere::badMonth()
{
    TTestDatabase fixture;
    TAssetWhere where;
    Fill(where, {{u"YearR"_s, 2008}, {u"MonthR"_s, 13}});
    QVERIFY_THROWS_EXCEPTION(EConvertError, where.SqlText(GlobalDatabase()));
}

void TestAssetWhere::selections_data()
{
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addColumn<QString>("ids");
    // Kind matches as a prefix, so assets 1 to 3 match; asset 4 ('行政办公') only contains the text.
    QTest::newRow("kind begins with") << QVariantMap{{u"AssetKind"_s, QStringLiteral("办公")}} << "1,2,3";
    // Department matches anywhere: asset 1 '财务部' and asset 4 '财务'.
    QTest::newRow("department contains") << QVariantMap{{u"UseDept"_s, QStringLiteral("财务")}} << "1,4";
    // Modification has AssetId 2, 3, 3; the group by makes 3 count once.
    QTest::newRow("changed") << QVariantMap{{u"Changed"_s, true}} << "2,3";
    QTest::newRow("repaired") << QVariantMap{{u"Repaired"_s, true}} << "3,4";
    // Both subqueries joined with "and" leave only asset 3, which is in modification and repair
    // alike.
    QTest::newRow("changed and repaired") << QVariantMap{{u"Changed"_s, true}, {u"Repaired"_s, true}} << "3";
    // The upper bound is inclusive: asset 1 dated exactly 2005-01-31 matches, asset 2 from 2004
    // matches, asset 3 from 2007 does not, and asset 4 with a null date never matches.
    QTest::newRow("date bound included") << QVariantMap{{u"AccountDate2"_s, QDate(2005, 1, 31)}} << "1,2";
    // Service January 2005, one year: the life ends with January 2006, so it has ended before February.
    QTest::newRow("depreciation ended before February")
        << QVariantMap{{u"YearR"_s, 2006}, {u"MonthR"_s, 2}} << "1";
    // From 2005-01-31 to 2006-01-01 the month difference is 12, which is not greater than 1*12, so
    // asset 1 is excluded. For February it is 13, which is why the row above selects asset 1.
    QTest::newRow("depreciation still running in January")
        << QVariantMap{{u"YearR"_s, 2006}, {u"MonthR"_s, 1}} << "";
}

void TestAssetWhere::selections()
{
    QFETCH(QVariantMap, conditions);
    QFETCH(QString, ids);
    TTestDatabase fixture;
    // The Kinds and departments are chosen so that prefix and contains matches give different Ids;
    // asset 4 has a null AccountDate.
    QVERIFY(fixture.Exec(QStringLiteral(
        "insert into assets(Id, Kind, Name, UseDept, AccountDate, UseYears) values "
        "(1, '办公', 'a', '财务部', '2005-01-31 00:00:00', 1), (2, '办公设备', 'b', '人事部', '2004-06-01 "
        "00:00:00', 5), "
        "(3, '办公家具', 'c', '人事部', '2007-01-01 00:00:00', 5), (4, '行政办公', 'd', '财务', null, 5)")));
    QVERIFY(
        fixture.Exec(QStringLiteral("insert into modification(Id, AssetId) values (1, 2), (2, 3), (3, 3)")));
    QVERIFY(fixture.Exec(QStringLiteral("insert into repair(Id, AssetId) values (1, 3), (2, 4)")));
    QCOMPARE(SelectedIds(conditions), ids);
}

void TestAssetWhere::textSelections_data()
{
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addColumn<QString>("ids");
    // Equality compares ASCII letters without case, as the desktop database did; like is case-blind too.
    QTest::newRow("add kind equals, any case") << QVariantMap{{u"AddType"_s, u"pc采购"_s}} << "1,2";
    // Equality takes the whole value, so 'PC' matches no 'PC采购'.
    QTest::newRow("add kind equals the whole value") << QVariantMap{{u"AddType"_s, u"PC"_s}} << "";
    // 'A楼' matches both 'A楼' and 'a楼' because ASCII case is ignored.
    QTest::newRow("place equals, any case") << QVariantMap{{u"LayPlace"_s, u"A楼"_s}} << "1,2";
    // 'zhang' matches 'Zhang' and 'ZHANG' but not 'Zhang San', since equality is not a contains
    // match.
    QTest::newRow("keeper equals, any case") << QVariantMap{{u"Depositary"_s, u"zhang"_s}} << "1,2";
    // Lower-case é does not equal É, so non-ASCII letters keep their case.
    QTest::newRow("keeper's other letters keep their case")
        << QVariantMap{{u"Depositary"_s, u"émile"_s}} << "";
    QTest::newRow("keeper beyond ASCII") << QVariantMap{{u"Depositary"_s, u"Émile"_s}} << "4";
    // 'zc' matches ZC-001 and zc-002 without regard to case; XZ-003 does not contain it.
    QTest::newRow("code contains") << QVariantMap{{u"AssetCode"_s, u"zc"_s}} << "1,2";
    QTest::newRow("name contains") << QVariantMap{{u"AssetName"_s, u"电脑"_s}} << "1,2";
    QTest::newRow("model contains") << QVariantMap{{u"PartNo"_s, u"T4"_s}} << "1,2";
    // Row 4 has a null GBCode and never matches a like.
    QTest::newRow("national code contains") << QVariantMap{{u"GBCode"_s, u"gb0"_s}} << "1,2";
    QTest::newRow("maker contains") << QVariantMap{{u"Factory"_s, u"lenovo"_s}} << "1,2";
    // Prefix only: '0301…' and '03通用设备' match, while '1003其他' only contains 03.
    QTest::newRow("kind begins with") << QVariantMap{{u"AssetKind"_s, u"03"_s}} << "1,3";
    QTest::newRow("state contains") << QVariantMap{{u"UseState"_s, u"在用"_s}} << "1,3";
    QTest::newRow("department contains") << QVariantMap{{u"UseDept"_s, u"财务"_s}} << "1,3";
    QTest::newRow("Str1 contains") << QVariantMap{{u"Str1"_s, u"红"_s}} << "1,2";
    QTest::newRow("Str2 contains") << QVariantMap{{u"Str2"_s, u"甲"_s}} << "1,3";
    QTest::newRow("Str3 contains") << QVariantMap{{u"Str3"_s, u"alpha"_s}} << "1,2";
    QTest::newRow("Str4 contains") << QVariantMap{{u"Str4"_s, u"x"_s}} << "1,3";
    QTest::newRow("Str5 contains") << QVariantMap{{u"Str5"_s, u"p"_s}} << "1,3";
    // Only row 2 has 'n' in Str6.
    QTest::newRow("Str6 contains") << QVariantMap{{u"Str6"_s, u"n"_s}} << "2";
}

void TestAssetWhere::textSelections()
{
    QFETCH(QVariantMap, conditions);
    QFETCH(QString, ids);
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // Rows 1 and 2 differ only in ASCII case in most columns. Row 3 shares some values by prefix
    // or contains. Row 4 holds full-width letters in AddKind, which 'pc采购' does not match, and the
    // non-ASCII 'Émile'.
    QVERIFY(fixture.Exec(QStringLiteral(
        "insert into assets(Id, Code, Name, PartNo, GBCode, Factory, Kind, AddKind, UseState, UseDept, "
        "LayPlace, Depositary, Str1, Str2, Str3, Str4, Str5, Str6) values "
        "(1, 'ZC-001', '笔记本电脑', 'T480', 'GB01', 'Lenovo', '0301计算机设备', 'PC采购', '在用', '财务部', "
        "'A楼', 'Zhang', '红', '甲', 'alpha', 'x1', 'p', 'm'), "
        "(2, 'zc-002', '台式电脑', 't490', 'gb02', 'LENOVO', '05家具用具', 'pc采购', '闲置', '人事部', "
        "'a楼', 'ZHANG', '红色', '乙', 'ALPHA', 'y1', 'q', 'n'), "
        "(3, 'XZ-003', '打印机', 'P1', 'CN03', 'HP', '03通用设备', '购入', '在用中', '财务科', "
        "'B楼', 'Zhang San', '蓝', '甲', 'beta', 'x2', 'p', 'm'), "
        "(4, 'AB-004', '空调', 'K2', null, 'Gree', '1003其他', 'ＰＣ采购', '报废', '后勤', "
        "'B楼', 'Émile', '白', '丙', 'gamma', 'z', 'r', 'o')")));
    QCOMPARE(SelectedIds(conditions), ids);
}

QTEST_GUILESS_MAIN(TestAssetWhere)
#include "test_asset_where.moc"
