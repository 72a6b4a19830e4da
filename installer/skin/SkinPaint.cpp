/*
 * Converts layout colours to cairo's 0 to 1 channels for filling; 0xA1E7FD gives red 0xFD, green
 * 0xE7 and blue 0xA1.
 */
#include "installer/skin/SkinPaint.h"

void setSkinSource(cairo_t* target, SkinColor color)
{
    cairo_set_source_rgb(target, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0, (color >> 16 & 0xFF) / 255.0);
}

void fillSkinRect(cairo_t* target, SkinColor color, const SkinRect& rect)
{
    setSkinSource(target, color);
    cairo_rectangle(target, rect.left, rect.top, rect.width(), rect.height());
    cairo_fill(target);
}
