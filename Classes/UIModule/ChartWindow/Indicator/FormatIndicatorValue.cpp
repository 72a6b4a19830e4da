#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"

#include <cmath>
#include <cstdio>

std::string formatIndicatorValue(const std::string& prefix, double value)
{
    const double magnitude = std::fabs(value);
    const int decimals = magnitude >= 10000 ? 1 : magnitude >= 1000 ? 2 : magnitude >= 100 ? 3 : magnitude >= 10 ? 4 : 5;
    // Sized for the value, so that neither a long prefix nor a huge value is
    // cut off.
    const int length = std::snprintf(nullptr, 0, "%0.*f", decimals, value);
    std::string number(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        std::snprintf(number.data(), number.size() + 1, "%0.*f", decimals, value);
    return prefix + number;
}
