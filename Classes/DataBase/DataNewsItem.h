#pragma once

#include <cstdint>
#include <string>

// One economic-data release that the charts of symbols with an effect mark.
struct DataNewsItem {
    std::string id;
    int64_t time = 0; // seconds
    std::string title;
    std::string text;
    std::string kind;
    uint8_t star = 0;
    uint8_t importance = 0;
    std::string extra;
};
