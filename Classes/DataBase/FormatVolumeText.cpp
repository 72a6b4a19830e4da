/*
 * Shortens volumes and counts to label texts. The float forms first go through volumeCount, which
 * applies the lot size and clamps to 64 bits, and then use the integer formatters. Where the
 * caller passes no units, the language in force is asked on each call and decides between the
 * English K, M and B scale and the scale of 10^4 and 10^8.
 */
#include "Classes/DataBase/FormatVolumeText.h"

#include "Classes/DataBase/LanguageDataBase.h"

#include <cstdio>
#include <limits>

namespace {

int64_t volumeCount(float value, bool inLots)
{
    // The conversion below truncates, so the added half rounds a positive value to the nearest
    // lot: 123456 becomes 1235.06 and then 1235.
    if (inLots)
        value = value * 0.01f + 0.5f;
    // A count beyond the 64-bit range (a corrupt feed) stays at its top
    // rather than overflowing the conversion.
    constexpr float kLimit = float(std::numeric_limits<int64_t>::max());
    // As a float the 64-bit maximum rounds up to 2^63, one more than fits, so equality has to
    // clamp too.
    return value >= kLimit ? std::numeric_limits<int64_t>::max()
           : value <= -kLimit ? std::numeric_limits<int64_t>::min()
                              : int64_t(value);
}

std::string englishLargeCount(int64_t count)
{
    struct Unit {
        int64_t above;
        double scale;
        const char* suffix;
    };
    static const Unit kUnits[] = {{1000000000, 1e-9, "B"}, {1000000, 1e-6, "M"}, {10000, 1e-3, "K"}};
    char text[64];
    // The largest unit comes first and the first one exceeded wins. The test is strict: 10000
    // stays whole and 1000000 gives "1000.00K".
    for (const Unit& unit : kUnits) {
        if (count > unit.above) {
            std::snprintf(text, sizeof text, "%.2f%s", double(count) * unit.scale, unit.suffix);
            return text;
        }
    }
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(count));
    return text;
}

} // namespace

std::string formatVolumeCount(float value, bool inLots, const std::string& hundredMillionUnit,
                              const std::string& tenThousandUnit)
{
    return formatLargeCount(volumeCount(value, inLots), hundredMillionUnit, tenThousandUnit);
}

std::string formatVolumeShown(float value, bool inLots)
{
    return formatLargeCountShown(volumeCount(value, inLots));
}

std::string formatLargeCountShown(int64_t count)
{
    if (LanguageDataBase::getCurLanguage() == LanguageDataBase::kEnglish)
        return englishLargeCount(count);
    // The units loaded at start-up are those of the language then in force;
    // the table's own texts follow a later switch.
    return formatLargeCount(count, LanguageDataBase::getTextOr("strYi", LanguageDataBase::getYiText()),
                            LanguageDataBase::getTextOr("strWan", LanguageDataBase::getWanText()));
}

std::string formatLargeCount(int64_t count, const std::string& hundredMillionUnit,
                             const std::string& tenThousandUnit)
{
    char text[64];
    // Exactly 100000000 is not above the limit and still takes the second unit, as 10000.00.
    if (count > 100000000)
        std::snprintf(text, sizeof text, "%.2f%s", double(count) * 0.00000001, hundredMillionUnit.c_str());
    else if (count > 10000)
        std::snprintf(text, sizeof text, "%.2f%s", double(count) * 0.0001, tenThousandUnit.c_str());
    else
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(count));
    return text;
}

std::string formatVolumeText(uint64_t volume, bool inLots)
{
    if (LanguageDataBase::getCurLanguage() == LanguageDataBase::kEnglish)
        return formatVolumeShown(float(double(volume)), inLots);
    return formatVolumeCount(float(double(volume)), inLots, "E", "W");
}
