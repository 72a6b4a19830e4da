#pragma once

#include "peers/market/MarketService.h"

#include <string>

namespace peers {

class MarketBoard;
class MarketScript;

// The quote wall's file over HTTPS: GET "/quorvan/quoteWall/quoteWall.json"
// gives four groups, each a "_MAX" array of codes for big tiles and a plain
// one for small tiles, of the board's symbols, and one code the board does
// not list. A scripted answer for "quoteWall" sends status 500 (HttpError),
// a body that is no JSON (Garbage) or its message as the body (None).
// Records each request as "quoteWall".
class QuoteWallService : public MarketService {
public:
    static constexpr const char* kPath = "/quorvan/quoteWall/quoteWall.json";
    // The code in the file that the board does not list.
    static constexpr const char* kUnlistedCode = "US10Y.BOND";

    QuoteWallService(MarketScript& script, const MarketBoard& board);

    void addRoutes(httplib::Server& server) override;

    // The file as served without a scripted answer.
    std::string document() const;

private:
    MarketScript& m_script;
    const MarketBoard& m_board;
};

} // namespace peers
