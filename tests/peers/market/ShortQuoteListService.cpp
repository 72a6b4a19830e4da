/*
 * Answers one GET route with a text body naming the local quote port, unless the script holds an
 * answer for it.
 */
#include "peers/market/ShortQuoteListService.h"

#include "peers/market/MarketScript.h"

#include <httplib.h>

#include <optional>
#include <string>

namespace peers {

ShortQuoteListService::ShortQuoteListService(MarketScript& script, uint16_t quotePort)
    : m_script(script), m_quotePort(quotePort)
{
}

void ShortQuoteListService::addRoutes(httplib::Server& server)
{
    server.Get(kPath, [this](const httplib::Request&, httplib::Response& response) {
        m_script.record(PeerRequest{"shortQuote", "", 0});
        const std::optional<ScriptedAnswer> answer = m_script.takeAnswer("shortQuote");
        if (!answer) {
            response.set_content("{\"server\": [\"127.0.0.1:" + std::to_string(m_quotePort) + "\"]}", "text/plain");
            return;
        }
        // EmptyBody matches neither branch and leaves the response without content. Any fault but
        // these two, None included, sends the message.
        if (answer->fault == ScriptedAnswer::HttpError)
            response.status = 500;
        else if (answer->fault != ScriptedAnswer::EmptyBody)
            response.set_content(answer->message, "text/plain");
    });
}

} // namespace peers
