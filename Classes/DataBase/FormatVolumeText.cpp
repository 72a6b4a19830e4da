#include "Classes/DataBase/FormatVolumeText.h"

#include <cstdio>
#include <limits>

std::string formatVolumeCount(float value, bool inLots, const std::string& hundredMillionUnit,
                              const std::string& tenThousandUnit)
{
    if (inLots)
        value = value * 0.01f + 0.5f;
    // A count beyond the 64-bit range (a corrupt feed) stays at its top
    // rather than overflowing the conversion.
    constexpr float kLimit = float(std::numeric_limits<int64_t>::max());
    const int64_t count = value >= kLimit ? std::numeric_limits<int64_t>::max()
                          : value <= -kLimit ? std::numeric_limits<int64_t>::min()
                                             : int64_t(value);
    return formatLargeCount(count, hundredMillionUnit, tenThousandUnit);
}

std::string formatLargeCount(int64_t count, const std::string& hundredMillionUnit,
                             const std::string& tenThousandUnit)
{
    char text[64];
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
    return formatVolumeCount(float(double(volume)), inLots, "E", "W");
}
