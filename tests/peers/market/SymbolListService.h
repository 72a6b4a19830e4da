#pragma once

#include "peers/market/MarketService.h"

namespace peers {

class MarketBoard;
class MarketScript;

// The symbol list over HTTPS: GET "/symbolist_new.txt" gives the board's
// list, gzip-compressed. A scripted answer for "symbolist" sends a fault
// instead: status 500, an empty body, the list cut in half (ShortBody) or
// bytes that are no gzip stream (Garbage). Records each request as
// "symbolist".
class SymbolListService : public MarketService {
public:
    static constexpr const char* kPath = "/symbolist_new.txt";

    SymbolListService(MarketScript& script, const MarketBoard& board);

    void addRoutes(httplib::Server& server) override;

private:
    MarketScript& m_script;
    const MarketBoard& m_board;
};

} // namespace peers
