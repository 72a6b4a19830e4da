#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The rules a screen of the walk (scripts/screens) keeps, over its
// screenshot and the labels the program said it showed there.

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

// One line of the program's list (proj.win32/ScreenLabels.h).
struct ShownLabel {
    PixelBox box;
    uint32_t colour = 0;
    PixelBox popupBox;
    std::string popup;
    int decimals = -1;
    std::string text;
    // A chart's tag or marker, shown over what its drawing drew before.
    bool onPlate = false;
};

// A screenshot as 0xRRGGBB, row by row from the top.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Lines that do not read are left out.
std::vector<ShownLabel> readShownLabels(const std::string& text);
// False when the file is not an RGB or RGBA PNG that reads.
bool readScreenPicture(const std::string& path, ScreenPicture& picture);

// The language table's keys with their texts (index 0 Chinese, 1 English),
// read from its source file.
std::map<std::string, std::vector<std::string>> readLanguageTable(const std::string& path);

// WCAG's ratio of two colours' relative luminances, 1 to 21.
double contrastRatio(uint32_t first, uint32_t second);

// Colours that a state shows by design although they stand close: the
// disabled caption, the watermark of an empty field, a price over its own
// fading flash.
struct ColourException {
    const char* name;
    std::function<bool(uint32_t text, uint32_t background)> designed;
};

// A text over that background: exactly that pair.
ColourException colourPair(const char* name, uint32_t text, uint32_t background);
// A text of one of the colours over a blend of a flash's colour with one of
// the backgrounds (a flash fading out).
ColourException flashOf(const char* name, std::vector<uint32_t> texts, std::vector<uint32_t> flashes,
                        std::vector<uint32_t> backgrounds);

class ScreenCheck {
public:
    ScreenCheck(std::map<std::string, std::vector<std::string>> languageTable, std::vector<ColourException> exceptions);

    // What breaks a rule on the screen, one line each ("" for none). The
    // labels under a popup drawn after theirs, and those of a popup under a
    // later label on a plate, are out of view and left out.
    std::vector<std::string> findings(const ScreenPicture& picture, const std::vector<ShownLabel>& labels) const;

    // The colour behind a label of that colour: the commonest other one in
    // its box.
    static uint32_t backgroundOf(const ScreenPicture& picture, const PixelBox& box, uint32_t text);

private:
    bool isKeyOrRawId(const std::string& text) const;

    std::map<std::string, std::vector<std::string>> m_table;
    std::set<std::string> m_texts;
    std::vector<ColourException> m_exceptions;
};
