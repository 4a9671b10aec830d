// The monthly and yearly depreciation tables over a small register.
#include "assets/asset_set.h"
#include "depreciation/depreciation_tables.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "test_database.h"

#include <QTest>

namespace {

// Service date 15 January 2004 for the depreciated assets.
bool FillRegister(const TTestDatabase &fixture)
{
    // Six assets cover the cases the tables tell apart. L, S and D use methods 1, 2 and 3 over
    // five years. R is flagged reduced and N has method 0; the tests expect both to be left out. F
    // enters service on 1 June 2004 with a 10,000 end value over ten years.
    return fixture.Exec(QStringLiteral(
        "insert into assets(Id, Code, Kind, Name, UseDept, AccountDate, OriginValue, EndValue, UseYears, "
        "MethodId, Reduced) values "
        "(1, 'L', '0301电脑', '直线', '财务部', '2004-01-15 00:00:00', 12000, 0, 5, 1, 0), "
        "(2, 'S', '0302打印机', '年数', '人事部', '2004-01-15 00:00:00', 15000, 0, 5, 2, 0), "
        "(3, 'D', '0301电脑', '双倍', '财务', '2004-01-15 00:00:00', 10000, 400, 5, 3, 0), "
        "(4, 'R', '0301电脑', '已减少', '财务部', '2004-01-15 00:00:00', 9000, 0, 5, 1, 1), "
        "(5, 'N', '0301电脑', '不折旧', '财务部', '2004-01-15 00:00:00', 9000, 0, 5, 0, 0), "
        "(6, 'F', '0303车辆', '新车', '财务部', '2004-06-01 00:00:00', 200000, 10000, 10, 1, 0)"));
}

// Walks the data set from First to Eof and joins one field's display texts with single spaces, so
// a column reads like "D L S F". It leaves the cursor past the last row, and an empty set gives an
// empty string.
QString Column(TDataSet *ds, int field)
{
    QStringList values;
    for (ds->First(); !ds->Eof(); ds->Next())
        values.append(ds->Field(field)->DisplayText());
    return values.join(QLatin1Char(' '));
}

} // namespace

class TestDepreciationTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monthly_data();
    void monthly();
    void yearly_data();
    void yearly();
    void failingQueryLeavesTheTableEmpty();
    void storedLifeOfAnyLength();
    void amountBeyondTheCountNamesTheAsset_data();
    void amountBeyondTheCountNamesTheAsset();
};

void TestDepreciationTables::monthly_data()
{
    // February 2004 is the first month after the 15 January service date. L takes 12,000 / 60 =
    // 200.00, S takes the first digits year's 5/15 × 15,000 / 12 = 416.67, and D takes 40% ×
    // 10,000 / 12 = 333.33. F is not yet in service and takes nothing.
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("monthly");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("net");
    // Rows come by class, then name: 0301电脑 (双倍, 直线), 0302打印机, 0303车辆.
    QTest::newRow("February 2004") << 2004 << 2 << ""
                                   << ""
                                   << "D L S F"
                                   << "333.33 200.00 416.67 0.00"
                                   << "333.33 200.00 416.67 0.00"
                                   << "9,666.67 11,800.00 14,583.33 200,000.00";
    // By February 2007, D is in its fourth year, where the double rate gives way to straight line.
    // 10,000 − 4,000 − 2,400 − 1,440 leaves 2,160, and (2,160 − 400) / 24 = 73.33 a month, so
    // 7,913.33 in all. L has run 37 months at 200.00.
    QTest::newRow("class prefix") << 2007 << 2 << "0301"
                                  << ""
                                  << "D L"
                                  << "73.33 200.00"
                                  << "7,913.33 7,400.00"
                                  << "2,086.67 4,600.00";
    // The department filter also matches 财务 inside 财务部, so only S drops out. By February 2009, D
    // and L have used their 60 months down to their end values, and F takes (200,000 − 10,000) /
    // 120 = 1,583.33 a month.
    QTest::newRow("department contains") << 2009 << 2 << ""
                                         << "财务"
                                         << "D L F"
                                         << "0.00 0.00 1,583.33"
                                         << "9,600.00 12,000.00 88,666.66"
                                         << "400.00 0.00 111,333.34";
    // A month before every service date still gives each kept asset a row, with no depreciation
    // and its full original value as net value.
    QTest::newRow("before any service") << 2003 << 12 << ""
                                        << ""
                                        << "D L S F"
                                        << "0.00 0.00 0.00 0.00"
                                        << "0.00 0.00 0.00 0.00"
                                        << "10,000.00 12,000.00 15,000.00 200,000.00";
}

