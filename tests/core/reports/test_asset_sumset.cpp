// The composition of the assets in service over a small register.
#include "reports/asset_sumset.h"
#include "scripted_interaction.h"
#include "test_database.h"

#include <QTest>

namespace {

// Every row as "item amount origin end net origin% net%", the numbers as the grid shows them.
QStringList Rows(const TCustomAssetSumset &table)
{
    // Walks the data set from First to Eof and joins each field's DisplayText with spaces. The
    // numbers therefore appear with thousands separators and two decimals.
    QStringList rows;
    TDataSet *ds = table.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList values;
        for (int field = 0; field < ds->FieldCount(); ++field)
            values.append(ds->Field(field)->DisplayText());
        rows.append(values.join(QLatin1Char(' ')));
    }
    return rows;
}

} // namespace

class TestAssetSumset : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groups_data();
    void groups();
    void netValueOfTheCurrentMonth();
    void zeroTotalsGiveZeroShares();
    void sharesRoundHalfToEven_data();
    void sharesRoundHalfToEven();
    void labelledSlices_data();
    void labelledSlices();
};

// For example, finance (财务部) is assets 2 and 6. Origin is 12,000.00 + 0.10 = 12,000.10, and net is
// 11,800.00 + 0.10 = 11,800.10. Against the origin total 28,000.10 this gives 42.86, and against
// the net total 27,800.10 it gives 42.45. The row with a leading space is the empty department of
// asset 3.
void TestAssetSumset::groups_data()
{
    QTest::addColumn<int>("sumKind");
    QTest::addColumn<QStringList>("rows");
    // The list runs by class, name, model: 笔记本 (pinyin bi) before 电脑 (dian), A before B; groups come in
    // the order their value is first met. The reduced asset 4 never counts; asset 2 has quantity 5 and counts
    // once.
    QTest::newRow("department") << 3
                                << QStringList{
                                       QStringLiteral("财务部 2 12,000.10 0.20 11,800.10 42.86 42.45"),
                                       QStringLiteral(" 1 3,000.00 100.00 3,000.00 10.71 10.79"),
                                       QStringLiteral("人事部 2 13,000.00 0.00 13,000.00 46.43 46.76")};
    // Class 0301 holds assets 6, 3 and 2. Origin is 0.10 + 3,000.00 + 12,000.00 = 15,000.10, and
    // end value is 0.20 + 100.00 + 0 = 100.20.
    QTest::newRow("class") << 1
                           << QStringList{QStringLiteral("0301电脑 3 15,000.10 100.20 14,800.10 53.57 53.24"),
                                          QStringLiteral("0302打印机 1 5,000.00 0.00 5,000.00 17.86 17.99"),
                                          QStringLiteral("0303车辆 1 8,000.00 0.00 8,000.00 28.57 28.78")};
    // names compare whole and with letter case: "pc" and "PC" stay apart; an unknown index groups by name
    QTest::newRow("unknown index groups by name")
        << 99
        << QStringList{QStringLiteral("笔记本 1 0.10 0.20 0.10 0.00 0.00"),
                       QStringLiteral("电脑 2 15,000.00 100.00 14,800.00 53.57 53.24"),
                       QStringLiteral("PC 1 5,000.00 0.00 5,000.00 17.86 17.99"),
                       QStringLiteral("pc 1 8,000.00 0.00 8,000.00 28.57 28.78")};
}

void TestAssetSumset::groups()
{
    QFETCH(int, sumKind);
    QFETCH(QStringList, rows);
    TTestDatabase fixture;
    // Asset 2 is depreciated straight-line over 5 years from January 2004: 200.00 by February 2004.
    QVERIFY(fixture.Exec(QStringLiteral(
        "insert into assets(Id, Code, Kind, Name, PartNo, UseDept, AccountDate, Qty, OriginValue, EndValue, "
        "UseYears, MethodId, Reduced) values "
        "(1, 'P', '0302打印机', 'PC', '', '人事部', '2004-01-15 00:00:00', 1, 5000, 0, 5, 0, 0), "
        "(2, 'B', '0301电脑', '电脑', 'B', '财务部', '2004-01-15 00:00:00', 5, 12000, 0, 5, 1, 0), "
        "(3, 'A', '0301电脑', '电脑', 'A', '', '2004-01-15 00:00:00', 1, 3000, 100, 5, 0, 0), "
        "(4, 'R', '0301电脑', '电脑', 'C', '财务部', '2004-01-15 00:00:00', 1, 1000, 0, 5, 1, 1), "
        "(5, 'V', '0303车辆', 'pc', 'X', '人事部', '2004-01-15 00:00:00', 1, 8000, 0, 5, 0, 0), "
        "(6, 'N', '0301电脑', '笔记本', 'Z', '财务部', '2004-01-15 00:00:00', 1, 0.1, 0.2, 5, 0, 0)")));
    TCustomAssetSumset table;
    // The arguments are grouping kind, year and month. February 2004 is the month the net values
    // are taken at.
    table.Calculate(sumKind, 2004, 2);
    QCOMPARE(Rows(table), rows);
}

