/*
 * Packs many pictures into one sheet and describes the result as a property list. packSheet sorts
 * and checks the sources, cuts each to its visible part, then tries growing sheet widths until
 * everything fits and copies the pixels over. The trims, rects and sources share one index
 * throughout. sheetPropertyList then turns the frames recorded in the sheet into text, so it needs
 * a sheet that packSheet has filled.
 */
#include "tools/sheetpacker/SheetPacker.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// The part of a picture that is kept, in the picture's own pixels.
struct Trim {
    int x = 0, y = 0, width = 1, height = 1;
};

// The smallest box around all pixels whose alpha is not 0; faint ones count too. With visible
// columns 3 to 6 the box starts at x 3 and is 4 wide.
Trim opaquePart(const SheetPicture& picture)
{
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.rgba[size_t(y * picture.width + x) * 4 + 3] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Nothing is visible, so right never moved from -1. One pixel in the middle is kept, which
    // gives the frame a real size and a place in the sheet.
    if (right < 0)
        return Trim{picture.width / 2, picture.height / 2, 1, 1};
    return Trim{left, top, right - left + 1, bottom - top + 1};
}

// "%g" writes no needless decimals: 12 gives "12" and -1.5 gives "-1.5".
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string keyString(const std::string& key, const std::string& value)
{
    return "            <key>" + key + "</key>\n            <string>" + value + "</string>\n";
}

}  // namespace

// Takes the sources by value because it sorts them. On failure the sheet is left empty, since it
// is reset first and filled only once a size fits.
bool packSheet(std::vector<SheetFrameSource> sources, int padding, Sheet& sheet, std::string& error)
{
    // Sorting by name makes the result independent of the order in which the sources were given.
    std::sort(sources.begin(), sources.end(),
              [](const SheetFrameSource& a, const SheetFrameSource& b) { return a.name < b.name; });
    sheet = Sheet();
    std::vector<Trim> trims;
    std::set<std::string> names;
    for (const SheetFrameSource& source : sources) {
        const SheetPicture& picture = source.picture;
        // opaquePart and the row copies below index the pixels by these sizes, so a mismatch must
        // be caught before them.
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4) {
            error = "empty or damaged picture for " + source.name;
            return false;
        }
        if (!names.insert(source.name).second) {
            error = "two frames named " + source.name;
            return false;
        }
        trims.push_back(opaquePart(picture));
    }

    // Tries squares of 16, 32, 64 and so on up to 4096. Each try starts with fresh rects, and the
    // first size that holds every frame wins.
    for (int side = 16; side <= 4096; side *= 2) {
        std::vector<stbrp_rect> rects(sources.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            rects[i].id = int(i);
            // The padding is added on the right and below only, which keeps neighbours apart.
            rects[i].w = trims[i].width + padding;
            rects[i].h = trims[i].height + padding;
        }
        std::vector<stbrp_node> nodes(size_t(side) + 1);
        stbrp_context context;
        // The target is larger by the padding too, so a frame at the edge needs no gap beyond it:
        // with side 16 and padding 2, a 16-pixel frame takes 18 of 18.
        stbrp_init_target(&context, side + padding, side + padding, nodes.data(), int(nodes.size()));
        if (!rects.empty() && !stbrp_pack_rects(&context, rects.data(), int(rects.size())))
            continue;

        // The sheet is cut to the rows in use, without the last padding: a rect at y 10 with
        // height 7 and padding 2 gives 15. Starting at 1 keeps a sheet without frames one row
        // high.
        int used = 1;
        for (const stbrp_rect& rect : rects)
            used = std::max(used, rect.y + rect.h - padding);
        sheet.picture.width = side;
        sheet.picture.height = used;
        // All zero means transparent, which is what the gaps between frames keep.
        sheet.picture.rgba.assign(size_t(side) * size_t(used) * 4, 0);
        // stb hands the rects back in the order given, so index i still means the same frame.
        for (size_t i = 0; i < sources.size(); ++i) {
            const SheetPicture& picture = sources[i].picture;
            const Trim& trim = trims[i];
            SheetFrame frame;
            frame.name = sources[i].name;
            frame.x = rects[i].x;
            frame.y = rects[i].y;
            frame.width = trim.width;
            frame.height = trim.height;
            frame.trimX = trim.x;
            frame.trimY = trim.y;
            frame.sourceWidth = picture.width;
            frame.sourceHeight = picture.height;
            for (int row = 0; row < trim.height; ++row) {
                // Starts at the trimmed corner in the source. Only the trimmed width is copied per
                // row, while the full widths of picture and sheet set the step between rows.
                const uint8_t* from = &picture.rgba[(size_t(trim.y + row) * size_t(picture.width) + size_t(trim.x)) * 4];
                uint8_t* to = &sheet.picture.rgba[(size_t(frame.y + row) * size_t(side) + size_t(frame.x)) * 4];
                std::copy(from, from + size_t(trim.width) * 4, to);
            }
            sheet.frames.push_back(frame);
        }
        return true;
    }
    error = "the frames do not fit a 4096 x 4096 sheet";
    return false;
}

// Writes the frames in the order of the sheet, which is by name after packSheet.
std::string sheetPropertyList(const Sheet& sheet, const std::string& textureFileName)
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "    <dict>\n"
        "        <key>frames</key>\n"
        "        <dict>\n";
    for (const SheetFrame& frame : sheet.frames) {
        // Shared by the frame and its sourceColorRect, because frames are copied without scaling.
        const std::string size = "{" + number(frame.width) + "," + number(frame.height) + "}";
        text += "            <key>" + frame.name + "</key>\n            <dict>\n";
        std::string fields;
        fields += keyString("frame", "{{" + number(frame.x) + "," + number(frame.y) + "}," + size + "}");
        fields += keyString("offset", "{" + number(frame.offsetX()) + "," + number(frame.offsetY()) + "}");
        // Always false, since packSheet copies the pixels without turning them.
        fields += "            <key>rotated</key>\n            <false/>\n";
        fields += keyString("sourceColorRect", "{{" + number(frame.trimX) + "," + number(frame.trimY) + "}," + size + "}");
        fields += keyString("sourceSize", "{" + number(frame.sourceWidth) + "," + number(frame.sourceHeight) + "}");
        // Frame fields sit one level deeper than the frame's name.
        std::string indented;
        // keyString indents for the metadata level, so each line is moved four blanks to the right
        // here. Every field ends with a newline, so find always succeeds and the loop ends exactly
        // at the end of the text.
        for (size_t start = 0; start < fields.size();) {
            const size_t end = fields.find('\n', start);
            indented += "    " + fields.substr(start, end + 1 - start);
            start = end + 1;
        }
        text += indented + "            </dict>\n";
    }
    const std::string sheetSize = "{" + number(sheet.picture.width) + "," + number(sheet.picture.height) + "}";
    text += "        </dict>\n"
            "        <key>metadata</key>\n"
            "        <dict>\n"
            "            <key>format</key>\n"
            "            <integer>2</integer>\n" +
            keyString("realTextureFileName", textureFileName) + keyString("size", sheetSize) +
            keyString("textureFileName", textureFileName) +
            "        </dict>\n"
            "    </dict>\n"
            "</plist>\n";
    return text;
}
