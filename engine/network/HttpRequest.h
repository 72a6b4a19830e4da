#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace network {

class HttpClient;
class HttpResponse;

// Member callback on a request's target.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);
using ccHttpRequestCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// One web request: what to fetch or send and whom to tell. Built and handed
// to HttpClient::send on the main thread; the client copies what the transfer
// needs, so changing a request after sending it does not change the transfer.
class HttpRequest : public Ref {
public:
    enum class Type { Get, Post, Put, Delete, Unknown };

    HttpRequest() = default;
    ~HttpRequest() override;

    // A number the application keeps with the request; the engine only stores it.
    virtual int getCustomValue() const { return m_customValue; }
    virtual void setCustomValue(int value) { m_customValue = value; }

    // Set to -1 before sending to ask for download progress records (see
    // HttpClient::popDownloadProgress). When the response is delivered it
    // holds the content length the server announced (-1 unknown).
    double getDownloadTotal() const { return m_downloadTotal; }
    void setDownloadTotal(double total) { m_downloadTotal = total; }

    Type getRequestType() const { return m_type; }
    void setRequestType(Type type) { m_type = type; }

    const std::string& getUrl() const { return m_url; }
    void setUrl(const std::string& url) { m_url = url; }

    // The body is replaced only by a non-null block of non-zero length; the
    // same bytes are kept as text in getBodyText.
    void setRequestData(const char* data, size_t length);
    const char* getRequestData() const { return m_body.data(); }
    size_t getRequestDataSize() const { return m_body.size(); }
    const std::string& getBodyText() const { return m_bodyText; }

    // The caller's name for the request; also the key of its progress records.
    const std::string& getTag() const { return m_tag; }
    void setTag(const std::string& tag) { m_tag = tag; }

    // Retains the target until the request goes or another target is set.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    Ref* getTarget() const { return m_target; }
    SEL_HttpResponse getSelector() const { return m_selector; }

    // Called in place of the target's member when set.
    void setResponseCallback(const ccHttpRequestCallback& callback) { m_callback = callback; }
    const ccHttpRequestCallback& getCallback() const { return m_callback; }

    // Not owned.
    void* getUserData() const { return m_userData; }
    void setUserData(void* userData) { m_userData = userData; }

    // Complete header lines ("Name: value").
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }

    // Time limits in seconds for this request alone (a large upload may need
    // far longer than the limits shared by every client); 0, the default,
    // uses the shared limits read when the transfer starts.
    int getTimeoutForConnect() const { return m_connectTimeout; }
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
    int getTimeoutForRead() const { return m_readTimeout; }
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds; }

    // The most bytes the reply body may have once decoded; a longer one
    // ends the transfer as failed ("reply larger than ..."). A request that
    // downloads something larger on purpose raises it.
    static constexpr size_t kDefaultMaxResponseSize = size_t(64) << 20;
    size_t getMaxResponseSize() const { return m_maxResponseSize; }
    void setMaxResponseSize(size_t bytes) { m_maxResponseSize = bytes; }

private:
    double m_downloadTotal = 0;
    int m_customValue = 0;
    Type m_type = Type::Unknown;
    std::string m_url;
    std::vector<char> m_body;
    std::string m_tag;
    std::string m_bodyText;
    Ref* m_target = nullptr;
    SEL_HttpResponse m_selector = nullptr;
    ccHttpRequestCallback m_callback;
    void* m_userData = nullptr;
    std::vector<std::string> m_headers;
    int m_connectTimeout = 0;
    int m_readTimeout = 0;
    size_t m_maxResponseSize = kDefaultMaxResponseSize;
};

}  // namespace network
}  // namespace engine
