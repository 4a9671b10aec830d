// The repair and modification ledgers: the statements their conditions make (each condition, all together,
// quotes, both engines' dates) and what the statements select, with the asset columns and the cost sum.
#include "assets/asset_id_field.h"
#include "data/database.h"
#include "exchange/grid_footer.h"
#include "reports/record_reports.h"
#include "scripted_interaction.h"
#include "test_database.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sets the named conditions in the condition row.
void Fill(TQzClientDataSet &where, const QVariantMap &conditions)
{
    where.DataSet()->Edit();
    // The edit is opened once, every key is set, and the row is posted once. QVariantMap walks its
    // keys in sorted order, so the order a test writes its conditions in never reaches the
    // condition row. Any clause order seen in a statement therefore comes from SqlText itself.
    for (auto it = conditions.cbegin(); it != conditions.cend(); ++it)
        where.DataSet()->FieldByName(it.key())->SetValue(it.value());
    where.DataSet()->Post();
}

// A field's values over the rows, joined with commas.
QString Column(TRecordSet &set, const QString &fieldName)
{
    // Values come out in the data set's current order, which is why every caller sorts by Id
    // first. With no rows the result is an empty string, which the selection rows write as
    // QString().
    return set.JoinValues(set.DataSet()->FieldByName(fieldName), u","_s);
}

// The captions of the shown fields, in order.
QString ShownCaptions(const TDataSet &ds)
{
    // Fields that are not visible are skipped, so the expected caption lists hold only what the
    // ledger displays, in field order.
    QStringList captions;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Field(i)->Visible())
            captions << ds.Field(i)->DisplayLabel();
    return captions.join(u',');
}

// The 18 asset captions that both ledgers show ahead of their own columns. rowsWithTheirAssets
// appends each ledger's own captions to this list.
const QString AssetCaptions =
    u"资产编码,资产名称,资产类别,型号规格,国标编码,详细配置,生产厂家,出厂日期,增加方式,"
    "使用部门,使用情况,存放地点,保管人,启用日期,原值,残值,折旧年限,折旧方法"_s;

// Three repairs chosen to separate the selection cases. Rows 1 and 3 share asset 1. Row 2 has no
// repair date, and row 3 has no fund and no approver. Only row 2's note ends with 坏; row 3's note
// holds 坏 but not at its end. Quotes inside SQL literals are doubled, so row 2's fault and
// applicant are stored as O'Neil text. The funds sum to 100.5 + 200 = 300.5.
const QString Repairs =
    u"insert into repair(Id, AssetId, SendDate, Malfunction, RepairDate, Fund, Handman, "
    "Sanctionman, [Note]) values "
    "(1, 1, '2008-03-01 00:00:00', '屏幕坏', '2008-03-05 00:00:00', 100.5, '张三', '李四', "
    "'已修好'), "
    "(2, 2, '2008-02-29 00:00:00', 'O''Neil的键盘', null, 200, 'O''Neil', '李四', "
    "'屏幕坏'), "
    "(3, 1, '2008-04-10 00:00:00', '电源', '2008-04-12 00:00:00', null, '王五', null, "
    "'坏了要换')"_s;

} // namespace

// Each slot builds its own scripted scope and test database, so no rows or messages carry from one
// case to the next. The *_data slots feed the slot of the same name.
class TestRecordReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void repairStatement_data();
    void repairStatement();
    void modificationStatement_data();
    void modificationStatement();
    void datesOnTheServer();
    void repairSelections_data();
    void repairSelections();
    void modificationSelections_data();
    void modificationSelections();
    void rowsWithTheirAssets();
};

