#pragma once

#include "floater/net/HttpRef.h"

#include <cstddef>
#include <string>
#include <vector>

namespace network {

class HttpClient;
class HttpResponse;

// The member of a response target that receives the response.
using SEL_HttpResponse = void (HttpRef::*)(HttpClient* client, HttpResponse* response);

// One web request of the floater. Built on the main thread and left alone
// once sent: the worker reads it while it performs the transfer.
class HttpRequest : public HttpRef {
public:
    enum class Type {
        GET = 0,
        POST = 1,
        PUT = 2,
        DELETE = 3,
        UNKNOWN = 4,
    };

    HttpRequest() = default;

    Type getRequestType() const { return m_type; }
    void setRequestType(Type type) { m_type = type; }
    // Scheme, host, path and query.
    const std::string& getUrl() const { return m_url; }
    void setUrl(const std::string& url) { m_url = url; }
    // Copies the bytes into the body, sent with POST and PUT.
    void setRequestData(const char* data, size_t length);
    const std::vector<char>& getRequestData() const { return m_body; }
    // The requester's own text; the client does not read it.
    const std::string& getTag() const { return m_tag; }
    void setTag(const std::string& tag) { m_tag = tag; }
    // Complete header lines ("Name: value").
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }

    // The target is retained until another one is set or the request goes.
    void setResponseCallback(HttpRef* target, SEL_HttpResponse method);
    template <class Target>
    void setResponseCallback(Target* target, void (Target::*method)(HttpClient*, HttpResponse*))
    {
        setResponseCallback(static_cast<HttpRef*>(target), static_cast<SEL_HttpResponse>(method));
    }
    HttpRef* getTarget() const { return m_target; }
    SEL_HttpResponse getSelector() const { return m_method; }

protected:
    ~HttpRequest() override;

private:
    Type m_type = Type::UNKNOWN;
    std::string m_url;
    std::vector<char> m_body;
    std::string m_tag;
    HttpRef* m_target = nullptr;
    SEL_HttpResponse m_method = nullptr;
    std::vector<std::string> m_headers;
};

}  // namespace network
