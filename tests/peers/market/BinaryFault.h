#pragma once

#include <string>

namespace httplib {
struct Response;
}

namespace peers {

struct ScriptedAnswer;

// Answers a scripted fault (not None) of a service whose replies are binary:
// HTTP 500, an empty body, the result's two bytes alone, or `garbage`.
void answerBinaryFault(const ScriptedAnswer& answer, httplib::Response& response, const std::string& garbage);

}  // namespace peers
