#pragma once
// Money in computations: a 64-bit count of ten-thousandths of the currency unit, rounded half to even.

#include <cstdint>
#include <QString>
#include <string>

class TMoney
{
public:
    static constexpr std::int64_t Scale = 10000;
    // The largest amount, of either sign, that the program takes as input. Up to here a stored double keeps
    // every cent and many amounts still add up within the 64-bit count; the count itself would hold up to
    // 922,337,203,685,477.5807.
    static constexpr double MaxAmount = 9999999999999.99;

    constexpr TMoney() = default;
    static constexpr TMoney FromRaw(std::int64_t raw) { return TMoney(raw); }
    // value × 10000 rounded to the nearest whole ten-thousandth, halves to even. A value the count cannot
    // hold (not finite, or beyond its range) raises EConvertError.
    static TMoney FromDouble(double value);
    // Whether FromDouble takes value.
    static bool Holds(double value);

    constexpr std::int64_t Raw() const { return m_raw; }
    double ToDouble() const { return double(m_raw) / Scale; }
    // Rounded to whole hundredths of the unit, halves to the even neighbour.
    TMoney RoundedToCents() const;
    // The one way an amount is shown: rounded to cents with halves to even, always two decimals;
    // "-1,234.50" with the thousands separated by commas, "-1234.50" without grouping.
    QString Format(bool grouping = true) const;

    // The arithmetic raises EConvertError when the result does not fit, never wraps around.
    TMoney operator+(TMoney other) const;
    TMoney operator-(TMoney other) const;
    TMoney operator-() const { return TMoney() - *this; }
    TMoney operator*(std::int64_t factor) const;
    TMoney &operator+=(TMoney other) { return *this = *this + other; }
    TMoney &operator-=(TMoney other) { return *this = *this - other; }
    constexpr bool operator==(TMoney other) const { return m_raw == other.m_raw; }
    constexpr bool operator!=(TMoney other) const { return m_raw != other.m_raw; }
    constexpr bool operator<(TMoney other) const { return m_raw < other.m_raw; }
    constexpr bool operator<=(TMoney other) const { return m_raw <= other.m_raw; }
    constexpr bool operator>(TMoney other) const { return m_raw > other.m_raw; }
    constexpr bool operator>=(TMoney other) const { return m_raw >= other.m_raw; }

private:
    constexpr explicit TMoney(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

// The nearest whole number to value, a value exactly halfway going to the even neighbour. A value beyond
// the 64-bit range (or not finite) raises EConvertError.
std::int64_t RoundHalfEven(double value);
// raw divided by divisor (positive), rounded to a whole number with halves to even (exact integer
// arithmetic).
std::int64_t DivRoundHalfEven(std::int64_t raw, std::int64_t divisor);
// value rounded to `decimals` places with halves to even, done as round(value / 10^-d) × 10^-d.
double RoundTo(double value, int decimals);
// A stored amount as shown: TMoney::Format of its value. An amount the count cannot hold (written by some
// other program) is shown as the plain decimal number it is, never as a wrapped-around one.
QString FormatMoney(double value, bool grouping = true);
// FormatMoney's text (ASCII, so UTF-8 too) added to the end of out, for writers of many amounts.
void AppendMoneyText(std::string &out, double value, bool grouping);
// An amount given as input (a box, an option, a cell of an imported sheet): raises EConvertError naming
// what (a caption, or the text as given) when it is not finite or its size exceeds TMoney::MaxAmount.
double CheckedAmount(double value, const QString &what);
