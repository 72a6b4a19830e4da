#pragma once

#include "engine/platform/BitmapDC.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace floater::kit {

class Control;
class ListUI;
class SliderUI;
class PaintManager;
struct KitFont;

// Draws a kit window's controls with the window's current GL context:
// background colours blended in ARGB, background and state pictures from
// the skin archive stretched over their controls, texts in their colour,
// font and alignment (faces found through fontconfig, with fallbacks for
// the characters a face lacks; a text with an end ellipsis that does not
// fit its box is cut and ends in "…"), each control clipped to its parents.
// Pictures are loaded on first use and kept per painter.
class KitPainter {
public:
    KitPainter() = default;
    KitPainter(const KitPainter&) = delete;
    KitPainter& operator=(const KitPainter&) = delete;
    // Frees the pictures; the context they were made in must be current.
    ~KitPainter();

    // The manager's tree over a client area of that size, drawn when it
    // looks other than at the last drawing or when `always`; whether it was
    // drawn.
    bool paint(const PaintManager& manager, int width, int height, bool always = true);

private:
    // One step of a frame: a colour, a picture or a text over a box, within
    // a clip.
    struct Step {
        enum Kind { Fill, Picture, Text } kind = Fill;
        int left = 0, top = 0, right = 0, bottom = 0;
        int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
        uint32_t colour = 0;
        // Picture: the archive's file. Text: the UTF-8 text.
        std::string what;
        int font = -1;
        unsigned style = 0;
        bool operator==(const Step& other) const;
    };
    struct Frame {
        int width = 0, height = 0;
        std::vector<Step> steps;
        bool operator==(const Frame& other) const
        {
            return width == other.width && height == other.height && steps == other.steps;
        }
    };
    struct Clip {
        int left, top, right, bottom;
    };

    void describe(Control* control, Clip clip, std::vector<Step>& steps) const;
    void describeScrollBar(const ListUI& list, Clip clip, std::vector<Step>& steps) const;
    void describeSlider(const SliderUI& slider, const Step& box, std::vector<Step>& steps) const;
    void draw(const Frame& frame);
    void drawImage(const Step& step);
    void drawText(const Step& step);

    static constexpr int kScrollBarWidth = 6;
    // A slider's thumb, square, at DPI factor 1.
    static constexpr int kSliderThumb = 16;
    struct Texture {
        unsigned id = 0;
        bool premultiplied = false;
    };
    // The picture's texture; id 0 when the archive has no such picture.
    Texture texture(const std::string& file);

    std::map<std::string, Texture> m_textures;
    engine::BitmapDC m_text;
    std::vector<KitFont> m_fonts;
    Frame m_last;
    bool m_drawn = false;
};

}  // namespace floater::kit
