#pragma once

#include <cstdint>
#include <string>

// The texts that the measuring and level tools print: pure functions, no
// view and no state.
namespace DrawingTexts {

// "97 bars, 2d 30m": the bars, then the days, hours and minutes of the span
// that are not 0 (seconds dropped); empty under one minute.
std::string rangeText(int bars, uint32_t seconds);
// "10(9.09%)": the second price less the first, with the percentage of the
// second price.
std::string changeText(float first, float second);
// "0.618(106.18)": the ratio and the price, the price in the printf format
// (one of "%g" and "%.1f" to "%.8f"); any other format is taken as "%.2f".
std::string levelText(const std::string& priceFormat, float ratio, float price);

}  // namespace DrawingTexts
