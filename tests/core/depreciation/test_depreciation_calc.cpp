// The monthly depreciation computation: every method, the life boundaries and the rounding rules.
#include "depreciation/depreciation_calc.h"
#include "support/errors.h"

#include <limits>
#include <QTest>

class TestDepreciationCalc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void elapsedMonths_data();
    void elapsedMonths();
    void calc_data();
    void calc();
    void shortestLives_data();
    void shortestLives();
    void yearEndsSumYearlyAmounts_data();
    void yearEndsSumYearlyAmounts();
    void storedValuesOfAnySize_data();
    void storedValuesOfAnySize();
};

// With service in January 2004, March 2009 counts (2009-2004)×12 + (3-1) = 62. A month before
// service in the same year counts negative, as −4 shows, while any month of an earlier year gives
// 0. Month 13 counts as the next January.
void TestDepreciationCalc::elapsedMonths_data()
{
    QTest::addColumn<QDate>("service");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("expected");
    const QDate service(2004, 1, 15);
    QTest::newRow("service month") << service << 2004 << 1 << 0;
    QTest::newRow("next month") << service << 2004 << 2 << 1;
    QTest::newRow("years later") << service << 2009 << 1 << 60;
    QTest::newRow("earlier in the same year") << QDate(2004, 6, 1) << 2004 << 2 << -4;
    QTest::newRow("earlier year") << service << 2003 << 12 << 0;
    QTest::newRow("month 13 is next January") << service << 2004 << 13 << 12;
    // Without a service date, 1900 month 1 counts 1.
    QTest::newRow("no service date") << QDate() << 1900 << 1 << 1;
    // whatever a year or month box takes counts without overflowing
    QTest::newRow("year 99999") << service << 99999 << 1 << 1'000'000;
    QTest::newRow("largest year") << service << std::numeric_limits<int>::max() << 12 << 1'000'000;
    QTest::newRow("most negative month") << service << 2004 << std::numeric_limits<int>::min() << -1'000'000;
}

void TestDepreciationCalc::elapsedMonths()
{
    QFETCH(QDate, service);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, expected);
    QCOMPARE(ElapsedMonths(service, year, month), expected);
}

