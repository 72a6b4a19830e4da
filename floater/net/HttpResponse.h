#pragma once

#include "floater/net/HttpRef.h"

#include <string>
#include <vector>

namespace network {

class HttpRequest;

// What a request brought back, read by the request's response method on the
// main thread. It holds a reference on its request while it lives.
class HttpResponse : public HttpRef {
public:
    explicit HttpResponse(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return m_request; }
    // True only for a transfer that ended with a status from 200 to 299,
    // and for a request of no known type, which performs nothing.
    bool isSucceed() const { return m_succeeded; }
    void setSucceed(bool succeeded) { m_succeeded = succeeded; }
    // The body bytes in the order they came; kept for a failed status too.
    std::vector<char>& getResponseData() { return m_body; }
    // The raw header lines, the status line and line ends included.
    std::vector<char>& getResponseHeader() { return m_header; }
    // The HTTP status; -1 when no exchange took place.
    long getResponseCode() const { return m_code; }
    void setResponseCode(long code) { m_code = code; }
    // Why the request failed.
    const std::string& getErrorBuffer() const { return m_error; }
    void setErrorBuffer(const std::string& error) { m_error = error; }

protected:
    ~HttpResponse() override;

private:
    HttpRequest* m_request;
    bool m_succeeded = false;
    std::vector<char> m_body;
    std::vector<char> m_header;
    long m_code = -1;
    std::string m_error;
};

}  // namespace network
