#pragma once

#include <string>

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace peers {

class MarketScript;

// Replies that several web services of the peer share.
namespace WebReplies {

// The next scripted answer of a service whose replies are {"status": 200,
// "data": [...]}: HttpError gives HTTP 500, Garbage a body that is no JSON,
// None its message as the whole body or, without one, the JSON status of its
// result with empty data; each answers the request (true). EmptyBody sets
// data to an empty array and leaves the reply to the service (false), as
// does no scripted answer.
bool answerScripted(MarketScript& script, const std::string& service, httplib::Response& response,
                    std::string& data);

// GET path gives the PNG file (HTTP 404 while it cannot be read), recorded
// as the service with the file's name as body.
void addPictureRoute(httplib::Server& server, MarketScript& script, const std::string& path,
                     const std::string& file, const std::string& service);

}  // namespace WebReplies

}  // namespace peers
