/*
 * Draws and measures UTF-8 text with cairo. Drawing splits the text into lines, finds the top of
 * the first, then shortens, aligns and shows each line in turn, moving down by the font's ascent
 * plus descent. Measuring sets up the same face and size on a scratch surface, so its results
 * match what is drawn.
 */
#include "installer/skin/SkinText.h"

#include "installer/skin/SkinFont.h"

#include <vector>

namespace {

// The advance includes leading and trailing spaces, which the extents of the visible ink would
// leave out.
double advance(cairo_t* target, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(target, text.c_str(), &extents);
    return extents.x_advance;
}

// The line cut at a character boundary so that it and "..." fit the width.
std::string withEllipsis(cairo_t* target, const std::string& line, double width)
{
    std::string kept = line;
    // Each pass drops one whole character. If even the dots are too wide the loop ends on an empty
    // line and "..." is still returned.
    while (!kept.empty() && advance(target, kept + "...") > width) {
        size_t cut = kept.size() - 1;
        while (cut > 0 && (uint8_t(kept[cut]) & 0xC0) == 0x80)
            --cut;
        kept.resize(cut);
    }
    return kept + "...";
}

} // namespace

void drawSkinText(cairo_t* target, const std::string& text, const SkinFont& font, SkinColor color,
                  const SkinRect& rect, uint32_t format)
{
    if (target == nullptr || text.empty())
        return;
    // The save and restore pair keeps the clip, font and colour set here from reaching the
    // caller's later drawing.
    cairo_save(target);
    if (!(format & TEXT_NOCLIP)) {
        cairo_rectangle(target, rect.left, rect.top, rect.width(), rect.height());
        cairo_clip(target);
    }
    cairo_set_font_face(target, font.face());
    cairo_set_font_size(target, font.size() > 0 ? font.size() : 12);
    cairo_set_source_rgb(target, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0, (color >> 16 & 0xFF) / 255.0);
    cairo_font_extents_t metrics;
    cairo_font_extents(target, &metrics);
    const double lineHeight = metrics.ascent + metrics.descent;

    std::vector<std::string> lines;
    if (format & TEXT_SINGLELINE) {
        lines.push_back(text);
    } else {
        size_t start = 0;
        // The rest after the last feed is added below even when empty, so "a\n" makes two lines.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
    }

    double top = rect.top;
    if (format & TEXT_SINGLELINE) {
        // Bottom wins over centre when both flags are set; several lines start at the top whatever
        // the flags.
        if (format & TEXT_BOTTOM)
            top = rect.bottom - lineHeight;
        else if (format & TEXT_VCENTER)
            top = rect.top + (rect.height() - lineHeight) / 2;
    }
    for (std::string line : lines) {
        // Text with "\r\n" line ends leaves a return on each piece, which would otherwise be
        // measured and drawn.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if ((format & TEXT_END_ELLIPSIS) && advance(target, line) > rect.width())
            line = withEllipsis(target, line, rect.width());
        // Measured after any shortening, because alignment and underline need the final width. A
        // 40 wide line centred in 100 starts 30 in.
        const double width = advance(target, line);
        double left = rect.left;
        if (format & TEXT_CENTER)
            left = rect.left + (rect.width() - width) / 2;
        else if (format & TEXT_RIGHT)
            left = rect.right - width;
        // Cairo places text by its baseline, so the ascent is added to the line's top.
        const double baseline = top + metrics.ascent;
        cairo_move_to(target, left, baseline);
        cairo_show_text(target, line.c_str());
        if (font.underline()) {
            cairo_rectangle(target, left, baseline + 1, width, 1);
            cairo_fill(target);
        }
        top += lineHeight;
    }
    cairo_restore(target);
}

SkinTextSize measureSkinText(const std::string& text, const SkinFont& font)
{
    // One pixel is enough, as the surface only supplies a context for the font metrics.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* target = cairo_create(scratch);
    cairo_set_font_face(target, font.face());
    cairo_set_font_size(target, font.size() > 0 ? font.size() : 12);
    cairo_font_extents_t metrics;
    cairo_font_extents(target, &metrics);
    SkinTextSize size;
    size.width = int(advance(target, text) + 0.5);
    // The height comes from the font alone, so an empty text has width 0 but a full line height.
    size.height = int(metrics.ascent + metrics.descent + 0.5);
    cairo_destroy(target);
    cairo_surface_destroy(scratch);
    return size;
}
