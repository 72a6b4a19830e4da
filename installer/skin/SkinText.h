#pragma once

#include "installer/skin/SkinValues.h"

#include <cairo.h>

#include <cstdint>
#include <string>

class SkinFont;

// Text-drawing flags of the layouts' "format".
enum SkinTextFormat : uint32_t {
    TEXT_LEFT = 0x0,
    TEXT_CENTER = 0x1,
    TEXT_RIGHT = 0x2,
    TEXT_VCENTER = 0x4,
    TEXT_BOTTOM = 0x8,
    TEXT_SINGLELINE = 0x20,
    TEXT_NOCLIP = 0x100,
    TEXT_END_ELLIPSIS = 0x8000,
};

// Draws UTF-8 text in the rectangle, with no background: lines split at
// line feeds unless single-line; vertical placement applies to a single
// line; clipped to the rectangle unless TEXT_NOCLIP; a line too wide ends in
// "..." with TEXT_END_ELLIPSIS.
void drawSkinText(cairo_t* target, const std::string& text, const SkinFont& font, SkinColor color,
                  const SkinRect& rect, uint32_t format);

// The width of the text on one line and the height of a line in the font.
struct SkinTextSize {
    int width = 0;
    int height = 0;
};
SkinTextSize measureSkinText(const std::string& text, const SkinFont& font);
