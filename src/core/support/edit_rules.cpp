/*
 * Converts between a text box's text and typed values, and filters keys for number boxes. Blank
 * text reads as 0 or null, and 0 writes back as empty text, so an untouched box and a zero value
 * round-trip. Text that does not convert raises EConvertError carrying the quoted text. Dates go
 * through ParseEditDate, which takes only year-month-day with a four-digit year, and come back as
 * calendar date-times through CalendarDateTime.
 */
#include "edit_rules.h"

#include "app/globals.h"
#include "data/field.h"
#include "data/money.h"
#include "errors.h"

#include <cmath>
#include <QDate>
#include <QLocale>

namespace {

const QChar Backspace(0x08);
const QChar CarriageReturn(0x0D);
const QChar LineFeed(0x0A);

bool IsDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool IsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// One to `most` ASCII digits.
bool ParseDigits(const QString &part, int most, int &value)
{
    // Capping the length keeps value small: with most at 4, the largest result is 9999.
    if (part.isEmpty() || part.size() > most)
        return false;
    value = 0;
    for (const QChar ch : part) {
        if (!IsDigit(ch))
            return false;
        value = value * 10 + (ch.unicode() - '0');
    }
    return true;
}

QDate ParseEditDate(const QString &text)
{
    // The year is written in full: a two-digit year would be read as a year of the first century.
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    int year = 0, month = 0, day = 0;
    // "2008-1-26" gives 2008, 1 and 26; "08-1-26" fails the four-character year test. "2008-2-30"
    // passes here, but QDate makes it invalid, and the caller reports that.
    if (parts.size() != 3 || parts.at(0).size() != 4 || !ParseDigits(parts.at(0), 4, year) ||
        !ParseDigits(parts.at(1), 2, month) || !ParseDigits(parts.at(2), 2, day))
        return {};
    return QDate(year, month, day);
}

} // namespace

bool AcceptsKey(TEditType editType, const QString &currentText, QChar ch)
{
    // Deletion and Enter are let through so the widget itself can act on them.
    if (editType == etFree || ch == Backspace || ch == CarriageReturn || ch == LineFeed)
        return true;
    if (IsDigit(ch)) {
        // A zero is refused only when the text starts with '0' and has no point: after "0" it is
        // refused, after "0." or "10" it is taken. Integer boxes take every digit.
        if (editType == etNumber && ch == QLatin1Char('0'))
            return currentText.contains(QLatin1Char('.')) || !currentText.startsWith(QLatin1Char('0'));
        return true;
    }
    // The point is taken only in number boxes, only after some text, and only once. Signs and
    // letters are refused in every non-free box.
    if (editType == etNumber && ch == QLatin1Char('.'))
        return !currentText.isEmpty() && !currentText.contains(QLatin1Char('.'));
    return false;
}

double EditTextToDouble(const QString &text)
{
    if (IsBlank(text))
        return 0;
    QLocale c = QLocale::c();
    // The C locale fixes the decimal point as '.', and rejecting group separators turns "1,000"
    // into an error instead of 1000.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        throw EConvertError(Quoted(text) + QStringLiteral(" 不是有效的数字."));
    return value;
}

QString DoubleToEditText(double value)
{
    return value == 0 ? QString() : FormatNumber(value, QString());
}

int EditTextToInteger(const QString &text)
{
    return IsBlank(text) ? 0 : TextToInteger(text);
}

int TextToInteger(const QString &text)
{
    bool ok = false;
    // A value beyond int's range, such as "3000000000", leaves ok false and raises the integer
    // error.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(Quoted(text) + QStringLiteral(" 不是有效的整数."));
    return value;
}

QString IntegerToEditText(int value)
{
    return value == 0 ? QString() : QString::number(value);
}

QVariant EditTextToDate(const QString &text)
{
    if (IsBlank(text))
        return {};
    const QDate date = ParseEditDate(text);
    if (!date.isValid())
        throw EConvertError(Quoted(text) + QStringLiteral(" 不是有效的日期."));
    return CalendarDateTime(date);
}

QDateTime VariantToCalendarDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return {};
    case QMetaType::QDate:
        // An invalid QDate gives an invalid date-time, which DateToEditText shows as empty text.
        return value.toDate().isValid() ? CalendarDateTime(value.toDate()) : QDateTime();
    case QMetaType::QDateTime:
        // The wall-clock date and time, whatever the time zone the value carries.
        return CalendarDateTime(value.toDateTime());
    case QMetaType::QString:
        // A blank string gives a null variant whose toDateTime is invalid; an unparsable string
        // throws from EditTextToDate.
        return EditTextToDate(value.toString()).toDateTime();
    default:
        throw EConvertError(Quoted(value.toString()) + QStringLiteral(" 不是有效的日期."));
    }
}

QString DateToEditText(const QVariant &value)
{
    const QDateTime moment = VariantToCalendarDateTime(value);
    return moment.isValid() ? moment.date().toString(ShortDateFormat) : QString();
}

QVariant EditTextToVariant(const QString &text)
{
    if (IsBlank(text))
        return {};
    return EditTextToDouble(text);
}

QVariant EditTextToAmount(const QString &text, const QString &caption)
{
    const QVariant value = EditTextToVariant(text);
    // Null passes through unchanged, so an empty amount box stays null instead of becoming 0 and
    // skips the amount check.
    return value.isNull() ? value : QVariant(CheckedAmount(value.toDouble(), caption));
}

QString VariantToEditText(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Only floating-point values get number formatting; integers and strings use their plain text.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return FormatNumber(value.toDouble(), QString());
    return value.toString();
}

QString MemoText(const QString &editorText)
{
    QString text = editorText;
    // The order matters. CR LF collapses to LF first so it is not doubled, then a lone CR becomes
    // LF, then every LF expands: "a\r\nb\rc\n" gives "a\nb\nc\n", then "a\r\nb\r\nc\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}