// Each row gives the month's amount, the total to date and the net value as formatted text, with
// group separators and two decimals.
void TestDepreciationCalc::calc_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("monthly");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("net");

    // Service date 15 January 2004 throughout.
    auto row = [](const char *name, int method, double o, double e, int y, int year, int month,
                  const char *monthly, const char *total, const char *net) {
        QTest::newRow(name) << method << o << e << y << year << month << QString::fromLatin1(monthly)
                            << QString::fromLatin1(total) << QString::fromLatin1(net);
    };
    // Straight line: 12,000 / 5 / 12 = 200 a month. The service month itself counts 0 months, so
    // nothing is depreciated yet.
    row("line: service month", 1, 12000, 0, 5, 2004, 1, "0.00", "0.00", "12,000.00");
    row("line: first month", 1, 12000, 0, 5, 2004, 2, "200.00", "200.00", "11,800.00");
    // December 2008 is 59 months after service: 59 × 200 = 11,800. January 2009 is month 60 and
    // completes the life.
    row("line: December 2008", 1, 12000, 0, 5, 2008, 12, "200.00", "11,800.00", "200.00");
    row("line: last month", 1, 12000, 0, 5, 2009, 1, "200.00", "12,000.00", "0.00");
    row("line: life over", 1, 12000, 0, 5, 2009, 2, "0.00", "12,000.00", "0.00");
    // 1,000 / 3 / 12 = 27.777… shows as 27.78. July 2005 is month 18, and the total 500.00 = 1,000
    // × 18 / 36, where 18 × 27.78 would give 500.04.
    row("line: accumulated from raw months", 1, 1000, 0, 3, 2005, 7, "27.78", "500.00", "500.00");
    // Sum of the digits for five years is 15. Year one takes 5/15 of 15,000 = 5,000, or 416.67 a
    // month.
    row("digits: first month", 2, 15000, 0, 5, 2004, 2, "416.67", "416.67", "14,583.33");
    row("digits: December 2004", 2, 15000, 0, 5, 2004, 12, "416.67", "4,583.33", "10,416.67");
    // Twelve months after service closes year one at exactly 5,000.00. Life years count from the
    // service month, not the calendar year.
    row("digits: end of year one", 2, 15000, 0, 5, 2005, 1, "416.67", "5,000.00", "10,000.00");
    // Year two takes 4/15 = 4,000, or 333.33 a month. Year five takes 1,000, or 83.33.
    row("digits: year two", 2, 15000, 0, 5, 2005, 2, "333.33", "5,333.33", "9,666.67");
    row("digits: last month", 2, 15000, 0, 5, 2009, 1, "83.33", "15,000.00", "0.00");
    row("digits: life over", 2, 15000, 0, 5, 2009, 2, "0.00", "15,000.00", "0.00");
    // Declining at 2/5 of the remaining value, leaving out the residual: year one 10,000 × 0.4 =
    // 4,000 (333.33 a month), year two 2,400, year three 1,440 (120 a month). Year three ends at
    // 7,840.
    row("declining: first month", 3, 10000, 400, 5, 2004, 2, "333.33", "333.33", "9,666.67");
    row("declining: end of year one", 3, 10000, 400, 5, 2005, 1, "333.33", "4,000.00", "6,000.00");
    row("declining: end of year three", 3, 10000, 400, 5, 2007, 1, "120.00", "7,840.00", "2,160.00");
    // The last two years spread what is left above the residual evenly: (10,000 − 7,840 − 400) /
    // 24 = 73.33.
    row("declining: straight last years", 3, 10000, 400, 5, 2007, 2, "73.33", "7,913.33", "2,086.67");
    row("declining: last month", 3, 10000, 400, 5, 2009, 1, "73.33", "9,600.00", "400.00");
    row("declining: life over", 3, 10000, 400, 5, 2009, 2, "0.00", "9,600.00", "400.00");
    // A two-year life has no declining year: 9,600 / 24 = 400 a month.
    row("declining: two years straight", 3, 10000, 400, 2, 2004, 2, "400.00", "400.00", "9,600.00");
    row("declining: two years, last month", 3, 10000, 400, 2, 2006, 1, "400.00", "9,600.00", "400.00");
    // With no life, every method puts the whole 4,800 into the total from the first month after
    // service, with a monthly amount of 0.
    row("line: no life", 1, 5000, 200, 0, 2004, 2, "0.00", "4,800.00", "200.00");
    row("digits: no life", 2, 5000, 200, 0, 2004, 2, "0.00", "4,800.00", "200.00");
    row("declining: no life", 3, 5000, 200, 0, 2004, 2, "0.00", "4,800.00", "200.00");
    row("no life, service month", 1, 5000, 200, 0, 2004, 1, "0.00", "0.00", "5,000.00");
    // Method 4, an unknown method and method 0 all leave the asset untouched.
    row("method without amount", 4, 5000, 200, 5, 2006, 6, "0.00", "0.00", "5,000.00");
    row("unknown method", 9, 5000, 200, 5, 2006, 6, "0.00", "0.00", "5,000.00");
    row("not depreciated", 0, 5000, 200, 5, 2006, 6, "0.00", "0.00", "5,000.00");
    row("month before service, same year", 1, 12000, 0, 5, 2003, 12, "0.00", "0.00", "12,000.00");
    // A residual above the original gives negative amounts: (1,000 − 1,200) / 12 = −16.67, twice
    // −33.33, raising the net value to 1,033.33.
    row("residual above original", 1, 1000, 1200, 1, 2004, 3, "-16.67", "-33.33", "1,033.33");
    // 0.01 / 12 years / 12 months = 0.0000694: a raw monthly amount of 1, 12 x 1 = 0.0012 rounds to 0.00.
    row("tiny amount rounds to nothing", 1, 0.01, 0, 12, 2005, 1, "0.00", "0.00", "0.01");
    // 0.03 / 10 / 12 = 2.5 ten-thousandths exactly: the monthly raw amount is the even 2, not 3, which
    // shows after 100 months as 0.02 accumulated rather than 0.03.
    row("half a ten-thousandth to even", 1, 0.03, 0, 10, 2012, 5, "0.00", "0.02", "0.01");
    // 30.005 per month: the half cent goes to the even neighbour, 30.00; two months 60.01.
    row("half a cent to even", 1, 3600.6, 0, 10, 2004, 2, "30.00", "30.00", "3,570.60");
    row("two months after a half cent", 1, 3600.6, 0, 10, 2004, 3, "30.00", "60.01", "3,540.59");
}

void TestDepreciationCalc::calc()
{
    QFETCH(int, method);
    QFETCH(double, origin);
    QFETCH(double, end);
    QFETCH(int, years);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, monthly);
    QFETCH(QString, total);
    QFETCH(QString, net);
    // Every row uses the same service date, 15 January 2004.
    const TDepreciationInput asset{method, origin, end, years, QDate(2004, 1, 15)};
    const TDepreciationResult result = CalcDepreciation(asset, year, month);
    QCOMPARE(result.Month.Format(), monthly);
    QCOMPARE(result.Total.Format(), total);
    // Net value is computed from the original and the total, which checks that the two agree.
    QCOMPARE(NetValue(origin, result.Total).Format(), net);
}

