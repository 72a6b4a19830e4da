/*
 * Turns a scripted fault into the HTTP reply of a service with binary bodies. One function answers
 * the fault alone and leaves the response untouched for None; the other starts from a whole gzip
 * file and withholds, cuts or replaces it.
 */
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
        // Low byte first: a result of 300 (0x012C) goes out as 2C 01. The braces make a
        // two-character string, so zero bytes are kept.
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

void answerGzipFile(const ScriptedAnswer* answer, httplib::Response& response, const std::string& file)
{
    std::string body = file;
    // A null answer counts as None and serves the whole file.
    switch (answer != nullptr ? answer->fault : ScriptedAnswer::None) {
    case ScriptedAnswer::HttpError:
        response.status = 500;
        return;
    case ScriptedAnswer::EmptyBody:
        body.clear();
        break;
    case ScriptedAnswer::ShortBody:
        // The cut also loses the gzip trailer with its checksum; 101 bytes leave 50.
        body.resize(file.size() / 2);
        break;
    case ScriptedAnswer::Garbage:
        body = "this is not a gzip stream";
        break;
    case ScriptedAnswer::None:
        break;
    }
    response.set_content(body, "application/octet-stream");
}

}  // namespace peers
