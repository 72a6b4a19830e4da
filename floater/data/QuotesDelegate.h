#pragma once

#include <string>

// What the floater's main window learns of the quote rows.
class QuotesDelegate {
public:
    virtual ~QuotesDelegate() = default;
    virtual void onQuoteAdded(const std::string& key) = 0;
    virtual void onQuoteChanged(const std::string& key) = 0;
};
