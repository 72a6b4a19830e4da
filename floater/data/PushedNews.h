#pragma once

#include <cstdint>
#include <string>

// One news item waiting for the floater's popup.
struct PushedNews {
    std::string id;
    // Date and time as the push gave them.
    std::string time;
    // UTF-8, without tags; line breaks where the item had them.
    std::string content;
    int32_t kind = 0;
    // 1 when the item had a bold part.
    int32_t bold = 0;
};
