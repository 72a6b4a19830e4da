#pragma once

#include "installer/skin/SkinValues.h"

#include <cairo.h>

// The layout colour (red in the low byte) as the target's source.
void setSkinSource(cairo_t* target, SkinColor color);
// The rectangle filled with the colour.
void fillSkinRect(cairo_t* target, SkinColor color, const SkinRect& rect);
