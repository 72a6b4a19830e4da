#pragma once

#include "engine/core/Rect.h"

#include <string>

namespace engine {

class Image;

// Reads the cap insets of a nine-patch picture: a one-pixel border whose
// opaque pixels on the top row mark the horizontally stretchable span and on
// the left column the vertically stretchable one. Works on a frame of an
// RGBA8888 image, which may lie turned by a quarter in a sprite sheet.
class NinePatchImageParser {
public:
    // Names that end in ".9.png" (case-sensitive) after at least one
    // character.
    static bool isNinePatchImage(const std::string& filepath);

    NinePatchImageParser() = default;
    // The image is not owned; it must outlive the parser's use.
    NinePatchImageParser(Image* image, const Rect& frameRect, bool rotated);
    virtual ~NinePatchImageParser() = default;

    void setSpriteFrameInfo(Image* image, const Rect& frameRect, bool rotated);

    // The insets in points; zero when the image has no markers, is not
    // RGBA8888 or the frame (finite, not negative) does not lie wholly
    // inside it.
    Rect parseCapInset() const;

private:
    // The first and last marker position of a scan, counted from the
    // frame's edge.
    struct Margin {
        int start = 0;
        int end = 0;
    };

    bool frameInsideImage() const;
    int getFrameWidth() const;
    int getFrameHeight() const;
    Margin parseHorizontalMargin() const;
    Margin parseVerticalMargin() const;
    // Scans `count` alpha bytes `step` bytes apart from `first`.
    static Margin scan(const unsigned char* first, int count, long step);

    Image* m_image = nullptr;
    Rect m_imageFrame;
    bool m_isRotated = false;
};

}  // namespace engine
