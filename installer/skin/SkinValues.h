#pragma once

#include <cstdint>
#include <string>

// A colour as the layouts give it: 0x00BBGGRR, red in the low byte.
using SkinColor = uint32_t;

// A placement from a layout's "pos": the corner it is measured from
// (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right), a number with no
// effect, and the offset and size.
struct SkinPos {
    int anchor = 0;
    int reserved = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const SkinRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// Up to `count` decimal numbers, each followed by one separator character
// ("0,0,570,20,16,16"); numbers that are missing read as 0.
void readSkinNumbers(const std::string& text, int* numbers, int count);
SkinPos readSkinPos(const std::string& text);
// Hexadecimal digits, optionally after "#", taken as the colour value itself.
SkinColor readSkinColor(const std::string& text);

// The rectangle of `pos` in a parent client area of the size given: the
// offset is measured from the anchor's corner; an unknown anchor sits at the
// top-left corner.
SkinRect computeAnchoredRect(int parentWidth, int parentHeight, const SkinPos& pos);
