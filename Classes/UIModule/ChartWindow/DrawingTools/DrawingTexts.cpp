/*
 * Builds the short strings for a measured range, a price change and a ratio level. Each function
 * works from its arguments alone, and the price format is checked before it becomes part of a
 * printf format string.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTexts.h"

#include "Classes/Common/NumberText.h"

#include <cstdio>

namespace {

constexpr int kBufferSize = 100;
constexpr uint32_t kDay = 86400;
constexpr uint32_t kHour = 3600;
constexpr uint32_t kMinute = 60;

// Only the formats of a symbol's price reach printf.
bool isPriceFormat(const std::string& format)
{
    // The string ends up as a printf format, where a specifier such as "%s" would misread the
    // double passed for it.
    if (format == "%g")
        return true;
    return format.size() == 4 && format[0] == '%' && format[1] == '.' && format[2] >= '1' && format[2] <= '8' &&
           format[3] == 'f';
}

}  // namespace

namespace DrawingTexts {

std::string rangeText(int bars, uint32_t seconds)
{
    // Each remainder feeds the next unit: 174600 seconds give 2 days, 1800 / 3600 = 0 hours and 30
    // minutes, so the hours are left out.
    const uint32_t days = seconds / kDay;
    const uint32_t hours = seconds % kDay / kHour;
    const uint32_t minutes = seconds % kHour / kMinute;
    if (days == 0 && hours == 0 && minutes == 0)
        return std::string();
    std::string text = std::to_string(bars) + " bars,";
    if (days > 0)
        text += " " + std::to_string(days) + "d";
    if (hours > 0)
        text += " " + std::to_string(hours) + "h";
    if (minutes > 0)
        text += " " + std::to_string(minutes) + "m";
    return text;
}

std::string changeText(float first, float second)
{
    const float diff = second - first;
    char percent[kBufferSize];
    std::snprintf(percent, sizeof(percent), "(%.2f%%)", double(diff / second * 100));
    return PriceText(diff) + percent;
}

std::string levelText(const std::string& priceFormat, float ratio, float price)
{
    const std::string format = "%g(" + (isPriceFormat(priceFormat) ? priceFormat : std::string("%.2f")) + ")";
    char buffer[kBufferSize];
    std::snprintf(buffer, sizeof(buffer), format.c_str(), double(ratio), double(price));
    return buffer;
}

}  // namespace DrawingTexts
