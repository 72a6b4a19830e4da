#pragma once

#include "peers/market/MarketService.h"

#include <cstdint>

namespace peers {

class MarketScript;

// The floater's list of quote gateways: GET "/shortQuote.txt" answers
// {"server": ["127.0.0.1:<quote port>"]}, recorded as "shortQuote". A
// scripted answer of "shortQuote" gives another body (its message), an empty
// body or HTTP 500.
class ShortQuoteListService : public MarketService {
public:
    static constexpr const char* kPath = "/shortQuote.txt";

    ShortQuoteListService(MarketScript& script, uint16_t quotePort);

    void addRoutes(httplib::Server& server) override;

private:
    MarketScript& m_script;
    const uint16_t m_quotePort;
};

} // namespace peers