void TestDepreciationCalc::shortestLives_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("elapsed"); // months after the service month
    QTest::addColumn<QString>("monthly");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("net");

    // Original 36,600.00, residual 600.00: 36,000.00 to spread. Each life at its first month, the turn of
    // each year of the life, its last month and the month after.
    auto row = [](const char *name, int method, int years, int elapsed, const char *monthly,
                  const char *total, const char *net) {
        QTest::newRow(name) << method << years << elapsed << QString::fromLatin1(monthly)
                            << QString::fromLatin1(total) << QString::fromLatin1(net);
    };
    // Straight line: 36,000 / 12, / 24, / 36 months.
    row("line 1y: first month", 1, 1, 1, "3,000.00", "3,000.00", "33,600.00");
    row("line 1y: last month", 1, 1, 12, "3,000.00", "36,000.00", "600.00");
    row("line 1y: life over", 1, 1, 13, "0.00", "36,000.00", "600.00");
    row("line 2y: first month", 1, 2, 1, "1,500.00", "1,500.00", "35,100.00");
    row("line 2y: end of year one", 1, 2, 12, "1,500.00", "18,000.00", "18,600.00");
    row("line 2y: start of year two", 1, 2, 13, "1,500.00", "19,500.00", "17,100.00");
    row("line 2y: last month", 1, 2, 24, "1,500.00", "36,000.00", "600.00");
    row("line 2y: life over", 1, 2, 25, "0.00", "36,000.00", "600.00");
    row("line 3y: first month", 1, 3, 1, "1,000.00", "1,000.00", "35,600.00");
    row("line 3y: end of year one", 1, 3, 12, "1,000.00", "12,000.00", "24,600.00");
    row("line 3y: start of year two", 1, 3, 13, "1,000.00", "13,000.00", "23,600.00");
    row("line 3y: start of year three", 1, 3, 25, "1,000.00", "25,000.00", "11,600.00");
    row("line 3y: last month", 1, 3, 36, "1,000.00", "36,000.00", "600.00");
    row("line 3y: life over", 1, 3, 37, "0.00", "36,000.00", "600.00");
    // Sum of the years' digits: 1 year 36,000; 2 years 24,000 + 12,000; 3 years 18,000 + 12,000 + 6,000.
    row("digits 1y: first month", 2, 1, 1, "3,000.00", "3,000.00", "33,600.00");
    row("digits 1y: last month", 2, 1, 12, "3,000.00", "36,000.00", "600.00");
    row("digits 1y: life over", 2, 1, 13, "0.00", "36,000.00", "600.00");
    row("digits 2y: first month", 2, 2, 1, "2,000.00", "2,000.00", "34,600.00");
    row("digits 2y: end of year one", 2, 2, 12, "2,000.00", "24,000.00", "12,600.00");
    // Digits, two years: year two takes 12,000 / 12 = 1,000 a month.
    row("digits 2y: start of year two", 2, 2, 13, "1,000.00", "25,000.00", "11,600.00");
    row("digits 2y: last month", 2, 2, 24, "1,000.00", "36,000.00", "600.00");
    row("digits 2y: life over", 2, 2, 25, "0.00", "36,000.00", "600.00");
    row("digits 3y: first month", 2, 3, 1, "1,500.00", "1,500.00", "35,100.00");
    row("digits 3y: end of year one", 2, 3, 12, "1,500.00", "18,000.00", "18,600.00");
    row("digits 3y: start of year two", 2, 3, 13, "1,000.00", "19,000.00", "17,600.00");
    row("digits 3y: end of year two", 2, 3, 24, "1,000.00", "30,000.00", "6,600.00");
    // Digits, three years: year three takes 6,000 / 12 = 500 a month.
    row("digits 3y: start of year three", 2, 3, 25, "500.00", "30,500.00", "6,100.00");
    row("digits 3y: last month", 2, 3, 36, "500.00", "36,000.00", "600.00");
    row("digits 3y: life over", 2, 3, 37, "0.00", "36,000.00", "600.00");
    // Double declining: lives of one and two years have no declining year, all is straight line over the
    // life: one year 36,000 / 12 (not half of it over the year and a jump to the whole when it is over),
    // two years 36,000 / 24.
    row("declining 1y: first month", 3, 1, 1, "3,000.00", "3,000.00", "33,600.00");
    row("declining 1y: last month", 3, 1, 12, "3,000.00", "36,000.00", "600.00");
    row("declining 1y: life over", 3, 1, 13, "0.00", "36,000.00", "600.00");
    // These rows run the one-year life on to the months where a longer life's year ends would
    // fall. They show that nothing is added after the life ends.
    row("declining 1y: a year after the life", 3, 1, 24, "0.00", "36,000.00", "600.00");
    row("declining 1y: two years on", 3, 1, 25, "0.00", "36,000.00", "600.00");
    row("declining 1y: three years on", 3, 1, 36, "0.00", "36,000.00", "600.00");
    row("declining 1y: past three years", 3, 1, 37, "0.00", "36,000.00", "600.00");
    row("declining 2y: first month", 3, 2, 1, "1,500.00", "1,500.00", "35,100.00");
    row("declining 2y: end of year one", 3, 2, 12, "1,500.00", "18,000.00", "18,600.00");
    row("declining 2y: start of year two", 3, 2, 13, "1,500.00", "19,500.00", "17,100.00");
    row("declining 2y: last month", 3, 2, 24, "1,500.00", "36,000.00", "600.00");
    row("declining 2y: life over", 3, 2, 25, "0.00", "36,000.00", "600.00");
    row("declining 2y: a year after the life", 3, 2, 36, "0.00", "36,000.00", "600.00");
    row("declining 2y: past three years", 3, 2, 37, "0.00", "36,000.00", "600.00");
    // Three years: one declining year of 36,600 x 2 / 3 = 24,400 (2,033.3333 a month, 11 months short of
    // the year-end total in the first month), then (36,600 - 24,400 - 600) / 24 = 483.3333 a month.
    row("declining 3y: first month", 3, 3, 1, "2,033.33", "2,033.33", "34,566.67");
    row("declining 3y: end of the declining year", 3, 3, 12, "2,033.33", "24,400.00", "12,200.00");
    // After the declining year: 36,600 − 24,883.33 = 11,716.67 net.
    row("declining 3y: first straight month", 3, 3, 13, "483.33", "24,883.33", "11,716.67");
    row("declining 3y: end of year two", 3, 3, 24, "483.33", "30,200.00", "6,400.00");
    row("declining 3y: start of year three", 3, 3, 25, "483.33", "30,683.33", "5,916.67");
    row("declining 3y: last month", 3, 3, 36, "483.33", "36,000.00", "600.00");
    row("declining 3y: life over", 3, 3, 37, "0.00", "36,000.00", "600.00");
}