void TestRecordReports::repairStatement_data()
{
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addColumn<QString>("sql");
    // Builds the expected statement. An empty predicate gives "select * from repair " with its
    // trailing blank. Otherwise the text is "select * from repair  where " plus the predicate plus
    // " ", with two blanks before where. For example, "AssetId=7" becomes "select * from repair
    // where AssetId=7 ".
    auto row = [](const char *name, const QVariantMap &conditions, const QString &predicate) {
        QTest::newRow(name) << conditions
                            << (predicate.isEmpty() ? u"select * from repair "_s
                                                    : u"select * from repair  where "_s + predicate + u" "_s);
    };
    const QDate day(2008, 3, 1);
    row("nothing: every record", {}, {});
    row("AssetId", {{u"AssetId"_s, 7}}, u"AssetId=7"_s);
    // An AssetId of 0 adds no clause and leaves the statement unfiltered.
    row("AssetId 0 names no asset", {{u"AssetId"_s, 0}}, {});
    // On the test database a date is written between # marks as yyyy-mm-dd; datesOnTheServer
    // covers the quoted form.
    row("SendDate1", {{u"SendDate1"_s, day}}, u"SendDate>=#2008-03-01#"_s);
    row("SendDate2", {{u"SendDate2"_s, day}}, u"SendDate<=#2008-03-01#"_s);
    // A "contains" condition wraps the text in % on both sides.
    row("Malfunction contains", {{u"Malfunction"_s, u"坏"_s}}, u"Malfunction like '%坏%'"_s);
    row("RepairDate1", {{u"RepairDate1"_s, day}}, u"RepairDate>=#2008-03-01#"_s);
    row("RepairDate2", {{u"RepairDate2"_s, QDate(2009, 12, 31)}}, u"RepairDate<=#2009-12-31#"_s);
    row("RepairDetails contains", {{u"RepairDetails"_s, u"换"_s}}, u"RepairDetails like '%换%'"_s);
    row("Fund1", {{u"Fund1"_s, 100.0}}, u"Fund>=100"_s);
    row("Fund2", {{u"Fund2"_s, 1234.5}}, u"Fund<=1234.5"_s);
    // Unlike AssetId, a zero fund still makes a clause.
    row("Fund1 of 0 is a condition", {{u"Fund1"_s, 0.0}}, u"Fund>=0"_s);
    // The value has 16 significant digits. Rounded to 15 it becomes 1234567.89123457.
    row("Fund to 15 significant digits", {{u"Fund2"_s, 1234567.891234567}}, u"Fund<=1234567.89123457"_s);
    row("Handman equals", {{u"Handman"_s, u"张三"_s}}, u"Handman='张三'"_s);
    row("Sanctionman equals", {{u"Sanctionman"_s, u"李四"_s}}, u"Sanctionman='李四'"_s);
    // Note is bracketed in the statement and matched only at its end: there is a % before the text
    // and none after it.
    row("Note ends with", {{u"Note"_s, u"坏"_s}}, u"[Note] like '%坏'"_s);
    // The conditions are listed in reverse, yet the clauses come out from AssetId to Note, joined
    // with " and ".
    row("all, in the ledger's order",
        {{u"Note"_s, u"n"_s},
         {u"Sanctionman"_s, u"s"_s},
         {u"Handman"_s, u"h"_s},
         {u"Fund2"_s, 20.0},
         {u"Fund1"_s, 10.0},
         {u"RepairDetails"_s, u"d"_s},
         {u"RepairDate2"_s, QDate(2008, 12, 31)},
         {u"RepairDate1"_s, QDate(2008, 1, 2)},
         {u"Malfunction"_s, u"m"_s},
         {u"SendDate2"_s, QDate(2007, 12, 31)},
         {u"SendDate1"_s, QDate(2007, 1, 2)},
         {u"AssetId"_s, 3}},
        u"AssetId=3 and SendDate>=#2007-01-02# and SendDate<=#2007-12-31# and Malfunction like '%m%' and "
        "RepairDate>=#2008-01-02# and RepairDate<=#2008-12-31# and RepairDetails like '%d%' and Fund>=10 and "
        "Fund<=20 and Handman='h' and Sanctionman='s' and [Note] like '%n'"_s);
    // Each single quote in every text condition is doubled. A value shaped like extra SQL
    // therefore stays inside one literal: x' or '1'='1 becomes 'x'' or ''1''=''1'.
    row("quotes doubled in every text",
        {{u"Malfunction"_s, u"O'Neil"_s},
         {u"RepairDetails"_s, u"'"_s},
         {u"Handman"_s, u"x' or '1'='1"_s},
         {u"Sanctionman"_s, u"''"_s},
         {u"Note"_s, u"it's"_s}},
        u"Malfunction like '%O''Neil%' and RepairDetails like '%''%' and Handman='x'' or ''1''=''1' and "
        "Sanctionman='''''' and [Note] like '%it''s'"_s);
    // The %1 and %2 markers reach the statement unchanged, between the like wildcards.
    row("a text holding a place marker stays as typed", {{u"Malfunction"_s, u"%1 %2"_s}},
        u"Malfunction like '%%1 %2%'"_s);
}

void TestRecordReports::repairStatement()
{
    QFETCH(QVariantMap, conditions);
    QFETCH(QString, sql);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TRepairWhere where;
    Fill(where, conditions);
    // After ClearConditions the bare select comes back, so every condition set above is also
    // cleared.
    QCOMPARE(where.SqlText(GlobalDatabase()), sql);
    where.ClearConditions();
    QCOMPARE(where.SqlText(GlobalDatabase()), u"select * from repair "_s);
}

