#include "floater/net/HttpClient.h"

#include "engine/network/CurlTransfer.h"
#include "engine/network/HttpProgressQueue.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpTransfer.h"
#include "floater/net/HttpRequest.h"
#include "floater/net/HttpResponse.h"
#include "floater/net/MainThreadQueue.h"

#include <cstdlib>
#include <new>
#include <thread>
#include <utility>

namespace network {

namespace {

constexpr const char* CA_FILE_VARIABLE = "QUORVAN_CA_FILE";
constexpr long MILLISECONDS_PER_SECOND = 1000;

// The transfer's kind; false for a request of no known type.
bool transferType(HttpRequest::Type type, engine::network::HttpRequest::Type& kind)
{
    using Kind = engine::network::HttpRequest::Type;
    switch (type) {
    case HttpRequest::Type::GET: kind = Kind::Get; return true;
    case HttpRequest::Type::POST: kind = Kind::Post; return true;
    case HttpRequest::Type::PUT: kind = Kind::Put; return true;
    case HttpRequest::Type::DELETE: kind = Kind::Delete; return true;
    case HttpRequest::Type::UNKNOWN: break;
    }
    return false;
}

}  // namespace

HttpClient* HttpClient::getInstance()
{
    static HttpClient* const instance = new (std::nothrow) HttpClient();
    return instance;
}

void HttpClient::send(HttpRequest* request)
{
    if (!m_started) {
        engine::network::CurlTransfer::initGlobal();
        std::thread(&HttpClient::networkThread, this).detach();
        m_started = true;
    }
    if (request == nullptr)
        return;
    {
        const char* caFile = std::getenv(CA_FILE_VARIABLE);
        std::lock_guard<std::mutex> lock(m_caFileMutex);
        m_caFile = caFile ? caFile : "";
    }
    request->retain();
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_requests.push_back(request);
    }
    m_wakeUp.notify_one();
}

int HttpClient::getTimeoutForConnect()
{
    std::lock_guard<std::mutex> lock(m_connectTimeoutMutex);
    return m_connectTimeout;
}

int HttpClient::getTimeoutForRead()
{
    std::lock_guard<std::mutex> lock(m_readTimeoutMutex);
    return m_readTimeout;
}

std::string HttpClient::caFile()
{
    std::lock_guard<std::mutex> lock(m_caFileMutex);
    return m_caFile;
}

void HttpClient::networkThread()
{
    for (;;) {
        HttpRequest* request;
        {
            std::unique_lock<std::mutex> lock(m_requestMutex);
            m_wakeUp.wait(lock, [this] { return !m_requests.empty(); });
            request = m_requests.front();
            m_requests.pop_front();
        }
        auto* response = new HttpResponse(request);
        processResponse(response, m_errorBuffer);
        {
            std::lock_guard<std::mutex> lock(m_responseMutex);
            m_responses.push_back(response);
        }
        std::lock_guard<std::mutex> lock(m_deliveryMutex);
        MainThreadQueue::getInstance()->post([this] { dispatchResponseCallbacks(); });
    }
}

void HttpClient::processResponse(HttpResponse* response, char* errorBuffer)
{
    response->setResponseCode(-1);
    const HttpRequest& request = *response->getHttpRequest();
    engine::network::HttpRequest::Type kind;
    if (!transferType(request.getRequestType(), kind)) {
        response->setSucceed(true);
        return;
    }
    engine::network::HttpRequest plain;
    plain.setRequestType(kind);
    plain.setUrl(request.getUrl());
    plain.setRequestData(request.getRequestData().data(), request.getRequestData().size());
    plain.setHeaders(request.getHeaders());
    engine::network::HttpTransfer transfer(plain);
    engine::network::HttpProgressQueue noProgress;

    errorBuffer[0] = '\0';
    engine::network::CurlTransfer curl(transfer, noProgress, errorBuffer);
    bool ready = curl.init(caFile(), std::string(), getTimeoutForConnect() * MILLISECONDS_PER_SECOND,
                           getTimeoutForRead() * MILLISECONDS_PER_SECOND);
    switch (request.getRequestType()) {
    case HttpRequest::Type::GET:
        ready = ready && curl.followRedirects();
        break;
    case HttpRequest::Type::POST:
        ready = ready && curl.sendBody(nullptr);
        break;
    case HttpRequest::Type::PUT:
        ready = ready && curl.sendBody("PUT");
        break;
    case HttpRequest::Type::DELETE:
        ready = ready && curl.setMethod("DELETE") && curl.followRedirects();
        break;
    case HttpRequest::Type::UNKNOWN:
        break;
    }
    const bool succeeded = ready && curl.perform();
    response->setResponseCode(transfer.responseCode);
    response->getResponseData() = std::move(transfer.responseBody);
    response->getResponseHeader() = std::move(transfer.responseHeader);
    response->setSucceed(succeeded);
    if (!succeeded)
        response->setErrorBuffer(ready ? errorBuffer : "libcurl refused an option of the request");
}

void HttpClient::dispatchResponseCallbacks()
{
    HttpResponse* response;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        if (m_responses.empty())
            return;
        response = m_responses.front();
        m_responses.pop_front();
    }
    HttpRequest* request = response->getHttpRequest();
    HttpRef* target = request->getTarget();
    const SEL_HttpResponse method = request->getSelector();
    if (target && method)
        (target->*method)(this, response);
    response->release();
    request->release();
}

}  // namespace network
