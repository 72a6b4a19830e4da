/*
 * Turns the text values of a layout into numbers, placements and colours, and a placement into a
 * rectangle inside its parent. The parsers report no error: missing or unreadable input becomes 0.
 * Rectangle edges are computed in 64 bits and clamped one by one before they return to int.
 */
#include "installer/skin/SkinValues.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdlib>

void readSkinNumbers(const std::string& text, int* numbers, int count)
{
    const char* at = text.c_str();
    for (int i = 0; i < count; ++i) {
        if (*at == '\0') {
            numbers[i] = 0;
            continue;
        }
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(at, &end, 10);
        // Numbers beyond int stop at its limits. An empty field reads as 0 and still uses up its
        // separator, so "12,,7" gives 12, 0, 7.
        numbers[i] = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
        at = end;
        if (*at != '\0')
            ++at;
    }
}

SkinPos readSkinPos(const std::string& text)
{
    int n[6];
    readSkinNumbers(text, n, 6);
    return SkinPos{n[0], n[1], n[2], n[3], n[4], n[5]};
}

SkinColor readSkinColor(const std::string& text)
{
    const char* at = text.c_str();
    if (*at == '#')
        ++at;
    // "#FF0000" becomes 0xFF0000, which is blue here, since red is the low byte.
    return SkinColor(std::strtoul(at, nullptr, 16));
}

namespace {

// An edge kept within the window and as far again past each side of it: a
// control may stick out of its window, but no sum of layout numbers and
// window sizes can overflow.
int clampEdge(int64_t edge, int size)
{
    const int64_t limit = std::max<int64_t>(size, 0);
    return int(std::clamp<int64_t>(edge, std::max<int64_t>(-limit, INT_MIN), std::min<int64_t>(2 * limit, INT_MAX)));
}

}  // namespace

// Anchor 1 with x 30 and width 16 in a parent 600 wide gives left 570 and right 586; edges there
// stay between -600 and 1200.
SkinRect computeAnchoredRect(int parentWidth, int parentHeight, const SkinPos& pos)
{
    int64_t left = 0;
    int64_t top = 0;
    switch (pos.anchor) {
    case 0:
        left = pos.x;
        top = pos.y;
        break;
    case 1:
        left = int64_t(parentWidth) - pos.x;
        top = pos.y;
        break;
    case 2:
        left = pos.x;
        top = int64_t(parentHeight) - pos.y;
        break;
    case 3:
        left = int64_t(parentWidth) - pos.x;
        top = int64_t(parentHeight) - pos.y;
        break;
    default:
        break;
    }
    SkinRect rect;
    rect.left = clampEdge(left, parentWidth);
    rect.top = clampEdge(top, parentHeight);
    rect.right = clampEdge(left + pos.width, parentWidth);
    rect.bottom = clampEdge(top + pos.height, parentHeight);
    return rect;
}
