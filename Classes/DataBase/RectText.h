#pragma once

#include <string>

namespace engine {
class Rect;
}

// Rectangles as texts in the chart layout records: "x,y,width,height", each
// with three decimals.
std::string rectToString(const engine::Rect& rect);
// The rectangle of such a text (pieces split at ",", empty ones dropped);
// anything but exactly four pieces gives (190, 30, 30, 255).
engine::Rect rectFromString(const std::string& text);
