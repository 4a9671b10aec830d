// The command-line tool's CSV lines: each value written straight as UTF-8 bytes, the same bytes the
// tool wrote when it formatted every value as a QString first.
#include "data/dataset.h"
#include "data/money.h"
#include "exchange/csv_line.h"

#include <cmath>
#include <limits>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets QTest::addColumn and QFETCH carry TFieldType values in the data rows.
Q_DECLARE_METATYPE(TFieldType)

namespace {

// The field's value in the current row as the tool wrote it through QString, quoted where needed.
QByteArray QStringCell(const TField &field)
{
    // A null field leaves the text empty, so its cell has no bytes.
    QString text;
    if (!field.IsNull()) {
        // Money goes through FormatMoney, and dates keep only the day, dropping any time.
        if (field.DataType() == TFieldType::Currency)
            text = FormatMoney(field.AsFloat(), false);
        else if (field.DataType() == TFieldType::DateTime)
            text = field.AsDateTime().toString(u"yyyy-MM-dd"_s);
        else
            text = field.AsString();
    }
    // A comma, quote, CR or LF wraps the text in quotes and doubles inner quotes, e.g. 12" 显示器
    // becomes "12"" 显示器".
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
    return text.toUtf8();
}

// Builds a string from raw UTF-16 units, so a row can hold unpaired surrogates that a literal
// cannot.
QString Utf16(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar *>(units.begin()), qsizetype(units.size()));
}

QDateTime Moment(int year, int month, int day, const QTime &time = QTime(0, 0))
{
    return CalendarDateTime(QDate(year, month, day), time);
}

} // namespace

class TestCsvLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cell_data()
    {
        QTest::addColumn<TFieldType>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("expected");
        const auto row = [](const char *name, TFieldType type, const QVariant &value,
                            const QByteArray &expected) { QTest::newRow(name) << type << value << expected; };
        row("null amount", TFieldType::Currency, QVariant(), "");
        row("amount", TFieldType::Currency, 12000.0, "12000.00");
        // Half cents go to the even cent: 0.125 gives 0.12 and 0.135 gives 0.14.
        row("half cent to even, down", TFieldType::Currency, 0.125, "0.12");
        row("half cent to even, up", TFieldType::Currency, 0.135, "0.14");
        // The double nearest 2.675 lies just below it, yet 2.68 is expected, so rounding must
        // follow the decimal value.
        row("amount stored just below a half", TFieldType::Currency, 2.675, "2.68");
        row("negative amount", TFieldType::Currency, -1234567.5, "-1234567.50");
        // Rounding to zero drops the minus sign.
        row("negative amount rounding to zero", TFieldType::Currency, -0.004, "0.00");
        row("largest amount", TFieldType::Currency, TMoney::MaxAmount, "9999999999999.99");
        row("largest negative amount", TFieldType::Currency, -TMoney::MaxAmount, "-9999999999999.99");
        // An amount past the largest count is still written in full.
        row("amount beyond the count", TFieldType::Currency, 1e19, "10000000000000000000.00");
        row("float", TFieldType::Float, 4500.5, "4500.5");
        // Floats keep 15 significant digits. An exact half at the fifteenth rounds away from zero,
        // and very large or small values switch to exponent form.
        row("float of 15 digits", TFieldType::Float, 1.0 / 3, "0.333333333333333");
        row("float rounding an exact half away from zero", TFieldType::Float, 100000000000000.5,
            "100000000000001");
        row("large float", TFieldType::Float, 1e20, "1e+20");
        row("small float", TFieldType::Float, 0.00001, "1e-05");
        row("small float without exponent", TFieldType::Float, 0.0001234, "0.0001234");
        row("negative zero", TFieldType::Float, -0.0, "0");
        row("integer", TFieldType::Integer, -42, "-42");
        row("largest integer", TFieldType::Integer, std::numeric_limits<int>::max(), "2147483647");
        row("true", TFieldType::Boolean, true, "True");
        row("false", TFieldType::Boolean, false, "False");
        row("date", TFieldType::DateTime, Moment(2004, 1, 15), "2004-01-15");
        row("date with a time", TFieldType::DateTime, Moment(2004, 1, 15, QTime(23, 59, 59)), "2004-01-15");
        row("date before 1970", TFieldType::DateTime, Moment(1969, 12, 31, QTime(23, 0)), "1969-12-31");
        row("day zero", TFieldType::DateTime, Moment(1899, 12, 30), "1899-12-30");
        row("year of three digits", TFieldType::DateTime, Moment(999, 3, 4), "0999-03-04");
        row("empty text", TFieldType::String, u""_s, "");
        row("text", TFieldType::String, u"电脑"_s, "电脑");
        row("comma", TFieldType::String, u"电脑, 笔记本"_s, "\"电脑, 笔记本\"");
        row("quote", TFieldType::String, u"12\" 显示器"_s, "\"12\"\" 显示器\"");
        row("line break", TFieldType::Memo, u"a\r\nb"_s, "\"a\r\nb\"");
        row("line feed", TFieldType::Memo, u"a\nb"_s, "\"a\nb\"");
        // A NUL stays inside the bytes; the expected array is built with length 3 so it is not cut
        // there.
        row("NUL inside", TFieldType::String, QString::fromUtf16(u"a\0b", 3), QByteArray("a\0b", 3));
        row("outside the basic plane", TFieldType::String, u"图😀"_s, "图\xF0\x9F\x98\x80");
        // Every unpaired surrogate becomes a single '?'.
        row("unpaired high surrogate", TFieldType::String, Utf16({u'a', 0xD83D, u'b'}), "a?b");
        row("unpaired low surrogate", TFieldType::String, Utf16({0xDE00, u'b'}), "?b");
        row("high surrogate at the end", TFieldType::String, Utf16({u'a', 0xD83D}), "a?");
        row("variant", TFieldType::Variant, u"x,y"_s, "\"x,y\"");
    }

    // A value of a row other than the current one, against its literal bytes and the QString path.
    void cell()
    {
        QFETCH(TFieldType, type);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, expected);
        TDataSet ds;
        TField *field = ds.AddField(u"F"_s, type);
        ds.Open();
        // The first row stays empty, and only the second row gets the value.
        ds.Append();
        ds.Post();
        ds.Append();
        field->SetValue(value);
        ds.Post();
        ds.First();

        TCsvLine line;
        // With the empty first row current, AddValue is given 1 and 0 and must still give the
        // second row's value of the only field.
        line.AddValue(ds, 1, 0);
        QCOMPARE(QByteArray::fromStdString(line.Bytes()), expected);
        // Making the value's row current lets QStringCell read the same value, so both paths must
        // give identical bytes.
        ds.SetRecNo(2);
        QCOMPARE(QByteArray::fromStdString(line.Bytes()), QStringCell(*field));
    }

    // Cells are separated by commas, the line ends with CR LF, and the next line starts empty.
    void lines()
    {
        TCsvLine line;
        line.AddText(u"a"_s);
        line.AddText(QString());
        line.AddText(u"b,c"_s);
        line.End();
        QCOMPARE(line.Bytes(), std::string("a,,\"b,c\"\r\n"));
        line.Clear();
        line.AddText(u"d"_s);
        line.End();
        QCOMPARE(line.Bytes(), std::string("d\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestCsvLine)
#include "test_csv_line.moc"
