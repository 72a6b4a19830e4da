#pragma once

#include "engine/platform/BitmapDC.h"

#include <map>
#include <string>
#include <vector>

namespace floater::kit {

class Control;
class ListUI;
class PaintManager;
struct KitFont;

// Draws a kit window's controls with the window's current GL context:
// background colours blended in ARGB, background and state pictures from
// the skin archive stretched over their controls, texts in their colour,
// font and alignment (faces found through fontconfig, with fallbacks for
// the characters a face lacks), each control clipped to its parents.
// Pictures are loaded on first use and kept per painter.
class KitPainter {
public:
    KitPainter() = default;
    KitPainter(const KitPainter&) = delete;
    KitPainter& operator=(const KitPainter&) = delete;
    // Frees the pictures; the context they were made in must be current.
    ~KitPainter();

    // The manager's tree over a client area of that size.
    void paint(const PaintManager& manager, int width, int height);

private:
    struct Texture {
        unsigned id = 0;
        bool premultiplied = false;
    };

    void paintControl(Control* control, int left, int top, int right, int bottom, int height);
    void drawImage(const std::string& file, int left, int top, int right, int bottom);
    void drawText(const Control* control);
    // A list's vertical bar at its right edge: the track over its height,
    // the thumb as long as the shown share of the rows.
    void drawScrollBar(const ListUI& list);

    static constexpr int kScrollBarWidth = 6;
    // The picture's texture; id 0 when the archive has no such picture.
    Texture texture(const std::string& file);

    std::map<std::string, Texture> m_textures;
    engine::BitmapDC m_text;
    std::vector<KitFont> m_fonts;
    float m_dpiFactor = 1.0f;
};

}  // namespace floater::kit
