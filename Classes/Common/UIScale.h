#pragma once

#include <string>

namespace Quorvan {

// The interface scale, 1.0, 1.5 or 2.0: every panel multiplies its sizes by
// it. Set once at start-up, before any panel exists.
extern float UIScale;

}  // namespace Quorvan

// The image file of the base name at the current interface scale: the base
// name followed directly by ".png", "1.5X.png" or "2X.png" (no dot between).
std::string GetImageNameByScale(const std::string& baseName);
