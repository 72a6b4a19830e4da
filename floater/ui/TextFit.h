#pragma once

#include "engine/core/Size.h"

#include <functional>
#include <string>

namespace floater::kit {

// The size a text needs with its lines wrapped at the width limit (none at
// 0), as a font measures it.
using TextMeasure = std::function<engine::Size(const std::u32string& text, int widthLimit)>;

// The UTF-8 text as it fits a box of that size: whole when it fits or the
// style asks for no end ellipsis; else the longest start of it that fits
// with "…" after it (on one line for a single-line style, within the
// height for wrapped lines).
std::string fitText(const std::string& text, int width, int height, unsigned style, const TextMeasure& measure);

}  // namespace floater::kit
