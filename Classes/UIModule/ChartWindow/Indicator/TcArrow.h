#pragma once

#include "engine/core/Vec2.h"

// The arrow of the technical-analysis overlay from the last price towards
// the level the analysis points at. Levels are counted as the overlay keeps
// them: resistance 3, 2, 1, then support 1, 2, 3.
namespace TcArrow {

enum Level { kResistance3 = 0, kResistance2, kResistance1, kSupport1, kSupport2, kSupport3, kLevelCount };

// The level aimed at: when the analysis is up (last at or above the pivot),
// resistance 2 once the newest close is above resistance 1, else resistance
// 1; when it is down, support 2 while it is at or above the newest close,
// else support 3. Without a newest close: resistance 1 up, support 3 down.
int target(const float prices[kLevelCount], bool up, bool hasClose, float close);
// The level highlighted: support 1 up, resistance 1 down.
inline int highlighted(bool up) { return up ? kSupport1 : kResistance1; }
// The two head points: the shaft turned by +2 and -2 radians about its
// start, 20 units from the end towards each.
void head(const engine::Vec2& start, const engine::Vec2& end, engine::Vec2& first, engine::Vec2& second);

}  // namespace TcArrow
