/*
 * Picks the level the overlay's arrow points at and works out the two ends of its head from the
 * shaft.
 */
#include "Classes/UIModule/ChartWindow/Indicator/TcArrow.h"

#include <cmath>

namespace TcArrow {

int target(const float prices[kLevelCount], bool up, bool hasClose, float close)
{
    if (up)
        return hasClose && close > prices[kResistance1] ? kResistance2 : kResistance1;
    return hasClose && prices[kSupport2] >= close ? kSupport2 : kSupport3;
}

void head(const engine::Vec2& start, const engine::Vec2& end, engine::Vec2& first, engine::Vec2& second)
{
    const engine::Vec2 shaft = end - start;
    engine::Vec2* points[2] = {&first, &second};
    // In radians: the turned points lie behind the start on either side, so each head line leaves
    // the end about 33 degrees off the shaft.
    const float angles[2] = {2.0f, -2.0f};
    for (int i = 0; i < 2; ++i) {
        const float c = std::cos(angles[i]);
        const float s = std::sin(angles[i]);
        const engine::Vec2 turned = start + engine::Vec2(shaft.x * c - shaft.y * s, shaft.x * s + shaft.y * c);
        engine::Vec2 towards = turned - end;
        const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
        // A shaft of no length has no direction; both head points then fall on the end.
        if (length > 0)
            towards = towards * (20.0f / length);
        *points[i] = end + towards;
    }
}

}  // namespace TcArrow
