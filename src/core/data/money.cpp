#include "money.h"

#include "support/errors.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace {

// 2^63: the first double beyond the 64-bit range; every double below it converts exactly.
constexpr double RawLimit = 9223372036854775808.0;

[[noreturn]] void ThrowOutOfRange()
{
    throw EConvertError(QStringLiteral("金额超出了可以计算的范围."));
}

QString NumberText(double value)
{
    return QString::number(value, 'g', 15);
}

// The amount of cents with two decimals, "-1,234.50" with the thousands grouped or "-1234.50" without, added
// to out. Every shown amount comes through here, so its digits are written without format strings.
void AppendCents(std::string &out, std::int64_t cents, bool grouping)
{
    const bool negative = cents < 0;
    std::uint64_t magnitude = negative ? std::uint64_t(-(cents + 1)) + 1 : std::uint64_t(cents);
    char text[32]; // the sign, 17 whole digits with 5 commas, the point and two decimals at most
    char *const end = text + sizeof text;
    char *p = end;
    const unsigned fraction = unsigned(magnitude % 100);
    magnitude /= 100;
    *--p = char('0' + fraction % 10);
    *--p = char('0' + fraction / 10);
    *--p = '.';
    int digits = 0;
    do {
        if (grouping && digits > 0 && digits % 3 == 0)
            *--p = ',';
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    out.append(p, end);
}

QString LatinText(const std::string &text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

std::int64_t RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless changed.
    const int previous = std::fegetround();
    if (previous != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    if (previous != FE_TONEAREST)
        std::fesetround(previous);
    // NaN fails both comparisons
    if (!(rounded >= -RawLimit && rounded < RawLimit))
        throw EConvertError(QStringLiteral("\"%1\" 超出了数值的范围.").arg(NumberText(value)));
    return static_cast<std::int64_t>(rounded);
}

std::int64_t DivRoundHalfEven(std::int64_t raw, std::int64_t divisor)
{
    std::int64_t quotient = raw / divisor;
    const std::int64_t remainder = raw % divisor; // same sign as raw
    // |remainder| < divisor, so twice it is compared without overflow
    const std::int64_t magnitude = remainder < 0 ? -remainder : remainder;
    const bool above = magnitude > divisor - magnitude;
    const bool half = magnitude == divisor - magnitude;
    if (above || (half && (quotient % 2) != 0))
        quotient += raw < 0 ? -1 : 1;
    return quotient;
}

bool TMoney::Holds(double value)
{
    const double scaled = value * Scale;
    // doubles this large are whole numbers, so rounding cannot carry a value over the limit
    return scaled > -RawLimit && scaled < RawLimit;
}

TMoney TMoney::FromDouble(double value)
{
    if (!Holds(value))
        throw EConvertError(QStringLiteral("\"%1\" 超出了金额的范围.").arg(NumberText(value)));
    return TMoney(RoundHalfEven(value * Scale));
}

TMoney TMoney::RoundedToCents() const
{
    return TMoney::FromRaw(DivRoundHalfEven(m_raw, 100)) * 100;
}

QString TMoney::Format(bool grouping) const
{
    std::string text;
    AppendCents(text, DivRoundHalfEven(m_raw, 100), grouping);
    return LatinText(text);
}

TMoney TMoney::operator+(TMoney other) const
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(m_raw, other.m_raw, &sum))
        ThrowOutOfRange();
    return TMoney(sum);
}

TMoney TMoney::operator-(TMoney other) const
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &difference))
        ThrowOutOfRange();
    return TMoney(difference);
}

TMoney TMoney::operator*(std::int64_t factor) const
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(m_raw, factor, &product))
        ThrowOutOfRange();
    return TMoney(product);
}

double RoundTo(double value, int decimals)
{
    const double unit = std::pow(10.0, -decimals);
    return double(RoundHalfEven(value / unit)) * unit;
}

void AppendMoneyText(std::string &out, double value, bool grouping)
{
    if (TMoney::Holds(value)) {
        AppendCents(out, DivRoundHalfEven(TMoney::FromDouble(value).Raw(), 100), grouping);
        return;
    }
    // Too large for the count: the number as it is, which at this size has no cents to round.
    QString text = QString::number(value, 'f', 2);
    if (grouping && std::isfinite(value)) {
        const int sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        for (qsizetype i = text.indexOf(QLatin1Char('.')) - 3; i > sign; i -= 3)
            text.insert(i, QLatin1Char(','));
    }
    out += text.toStdString();
}

QString FormatMoney(double value, bool grouping)
{
    std::string text;
    AppendMoneyText(text, value, grouping);
    return LatinText(text);
}

double CheckedAmount(double value, const QString &what)
{
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("%1 不是有效的金额.").arg(what));
    if (std::fabs(value) > TMoney::MaxAmount)
        throw EConvertError(QStringLiteral("%1 超出了金额的范围 (%2 至 %3).")
                                .arg(what, FormatMoney(-TMoney::MaxAmount), FormatMoney(TMoney::MaxAmount)));
    return value;
}
