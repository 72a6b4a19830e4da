#pragma once

#include <cstdint>
#include <string>

// One entry of the quote wall's file: a symbol's full key, and whether it
// takes a big tile (it came from a group's "_MAX" array).
struct QuoteWallEntry {
    uint8_t big = 0;
    std::string code;
};