void TestRecordReports::modificationStatement_data()
{
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addColumn<QString>("sql");
    auto row = [](const char *name, const QVariantMap &conditions, const QString &predicate) {
        QTest::newRow(name) << conditions
                            << (predicate.isEmpty()
                                    ? u"select * from modification "_s
                                    : u"select * from modification  where "_s + predicate + u" "_s);
    };
    row("nothing: every record", {}, {});
    row("AssetId", {{u"AssetId"_s, 12}}, u"AssetId=12"_s);
    // A negative AssetId, like 0 in the repair rows, adds no clause.
    row("negative AssetId names no asset", {{u"AssetId"_s, -1}}, {});
    row("ModifyDate1", {{u"ModifyDate1"_s, QDate(2008, 3, 1)}}, u"ModifyDate>=#2008-03-01#"_s);
    row("ModifyDate2", {{u"ModifyDate2"_s, QDate(2008, 3, 31)}}, u"ModifyDate<=#2008-03-31#"_s);
    row("ModifyReason contains", {{u"ModifyReason"_s, u"调拨"_s}}, u"ModifyReason like '%调拨%'"_s);
    row("Handman equals", {{u"Handman"_s, u"张三"_s}}, u"Handman='张三'"_s);
    row("Sanctionman equals", {{u"Sanctionman"_s, u"李四"_s}}, u"Sanctionman='李四'"_s);
    row("Remark contains", {{u"Remark"_s, u"借"_s}}, u"Remark like '%借%'"_s);
    row("all, in the ledger's order",
        {{u"Remark"_s, u"r"_s},
         {u"Sanctionman"_s, u"s"_s},
         {u"Handman"_s, u"h"_s},
         {u"ModifyReason"_s, u"m"_s},
         {u"ModifyDate2"_s, QDate(2008, 12, 31)},
         {u"ModifyDate1"_s, QDate(2008, 1, 1)},
         {u"AssetId"_s, 2}},
        u"AssetId=2 and ModifyDate>=#2008-01-01# and ModifyDate<=#2008-12-31# and ModifyReason like '%m%' "
        "and Handman='h' and Sanctionman='s' and Remark like '%r%'"_s);
    // Quotes are doubled in the modification texts as well.
    row("quotes doubled", {{u"ModifyReason"_s, u"a'b"_s}, {u"Remark"_s, u"'"_s}},
        u"ModifyReason like '%a''b%' and Remark like '%''%'"_s);
}

void TestRecordReports::modificationStatement()
{
    QFETCH(QVariantMap, conditions);
    QFETCH(QString, sql);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    TModificationWhere where;
    Fill(where, conditions);
    QCOMPARE(where.SqlText(GlobalDatabase()), sql);
    where.ClearConditions();
    QCOMPARE(where.SqlText(GlobalDatabase()), u"select * from modification "_s);
}

// SQL Server takes dates in single quotes; the statement is only built here, never sent.
void TestRecordReports::datesOnTheServer()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    TRepairWhere repairs;
    Fill(repairs, {{u"SendDate1"_s, QDate(2008, 3, 1)}, {u"RepairDate2"_s, QDate(2009, 12, 31)}});
    TModificationWhere modifications;
    Fill(modifications, {{u"ModifyDate1"_s, QDate(2008, 3, 1)}});
    // A second database connected to a server provider. SqlText takes the database, so the date
    // literal form follows the connection rather than the conditions.
    TDatabase server;
    server.Connect(u"Provider=SQLOLEDB.1;Data Source=db1;User ID=sa;Password=;Initial Catalog=x;"
                   "Persist Security Info=True"_s);
    // The conditions are the same as they would be on the test database; only the dates change,
    // from #…# to quoted text.
    QCOMPARE(repairs.SqlText(server),
             u"select * from repair  where SendDate>='2008-03-01' and RepairDate<='2009-12-31' "_s);
    QCOMPARE(modifications.SqlText(server), u"select * from modification  where ModifyDate>='2008-03-01' "_s);
}

