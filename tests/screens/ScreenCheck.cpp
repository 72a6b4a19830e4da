/*
 * Judges one screen from its picture and the list of labels drawn on it. The readers turn the
 * tab-separated label list, a PNG and the language table into plain structures; the checker is
 * built from the table and the colour exceptions, and findings then returns one line of text per
 * fault. Label boxes and picture must share the same pixel coordinates, since a label's background
 * is counted from the pixels inside its box. The order of the list matters too: a later label
 * counts as drawn over an earlier one.
 */
#include "screens/ScreenCheck.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <unordered_map>

namespace {

// The most of its colour a quote's flash lays over what lies under it,
// with a little room for the pixels' rounding.
constexpr double kBrightestFlash = 0.55;

// Empty fields are kept, so n tabs give n + 1 fields: "a\t\tb" gives three, the middle one empty.
// The readers below rely on that when they count fields and pick them by position.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Works in one pass, so an escaped backslash followed by n comes out as a backslash and an n, not
// as a line break. An unknown escape gives the character itself, and a lone backslash at the end
// is kept.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// The whole field must be used up, so "12px" fails although value is already 12 by then; use value
// only after true. An empty or too large number makes stoi throw, which ends as false.
bool readInt(const std::string& field, int& value)
{
    try {
        size_t used = 0;
        value = std::stoi(field, &used);
        return used == field.size();
    } catch (...) {
        return false;
    }
}

// Undoes the sRGB curve, as the WCAG contrast formula asks: 0 to 255 becomes linear light from 0
// to 1, with a straight piece near black.
double channel(uint32_t value)
{
    const double c = double(value) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1.
double luminance(uint32_t colour)
{
    return 0.2126 * channel((colour >> 16) & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
           0.0722 * channel(colour & 0xFF);
}

// Neighbours may intrude on one another by up to margin pixels. With margin 2, a box from y 100 to
// 114 and one starting at 112 do not overlap, one starting at 111 does; with margin 0, boxes that
// just touch do not.
bool overlaps(const PixelBox& a, const PixelBox& b, int margin)
{
    return a.x + margin < b.right() && b.x + margin < a.right() && a.y + margin < b.bottom() &&
           b.y + margin < a.bottom();
}

// The limit is two fifths of the lower box's area, kept in whole numbers: for a 50 x 10 label, 200
// of its 500 pixels, so a cover 20 wide over its full height is enough.
bool hidesMostOf(const PixelBox& over, const PixelBox& under)
{
    const int width = std::min(over.right(), under.right()) - std::max(over.x, under.x);
    const int height = std::min(over.bottom(), under.bottom()) - std::max(over.y, under.y);
    return width > 0 && height > 0 && width * height * 5 >= under.width * under.height * 2;
}

// The inner box may stick out by margin pixels on any side.
bool holds(const PixelBox& outer, const PixelBox& inner, int margin)
{
    return inner.x >= outer.x - margin && inner.y >= outer.y - margin && inner.right() <= outer.right() + margin &&
           inner.bottom() <= outer.bottom() + margin;
}

// The class name alone would merge two open popups of one class, so the box must match as well.
bool samePopup(const ShownLabel& a, const ShownLabel& b)
{
    return a.popup == b.popup && a.popupBox.x == b.popupBox.x && a.popupBox.y == b.popupBox.y &&
           a.popupBox.width == b.popupBox.width && a.popupBox.height == b.popupBox.height;
}

// Six digits and the terminating zero fit the buffer because the mask drops anything above the 24
// colour bits.
std::string hex(uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06x", colour & 0xFFFFFF);
    return text;
}

std::string named(const ShownLabel& label)
{
    std::ostringstream out;
    out << "\"" << label.text << "\" at " << label.box.x << "," << label.box.y << " " << label.box.width << "x"
        << label.box.height << " in " << label.popup;
    return out.str();
}

}  // namespace

// Keeps the order of the lines, which findings reads as drawing order. A line with a wrong field
// count or an unreadable number is left out without a word, so an empty result can also mean a
// changed line format.
std::vector<ShownLabel> readShownLabels(const std::string& text)
{
    std::vector<ShownLabel> labels;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = splitTabs(line);
        // The floater names no plates.
        if (fields.size() != 12 && fields.size() != 13)
            continue;
        ShownLabel label;
        int* numbers[] = {&label.box.x,      &label.box.y,          &label.box.width,       &label.box.height,
                          &label.popupBox.x, &label.popupBox.y,     &label.popupBox.width, &label.popupBox.height};
        // Positions of the eight numbers in the order of the pointers above; field 4 between the
        // two boxes is the colour and is read apart as hexadecimal. Both arrays must change
        // together.
        const size_t at[] = {0, 1, 2, 3, 5, 6, 7, 8};
        bool read = true;
        for (size_t i = 0; i < 8; ++i)
            read = read && readInt(fields[at[i]], *numbers[i]);
        read = read && readInt(fields[10], label.decimals);
        if (!read || fields[4].size() != 6)
            continue;
        label.colour = uint32_t(std::stoul(fields[4], nullptr, 16));
        label.popup = fields[9];
        label.text = unescaped(fields[11]);
        // A line of 12 fields has no plate mark and counts as not on a plate.
        label.onPlate = fields.size() == 13 && fields[12] == "1";
        labels.push_back(label);
    }
    return labels;
}

// The picture is written to only after the whole file has been decoded, so a false result leaves
// it as it was.
bool readScreenPicture(const std::string& path, ScreenPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Must be set before the buffer is sized: PNG_IMAGE_SIZE depends on the format, here three
    // bytes a pixel with no alpha.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return false;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    // Packed as 0xRRGGBB, the layout of a label's colour, so the two can be compared directly.
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return true;
}

// The first field is the key, the third and fourth are its texts; the second is not used. A
// repeated key takes the later line's texts, and a file that cannot be opened gives an empty
// table.
std::map<std::string, std::vector<std::string>> readLanguageTable(const std::string& path)
{
    std::map<std::string, std::vector<std::string>> table;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() >= 4)
            table[fields[0]] = {unescaped(fields[2]), unescaped(fields[3])};
    }
    return table;
}

