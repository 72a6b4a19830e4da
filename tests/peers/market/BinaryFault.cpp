#include "peers/market/BinaryFault.h"

#include "peers/market/MarketScript.h"

#include <httplib.h>

namespace peers {

void answerBinaryFault(const ScriptedAnswer& answer, httplib::Response& response, const std::string& garbage)
{
    switch (answer.fault) {
    case ScriptedAnswer::HttpError:
        response.status = 500;
        break;
    case ScriptedAnswer::EmptyBody:
        response.set_content("", "application/octet-stream");
        break;
    case ScriptedAnswer::ShortBody:
        response.set_content(std::string{char(answer.result & 0xFF), char(answer.result >> 8)},
                             "application/octet-stream");
        break;
    case ScriptedAnswer::Garbage:
        response.set_content(garbage, "application/octet-stream");
        break;
    case ScriptedAnswer::None:
        break;
    }
}

}  // namespace peers
