/*
 * Records the request, asks the script for an answer and leaves the response to answerGzipFile,
 * which gets the board's compressed list and the scripted answer, or null when there is none.
 */
#include "peers/market/SymbolListService.h"

#include "peers/market/BinaryFault.h"
#include "peers/market/MarketBoard.h"
#include "peers/market/MarketScript.h"

#include <httplib.h>

namespace peers {

SymbolListService::SymbolListService(MarketScript& script, const MarketBoard& board)
    : m_script(script), m_board(board)
{
}

void SymbolListService::addRoutes(httplib::Server& server)
{
    server.Get(kPath, [this](const httplib::Request&, httplib::Response& response) {
        m_script.record(PeerRequest{"symbolist", "", 0});
        const std::optional<ScriptedAnswer> answer = m_script.takeAnswer("symbolist");
        answerGzipFile(answer ? &*answer : nullptr, response, m_board.compressedList());
    });
}

} // namespace peers