void TestDepreciationTables::monthly()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, kind);
    QFETCH(QString, dept);
    QFETCH(QString, codes);
    QFETCH(QString, monthly);
    QFETCH(QString, total);
    QFETCH(QString, net);
    TTestDatabase fixture;
    QVERIFY(FillRegister(fixture));
    TDepreciation table;
    // Calculate rebuilds the data set for one month with the class and department filters. Empty
    // filters keep every asset except the reduced and undepreciated ones.
    table.Calculate(year, month, kind, dept);
    TDataSet *ds = table.DataSet();
    // The rebuilt set must open on its first row; field 1 holds the asset code.
    QCOMPARE(ds->RecNo(), 1);
    QCOMPARE(Column(ds, 1), codes);
    QCOMPARE(Column(ds, table.DepreciatedFld()->Index()), monthly);
    QCOMPARE(Column(ds, table.TotalDepreciationFld()->Index()), total);
    QCOMPARE(Column(ds, table.NetValueFld()->Index()), net);
    QVERIFY(table.AdditionalFld()->IsNull());
    QCOMPARE(ds->FieldByName(QStringLiteral("DepreMethod"))->DisplayLabel(), QStringLiteral("折旧法"));
}

void TestDepreciationTables::yearly_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("months");
    const QString zeros = QStringLiteral("0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00");
    // S's first digits year is 5/15 × 15,000 = 5,000, or 416.67 a month from February. January
    // 2004 is still before depreciation starts.
    QTest::newRow("digits, service year")
        << 2004 << "S"
        << "0.00 416.67 416.67 416.67 416.67 416.67 416.67 416.67 416.67 416.67 416.67 416.67";
    // The second digits year begins in February 2005, so January still takes 416.67. After that it
    // is 4/15 × 15,000 / 12 = 333.33.
    QTest::newRow("digits, second year")
        << 2005 << "S"
        << "416.67 333.33 333.33 333.33 333.33 333.33 333.33 333.33 333.33 333.33 333.33 333.33";
    // L's 60 months run from February 2004 to January 2009, so only January of the last year is
    // depreciated.
    QTest::newRow("line, last year") << 2009 << "L"
                                     << "200.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00";
    QTest::newRow("line, after the life") << 2010 << "L" << zeros;
    QTest::newRow("year before service") << 2003 << "D" << zeros;
}

void TestDepreciationTables::yearly()
{
    QFETCH(int, year);
    QFETCH(QString, code);
    QFETCH(QString, months);
    TTestDatabase fixture;
    QVERIFY(FillRegister(fixture));
    TDepreciationByYear table;
    table.Calculate(year, QString(), QString());
    TDataSet *ds = table.DataSet();
    QCOMPARE(ds->RecordCount(), 4); // neither the reduced nor the undepreciated asset
    QVERIFY(ds->Locate(QStringLiteral("AssetCode"), {code}));
    QStringList values;
    for (int month = 1; month <= 12; ++month)
        values.append(table.DepreFld(month)->DisplayText());
    QCOMPARE(values.join(QLatin1Char(' ')), months);
    QVERIFY(table.DepreYearFld()->IsNull());
    QCOMPARE(table.DepreFld(3)->DisplayLabel(), QStringLiteral("折旧|3月"));
    QCOMPARE(table.DepreYearFld()->DisplayLabel(), QStringLiteral("折旧|年度累计"));
}

