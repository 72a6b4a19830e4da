/*
 * Lets the test script decide web replies: answerScripted turns a service's next scripted answer
 * into the response or tells the caller to build its own, and addPictureRoute serves one file from
 * disk and records each request with the script.
 */
#include "peers/market/WebReplies.h"

#include "peers/market/MarketScript.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace peers {

bool WebReplies::answerScripted(MarketScript& script, const std::string& service, httplib::Response& response,
                                std::string& data)
{
    std::optional<ScriptedAnswer> answer = script.takeAnswer(service);
    if (!answer)
        return false;
    switch (answer->fault) {
    case ScriptedAnswer::HttpError:
        response.status = 500;
        return true;
    case ScriptedAnswer::Garbage:
        response.set_content("<html>not json</html>", "text/html");
        return true;
    case ScriptedAnswer::EmptyBody:
        // The response stays untouched here: the caller goes on to write its usual reply around
        // data, now an empty array.
        data = "[]";
        return false;
    default:
        // A message goes out unparsed; without one, result 3 gives {"status": 3, "data": []}.
        response.set_content(answer->message.empty()
                                 ? "{\"status\": " + std::to_string(answer->result) + ", \"data\": []}"
                                 : answer->message,
                             "application/json");
        return true;
    }
}

void WebReplies::addPictureRoute(httplib::Server& server, MarketScript& script, const std::string& path,
                                 const std::string& file, const std::string& service)
{
    const std::string name = std::filesystem::path(file).filename().string();
    // The handler outlives this call, so it copies the strings; script is held by reference and
    // must outlive the route.
    server.Get(path, [&script, file, name, service](const httplib::Request&, httplib::Response& response) {
        script.record(PeerRequest{service, name, 0});
        std::ifstream stream(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        // A missing file and an empty one both end here.
        if (bytes.empty())
            response.status = 404;
        else
            response.set_content(bytes, "image/png");
    });
}

}  // namespace peers
