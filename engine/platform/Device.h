#pragma once

#include "engine/core/Data.h"

namespace engine {

struct FontDefinition;

// What the engine asks of the desktop it runs on: the screen's resolution
// and texts drawn with the system's fonts.
class Device {
public:
    // Low nibble: horizontal (1 left, 2 right, 3 centre); high nibble:
    // vertical (1 top, 2 bottom, 3 centre).
    enum class TextAlign {
        CENTER = 0x33,
        TOP = 0x13,
        TOP_RIGHT = 0x12,
        RIGHT = 0x32,
        BOTTOM_RIGHT = 0x22,
        BOTTOM = 0x23,
        BOTTOM_LEFT = 0x21,
        LEFT = 0x31,
        TOP_LEFT = 0x11,
    };

    // Dots per inch of the screen, measured once.
    static int getDPI();

    // Desktops have no accelerometer: both do nothing.
    static void setAccelerometerEnabled(bool /*enabled*/) {}
    static void setAccelerometerInterval(float /*interval*/) {}

    // The text drawn with the definition's font, size, box, alignment and
    // fill colour as RGBA8888 pixels (width x height of them), the fill
    // colour in every pixel and the text's coverage times the definition's
    // alpha in the alpha byte. Empty on failure. Shadow and stroke are not
    // drawn.
    static Data getTextureDataForText(const char* text, const FontDefinition& textDefinition, TextAlign align,
                                      int& width, int& height, bool& hasPremultipliedAlpha);

    Device() = delete;
};

}  // namespace engine
