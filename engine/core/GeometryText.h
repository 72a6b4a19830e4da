#pragma once

#include "engine/core/Rect.h"

#include <string>

namespace engine {

// Readers of the braced forms of sprite-atlas descriptions: "{x,y}" for a
// point or a size, "{{x,y},{w,h}}" for a rectangle. Text outside the braces is
// ignored; text they cannot read gives the zero value.
Vec2 PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
Rect RectFromString(const std::string& text);

}  // namespace engine
