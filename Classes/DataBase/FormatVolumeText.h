#pragma once

#include <cstdint>
#include <string>

// A volume as a short text: in lots of 100 (to the nearest lot) when asked,
// then above 100,000,000 in units of 10^8 followed by the first unit, above
// 10,000 in units of 10^4 followed by the second, else whole. The value is
// taken as a single float, as the quotes carry it.
std::string formatVolumeCount(float value, bool inLots, const std::string& hundredMillionUnit,
                              const std::string& tenThousandUnit);

// A 64-bit count as a short text: above 100,000,000 in units of 10^8 with
// two decimals followed by the first unit, above 10,000 in units of 10^4
// followed by the second, else whole (negative counts too).
std::string formatLargeCount(int64_t count, const std::string& hundredMillionUnit,
                             const std::string& tenThousandUnit);

// The same two texts in the language in force: in Chinese in the language
// table's ten-thousand and hundred-million units, in English in thousands
// (K) above 10,000, millions (M) above 10^6 and billions (B) above 10^9,
// with two decimals, as English readers abbreviate large figures.
std::string formatVolumeShown(float value, bool inLots);
std::string formatLargeCountShown(int64_t count);

// A bar's volume for the volume pane's value label: in Chinese "E" for 10^8
// and "W" for 10^4 ("1235" for 123456 in lots, "200.00W" for 2,000,000), in
// English as formatVolumeShown ("2.00M").
std::string formatVolumeText(uint64_t volume, bool inLots);
