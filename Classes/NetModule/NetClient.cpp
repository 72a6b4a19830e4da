/*
 * Sends HTTP requests through a fixed set of clients, taken in turn, and unpacks the answers into
 * bytes, text or JSON. init has to run before the first send; without clients a request is dropped
 * and the send returns null. Each send builds its request with makeRequest and passes it to
 * dispatch, and the callback can read the answer with the RequestTo methods. The pool is the only
 * shared state here and has no lock, so these calls belong on one thread.
 */
#include "Classes/NetModule/NetClient.h"

#include "Classes/Common/JsonParse.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <rapidjson/document.h>

#include <cstdlib>

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

// last is the index of the client used last. It starts at 0, so in a pool of several the first
// request goes to client 1.
struct Pool {
    std::vector<HttpClient*> clients;
    size_t last = 0;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

// The caller owns the one reference of the new request; dispatch gives it up on both of its paths.
HttpRequest* makeRequest(HttpRequest::Type type, const std::string& url, const std::string& tag,
                         const NetClient::Callback& callback)
{
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(type);
    request->setResponseCallback(callback);
    request->setTag(tag);
    return request;
}

// Hands the request to the next client, which keeps its own reference.
// Without a pool (before start-up made it, or after the shutdown ended it)
// the request is dropped: null.
HttpClient* dispatch(HttpRequest* request)
{
    HttpClient* client = NetClient::nextClient();
    if (client == nullptr) {
        // The address without its query, which may carry a session id.
        const std::string& url = request->getUrl();
        // Logged before the release, since url refers to text inside the request. Without a '?'
        // find gives npos and the whole address is logged.
        APPLOG(applog::LOG_LEVEL_ERROR, "no http client, request dropped:%s", url.substr(0, url.find('?')).c_str());
        request->release();
        return nullptr;
    }
    client->send(request);
    request->release();
    return client;
}

HttpRequest* sendWithBody(HttpRequest::Type type, const char* data, size_t length, const std::string& url,
                          const std::string& tag, const NetClient::Callback& callback,
                          const std::vector<std::string>& headers, int timeLimitSeconds = 0)
{
    HttpRequest* request = makeRequest(type, url, tag, callback);
    request->setRequestData(data, length);
    if (!headers.empty())
        request->setHeaders(headers);
    // With 0 the request keeps the time limits it was made with.
    if (timeLimitSeconds > 0) {
        request->setTimeoutForConnect(timeLimitSeconds);
        request->setTimeoutForRead(timeLimitSeconds);
    }
    // The caller gets no reference with this pointer; the request lives on through the client's.
    return dispatch(request) != nullptr ? request : nullptr;
}

bool responseSucceeded(HttpResponse* response, bool withCode)
{
    if (response == nullptr) {
        APPLOG(applog::LOG_LEVEL_WARN, "!!!response failed: response is null!");
        return false;
    }
    if (response->isSucceed())
        return true;
    // The transfer's own words tell an unreachable server from one that is
    // not trusted.
    const char* error = response->getErrorBuffer();
    // The separator appears only with an error text: code 404 alone gives "info: 404".
    if (withCode)
        APPLOG(applog::LOG_LEVEL_WARN, "!!!response failed, info: %ld%s%s", response->getResponseCode(),
               *error != '\0' ? ", " : "", error);
    else
        APPLOG(applog::LOG_LEVEL_WARN, "!!!response failed, info: %s", error);
    return false;
}

}  // namespace

bool NetClient::init(int count)
{
    Pool& clients = pool();
    // An existing pool is kept and count ignored; a different size needs release first.
    if (!clients.clients.empty()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "http thread inited! thread:%d", int(clients.clients.size()));
        return true;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "init HttpClient thread:%d", count);
    const char* caFile = std::getenv(kCaFileVariable);
    if (caFile != nullptr && *caFile != '\0')
        APPLOG(applog::LOG_LEVEL_INFO, "web peers are verified against the authorities in %s", caFile);
    clients.last = 0;
    for (int i = 0; i < count; ++i) {
        auto* client = new HttpClient();
        // Set before lazyInitThread, so that the client's first transfer already uses it.
        if (caFile != nullptr && *caFile != '\0')
            client->setCaFile(caFile);
        client->lazyInitThread();
        clients.clients.push_back(client);
    }
    return true;
}

