#include "depreciation_calc.h"

#include <algorithm>

namespace {

// The date system's day zero, the service date of an asset that has none.
const QDate DayZero(1899, 12, 30);

// Amounts are worked in ten-thousandths whose arithmetic raises an error instead of wrapping around, and
// lives are multiplied in 64 bits: stored values of any size give an amount or a clear error.
TMoney Raw(double value)
{
    return TMoney::FromRaw(RoundHalfEven(value));
}

// Months in a life of years (none when the life is not positive).
std::int64_t LifeMonths(int years)
{
    return std::int64_t(12) * years;
}

TDepreciationResult StraightLine(double origin, double end, int years, int n)
{
    TDepreciationResult result;
    if (n <= 0)
        return result;
    if (LifeMonths(years) >= n) {
        result.Month = Raw((origin - end) / years / 12 * 10000);
        result.Total = result.Month * n;
    } else {
        result.Total = Raw((origin - end) * 10000);
    }
    return result;
}

// Methods that work in raw amounts: nothing before the first month, everything above the residual value
// once the life is over (and whenever there is no life).
template <typename Method>
TDepreciationResult WithinLife(double originValue, double endValue, int years, int n, Method method)
{
    TDepreciationResult result;
    if (n <= 0)
        return result;
    const TMoney origin = TMoney::FromDouble(originValue);
    const TMoney end = TMoney::FromDouble(endValue);
    if (n > LifeMonths(years)) {
        result.Total = origin - end;
        return result;
    }
    return method(origin, end, years, n);
}

// Only called within the life, so the years counted never pass n / 12 + 1.
TDepreciationResult SumOfYears(TMoney origin, TMoney end, int years, int n)
{
    TDepreciationResult result;
    const double digits = double(years) * (double(years) + 1) / 2;
    const double depreciable = double((origin - end).Raw());
    TMoney accumulated;
    for (int i = 1; i <= years; ++i) {
        const TMoney yearly = Raw(depreciable * ((double(years) - i + 1) / digits));
        accumulated += yearly;
        if (n <= LifeMonths(i)) {
            result.Month = Raw(double(yearly.Raw()) / 12);
            result.Total = accumulated - result.Month * (LifeMonths(i) - n);
            break;
        }
    }
    return result;
}

TDepreciationResult DoubleDeclining(TMoney origin, TMoney end, int years, int n)
{
    TDepreciationResult result;
    const int decliningYears = years > 2 ? years - 2 : 0;
    TMoney accumulated;
    for (int i = 1; i <= decliningYears; ++i) {
        // on the net book value, without deducting the residual value
        const TMoney yearly = Raw(double((origin - accumulated).Raw()) * 2 / years);
        accumulated += yearly;
        if (n <= LifeMonths(i)) {
            result.Month = Raw(double(yearly.Raw()) / 12);
            result.Total = accumulated - result.Month * (LifeMonths(i) - n);
            return result;
        }
    }
    // The last two years spread what remains above the residual value evenly over their 24 months; a life
    // of one year is all straight line, spread over its own 12 months rather than half of it charged and
    // the rest jumped in when the life is over.
    const std::int64_t straightMonths = LifeMonths(years) - LifeMonths(decliningYears);
    result.Month = Raw(double((origin - accumulated - end).Raw()) / double(straightMonths));
    result.Total = accumulated + result.Month * (n - LifeMonths(decliningYears));
    return result;
}

} // namespace

int ElapsedMonths(const QDate &accountDate, int year, int month)
{
    const QDate start = accountDate.isValid() ? accountDate : DayZero;
    if (start.year() > year)
        return 0;
    // Counted wide: any year and month a box takes give a count, not an overflow. Beyond a million months
    // (far past every life) the count makes no difference to any method.
    const qint64 months = (qint64(year) - start.year()) * 12 + (qint64(month) - start.month());
    constexpr qint64 Far = 1'000'000;
    return int(std::clamp(months, -Far, Far));
}

TDepreciationResult CalcDepreciation(const TDepreciationInput &asset, int year, int month)
{
    const int n = ElapsedMonths(asset.AccountDate, year, month);
    TDepreciationResult result;
    switch (asset.MethodId) {
    case dmStraightLine:
        result = StraightLine(asset.OriginValue, asset.EndValue, asset.UseYears, n);
        break;
    case dmSumOfYears:
        result = WithinLife(asset.OriginValue, asset.EndValue, asset.UseYears, n, SumOfYears);
        break;
    case dmDoubleDeclining:
        result = WithinLife(asset.OriginValue, asset.EndValue, asset.UseYears, n, DoubleDeclining);
        break;
    default:
        break; // not depreciated, or a method that yields no amount
    }
    return {result.Month.RoundedToCents(), result.Total.RoundedToCents()};
}

TMoney NetValue(double originValue, TMoney totalDepreciation)
{
    return TMoney::FromRaw(RoundHalfEven(originValue * 10000 - double(totalDepreciation.Raw())));
}
