/*
 * Limits a window's position to an area, each axis on its own.
 */
#include "floater/ui/PlaceInWorkArea.h"

namespace floater::kit {

namespace {

int clampAxis(int value, int length, int low, int high)
{
    if (value < low)
        return low;
    // With a length of 170 and a high edge of 1040, 900 becomes 870.
    if (value + length > high)
        return high - length;
    return value;
}

}  // namespace

KitPoint clampToArea(KitPoint point, KitPoint size, const KitRect& area)
{
    return {clampAxis(point.x, size.x, area.left, area.right), clampAxis(point.y, size.y, area.top, area.bottom)};
}

}  // namespace floater::kit
