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

// Serves a gzip file under the scripted fault (or none): HTTP 500, no body,
// the first half of the file, or bytes that are no gzip stream.
void answerGzipFile(const ScriptedAnswer* answer, httplib::Response& response, const std::string& file);

}  // namespace peers
