/*
 * Serves a packed details file for a symbol of the board. A request's exchange and code are
 * compared with each symbol's names after translation into the service's spelling; the match is
 * turned into rows, and the rows into a masked and compressed stream. A scripted fault is applied
 * last, to the finished file.
 */
#include "peers/market/ContractService.h"

#include "peers/market/BinaryFault.h"
#include "peers/market/MarketBoard.h"
#include "peers/market/MarketScript.h"
#include "support/Gzip.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace peers {

namespace {

// Writes the length, then the bytes. From 128 on, the first byte holds the low seven bits with the
// top bit set and the second the rest: 200 becomes 0xC8, 0x01. Two bytes reach up to 32767.
void writeText(std::string& out, const std::string& text)
{
    const size_t length = text.size();
    if (length < 128) {
        out += char(length);
    } else {
        out += char(0x80 | (length & 0x7f));
        out += char(length >> 7);
    }
    out += text;
}

std::string serviceExchange(const std::string& exchange) { return exchange == "NY$" ? "NYF" : exchange; }

// Takes the board's exchange name, not the one serviceExchange() returns. "ab+c" becomes "AB_C";
// on "NYM", "abc12" becomes "ABC"; on "SHF", "ab2406" becomes "AB", and a code without digits
// stays whole.
std::string serviceCode(const std::string& exchange, std::string code)
{
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    std::replace(code.begin(), code.end(), '+', '_');
    if (exchange == "NYM" || exchange == "CMX")
        code.resize(code.size() >= 2 ? code.size() - 2 : 0);
    else if (exchange == "CF" || exchange == "CZC" || exchange == "DCE" || exchange == "SHF")
        code.erase(std::find_if(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }), code.end());
    return code;
}

}  // namespace

ContractService::ContractService(MarketScript& script, const MarketBoard& board) : m_script(script), m_board(board)
{
}

// The count goes out low byte first. The XOR comes before the compression, so the result is an
// ordinary gzip stream and a reader must unpack it before undoing the XOR.
std::string ContractService::encode(const Rows& rows)
{
    std::string stream;
    stream += char(rows.size() & 0xff);
    stream += char(rows.size() >> 8);
    for (const auto& [name, value] : rows) {
        writeText(stream, name);
        writeText(stream, value);
    }
    for (char& c : stream)
        c = char(uint8_t(c) ^ kKey);
    const std::vector<uint8_t> packed = compressed(stream);
    return std::string(packed.begin(), packed.end());
}

ContractService::Rows ContractService::rowsOf(const GeneratedSymbol& symbol)
{
    char price[32];
    std::snprintf(price, sizeof price, "%.*f", symbol.decimal, symbol.basePrice);
    return {
        {"Symbol", symbol.cn},
        {"Code", symbol.fullKey()},
        {"Exchange", symbol.exchange},
        {"Price decimals", std::to_string(symbol.decimal)},
        {"Reference price", price},
        {"Demo trading", symbol.isTrade ? "Yes" : "Quotes only"},
        {"Trading hours", "Monday 06:00 to Saturday 05:00, with a daily break of one hour"},
        {"Notes", "These details are made up by the market peer for tests and local runs. They follow the "
                  "symbol's entry in the peer's symbol list and carry no meaning beyond it; no exchange publishes "
                  "them."},
    };
}

// Several board symbols can shorten to the same service code; the first in the board's order is
// the one served.
const GeneratedSymbol* ContractService::find(const std::string& exchange, const std::string& code) const
{
    for (const GeneratedSymbol& symbol : m_board.symbols()) {
        if (serviceExchange(symbol.exchange) == exchange && serviceCode(symbol.exchange, symbol.code) == code)
            return &symbol;
    }
    return nullptr;
}

void ContractService::addRoutes(httplib::Server& server)
{
    server.Get(R"(/contract/([^/]+)/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string exchange = request.matches[1];
        const std::string code = request.matches[2];
        m_script.record(PeerRequest{"contract", exchange + "/" + code, 0});
        const GeneratedSymbol* symbol = find(exchange, code);
        // An unknown symbol is answered before takeAnswer(), so it does not use up a scripted
        // answer.
        if (symbol == nullptr) {
            response.status = 404;
            return;
        }
        const std::optional<ScriptedAnswer> answer = m_script.takeAnswer("contract");
        answerGzipFile(answer ? &*answer : nullptr, response, encode(rowsOf(*symbol)));
    });
}

}  // namespace peers
