#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The skin colour source (res/database/SkinColor.txt): one line per colour
// slot, "<slot> <red,green,blue of skin 0> <red,green,blue of skin 1>",
// for the slots 0 to 17, and one line "opacity <skin 0> <skin 1>"; a '#'
// starts a comment. Every number lies in 0 to 255.
struct SkinSource {
    static constexpr int kSlots = 18;
    std::array<std::array<std::string, 2>, kSlots> colours; // [slot][skin]
    std::array<std::string, 2> opacity;
};

// False with `error` ("line N: ...") for a malformed line, a slot outside 0
// to 17, a slot or the opacity given twice or missing, or a number outside
// 0 to 255.
bool parseSkinSource(const std::string& text, SkinSource& source, std::string& error);

// SkinColor.xc: the count of texts (38), the 36 colour texts slot by slot
// (skin 0 then skin 1), then the opacity of skin 0 and of skin 1.
bool writeSkinRecords(const SkinSource& source, std::vector<uint8_t>& bytes, std::string& error);
