#pragma once

#include "peers/market/MarketService.h"

#include <string>
#include <utility>
#include <vector>

struct GeneratedSymbol;

namespace peers {

class MarketBoard;
class MarketScript;

// The contract details service: GET "/contract/<exchange>/<code>" gives a
// file of the peer's own making for the board's symbol that the exchange
// and code name as the service names symbols (codes upper-cased with "+" as
// "_"; "NY$" as "NYF"; "NYM" and "CMX" codes without their last two
// characters; "CF", "CZC", "DCE" and "SHF" codes cut before their first
// digit), 404 for any other. A file is a gzip stream of the rows' record
// stream (a 16-bit count, then name and value, each with a length of one
// byte below 128, else two), every byte XORed with the program's database
// key. A scripted answer for "contract" sends status 500 (HttpError), no
// body (EmptyBody), the first half of the file (ShortBody) or bytes that are
// no gzip stream (Garbage). Records each request as "contract" with
// "<exchange>/<code>" as its body.
class ContractService : public MarketService {
public:
    using Rows = std::vector<std::pair<std::string, std::string>>;

    static constexpr unsigned char kKey = 0xA7;

    ContractService(MarketScript& script, const MarketBoard& board);

    void addRoutes(httplib::Server& server) override;

    // The file of the rows, as served.
    static std::string encode(const Rows& rows);
    // The rows served for the symbol.
    static Rows rowsOf(const GeneratedSymbol& symbol);
    // The board's symbol that the service names so; null for none.
    const GeneratedSymbol* find(const std::string& exchange, const std::string& code) const;

private:
    MarketScript& m_script;
    const MarketBoard& m_board;
};

}  // namespace peers
