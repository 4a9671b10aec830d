// Rounding and display of money amounts.
#include "data/money.h"
#include "support/errors.h"

#include <cmath>
#include <limits>
#include <QTest>

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundHalfEven_data();
    void roundHalfEven();
    void divRoundHalfEven_data();
    void divRoundHalfEven();
    void roundedToCents_data();
    void roundedToCents();
    void formatMoney_data();
    void formatMoney();
    void roundTo();
    void formatWithoutGrouping();
    void valuesBeyondTheCount_data();
    void valuesBeyondTheCount();
    void arithmeticThatDoesNotFit_data();
    void arithmeticThatDoesNotFit();
    void inputAmounts_data();
    void inputAmounts();
};

namespace {

// The int64 bounds of a raw TMoney value, used to build amounts at the very edges of the range.
constexpr std::int64_t RawMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t RawMin = std::numeric_limits<std::int64_t>::min();

} // namespace

void TestMoney::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("half down to even") << 2.5 << qint64(2);
    QTest::newRow("half up to even") << 3.5 << qint64(4);
    QTest::newRow("negative half") << -2.5 << qint64(-2);
    QTest::newRow("above half") << 2.5000001 << qint64(3);
    // 1000 / 3 / 12 × 10000 is about 277777.78, not a half, so it rounds to the nearest 277778.
    QTest::newRow("straight line month") << 1000.0 / 3 / 12 * 10000 << qint64(277778);
}

void TestMoney::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(RoundHalfEven(value)), expected);
}

void TestMoney::divRoundHalfEven_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<qint64>("divisor");
    QTest::addColumn<qint64>("expected");
    // DivRoundHalfEven divides integers and rounds the quotient: 250 / 100 = 2.5 goes to 2 and 350
    // / 100 = 3.5 goes to 4.
    QTest::newRow("exact") << qint64(500) << qint64(100) << qint64(5);
    QTest::newRow("half to even down") << qint64(250) << qint64(100) << qint64(2);
    QTest::newRow("half to even up") << qint64(350) << qint64(100) << qint64(4);
    QTest::newRow("negative half") << qint64(-250) << qint64(100) << qint64(-2);
    // Past the half the quotient rounds away from zero: -251 / 100 = -2.51 gives -3.
    QTest::newRow("negative above half") << qint64(-251) << qint64(100) << qint64(-3);
    QTest::newRow("below half") << qint64(249) << qint64(100) << qint64(2);
}

void TestMoney::divRoundHalfEven()
{
    QFETCH(qint64, raw);
    QFETCH(qint64, divisor);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(DivRoundHalfEven(raw, divisor)), expected);
}

void TestMoney::roundedToCents_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<qint64>("expected");
    // Raw values count ten-thousandths, so 277778 is 27.7778 and rounds to 27.78, raw 277800.
    QTest::newRow("27.7778") << qint64(277778) << qint64(277800);
    // 277650 is 27.765, exactly half a cent; the even 6 is kept, giving 27.76.
    QTest::newRow("half cent to even down") << qint64(277750 - 100) << qint64(277600);
    QTest::newRow("half cent to even up") << qint64(277750) << qint64(277800);
    QTest::newRow("negative") << qint64(-12345) << qint64(-12300);
    // 500.0004 loses its ten-thousandths and becomes 500.00.
    QTest::newRow("500.0004") << qint64(5000004) << qint64(5000000);
}

void TestMoney::roundedToCents()
{
    QFETCH(qint64, raw);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(TMoney::FromRaw(raw).RoundedToCents().Raw()), expected);
}

void TestMoney::formatMoney_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
    QTest::newRow("negative") << -1234.5 << QStringLiteral("-1,234.50");
    QTest::newRow("millions") << 1234567.5 << QStringLiteral("1,234,567.50");
    // 999.999 rounds up to 1000.00, and the carry adds a group separator.
    QTest::newRow("hundreds") << 999.999 << QStringLiteral("1,000.00");
    // An amount that rounds to zero is shown without a minus sign.
    QTest::newRow("tiny negative") << -0.001 << QStringLiteral("0.00");
    QTest::newRow("negative hundreds") << -123.0 << QStringLiteral("-123.00");
    // the stored double of 2.675 lies just below it; its decimal value's half cent goes to the even 8
    QTest::newRow("half a cent up to even") << 2.675 << QStringLiteral("2.68");
    QTest::newRow("half a cent down to even") << 2.665 << QStringLiteral("2.66");
    // -1234.565 ends on half a cent, and the even 6 is kept.
    QTest::newRow("negative half a cent") << -1234.565 << QStringLiteral("-1,234.56");
    QTest::newRow("largest amount") << 9999999999999.99 << QStringLiteral("9,999,999,999,999.99");
}

void TestMoney::formatMoney()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatMoney(value), expected);
    // The double formatter and the raw TMoney path must give the same text for every row.
    QCOMPARE(TMoney::FromDouble(value).RoundedToCents().Format(), expected);
}

void TestMoney::roundTo()
{
    // RoundTo rounds half to even at whole units: 2.5 gives 2 and 3.5 gives 4.
    QCOMPARE(RoundTo(2.5, 0), 2.0);
    QCOMPARE(RoundTo(3.5, 0), 4.0);
    QCOMPARE(RoundTo(33.3333, 2), 33.33);
}

