// The typing rules of the program's text boxes and their typed accessors with the texts of their errors.
#include "data/field.h"
#include "support/edit_rules.h"
#include "support/errors.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registers TEditType as a metatype so that QTest::addColumn and QFETCH can carry it as a column
// of test data.
Q_DECLARE_METATYPE(TEditType)

class TestEditRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives an edit type, the text already in the box, the key typed, and whether
    // AcceptsKey must let the key through. For etNumber the rows require: at most one point and
    // never as the first character, no second zero after a lone "0" ("10" then "0" and "0." then
    // "0" pass), no sign and no exponent letter. Control keys pass whatever the text is. etInteger
    // refuses the point, but unlike etNumber it accepts "0" after "0". etFree accepts every key
    // shown.
    void acceptsKey_data()
    {
        QTest::addColumn<TEditType>("editType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("accepted");

        // Backspace and carriage return, built from their codes; the rows using them show that
        // control keys are not filtered like characters.
        const QChar backspace(0x08);
        const QChar enter(0x0D);
        QTest::newRow("second point") << etNumber << QStringLiteral("12.5") << QChar(u'.') << false;
        QTest::newRow("point in empty box") << etNumber << QString() << QChar(u'.') << false;
        QTest::newRow("point after digits") << etNumber << QStringLiteral("12") << QChar(u'.') << true;
        QTest::newRow("second leading zero") << etNumber << QStringLiteral("0") << QChar(u'0') << false;
        QTest::newRow("zero after ten") << etNumber << QStringLiteral("10") << QChar(u'0') << true;
        QTest::newRow("zero after point") << etNumber << QStringLiteral("0.") << QChar(u'0') << true;
        QTest::newRow("zero in empty box") << etNumber << QString() << QChar(u'0') << true;
        QTest::newRow("digit after zero") << etNumber << QStringLiteral("0") << QChar(u'5') << true;
        QTest::newRow("letter in number") << etNumber << QStringLiteral("1") << QChar(u'a') << false;
        QTest::newRow("minus in number") << etNumber << QString() << QChar(u'-') << false;
        QTest::newRow("plus in number") << etNumber << QString() << QChar(u'+') << false;
        QTest::newRow("exponent in number") << etNumber << QStringLiteral("1") << QChar(u'e') << false;
        // A full-width digit is refused, so the digits accepted are narrower than what Unicode
        // counts as a digit.
        QTest::newRow("full-width digit in number") << etNumber << QString() << QChar(u'１') << false;
        QTest::newRow("backspace in number") << etNumber << QStringLiteral("12.5") << backspace << true;
        QTest::newRow("enter in number") << etNumber << QStringLiteral("0") << enter << true;
        QTest::newRow("point in integer") << etInteger << QStringLiteral("12") << QChar(u'.') << false;
        QTest::newRow("minus in integer") << etInteger << QString() << QChar(u'-') << false;
        QTest::newRow("zeros in integer") << etInteger << QStringLiteral("0") << QChar(u'0') << true;
        QTest::newRow("backspace in integer") << etInteger << QStringLiteral("1") << backspace << true;
        QTest::newRow("letter in free") << etFree << QStringLiteral("12.5") << QChar(u'x') << true;
        QTest::newRow("second point in free") << etFree << QStringLiteral("12.5") << QChar(u'.') << true;
        QTest::newRow("chinese in free") << etFree << QString() << QChar(u'资') << true;
    }

    // Runs one row: AcceptsKey gets the edit type, the current text and the key, and its answer
    // must equal the row's accepted flag.
    void acceptsKey()
    {
        QFETCH(TEditType, editType);
        QFETCH(QString, text);
        QFETCH(QChar, key);
        QFETCH(bool, accepted);
        QCOMPARE(AcceptsKey(editType, text, key), accepted);
    }

    // Reading is looser than typing. Empty or all-blank text reads as 0 and does not throw.
    // Surrounding blanks are ignored. A sign and an exponent are read even though AcceptsKey
    // refuses to type them, so "1.5E3" gives 1500.
    void readsNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("blank") << QStringLiteral("  ") << 0.0;
        QTest::newRow("decimal") << QStringLiteral("12.5") << 12.5;
        QTest::newRow("negative") << QStringLiteral("-3.25") << -3.25;
        QTest::newRow("surrounding blanks") << QStringLiteral(" 7 ") << 7.0;
        QTest::newRow("exponent") << QStringLiteral("1.5E3") << 1500.0;
    }

    void readsNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(EditTextToDouble(text), value);
    }

    // Each row names the converter to call, the text, and the exact message of the EConvertError
    // it must throw. Number, variant and amount text share the "不是有效的数字" message; integers and
    // dates have their own. "1,000" shows that no thousands separator is read, and "inf" shows
    // that infinity is refused. The date rows accept only hyphens, a four-digit year, no time
    // part, and a day that exists.
    void conversionErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters as number") << u"double"_s << u"abc"_s << u"\"abc\" 不是有效的数字."_s;
        QTest::newRow("thousands separator") << u"double"_s << u"1,000"_s << u"\"1,000\" 不是有效的数字."_s;
        QTest::newRow("two points") << u"double"_s << u"1.2.3"_s << u"\"1.2.3\" 不是有效的数字."_s;
        QTest::newRow("infinity") << u"double"_s << u"inf"_s << u"\"inf\" 不是有效的数字."_s;
        QTest::newRow("decimal as integer") << u"integer"_s << u"12.5"_s << u"\"12.5\" 不是有效的整数."_s;
        QTest::newRow("letters as integer") << u"integer"_s << u"abc"_s << u"\"abc\" 不是有效的整数."_s;
        QTest::newRow("integer overflow")
            << u"integer"_s << u"99999999999"_s << u"\"99999999999\" 不是有效的整数."_s;
        QTest::newRow("slashes in date")
            << u"date"_s << u"2008/01/26"_s << u"\"2008/01/26\" 不是有效的日期."_s;
        QTest::newRow("no such day") << u"date"_s << u"2008-02-30"_s << u"\"2008-02-30\" 不是有效的日期."_s;
        QTest::newRow("two-digit year") << u"date"_s << u"08-1-26"_s << u"\"08-1-26\" 不是有效的日期."_s;
        QTest::newRow("date with time")
            << u"date"_s << u"2008-1-26 10:00"_s << u"\"2008-1-26 10:00\" 不是有效的日期."_s;
        QTest::newRow("letters as variant") << u"variant"_s << u"abc"_s << u"\"abc\" 不是有效的数字."_s;
        QTest::newRow("letters as amount") << u"amount"_s << u"abc"_s << u"\"abc\" 不是有效的数字."_s;
        // A number beyond ±9,999,999,999,999.99 gives a range message. That message names the
        // field by the caption passed in ("金额" here) instead of quoting the text. 10000000000000
        // is just past the upper bound. "-1e15" gets this range message, not the not-a-number one,
        // so exponent form is read for amounts.
        QTest::newRow("amount beyond the money range")
            << u"amount"_s << u"10000000000000"_s
            << u"金额 超出了金额的范围 (-9,999,999,999,999.99 至 9,999,999,999,999.99)."_s;
        QTest::newRow("negative amount beyond the money range")
            << u"amount"_s << u"-1e15"_s
            << u"金额 超出了金额的范围 (-9,999,999,999,999.99 至 9,999,999,999,999.99)."_s;
    }

    // Dispatches on the kind column; any kind not listed, here "variant", goes to
    // EditTextToVariant. A converter that returns instead of throwing reaches QFAIL. The message
    // is compared in full, including the quotes and the final full stop.
    void conversionErrors()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            if (kind == QLatin1String("double"))
                EditTextToDouble(text);
            else if (kind == QLatin1String("integer"))
                EditTextToInteger(text);
            else if (kind == QLatin1String("date"))
                EditTextToDate(text);
            else if (kind == QLatin1String("amount"))
                EditTextToAmount(text, u"金额"_s);
            else
                EditTextToVariant(text);
            QFAIL("the text converted");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), message);
        }
    }

    // Writing rows: zero becomes an empty box and no thousands separator is inserted. At most 15
    // significant digits are kept, so 1/3 gives "0.333333333333333" and 0.1+0.2 gives "0.3".
    void writesNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero empties") << 0.0 << QString();
        QTest::newRow("whole") << 1500.0 << QStringLiteral("1500");
        QTest::newRow("fraction") << 12.5 << QStringLiteral("12.5");
        QTest::newRow("no thousands separator") << 1234567.89 << QStringLiteral("1234567.89");
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << QStringLiteral("0.333333333333333");
        QTest::newRow("binary noise rounded away") << 0.1 + 0.2 << QStringLiteral("0.3");
        QTest::newRow("negative") << -2.5 << QStringLiteral("-2.5");
    }

    void writesNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DoubleToEditText(value), text);
        // Round trip: the written text must read back as the value rounded to 15 significant
        // digits. Zero is left out because its text is empty, which readsNumbers already shows
        // reads as 0.
        if (value != 0)
            QCOMPARE(EditTextToDouble(DoubleToEditText(value)), QString::number(value, 'g', 15).toDouble());
    }

    // Integers follow the same empty-for-zero rule. 0 is written as empty text, and that empty
    // text reads back as 0. A negative number keeps its sign, and blanks around the digits are
    // ignored on reading.
    void integers()
    {
        QCOMPARE(IntegerToEditText(0), QString());
        QCOMPARE(EditTextToInteger(IntegerToEditText(0)), 0);
        QCOMPARE(IntegerToEditText(-42), QStringLiteral("-42"));
        QCOMPARE(EditTextToInteger(QStringLiteral(" 42 ")), 42);
    }

    // Month and day may be typed without padding. 2008 is a leap year, so 29 February is valid,
    // while conversionErrors shows that 2008-02-30 is refused.
    void readsDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("short month") << QStringLiteral("2008-1-26") << QDate(2008, 1, 26);
        QTest::newRow("full form") << QStringLiteral("2008-01-06") << QDate(2008, 1, 6);
        QTest::newRow("leap day") << QStringLiteral("2008-2-29") << QDate(2008, 2, 29);
    }

    // EditTextToDate yields a QVariant holding a QDateTime, not a QDate, equal to CalendarDateTime
    // of the date. DateToEditText pads it to yyyy-MM-dd, so "2008-1-26" comes back as
    // "2008-01-26".
    void readsDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const QVariant value = EditTextToDate(text);
        QCOMPARE(value.typeId(), int(QMetaType::QDateTime));
        QCOMPARE(value.toDateTime(), CalendarDateTime(date));
        QCOMPARE(DateToEditText(value), date.toString(QStringLiteral("yyyy-MM-dd")));
    }

    // DateToEditText takes several variant kinds: a null variant or an invalid date-time gives
    // empty text, a QDate or QDateTime gives its date, and a string is parsed and re-padded. A
    // number is not taken as a date; it raises EConvertError quoting "3.5". Empty text gives a
    // null variant from EditTextToDate.
    void dateNullAndValues()
    {
        QVERIFY(EditTextToDate(QString()).isNull());
        QCOMPARE(DateToEditText(QVariant()), QString());
        QCOMPARE(DateToEditText(QDateTime()), QString());
        QCOMPARE(DateToEditText(QDate(2008, 1, 26)), QStringLiteral("2008-01-26"));
        // A date-time shows its date only, the wall-clock date whatever zone it carries.
        QCOMPARE(DateToEditText(CalendarDateTime(QDate(2008, 1, 26), QTime(23, 30))),
                 QStringLiteral("2008-01-26"));
        QCOMPARE(DateToEditText(QDateTime(QDate(2008, 1, 26), QTime(23, 30))), QStringLiteral("2008-01-26"));
        QCOMPARE(DateToEditText(QStringLiteral("2008-1-26")), QStringLiteral("2008-01-26"));
        // VariantToCalendarDateTime turns a plain QDateTime into the CalendarDateTime with the
        // same date and time. An empty string gives an invalid date-time rather than an exception.
        QCOMPARE(VariantToCalendarDateTime(QDateTime(QDate(2008, 1, 26), QTime(23, 30))),
                 CalendarDateTime(QDate(2008, 1, 26), QTime(23, 30)));
        QVERIFY(!VariantToCalendarDateTime(QString()).isValid());
        try {
            DateToEditText(3.5);
            QFAIL("a number was shown as a date");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), QStringLiteral("\"3.5\" 不是有效的日期."));
        }
    }

    // Empty text reads as a null variant, and a number reads as a double variant. Unlike
    // DoubleToEditText, VariantToEditText writes zero as "0", not as empty text. Doubles still
    // keep 15 significant digits, and an int is written as plain digits.
    void variants()
    {
        QVERIFY(EditTextToVariant(QString()).isNull());
        QCOMPARE(EditTextToVariant(QStringLiteral("2.5")), QVariant(2.5));
        QCOMPARE(VariantToEditText(QVariant()), QString());
        QCOMPARE(VariantToEditText(0.0), QStringLiteral("0"));
        QCOMPARE(VariantToEditText(1.0 / 3.0), QStringLiteral("0.333333333333333"));
        QCOMPARE(VariantToEditText(7), QStringLiteral("7"));
    }
};

// Runs every slot without creating an application object.
QTEST_APPLESS_MAIN(TestEditRules)
#include "test_edit_rules.moc"
