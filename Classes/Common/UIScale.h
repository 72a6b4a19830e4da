#pragma once

#include <string>

namespace Quorvan {

// The interface scale, 1.0, 1.5 or 2.0: every panel multiplies its sizes by
// it. Set once at start-up, before any panel exists.
extern float UIScale;
// The scale of the charts' drawing: 1.25 at interface scale 2.0, else 1.0.
// Set together with the interface scale.
extern float ChartScale;

}  // namespace Quorvan

// The image file of the base name at the current interface scale: the base
// name followed directly by ".png", "1.5X.png" or "2X.png" (no dot between).
std::string GetImageNameByScale(const std::string& baseName);
