#pragma once

#include "Classes/NetModule/NetClient.h"

#include <string>

// The bank's web side channels beside the trade gateway (take-profit and
// stop-loss, the second-class account upload, the history export): one POST
// each whose body is the request's JSON text encrypted with AES-128-ECB
// (PKCS#7) under the side-channel key and Base64-encoded, sent with a JSON
// content type. Replies that are encrypted open the same way. Main thread.
class BankSideChannel {
public:
    static constexpr const char* kContentType = "Content-Type: application/json; charset=utf-8";

    // The body that carries the document text; "" (logged) without a
    // configured key of 16 characters.
    static std::string seal(const std::string& documentText);
    // The plain text of a sealed body; "" (with "AES ERROR" logged) when it
    // does not decrypt under the key, "" (logged) without a configured key.
    static std::string open(const std::string& body);
    // POSTs the sealed document to the address with the content type and an
    // empty tag; the callback gets the response on the main thread. Null,
    // logged, when the document could not be sealed (no key) or the pool is
    // empty: nothing is sent and the callback is never called.
    // A time limit above 0 (seconds) is this request's own.
    static NetClient::HttpRequest* post(const std::string& url, const std::string& documentText,
                                        const NetClient::Callback& callback, int timeLimitSeconds = 0);
};
