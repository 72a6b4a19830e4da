#pragma once

#include <cstdint>
#include <string>

// What the main window hands the quote list for one row.
struct QuoteItem {
    uint8_t rising = 0;
    // Code, a dot and the exchange.
    std::wstring key;
    std::wstring name;
    std::wstring priceText;
    std::wstring percentText;
    // Empty keeps the row's icon.
    std::wstring icon;
};