// Matches the exact pair, with no tolerance. The colours are captured by value because the
// returned function outlives this call.
ColourException colourPair(const char* name, uint32_t text, uint32_t background)
{
    return {name, [text, background](uint32_t shownText, uint32_t shownBackground) {
                return shownText == text && shownBackground == background;
            }};
}

// Accepts a background that is a base colour partly tinted by a flash. For base (20, 20, 20),
// flash (220, 20, 20) and pixel (100, 20, 20), along is 80 * 200 = 16000 and length 200 * 200 =
// 40000, so the share is 0.4 and the blend fits exactly. Pixel (180, 20, 20) gives 0.8 and is
// refused as too strong.
ColourException flashOf(const char* name, std::vector<uint32_t> texts, std::vector<uint32_t> flashes,
                        std::vector<uint32_t> backgrounds)
{
    return {name, [texts, flashes, backgrounds](uint32_t text, uint32_t background) {
                if (std::find(texts.begin(), texts.end(), text) == texts.end())
                    return false;
                const auto part = [](uint32_t colour, int shift) { return double((colour >> shift) & 0xFF); };
                // The flash takes the tick's direction, the text the day's
                // change: either colour may flash under either text.
                for (uint32_t flash : flashes)
                    for (uint32_t base : backgrounds) {
                        // The share of the flash's colour that lies closest
                        // to the pixel over all three channels (a channel in
                        // which flash and panel differ little tells the
                        // share badly by itself), and every channel near it.
                        double along = 0;
                        double length = 0;
                        for (int shift : {16, 8, 0}) {
                            const double span = part(flash, shift) - part(base, shift);
                            along += (part(background, shift) - part(base, shift)) * span;
                            length += span * span;
                        }
                        // Flash and base are the same colour here: no share can be told, and the
                        // division below would be by zero.
                        if (length == 0)
                            continue;
                        // No flash covers more than half of what lies
                        // under it (the symbol tabs' at 130 of 255, a row's
                        // at 100): a text over the whole colour is no flash.
                        const double share = along / length;
                        // A negative share means the pixel differs from the base in the direction
                        // away from the flash.
                        if (share < 0 || share > kBrightestFlash)
                            continue;
                        bool blend = true;
                        for (int shift : {16, 8, 0}) {
                            const double expected =
                                part(base, shift) + share * (part(flash, shift) - part(base, shift));
                            // The share alone would also accept colours beside the line from base
                            // to flash: (100, 60, 20) in the example above still gives 0.4, but
                            // its green is 40 off the expected 20.
                            blend = blend && std::abs(expected - part(background, shift)) <= 12;
                        }
                        if (blend)
                            return true;
                    }
                return false;
            }};
}

