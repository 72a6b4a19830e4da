#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The market-data requests of the panels and chart windows over the quote
// gateway (through CHandleMsg, so that each is dropped while the link is
// down). The tick and advanced-quote subscriptions are remembered by the
// dispatcher and sent only when their set of codes changes; the dispatcher
// forgets them on every connect and loss, so the first ones after a
// reconnect always go. Main thread only.
class QuoteRequests {
public:
    // Tick subscription (10100) with the setting "quoteInterval".
    static void requestPriceTick(const std::vector<std::string>& codes);
    // Advanced-quote subscription (10003), interval at least 2000 ms.
    // With resend it goes out even for the codes already subscribed (a new
    // interval).
    static void requestAdvancedQuote(const std::vector<std::string>& codes, bool resend = false);
    // The advanced quotes of what the main scene shows (nothing without it).
    static void refreshAdvancedQuotes(bool resend = false);
    // Short-quote subscription (10020), always sent.
    static void requestShortQuote(const std::vector<std::string>& codes);
    // The K-lines of every pane in use (10002).
    static void requestAllKlineQuote();
    // Moves a pane's K-line subscription (10013); an empty new code ends it.
    // While another pane shows the old code at the old period the old one is
    // sent empty, so that the server keeps it.
    static void changeRequestKline(int paneId, const std::string& oldCode, uint16_t oldPeriod,
                                   const std::string& newCode, uint16_t newPeriod);
    // The history files of a pane around a time (10006); always true.
    static bool findHistoryFile(const std::string& code, uint8_t period, uint64_t time, uint16_t paneId,
                                uint8_t marker);
};