void TestDepreciationCalc::shortestLives()
{
    QFETCH(int, method);
    QFETCH(int, years);
    QFETCH(int, elapsed);
    QFETCH(QString, monthly);
    QFETCH(QString, total);
    QFETCH(QString, net);
    const TDepreciationInput asset{method, 36600, 600, years, QDate(2004, 1, 15)};
    // Months after January 2004 become a calendar month: elapsed 12 is January 2005, elapsed 13 is
    // February 2005.
    const int year = 2004 + elapsed / 12;
    const int month = elapsed % 12 + 1;
    // Checks that this mapping agrees with ElapsedMonths, so each row's name matches the month
    // actually computed.
    QCOMPARE(ElapsedMonths(asset.AccountDate, year, month), elapsed);
    const TDepreciationResult result = CalcDepreciation(asset, year, month);
    QCOMPARE(result.Month.Format(), monthly);
    QCOMPARE(result.Total.Format(), total);
    QCOMPARE(NetValue(asset.OriginValue, result.Total).Format(), net);
}

void TestDepreciationCalc::yearEndsSumYearlyAmounts_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("sum of the years' digits") << 2;
    QTest::newRow("double declining") << 3;
}

void TestDepreciationCalc::yearEndsSumYearlyAmounts()
{
    // Within each year the monthly amount is constant, and the year-end totals add up month by month.
    QFETCH(int, method);
    // A seven-year life gives 84 months for the loop, with service in March 2001 so the life's
    // years cross calendar years.
    const TDepreciationInput asset{method, 98765.43, 1234.5, 7, QDate(2001, 3, 9)};
    TMoney previous;
    for (int n = 1; n <= 7 * 12; ++n) {
        // n months after March: n = 10 gives (3+9)/12 = 1, so 2002, and 12 % 12 + 1 = 1, so
        // January.
        const int year = 2001 + (3 + n - 1) / 12;
        const int month = (3 + n - 1) % 12 + 1;
        const TDepreciationResult result = CalcDepreciation(asset, year, month);
        const TMoney step = result.Total - previous;
        // The total's growth each month may differ from that month's amount by at most 100 raw
        // units. Per the raw amounts in calc_data, that is a cent.
        QVERIFY2(qAbs(step.Raw() - result.Month.Raw()) <= 100, qPrintable(QString::number(n)));
        previous = result.Total;
    }
    // After 84 months the total reaches 98,765.43 − 1,234.50 = 97,530.93.
    QCOMPARE(previous.Format(), QStringLiteral("97,530.93"));
    // January 2010 is 106 months after service, past the life, so nothing is added.
    QCOMPARE(CalcDepreciation(asset, 2010, 1).Month.Format(), QStringLiteral("0.00"));
}

