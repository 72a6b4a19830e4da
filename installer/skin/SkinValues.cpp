#include "installer/skin/SkinValues.h"

#include <cerrno>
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
    return SkinColor(std::strtoul(at, nullptr, 16));
}

SkinRect computeAnchoredRect(int parentWidth, int parentHeight, const SkinPos& pos)
{
    SkinRect rect;
    switch (pos.anchor) {
    case 0:
        rect.left = pos.x;
        rect.top = pos.y;
        break;
    case 1:
        rect.left = parentWidth - pos.x;
        rect.top = pos.y;
        break;
    case 2:
        rect.left = pos.x;
        rect.top = parentHeight - pos.y;
        break;
    case 3:
        rect.left = parentWidth - pos.x;
        rect.top = parentHeight - pos.y;
        break;
    default:
        break;
    }
    rect.right = rect.left + pos.width;
    rect.bottom = rect.top + pos.height;
    return rect;
}
