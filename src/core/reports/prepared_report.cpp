#include "prepared_report.h"

#include <algorithm>

int TPreparedReport::AddStyle(const TPreparedStyle &style)
{
    // Reports use a handful of styles; a search from the end finds the one just used first.
    const auto found = std::find(Styles.rbegin(), Styles.rend(), style);
    if (found != Styles.rend())
        return int(Styles.rend() - found) - 1;
    Styles.push_back(style);
    return int(Styles.size()) - 1;
}
