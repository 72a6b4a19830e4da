/*
 * Turns the attribute texts of the layouts into numbers, colours, rectangles and picture
 * descriptions. Nothing here reports an error: missing or unreadable parts become 0 or empty.
 * Scaled lengths pass through scaleKit, so they are rounded the same way.
 */
#include "floater/ui/KitAttributes.h"

#include <cstdlib>
#include <vector>

namespace floater::kit {

namespace {

std::vector<long> numbers(const std::string& text)
{
    std::vector<long> out;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p) {
            // No number starts here, so one character is skipped; any separator will do, and "4,
            // 8" reads like "4,8".
            ++p;
            continue;
        }
        out.push_back(value);
        p = end;
    }
    return out;
}

// The value of key='...' in the quoted image form; empty when missing.
std::string quotedValue(const std::string& text, const std::string& key)
{
    const std::string lead = key + "='";
    const size_t start = text.find(lead);
    if (start == std::string::npos)
        return {};
    const size_t from = start + lead.size();
    const size_t end = text.find('\'', from);
    // Without a closing quote the value runs to the end of the text.
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

int scaleKit(int value, float factor)
{
    // The cast drops the fraction toward zero: 15 at 1.5 is 22, and -15 is -22.
    return static_cast<int>(static_cast<float>(value) * factor);
}

uint32_t parseKitColor(const std::string& text)
{
    size_t i = !text.empty() && text[0] == '#' ? 1 : 0;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0)
        i += 2;
    uint32_t value = 0;
    // Eight digits fill the 32 bits, and later ones are ignored. Six digits leave the alpha byte
    // 0: "171E31" gives 0x00171E31.
    for (int digits = 0; i < text.size() && digits < 8; ++i, ++digits) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

KitRect parseKitRect(const std::string& text, float factor)
{
    std::vector<long> n = numbers(text);
    // Pads a short list with zeros and drops numbers past the fourth, so the indexing below stays
    // in range.
    n.resize(4, 0);
    return {scaleKit(static_cast<int>(n[0]), factor), scaleKit(static_cast<int>(n[1]), factor),
            scaleKit(static_cast<int>(n[2]), factor), scaleKit(static_cast<int>(n[3]), factor)};
}

KitPoint parseKitSize(const std::string& text, float factor)
{
    std::vector<long> n = numbers(text);
    n.resize(2, 0);
    return {scaleKit(static_cast<int>(n[0]), factor), scaleKit(static_cast<int>(n[1]), factor)};
}

KitImage parseKitImage(const std::string& text, float factor)
{
    KitImage image;
    if (text.find('\'') == std::string::npos) {
        image.file = text;
        return image;
    }
    image.file = quotedValue(text, "file");
    image.corner = parseKitRect(quotedValue(text, "corner"), factor);
    const std::string mask = quotedValue(text, "mask");
    // Kept apart from the colour, since a mask of 0 is a colour too.
    image.hasMask = !mask.empty();
    image.mask = parseKitColor(mask);
    return image;
}

}  // namespace floater::kit
