#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
namespace network {

class HttpClient;
class HttpRequest;

// The outcome of one request, handed to the request's callback on the main
// thread. It keeps the request alive for its own life.
class HttpResponse : public Ref {
public:
    // Why no reply came, as far as a user must be told: the server did not
    // answer (refused, unknown host, timed out, the connection dropped), or
    // it answered with a certificate that is not trusted. Other covers a
    // reply with an error status, one too large and failures before sending.
    enum class Failure { None, Unreachable, Untrusted, Other };

    HttpResponse(HttpRequest* request, HttpClient* client);
    ~HttpResponse() override;

    // The client that performed the transfer.
    HttpClient* getClient() const { return m_client; }
    HttpRequest* getHttpRequest() const { return m_request; }

    // True only for a completed transfer with a status from 200 to 299.
    bool isSucceed() const { return m_succeeded; }
    void setSucceed(bool succeeded) { m_succeeded = succeeded; }

    std::vector<char>* getResponseData() { return &m_body; }
    void setResponseData(std::vector<char>&& body) { m_body = std::move(body); }

    // The header lines as received, one after the other.
    std::vector<char>* getResponseHeader() { return &m_header; }
    void setResponseHeader(std::vector<char>&& header) { m_header = std::move(header); }

    // The HTTP status; -1 when no reply was read.
    long getResponseCode() const { return m_responseCode; }
    void setResponseCode(long code) { m_responseCode = code; }

    // Why the transfer failed, as the transfer library put it; may be empty.
    const char* getErrorBuffer() const { return m_error.c_str(); }
    void setErrorBuffer(const std::string& error) { m_error = error; }

    Failure getFailure() const { return m_failure; }
    void setFailure(Failure failure) { m_failure = failure; }

private:
    HttpClient* m_client;
    HttpRequest* m_request;
    bool m_succeeded = false;
    std::vector<char> m_body;
    std::vector<char> m_header;
    long m_responseCode = -1;
    std::string m_error;
    Failure m_failure = Failure::None;
};

}  // namespace network
}  // namespace engine
