#pragma once

#include <cstdint>
#include <string>

// The data of the custom event "updateAdvance", which the world scene posts
// after storing every advanced quote: its kind, the symbol's full key and
// the quote's time. Listeners read the quote itself from the symbol store.
struct AdvanceUpdate {
    uint8_t kind = 0;
    std::string code;
    // The quote's time in seconds.
    uint32_t time = 0;
};