void TestMoney::formatWithoutGrouping()
{
    QCOMPARE(FormatMoney(-1234567.5, false), QStringLiteral("-1234567.50"));
    QCOMPARE(FormatMoney(2.675, false), QStringLiteral("2.68"));
    // RawMin has no positive int64 counterpart, yet its text is expected in full:
    // -922337203685477.5808 shows as .58.
    QCOMPARE(TMoney::FromRaw(RawMin).Format(false), QStringLiteral("-922337203685477.58"));
    QCOMPARE(TMoney::FromRaw(RawMax).Format(), QStringLiteral("922,337,203,685,477.58"));
}

void TestMoney::valuesBeyondTheCount_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown"); // as the number it is, never wrapped around
    QTest::newRow("ten to the fifteenth") << 1e15 << QStringLiteral("1,000,000,000,000,000.00");
    QTest::newRow("negative") << -1e15 << QStringLiteral("-1,000,000,000,000,000.00");
    // The largest raw value stands for 922337203685477.5807, so 922337203685478 is just past what
    // a TMoney holds.
    QTest::newRow("just beyond the count") << 922337203685478.0 << QStringLiteral("922,337,203,685,478.00");
    QTest::newRow("huge") << 1e300 << QString(); // 301 digits
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QStringLiteral("inf");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("nan");
}

void TestMoney::valuesBeyondTheCount()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    // A value outside the raw range is refused by Holds, by FromDouble and by RoundHalfEven at the
    // raw scale, yet FormatMoney still shows it.
    QVERIFY(!TMoney::Holds(value));
    QVERIFY_THROWS_EXCEPTION(EConvertError, TMoney::FromDouble(value));
    QVERIFY_THROWS_EXCEPTION(EConvertError, RoundHalfEven(value * TMoney::Scale));
    // With no expected text only the leading digit groups are compared.
    if (!shown.isEmpty())
        QCOMPARE(FormatMoney(value), shown);
    else
        QVERIFY2(FormatMoney(value).startsWith(QStringLiteral("1,000,000,000,000,000,0")),
                 qPrintable(FormatMoney(value)));
}

void TestMoney::arithmeticThatDoesNotFit_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QChar>("op");
    QTest::addColumn<qint64>("other");
    // 5e18 + 5e18 = 1e19, above the int64 maximum of about 9.22e18.
    QTest::newRow("sum of two halves of the range")
        << qint64(5000000000000000000) << QChar(u'+') << qint64(5000000000000000000);
    QTest::newRow("sum below the range")
        << qint64(-5000000000000000000) << QChar(u'+') << qint64(-5000000000000000000);
    QTest::newRow("difference") << qint64(RawMin) << QChar(u'-') << qint64(1);
    // (RawMax / 2 + 1) × 2 equals RawMax + 1.
    QTest::newRow("product") << qint64(RawMax / 2 + 1) << QChar(u'*') << qint64(2);
    // The op 'n' falls to the default branch and negates; -RawMin does not fit in int64.
    QTest::newRow("negated lowest") << qint64(RawMin) << QChar(u'n') << qint64(0);
}

void TestMoney::arithmeticThatDoesNotFit()
{
    QFETCH(qint64, raw);
    QFETCH(QChar, op);
    QFETCH(qint64, other);
    const TMoney a = TMoney::FromRaw(raw);
    const TMoney b = TMoney::FromRaw(other);
    try {
        TMoney result;
        // Every branch must throw; reaching QFAIL means a result was produced, and its raw value
        // is printed.
        switch (op.unicode()) {
        case u'+':
            result = a + b;
            break;
        case u'-':
            result = a - b;
            break;
        case u'*':
            // Multiplication takes a plain integer factor, not a TMoney.
            result = a * other;
            break;
        default:
            result = -a;
        }
        QFAIL(qPrintable(QStringLiteral("wrapped around to %1").arg(result.Raw())));
    } catch (const EConvertError &error) {
        QCOMPARE(error.Message(), QStringLiteral("金额超出了可以计算的范围."));
    }
}

void TestMoney::inputAmounts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message"); // empty: taken
    // The message names the caller's label and the accepted bounds, plus or minus
    // 9,999,999,999,999.99.
    const QString range =
        QStringLiteral("原值 超出了金额的范围 (-9,999,999,999,999.99 至 9,999,999,999,999.99).");
    QTest::newRow("zero") << 0.0 << QString();
    QTest::newRow("largest") << 9999999999999.99 << QString();
    QTest::newRow("lowest") << -9999999999999.99 << QString();
    // 1e13 is one cent above the largest amount, so it gets the range message.
    QTest::newRow("ten trillion") << 1e13 << range;
    QTest::newRow("negative ten trillion") << -1e13 << range;
    QTest::newRow("beyond the count") << 1e15 << range;
    // Infinity and NaN get their own message instead of the range one.
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity()
                              << QStringLiteral("原值 不是有效的金额.");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN()
                                  << QStringLiteral("原值 不是有效的金额.");
}

void TestMoney::inputAmounts()
{
    QFETCH(double, value);
    QFETCH(QString, message);
    try {
        // An accepted amount comes back unchanged; a refused one throws before the comparison, and
        // its message is checked in the catch.
        QCOMPARE(CheckedAmount(value, QStringLiteral("原值")), value);
        // Reached only when CheckedAmount did not throw, so a row that expects a message fails
        // here.
        QVERIFY2(message.isEmpty(), "the amount was taken");
    } catch (const EConvertError &error) {
        QCOMPARE(error.Message(), message);
    }
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication; the moc include is needed because
// TestMoney declares Q_OBJECT in this source file.
QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