void TestRecordReports::repairSelections_data()
{
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addColumn<QString>("ids");
    // The expected Ids are in Id order. An empty QString means no row is selected.
    QTest::newRow("all") << QVariantMap{} << u"1,2,3"_s;
    QTest::newRow("one asset") << QVariantMap{{u"AssetId"_s, 1}} << u"1,3"_s;
    // The bound is inclusive. Row 1, sent 2008-03-01, is kept along with row 3 (04-10), while row
    // 2 (02-29) drops out.
    QTest::newRow("sent from a day on, the day included")
        << QVariantMap{{u"SendDate1"_s, QDate(2008, 3, 1)}} << u"1,3"_s;
    // Row 1, sent on the bound day, and row 2 (02-29) are kept.
    QTest::newRow("sent up to a day, the day included")
        << QVariantMap{{u"SendDate2"_s, QDate(2008, 3, 1)}} << u"1,2"_s;
    // Row 1 (repaired 03-05) falls inside the range, row 3 (04-12) after it, and row 2 has no date
    // to compare.
    QTest::newRow("repaired within: records without a date stay out")
        << QVariantMap{{u"RepairDate1"_s, QDate(2008, 1, 1)}, {u"RepairDate2"_s, QDate(2008, 3, 31)}}
        << u"1"_s;
    // Only row 1's fault holds 坏. Row 2's note also holds 屏幕坏, but only Malfunction is searched.
    QTest::newRow("fault contains") << QVariantMap{{u"Malfunction"_s, u"坏"_s}} << u"1"_s;
    // Row 1 (100.5) and row 2 (200) pass; row 3's null fund compares as neither.
    QTest::newRow("costs from 100: no cost stays out") << QVariantMap{{u"Fund1"_s, 100.0}} << u"1,2"_s;
    QTest::newRow("costs up to 150") << QVariantMap{{u"Fund2"_s, 150.0}} << u"1"_s;
    QTest::newRow("applicant equals") << QVariantMap{{u"Handman"_s, u"张三"_s}} << u"1"_s;
    // The applicant is matched with =, so the part 张 matches nothing.
    QTest::newRow("applicant is the whole value") << QVariantMap{{u"Handman"_s, u"张"_s}} << QString();
    // the note must end with the text; a note that only holds it elsewhere is left out
    QTest::newRow("note ends with") << QVariantMap{{u"Note"_s, u"坏"_s}} << u"2"_s;
    // '%已修好' still matches when the note is exactly the text.
    QTest::newRow("note ends with, whole note") << QVariantMap{{u"Note"_s, u"已修好"_s}} << u"1"_s;
    // a quote in a text finds the records holding it and cannot widen the selection
    QTest::newRow("quote in a fault") << QVariantMap{{u"Malfunction"_s, u"O'Neil"_s}} << u"2"_s;
    QTest::newRow("quote in an applicant") << QVariantMap{{u"Handman"_s, u"O'Neil"_s}} << u"2"_s;
    // The whole value is compared as one literal and no applicant equals it, so no row comes back.
    QTest::newRow("quote trying to widen") << QVariantMap{{u"Handman"_s, u"x' or '1'='1"_s}} << QString();
    QTest::newRow("quote trying to widen a note")
        << QVariantMap{{u"Note"_s, u"x' or [Note] like '"_s}} << QString();
}

void TestRecordReports::repairSelections()
{
    QFETCH(QVariantMap, conditions);
    QFETCH(QString, ids);
    TScriptedScope scripted;
    TTestDatabase fixture;
    // Inserts the three repair rows used by every case.
    QVERIFY(fixture.Exec(Repairs));
    TRepairWhere where;
    Fill(where, conditions);
    TRepairReportSet report;
    // OpenWhere runs the statement that the condition row produces.
    report.OpenWhere(where);
    report.DataSet()->SetSort(u"Id"_s);
    QCOMPARE(Column(report, u"Id"_s), ids);
    // Messages stays empty only if no statement was reported as failing.
    QVERIFY(scripted->Messages.isEmpty()); // no statement failed
}

void TestRecordReports::modificationSelections_data()
{
    QTest::addColumn<QVariantMap>("conditions");
    QTest::addColumn<QString>("ids");
    QTest::newRow("all") << QVariantMap{} << u"1,2,3"_s;
    // Asset 2 owns only modification 2.
    QTest::newRow("one asset") << QVariantMap{{u"AssetId"_s, 2}} << u"2"_s;
    // Modification 1 (03-01) and modification 2 (03-31) sit on the bounds and are kept;
    // modification 3 (04-01) is not.
    QTest::newRow("within March, both days included")
        << QVariantMap{{u"ModifyDate1"_s, QDate(2008, 3, 1)}, {u"ModifyDate2"_s, QDate(2008, 3, 31)}}
        << u"1,2"_s;
    // 调 occurs in 部门调拨 (row 1) and in Tom's 调用 (row 3).
    QTest::newRow("reason contains") << QVariantMap{{u"ModifyReason"_s, u"调"_s}} << u"1,3"_s;
    QTest::newRow("approver equals") << QVariantMap{{u"Sanctionman"_s, u"李四"_s}} << u"2"_s;
    QTest::newRow("remark contains") << QVariantMap{{u"Remark"_s, u"借"_s}} << u"3"_s;
    // The quote is doubled in the like pattern, so it matches row 3's stored Tom's.
    QTest::newRow("quote in a reason") << QVariantMap{{u"ModifyReason"_s, u"'s"_s}} << u"3"_s;
}