void TestDepreciationTables::failingQueryLeavesTheTableEmpty()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(FillRegister(fixture));
    TDepreciation table;
    // This first run fills four rows, so the later emptiness shows the failed run cleared
    // February's rows rather than leaving them.
    table.Calculate(2004, 2, QString(), QString());
    QCOMPARE(table.DataSet()->RecordCount(), 4);
    // Renaming the table makes the query inside the next Calculate fail.
    QVERIFY(fixture.Exec(QStringLiteral("alter table assets rename to assets_gone")));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.Calculate(2004, 3, QString(), QString()));
    QVERIFY(table.DataSet()->IsEmpty());
    QVERIFY2(scripted->LastMessageText().contains(QStringLiteral("SQL语句错误")),
             qPrintable(scripted->LastMessageText()));
}

void TestDepreciationTables::storedLifeOfAnyLength()
{
    TTestDatabase fixture;
    FillRegister(fixture);
    // A digits life of two billion years spreads 12,000 so thinly that February 2004 rounds to
    // 0.00 and the net value stays whole.
    QVERIFY(fixture.Exec(QStringLiteral(
        "insert into assets(Id, Code, Kind, Name, AccountDate, OriginValue, EndValue, UseYears, MethodId, "
        "Reduced) values (7, 'Y', '0304', '长寿', '2004-01-15 00:00:00', 12000, 0, 2000000000, 2, 0)")));
    TDepreciation table;
    table.Calculate(2004, 2, QStringLiteral("0304"), QString());
    QCOMPARE(Column(table.DataSet(), 1), QStringLiteral("Y"));
    QCOMPARE(table.DepreciatedFld()->DisplayText(), QStringLiteral("0.00"));
    QCOMPARE(table.NetValueFld()->DisplayText(), QStringLiteral("12,000.00"));

    // a life no calendar reaches has no end date in the asset list
    TAssetsSet assets;
    assets.OpenById(7);
    QVERIFY2(assets.EndDateCalcFld()->IsNull(), qPrintable(assets.EndDateCalcFld()->DisplayText()));
    // Asset 1's end date is its 15 January 2004 service date plus its five-year life.
    assets.OpenById(1);
    QCOMPARE(assets.EndDateCalcFld()->DisplayText(), QStringLiteral("2009-01-15"));
}

void TestDepreciationTables::amountBeyondTheCountNamesTheAsset_data()
{
    QTest::addColumn<bool>("byYear");
    QTest::addColumn<int>("method");
    QTest::newRow("monthly, sum of the years' digits") << false << 2;
    QTest::newRow("yearly, straight line") << true << 1;
    QTest::newRow("monthly, double declining") << false << 3;
}

void TestDepreciationTables::amountBeyondTheCountNamesTheAsset()
{
    QFETCH(bool, byYear);
    QFETCH(int, method);
    TTestDatabase fixture;
    FillRegister(fixture);
    // An original value of 1e19 lies beyond the money count. Every data row, whatever its method
    // or table, must refuse it.
    QVERIFY(fixture.Exec(
        QStringLiteral("insert into assets(Id, Code, Kind, Name, AccountDate, OriginValue, EndValue, "
                       "UseYears, MethodId, Reduced) values (8, 'BIG', '0301电脑', '巨额', "
                       "'2004-01-15 00:00:00', 1e19, 0, 5, %1, 0)")
            .arg(method)));
    // Calculate must throw; reaching QFAIL means a value was computed. The message must lead with
    // the asset's code and Id.
    try {
        if (byYear)
            TDepreciationByYear().Calculate(2004, QString(), QString());
        else
            TDepreciation().Calculate(2004, 2, QString(), QString());
        QFAIL("an amount beyond the money count was computed");
    } catch (const EConvertError &error) {
        QVERIFY2(error.Message().startsWith(QStringLiteral("资产 BIG (Id 8) 的折旧无法计算: ")),
                 qPrintable(error.Message()));
    }
}

QTEST_GUILESS_MAIN(TestDepreciationTables)
#include "test_depreciation_tables.moc"
