/*
 * Builds a JSON object of symbol codes from a fixed table of groups and serves it on one GET
 * route. The text is made afresh for each request without a scripted answer, and the board is
 * asked about the codes each time, so a code it cannot find drops out silently. The route's
 * handler captures this object, so the service must outlive the server's use of it.
 */
#include "peers/market/QuoteWallService.h"

#include "peers/market/MarketBoard.h"
#include "peers/market/MarketScript.h"

#include <httplib.h>

#include <vector>

namespace peers {

namespace {

// Each group's codes, big tiles first; only those the board lists are
// served, besides the unlisted one.
const struct {
    const char* name;
    std::vector<std::string> big;
    std::vector<std::string> small;
} kGroups[] = {
    {"GOODS", {"XAUUSD.GOODS"}, {"XAGUSD.GOODS", "USOIL.GOODS", "UKOIL.GOODS", "Au(T+D).ICBCM", "Ag(T+D).ICBCM"}},
    {"INDEX", {"DXY.NYF"}, {"HSI.INDEX", "DJI.INDEX", "NAS.INDEX", "SPX.INDEX", "000001.SH", "399001.SZ"}},
    {"FORCE", {"EURUSD.FXCM"}, {"USDJPY.FXCM", "USDCNH.FXCM", "BTCUSD.RCT"}},
    {"BOND", {}, {QuoteWallService::kUnlistedCode, "FTSE.INDEX", "N225.INDEX"}},
};

// Codes are quoted but not escaped, so they must hold no quotes or backslashes. An empty list
// gives [].
std::string array(const std::vector<std::string>& codes)
{
    std::string text = "[";
    for (size_t i = 0; i < codes.size(); ++i)
        text += (i > 0 ? ", \"" : "\"") + codes[i] + "\"";
    return text + "]";
}

}  // namespace

QuoteWallService::QuoteWallService(MarketScript& script, const MarketBoard& board) : m_script(script), m_board(board) {}

std::string QuoteWallService::document() const
{
    std::string text = "{";
    for (const auto& group : kGroups) {
        std::vector<std::string> big, small;
        for (const std::string& code : group.big)
            if (m_board.find(code) != nullptr)
                big.push_back(code);
        for (const std::string& code : group.small)
            if (m_board.find(code) != nullptr || code == kUnlistedCode)
                small.push_back(code);
        // The text is longer than its opening brace once a group is written, so the first group
        // alone gets no comma. A group without big codes, such as BOND, still gets its _MAX key
        // with an empty array.
        text += std::string(text.size() > 1 ? ", " : "") + "\"" + group.name + "_MAX\": " + array(big) + ", \"" +
                group.name + "\": " + array(small);
    }
    return text + "}";
}

void QuoteWallService::addRoutes(httplib::Server& server)
{
    server.Get(kPath, [this](const httplib::Request&, httplib::Response& response) {
        // Recorded before an answer is chosen, so requests that get a scripted failure are on
        // record too.
        m_script.record(PeerRequest{"quoteWall", "", 0});
        if (std::optional<ScriptedAnswer> answer = m_script.takeAnswer("quoteWall")) {
            switch (answer->fault) {
            case ScriptedAnswer::HttpError:
                response.status = 500;
                return;
            case ScriptedAnswer::None:
                response.set_content(answer->message, "application/json");
                return;
            default:
                response.set_content("<html>not json</html>", "text/html");
                return;
            }
        }
        response.set_content(document(), "application/json");
    });
}

} // namespace peers