void TestRecordReports::modificationSelections()
{
    QFETCH(QVariantMap, conditions);
    QFETCH(QString, ids);
    TScriptedScope scripted;
    TTestDatabase fixture;
    // Row 1's remark is null and row 2's is empty. Neither holds 借, so only row 3 matches the
    // remark case.
    QVERIFY(fixture.Exec(u"insert into modification(Id, AssetId, ModifyDate, ModifyReason, Handman, "
                         u"Sanctionman, Remark) values "
                         "(1, 1, '2008-03-01 00:00:00', '部门调拨', '张三', '王五', null), "
                         "(2, 2, '2008-03-31 00:00:00', '报废', '张三', '李四', ''), "
                         "(3, 1, '2008-04-01 00:00:00', 'Tom''s 调用', null, null, '外借')"_s));
    TModificationWhere where;
    Fill(where, conditions);
    TModificationReportSet report;
    report.OpenWhere(where);
    report.DataSet()->SetSort(u"Id"_s);
    QCOMPARE(Column(report, u"Id"_s), ids);
    QVERIFY(scripted->Messages.isEmpty());
}

// Each record shows its asset's columns first; the repair costs add up under Fund.
void TestRecordReports::rowsWithTheirAssets()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    // Asset 2 is marked Reduced=1; the ledgers still list its records.
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Name, UseDept, Reduced) values "
                         "(1, 'ZC-1', '电脑', '财务部', 0), (2, 'ZC-2', '打印机', '人事部', 1)"_s));
    QVERIFY(fixture.Exec(Repairs));
    // One modification of asset 2, from 财务部 to 人事部 and from quantity 1 to 2.
    QVERIFY(fixture.Exec(u"insert into modification(Id, AssetId, ModifyDate, UseDept1, UseDept2, Qty1, Qty2) "
                         "values (1, 2, '2008-03-01 00:00:00', '财务部', '人事部', 1, 2)"_s));

    TRepairWhere repairWhere;
    TRepairReportSet repairs;
    // OpenWhere returns the number of rows. An empty condition row gives all three repairs.
    QCOMPARE(repairs.OpenWhere(repairWhere), 3);
    repairs.DataSet()->SetSort(u"Id"_s);
    QCOMPARE(ShownCaptions(*repairs.DataSet()),
             AssetCaptions + u",送修日期,故障描述,维修日期,维修费用,申请人,批准人,备注"_s);
    // reduced assets keep their records in the ledger
    QCOMPARE(Column(repairs, u"AssetCode"_s), u"ZC-1,ZC-2,ZC-1"_s);
    // Each repair carries its own asset's department. Assets 1, 2 and 1 give 财务部, 人事部 and 财务部.
    QCOMPARE(Column(repairs, u"AssetUseDept"_s), u"财务部,人事部,财务部"_s);
    // The footer adds 100.5 + 200 and skips row 3's null fund, which gives 300.50 with two
    // decimals.
    QCOMPARE(FooterSumText(repairs.DataSet(), u"Fund"_s), u"300.50"_s);
    // The same condition row is refilled and reopened. 电源 matches only repair 3.
    Fill(repairWhere, {{u"Malfunction"_s, u"电源"_s}});
    QCOMPARE(repairs.OpenWhere(repairWhere), 1);
    QCOMPARE(FooterSumText(repairs.DataSet(), u"Fund"_s), u"0.00"_s); // a record without a cost adds nothing

    TModificationWhere modificationWhere;
    TModificationReportSet modifications;
    QCOMPARE(modifications.OpenWhere(modificationWhere), 1);
    QCOMPARE(ShownCaptions(*modifications.DataSet()),
             AssetCaptions + u",变更日期,变更原因,原使用部门,使用部门,原使用情况,使用情况,原保管人,保管人,"
                             "原存放地点,存放地点,变更前原值,原值,原数量,数量,其他变更,申请人,批准人,备注"_s);
    // The asset-Id field leads to the asset's name, 打印机 for asset 2.
    QCOMPARE(modifications.AssetIdFld()->NameFld()->AsString(), u"打印机"_s);
    // The "after" columns of the modification row come through as stored.
    QCOMPARE(modifications.UseDept2Fld()->AsString(), u"人事部"_s);
    QCOMPARE(modifications.Qty2Fld()->AsFloat(), 2.0);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestRecordReports)
#include "test_record_reports.moc"
