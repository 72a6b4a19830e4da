#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture in straight-alpha RGBA bytes, rows from the top.
struct SheetPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// One frame to pack: its name (the sprite-frame name) and its picture.
struct SheetFrameSource {
    std::string name;
    SheetPicture picture;
};

// Where a frame went: its rectangle in the sheet, the part of the original
// picture that rectangle holds (transparent borders trimmed away) and the
// original size. Offsets follow the sprite-frame convention: the trimmed
// centre minus the original centre, x to the right and y upwards.
struct SheetFrame {
    std::string name;
    int x = 0, y = 0;                     // in the sheet
    int width = 0, height = 0;            // trimmed size
    int trimX = 0, trimY = 0;             // trimmed part inside the original
    int sourceWidth = 0, sourceHeight = 0;
    double offsetX() const { return trimX + width / 2.0 - sourceWidth / 2.0; }
    double offsetY() const { return sourceHeight / 2.0 - (trimY + height / 2.0); }
};

struct Sheet {
    SheetPicture picture;
    std::vector<SheetFrame> frames;  // sorted by name
};

// Trims every frame to its opaque part and packs them, `padding` pixels
// apart, into the smallest square power-of-two sheet (up to 4096) that holds
// them all, cut below the lowest frame. A fully transparent frame keeps one
// transparent pixel. False (with `error`) when two frames share a name,
// a picture is empty or the frames do not fit.
bool packSheet(std::vector<SheetFrameSource> sources, int padding, Sheet& sheet, std::string& error);

// The sheet's description as a property list of format 2: per frame
// "frame", "offset", "rotated" (always false), "sourceColorRect" and
// "sourceSize"; metadata with the format, the texture file name and size.
std::string sheetPropertyList(const Sheet& sheet, const std::string& textureFileName);
