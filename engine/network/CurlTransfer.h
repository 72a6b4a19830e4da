#pragma once

#include <string>

typedef void CURL;
struct curl_slist;

namespace engine {
namespace network {

class HttpProgressQueue;
struct HttpTransfer;

// One libcurl transfer on the worker thread: the easy handle with the options
// every request gets, the options of its kind, and the run. The handle and
// the header list are freed with the object.
class CurlTransfer {
public:
    // `errorBuffer` (256 bytes) receives libcurl's message on failure.
    CurlTransfer(HttpTransfer& transfer, HttpProgressQueue& progress, char* errorBuffer);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // libcurl's global set-up (and so the TLS library's), done once on the
    // main thread before any worker starts a transfer: done lazily by a
    // worker, it races with the process's exit.
    static void initGlobal();

    // The options every transfer gets. The peer's certificate and host name
    // are always verified: against `caFile` when it is not empty, else
    // against the system's authorities. False when libcurl refuses one.
    // The limits are in milliseconds.
    bool init(const std::string& caFile, const std::string& cookieFile, long connectTimeout, long readTimeout);

    bool followRedirects();
    // POST the body, or send it with another method (e.g. "PUT").
    bool sendBody(const char* method);
    bool setMethod(const char* method);

    // Runs the transfer; true only when it completed with a status from 200
    // to 299 and a body within the transfer's size limit. The status, when
    // one was read, goes to the transfer. A transfer that did not complete
    // leaves its reason in the error buffer.
    bool perform();

private:
    static size_t writeBody(char* data, size_t size, size_t count, void* self);
    static size_t writeHeader(char* data, size_t size, size_t count, void* self);

    HttpTransfer& m_transfer;
    HttpProgressQueue& m_progress;
    char* m_errorBuffer;
    CURL* m_handle;
    curl_slist* m_headers = nullptr;
    bool m_tooLarge = false;
};

}  // namespace network
}  // namespace engine