void TestAssetSumset::netValueOfTheCurrentMonth()
{
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(QStringLiteral(
        "insert into assets(Id, Code, Name, UseDept, AccountDate, OriginValue, EndValue, UseYears, MethodId, "
        "Reduced) values (1, 'L', '电脑', '财务部', '2004-01-15 00:00:00', 12000, 0, 5, 1, 0)")));
    // With no period given, Calculate(3) takes the month from this fixed clock.
    TScriptedScope scripted;
    scripted->FixedNow = QDateTime(QDate(2005, 1, 31), QTime(23, 59));
    TCustomAssetSumset table;
    // 12,000.00 − 12 × 200.00 = 9,600.00. A single department holds both totals, so both shares
    // are 100.
    table.Calculate(3);
    // twelve months of 200.00 by January 2005; the shares are percentages with two decimals
    QCOMPARE(Rows(table), QStringList{QStringLiteral("财务部 1 12,000.00 0.00 9,600.00 100.00 100.00")});
}

// An empty register gives an empty data set. All-zero values give 0.00 shares instead of dividing
// by zero. The reduced asset 3 is left out although its origin is 5000. The same table is
// calculated twice and the second result replaces the first.
void TestAssetSumset::zeroTotalsGiveZeroShares()
{
    TTestDatabase fixture;
    TCustomAssetSumset table;
    table.Calculate(3, 2008, 3);
    QVERIFY(table.DataSet()->IsEmpty());

    QVERIFY(fixture.Exec(QStringLiteral(
        "insert into assets(Id, Code, Name, UseDept, OriginValue, EndValue, MethodId, Reduced) values "
        "(1, 'A', '赠品', '财务部', 0, 0, 0, 0), (2, 'B', '赠品', '人事部', 0, 0, 0, 0), "
        "(3, 'C', '旧车', '人事部', 5000, 0, 0, 1)")));
    table.Calculate(3, 2008, 3);
    QCOMPARE(Rows(table), (QStringList{QStringLiteral("财务部 1 0.00 0.00 0.00 0.00 0.00"),
                                       QStringLiteral("人事部 1 0.00 0.00 0.00 0.00 0.00")}));
}

// A share is value / total × 100, rounded to two decimals with halves going to the even digit. For
// example, 1 / 800 = 0.125 gives 0.12, 3 / 800 = 0.375 gives 0.38, and 5 / 800 = 0.625 gives 0.62.
// A zero total gives 0, and the sign of a negative value is kept.
void TestAssetSumset::sharesRoundHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("share");
    QTest::newRow("one third") << 1.0 << 3.0 << 33.33;
    QTest::newRow("two thirds") << 2.0 << 3.0 << 66.67;
    QTest::newRow("half down to even") << 1.0 << 800.0 << 0.12;
    QTest::newRow("half up to even") << 3.0 << 800.0 << 0.38;
    QTest::newRow("half of .625") << 5.0 << 800.0 << 0.62;
    QTest::newRow("whole") << 7.5 << 7.5 << 100.0;
    QTest::newRow("zero total") << 5.0 << 0.0 << 0.0;
    QTest::newRow("negative net") << -50.0 << 200.0 << -25.0;
}

void TestAssetSumset::sharesRoundHalfToEven()
{
    QFETCH(double, value);
    QFETCH(double, total);
    QFETCH(double, share);
    QCOMPARE(SharePercent(value, total), share);
}

// Each row gives the slice values, the most labels allowed, and which slices carry a label. In the
// ties row the two 30s and the 20 take the three labels. Zero and negative slices never get one.
void TestAssetSumset::labelledSlices_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("maxLabels");
    QTest::addColumn<QList<bool>>("labelled");
    QTest::newRow("two slices") << QList<double>{300, 100} << 12 << QList<bool>{true, true};
    QTest::newRow("slivers go to the legend")
        << QList<double>{1000, 10, 500, 20} << 12 << QList<bool>{true, false, true, false};
    QTest::newRow("at most the largest, ties in row order")
        << QList<double>{10, 30, 20, 30, 10} << 3 << QList<bool>{false, true, true, true, false};
    QTest::newRow("nothing drawn, nothing labelled")
        << QList<double>{0, -50, 100} << 12 << QList<bool>{false, false, true};
    QTest::newRow("no value at all") << QList<double>{0, 0} << 12 << QList<bool>{false, false};
    // neighbours too close for two labels: every other one, largest first
    QList<double> forty;
    QList<bool> apart;
    // Values run 40 down to 1. Labels fall on the even indices among the first twenty, which is
    // ten labels and stays under the limit of 12.
    for (int i = 0; i < 40; ++i) {
        forty.append(40 - i);
        apart.append(i < 20 && i % 2 == 0);
    }
    QTest::newRow("forty slices") << forty << 12 << apart;
    QList<double> thin(30, 1.0);
    QList<bool> alternate;
    // The even indices 0 to 22 make exactly twelve labels, so the limit stops the alternation
    // there.
    for (int i = 0; i < 30; ++i)
        alternate.append(i <= 22 && i % 2 == 0);
    QTest::newRow("thirty equal slices, at most twelve labels") << thin << 12 << alternate;
}

void TestAssetSumset::labelledSlices()
{
    QFETCH(QList<double>, values);
    QFETCH(int, maxLabels);
    QFETCH(QList<bool>, labelled);
    QCOMPARE(LabelledSlices(values, maxLabels), labelled);
}

QTEST_GUILESS_MAIN(TestAssetSumset)
#include "test_asset_sumset.moc"