void TestDepreciationCalc::storedValuesOfAnySize_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("origin");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("years");
    QTest::addColumn<QString>("monthly"); // empty: the amounts cannot be computed and say so
    QTest::addColumn<QString>("total");

    // Service date 15 January 2004, computed for March 2004 (two months).
    const int longest = std::numeric_limits<int>::max();
    // Two-billion-year lives spread the amount so thin that two months round to 0.00, with no
    // overflow in the life's arithmetic.
    QTest::newRow("line, life of two billion years") << 1 << 12000.0 << 0.0 << longest << "0.00"
                                                     << "0.00";
    QTest::newRow("digits, life of two billion years") << 2 << 12000.0 << 0.0 << longest << "0.00"
                                                       << "0.00";
    QTest::newRow("declining, life of two billion years") << 3 << 12000.0 << 0.0 << longest << "0.00"
                                                          << "0.00";
    // A negative or most negative life acts like no life: the whole 12,000 is in the total.
    QTest::newRow("line, negative life") << 1 << 12000.0 << 0.0 << -5 << "0.00"
                                         << "12,000.00";
    QTest::newRow("digits, lowest life") << 2 << 12000.0 << 0.0 << std::numeric_limits<int>::min() << "0.00"
                                         << "12,000.00";
    // 9e14 over 12 months is 7.5e13 a month, 1.5e14 after two months. These still format, unlike
    // the rows below.
    QTest::newRow("line, largest amounts") << 1 << 900000000000000.0 << 0.0 << 1 << "75,000,000,000,000.00"
                                           << "150,000,000,000,000.00";
    // Rows with empty strings must throw EConvertError. This one's monthly amount is 1e17 / 60.
    QTest::newRow("line, monthly amount beyond the count") << 1 << 1e17 << 0.0 << 5 << QString() << QString();
    QTest::newRow("digits, original value beyond the count")
        << 2 << 1e15 << 0.0 << 5 << QString() << QString();
    QTest::newRow("declining, residual value beyond the count")
        << 3 << 1000.0 << -1e300 << 5 << QString() << QString();
    // Each value alone formats, but original minus residual, 1.8e15, does not.
    QTest::newRow("digits, depreciable amount beyond the count")
        << 2 << 900000000000000.0 << -900000000000000.0 << 5 << QString() << QString();
    QTest::newRow("declining, depreciable amount beyond the count")
        << 3 << 900000000000000.0 << -900000000000000.0 << 1 << QString() << QString();
    // Method 0 computes nothing, so even values that could not be held raise no error.
    QTest::newRow("not depreciated, value beyond the count") << 0 << 1e300 << 1e300 << 5 << "0.00"
                                                             << "0.00";
}

void TestDepreciationCalc::storedValuesOfAnySize()
{
    QFETCH(int, method);
    QFETCH(double, origin);
    QFETCH(double, end);
    QFETCH(int, years);
    QFETCH(QString, monthly);
    QFETCH(QString, total);
    const TDepreciationInput asset{method, origin, end, years, QDate(2004, 1, 15)};
    // Each row either formats as expected or fails with a conversion error whose message contains
    // 超出. A row expecting a failure that computes instead prints the amounts it got.
    try {
        const TDepreciationResult result = CalcDepreciation(asset, 2004, 3);
        QVERIFY2(!monthly.isEmpty(),
                 qPrintable(result.Month.Format() + QLatin1Char('/') + result.Total.Format()));
        QCOMPARE(result.Month.Format(), monthly);
        QCOMPARE(result.Total.Format(), total);
    } catch (const EConvertError &error) {
        QVERIFY2(monthly.isEmpty(), qPrintable(error.Message()));
        QVERIFY2(error.Message().contains(QStringLiteral("超出")), qPrintable(error.Message()));
    }
}

QTEST_GUILESS_MAIN(TestDepreciationCalc)
#include "test_depreciation_calc.moc"