void NetClient::release()
{
    Pool& clients = pool();
    for (HttpClient* client : clients.clients)
        client->destroyInstance();
    // Emptied so that nextClient returns null from now on and init can build a new pool.
    clients.clients.clear();
    clients.last = 0;
}

const std::vector<HttpClient*>& NetClient::clients() { return pool().clients; }

HttpClient* NetClient::nextClient()
{
    Pool& clients = pool();
    if (clients.clients.empty())
        return nullptr;
    // With three clients and last at 0, successive calls give 1, 2, 0, 1; a single client gives 0
    // each time.
    clients.last = clients.last + 1 < clients.clients.size() ? clients.last + 1 : 0;
    return clients.clients[clients.last];
}

HttpRequest* NetClient::sendGet(const std::string& url, const std::string& tag, const Callback& callback)
{
    return sendGetWithHeaders(url, tag, callback, {});
}

HttpRequest* NetClient::sendGetWithHeaders(const std::string& url, const std::string& tag, const Callback& callback,
                                           const std::vector<std::string>& headers)
{
    HttpRequest* request = makeRequest(HttpRequest::Type::Get, url, tag, callback);
    if (!headers.empty())
        request->setHeaders(headers);
    return dispatch(request) != nullptr ? request : nullptr;
}

// Returns the client that took the request, not the request itself; null when it was dropped.
HttpClient* NetClient::sendGetPlain(const std::string& url, const std::string& tag, const Callback& callback)
{
    HttpRequest* request = makeRequest(HttpRequest::Type::Get, url, tag, callback);
    request->setDownloadTotal(-1.0);
    return dispatch(request);
}

HttpRequest* NetClient::sendPost(const char* data, size_t length, const std::string& url, const std::string& tag,
                                 const Callback& callback)
{
    return sendPostWithHeaders(data, length, url, tag, callback, {});
}

HttpRequest* NetClient::sendPostWithHeaders(const char* data, size_t length, const std::string& url,
                                            const std::string& tag, const Callback& callback,
                                            const std::vector<std::string>& headers, int timeLimitSeconds)
{
    return sendWithBody(HttpRequest::Type::Post, data, length, url, tag, callback, headers, timeLimitSeconds);
}

HttpRequest* NetClient::sendPutWithHeaders(const char* data, size_t length, const std::string& url,
                                           const std::string& tag, const Callback& callback,
                                           const std::vector<std::string>& headers)
{
    return sendWithBody(HttpRequest::Type::Put, data, length, url, tag, callback, headers);
}

// A GET keeps its header lines too: a retried request that lost them would
// go out without its token or content type.
HttpRequest* NetClient::retryRequest(HttpRequest* request)
{
    // A reference into the old request, which must therefore stay alive during the call.
    const std::string& body = request->getBodyText();
    const HttpRequest::Type type = request->getRequestType();
    HttpRequest* retried =
        type == HttpRequest::Type::Get
            ? sendGetWithHeaders(request->getUrl(), request->getTag(), request->getCallback(), request->getHeaders())
            : sendWithBody(type, body.data(), body.size(), request->getUrl(), request->getTag(),
                           request->getCallback(), request->getHeaders());
    // Counts the resends along the chain: a request with value 0 gives a copy with 1, and a retry
    // of that copy gives 2.
    if (retried != nullptr)
        retried->setCustomValue(request->getCustomValue() + 1);
    return retried;
}

// The bytes are not copied: data points into the response and is valid only as long as that buffer
// is. An empty body gives true with length 0 and leaves data unchanged, so check length before
// reading.
bool NetClient::RequestToData(HttpResponse* response, const char*& data, size_t& length)
{
    if (!responseSucceeded(response, true))
        return false;
    std::vector<char>& body = *response->getResponseData();
    length = body.size();
    if (!body.empty())
        data = body.data();
    return true;
}

// text is empty after a failure and also after a successful empty body, so only the result tells
// them apart.
bool NetClient::RequestToString(HttpResponse* response, std::string& text)
{
    text.clear();
    if (!responseSucceeded(response, false))
        return false;
    std::vector<char>& body = *response->getResponseData();
    text.assign(body.begin(), body.end());
    return true;
}

// An empty body counts as a failure here, unlike in RequestToString. json stays untouched unless
// there is text to parse.
bool NetClient::RequestToJson(HttpResponse* response, rapidjson::Document& json)
{
    std::string text;
    if (!RequestToString(response, text) || text.empty())
        return false;
    return parseJson(json, text.data(), text.size());
}
