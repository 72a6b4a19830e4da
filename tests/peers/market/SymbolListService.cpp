#include "peers/market/SymbolListService.h"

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
        const std::string& list = m_board.compressedList();
        std::string body = list;
        if (std::optional<ScriptedAnswer> answer = m_script.takeAnswer("symbolist")) {
            switch (answer->fault) {
            case ScriptedAnswer::HttpError:
                response.status = 500;
                return;
            case ScriptedAnswer::EmptyBody:
                body.clear();
                break;
            case ScriptedAnswer::ShortBody:
                body = list.substr(0, list.size() / 2);
                break;
            case ScriptedAnswer::Garbage:
                body = "this is not a gzip stream";
                break;
            case ScriptedAnswer::None:
                break;
            }
        }
        response.set_content(body, "application/octet-stream");
    });
}

} // namespace peers
