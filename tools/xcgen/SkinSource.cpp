/*
 * Parses the colour slots and the opacity line into a SkinSource and writes them out as a flat run
 * of texts. Lines may come in any order, because each slot is stored at its own index and ticked
 * off in seen. Completeness can only be judged after the last line, so those errors carry no line
 * number. Values are checked as numbers but kept as the text given.
 */
#include "tools/xcgen/SkinSource.h"

#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/XcWriter.h"

namespace {

bool isByteNumber(const std::string& text)
{
    // At most three digits reach std::stoi, so it can neither throw nor overflow. Leading zeros
    // pass: "007" counts as 7.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::stoi(text) <= 255;
}

bool isColour(const std::string& text)
{
    size_t first = text.find(',');
    // If there is no first comma, second becomes npos as well, and the next test refuses the text.
    // For "255,128,0" the commas are at 3 and 7, and the middle part is the 3 characters from 4.
    size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos || text.find(',', second + 1) != std::string::npos)
        return false;
    return isByteNumber(text.substr(0, first)) && isByteNumber(text.substr(first + 1, second - first - 1)) &&
           isByteNumber(text.substr(second + 1));
}

} // namespace

bool parseSkinSource(const std::string& text, SkinSource& source, std::string& error)
{
    source = SkinSource();
    std::array<bool, SkinSource::kSlots> seen{};
    bool opacitySeen = false;
    bool parsed = forEachSourceLine(text, [&](int number, const std::string& line) {
        std::vector<std::string> words = splitWords(line);
        if (words.size() != 3) {
            error = lineError(number, "expected a slot or \"opacity\" and two values");
            return false;
        }
        if (words[0] == "opacity") {
            if (opacitySeen || !isByteNumber(words[1]) || !isByteNumber(words[2])) {
                error = lineError(number, "opacity given twice or not a number from 0 to 255");
                return false;
            }
            opacitySeen = true;
            source.opacity = {words[1], words[2]};
            return true;
        }
        if (!isByteNumber(words[0]) || std::stoi(words[0]) >= SkinSource::kSlots) {
            error = lineError(number, "slot \"" + words[0] + "\" is not 0 to 17");
            return false;
        }
        int slot = std::stoi(words[0]);
        // Duplicates are found by number, not by spelling, so "7" and "07" clash. This also relies
        // on slot being in range, which the test above ensures.
        if (seen[slot] || !isColour(words[1]) || !isColour(words[2])) {
            error = lineError(number, "slot given twice or a colour that is not red,green,blue from 0 to 255");
            return false;
        }
        seen[slot] = true;
        source.colours[slot] = {words[1], words[2]};
        return true;
    });
    if (!parsed)
        return false;
    for (int slot = 0; slot < SkinSource::kSlots; ++slot) {
        if (!seen[slot]) {
            error = "slot " + std::to_string(slot) + " is missing";
            return false;
        }
    }
    if (!opacitySeen) {
        error = "the opacity line is missing";
        return false;
    }
    return true;
}

bool writeSkinRecords(const SkinSource& source, std::vector<uint8_t>& bytes, std::string& error)
{
    // 18 slots with two skins each plus two opacities make 38. The count has to match the text
    // calls below.
    XcWriter writer(SkinSource::kSlots * 2 + 2);
    for (const auto& slot : source.colours) {
        writer.text(slot[0]);
        writer.text(slot[1]);
    }
    writer.text(source.opacity[0]);
    writer.text(source.opacity[1]);
    return writer.finish(bytes, error);
}