// The order of the two colours does not matter. The result runs from 1 for equal colours to 21 for
// black and white; the 0.05 also keeps the divisor above zero for black.
double contrastRatio(uint32_t first, uint32_t second)
{
    const double a = luminance(first), b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ScreenCheck::ScreenCheck(std::map<std::string, std::vector<std::string>> languageTable,
                         std::vector<ColourException> exceptions)
    : m_table(std::move(languageTable)), m_exceptions(std::move(exceptions))
{
    // Reads the member, not the parameter, which has been moved from by now. The texts of all
    // languages go into one collection, so a label is recognised whichever language is shown.
    for (const auto& entry : m_table)
        m_texts.insert(entry.second.begin(), entry.second.end());
}

// The commonest colour in the box other than the text's own. If no such pixel exists, or the box
// lies outside the picture, the result is 0, black.
uint32_t ScreenCheck::backgroundOf(const ScreenPicture& picture, const PixelBox& box, uint32_t text)
{
    // A big bold caption may cover most of its box: its own colour is no
    // background.
    std::unordered_map<uint32_t, int> counts;
    // Clipped to the picture, as a label may stand partly beyond its edge and at must stay within
    // the pixels.
    for (int y = std::max(box.y, 0); y < std::min(box.bottom(), picture.height); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.right(), picture.width); ++x)
            if (picture.at(x, y) != text)
                ++counts[picture.at(x, y)];
    uint32_t commonest = 0;
    int most = -1;
    // On a tie the lower colour value wins; otherwise the map's unspecified order could change the
    // finding from run to run.
    for (const auto& [colour, count] : counts)
        if (count > most || (count == most && colour < commonest)) {
            commonest = colour;
            most = count;
        }
    return commonest;
}

// The texts are asked first: a word that is a proper text of the table passes even if it is also a
// key or has the shape of an id.
bool ScreenCheck::isKeyOrRawId(const std::string& text) const
{
    if (m_texts.count(text) != 0)
        return false;
    if (m_table.count(text) != 0)
        return true;
    // An id of the program's own: lower case first, no blank, letters,
    // digits and underscores, in camel case or not ("reminder", "allStock").
    static const std::regex id("[a-z][a-z0-9]*([A-Z_][A-Za-z0-9_]*)?");
    // Short words such as "buy" pass by their length, and "Gold" by its capital. A lower-case word
    // of four letters or more is reported unless the table has it as a text.
    return text.size() >= 4 && std::regex_match(text, id);
}

std::vector<std::string> ScreenCheck::findings(const ScreenPicture& picture,
                                               const std::vector<ShownLabel>& labels) const
{
    std::vector<std::string> found;
    const PixelBox screen{0, 0, picture.width, picture.height};
    // Out of view: under a popup listed after the label's own, under a
    // later label that hides most of it, or under any part of a later one
    // on a plate (a chart's last-price tag over the axis's figure or the
    // day's low marker).
    std::vector<bool> covered(labels.size(), false);
    // Compares each label with later ones and stops at the first that covers it. A covered label
    // is then left out both as the one checked and as the partner in an overlap.
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size() && !covered[i]; ++j)
            covered[i] = (labels[j].popup != "-" && !samePopup(labels[i], labels[j]) &&
                          overlaps(labels[i].box, labels[j].popupBox, 0)) ||
                         (samePopup(labels[i], labels[j]) &&
                          (hidesMostOf(labels[j].box, labels[i].box) ||
                           (labels[j].onPlate && overlaps(labels[j].box, labels[i].box, 0))));
    static const std::regex blankSpace("\\s*");
    for (size_t i = 0; i < labels.size(); ++i) {
        const ShownLabel& label = labels[i];
        if (covered[i] || std::regex_match(label.text, blankSpace) || !overlaps(label.box, screen, 0))
            continue;
        if (isKeyOrRawId(label.text))
            found.push_back("a key or raw id: " + named(label));
        if (!holds(label.popupBox, label.box, 1) || !holds(screen, label.box, 1))
            found.push_back("outside its popup: " + named(label));
        // Looks at later labels only, so a pair is reported once.
        for (size_t j = i + 1; j < labels.size(); ++j) {
            if (!covered[j] && samePopup(label, labels[j]) && overlaps(label.box, labels[j].box, 2) &&
                !std::regex_match(labels[j].text, blankSpace))
                found.push_back("overlaps " + named(labels[j]) + ": " + named(label));
        }
        // The text colour comes from the label list, the background from the picture; smoothed
        // edge pixels count as background too, but the commonest colour normally outvotes them.
        const uint32_t behind = backgroundOf(picture, label.box, label.colour);
        const bool excepted = std::any_of(m_exceptions.begin(), m_exceptions.end(), [&](const ColourException& e) {
            return e.designed(label.colour, behind);
        });
        if (!excepted && contrastRatio(label.colour, behind) < 3.0)
            found.push_back("contrast " + std::to_string(contrastRatio(label.colour, behind)).substr(0, 4) + " (" +
                            hex(label.colour) + " on " + hex(behind) + "): " + named(label));
        // A symbol of no set decimals prints its prices as they come.
        if (label.decimals >= 0) {
            // With 2 decimals "2381.89" passes while "2381.9" and "2,381.89" are reported. With 0
            // the fraction is optional, and a negative count skips the check.
            const std::string digits = label.decimals == 0 ? "(\\.[0-9]+)?"
                                                           : "\\.[0-9]{" + std::to_string(label.decimals) + "}";
            if (!std::regex_match(label.text, std::regex("-?[0-9]+" + digits)))
                found.push_back("a price without " + std::to_string(label.decimals) + " decimals: " + named(label));
        }
    }
    return found;
}
