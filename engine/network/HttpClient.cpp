/*
 * Sends requests one at a time on a worker thread and brings the replies back to the main thread.
 * send puts a copy of the request in m_requests and a response object in m_pending; networkThread
 * runs the copy, moves it to m_responses and posts deliverNextResponse, which joins the two fronts
 * and calls back. A single worker keeps both queues in the same order, so nothing else is needed
 * to match them. The owner, the worker and each posted delivery count as holders, and the last to
 * leave deletes the client.
 */
#include "engine/network/HttpClient.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/Scheduler.h"
#include "engine/network/CurlTransfer.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/HttpTransfer.h"
#include "os/SignalStack.h"


#include <atomic>
#include <system_error>
#include <thread>

namespace engine {
namespace network {

namespace {

// Both limits are in seconds, and atomic because the worker reads them while the main thread may
// set them.
std::atomic<int> s_connectTimeout{30};
std::atomic<int> s_readTimeout{60};

}  // namespace

HttpClient::HttpClient() : m_scheduler(getDirectorServices()->getScheduler())
{
    m_scheduler->retain();
    CurlTransfer::initGlobal();
}

// Defined here because destroying the queues needs the complete HttpTransfer, which the header
// only declares.
HttpClient::~HttpClient() = default;

bool HttpClient::lazyInitThread()
{
    if (m_workerStarted)
        return true;
    // Counted before the thread exists, since the detached worker uses the client without anyone
    // joining it. If no thread starts, the count is taken back.
    addHolder();
    try {
        std::thread(&HttpClient::networkThread, this).detach();
    } catch (const std::system_error&) {
        dropHolder();
        return false;
    }
    // Set only on success: after a failure the next send tries again, and requests queued
    // meanwhile wait for it.
    m_workerStarted = true;
    return true;
}

void HttpClient::send(HttpRequest* request)
{
    lazyInitThread();
    if (request == nullptr)
        return;
    auto transfer = std::make_unique<HttpTransfer>(*request);
    // m_pending owns this reference until deliverNextResponse or destroyInstance releases it. It
    // must be pushed in the same order as m_requests.
    m_pending.push_back(new HttpResponse(request, this));
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_requests.push_back(std::move(transfer));
    }
    m_wakeUp.notify_one();
}

void HttpClient::destroyInstance()
{
    m_destroyed = true;
    Scheduler* scheduler = nullptr;
    {
        // The worker posts deliveries under this mutex, so it has either posted already or finds
        // null and posts nothing more.
        std::lock_guard<std::mutex> lock(m_schedulerMutex);
        std::swap(scheduler, m_scheduler);
    }
    scheduler->release();
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        // Set under the mutex of the wait; otherwise the worker could test the condition, miss the
        // notification and sleep on.
        m_stopping = true;
        m_requests.clear();
    }
    m_wakeUp.notify_one();
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        m_responses.clear();
    }
    std::deque<HttpResponse*> dropped;
    // Swapped out first, so m_pending is already empty while the releases run.
    dropped.swap(m_pending);
    for (HttpResponse* response : dropped)
        response->release();
    // This may delete the client, so it has to come last.
    dropHolder();
}

void HttpClient::setTimeoutForConnect(int seconds) { s_connectTimeout = seconds; }
int HttpClient::getTimeoutForConnect() { return s_connectTimeout; }
void HttpClient::setTimeoutForRead(int seconds) { s_readTimeout = seconds; }
int HttpClient::getTimeoutForRead() { return s_readTimeout; }

bool HttpClient::popDownloadProgress(HttpDownloadProgress& record) { return m_progress.pop(record); }

std::string HttpClient::getCaFile()
{
    // Returns a copy made under the lock, as the worker reads the path while the main thread may
    // replace it.
    std::lock_guard<std::mutex> lock(m_caFileMutex);
    return m_caFile;
}

void HttpClient::setCaFile(const std::string& file)
{
    std::lock_guard<std::mutex> lock(m_caFileMutex);
    m_caFile = file;
}

namespace {
std::atomic<long> s_millisecondsPerSecond{1000};
}  // namespace

void HttpClient::setMillisecondsPerSecond(long milliseconds)
{
    // Zero or a negative value restores 1000.
    s_millisecondsPerSecond = milliseconds > 0 ? milliseconds : 1000;
}

long HttpClient::getMillisecondsPerSecond()
{
    return s_millisecondsPerSecond;
}

std::string HttpClient::getCookieFile()
{
    std::lock_guard<std::mutex> lock(m_cookieFileMutex);
    return m_cookieFile;
}

void HttpClient::setCookieFile(const std::string& file)
{
    std::lock_guard<std::mutex> lock(m_cookieFileMutex);
    m_cookieFile = file;
}

void HttpClient::networkThread()
{
    os::useSignalStack();
    for (;;) {
        std::unique_ptr<HttpTransfer> transfer;
        {
            std::unique_lock<std::mutex> lock(m_requestMutex);
            m_wakeUp.wait(lock, [this] { return m_stopping || !m_requests.empty(); });
            // Tested before the queue is read, so stopping wins over requests still waiting.
            if (m_stopping)
                break;
            transfer = std::move(m_requests.front());
            m_requests.pop_front();
        }
        // Runs without a lock, so send does not wait for a transfer in progress.
        processResponse(*transfer);
        {
            std::lock_guard<std::mutex> lock(m_responseMutex);
            // Queued before the delivery is posted, so the delivery finds it.
            m_responses.push_back(std::move(transfer));
        }
        // Held to the end of the iteration, so destroyInstance cannot release the scheduler while
        // it is being used.
        std::lock_guard<std::mutex> lock(m_schedulerMutex);
        if (m_scheduler) {
            // The posted function captures a bare pointer; this holder keeps the client alive
            // until deliverNextResponse drops it.
            addHolder();
            m_scheduler->performFunctionInEngineThread([this] { deliverNextResponse(); });
        }
    }
    // Leaving the loop has already unlocked m_requestMutex, which matters because this call may
    // destroy it with the client.
    dropHolder();
}

void HttpClient::processResponse(HttpTransfer& transfer)
{
    transfer.responseCode = -1;
    int connectTimeout = transfer.connectTimeout > 0 ? transfer.connectTimeout : getTimeoutForConnect();
    int readTimeout = transfer.readTimeout > 0 ? transfer.readTimeout : getTimeoutForRead();
    if (transfer.type == HttpRequest::Type::Unknown) {
        // Nothing is sent, but the transfer still goes back to the main thread, so its pending
        // response is used up in turn.
        transfer.error = "unknown request type";
        return;
    }
    CurlTransfer curl(transfer, m_progress, m_errorBuffer);
    // The buffer is shared by successive transfers; without this, an earlier message could be
    // reported for this one.
    m_errorBuffer[0] = '\0';
    bool ready = curl.init(getCaFile(), getCookieFile(), connectTimeout * getMillisecondsPerSecond(),
                           readTimeout * getMillisecondsPerSecond());
    // Only GET and DELETE follow redirects. A POST or PUT answered with 302 ends there and counts
    // as not succeeded.
    switch (transfer.type) {
    case HttpRequest::Type::Get:
        ready = ready && curl.followRedirects();
        break;
    case HttpRequest::Type::Post:
        ready = ready && curl.sendBody(nullptr);
        break;
    case HttpRequest::Type::Put:
        ready = ready && curl.sendBody("PUT");
        break;
    case HttpRequest::Type::Delete:
        ready = ready && curl.setMethod("DELETE") && curl.followRedirects();
        break;
    case HttpRequest::Type::Unknown:
        break;
    }
    transfer.succeeded = ready && curl.perform();
    if (transfer.succeeded)
        transfer.failure = HttpResponse::Failure::None;
    else
        transfer.error = m_errorBuffer;
}

void HttpClient::deliverNextResponse()
{
    std::unique_ptr<HttpTransfer> transfer;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        if (!m_responses.empty()) {
            transfer = std::move(m_responses.front());
            m_responses.pop_front();
        }
    }
    // A delivery posted before destroyInstance can still run after it; it then only drops its
    // holder.
    if (transfer && !m_destroyed && !m_pending.empty()) {
        HttpResponse* response = m_pending.front();
        // Taken off the queue before the callback, so that a callback calling destroyInstance does
        // not release this response a second time.
        m_pending.pop_front();
        HttpRequest* request = response->getHttpRequest();
        if (transfer->wantsProgress)
            request->setDownloadTotal(transfer->downloadTotal);
        response->setSucceed(transfer->succeeded);
        response->setResponseCode(transfer->responseCode);
        response->setResponseData(std::move(transfer->responseBody));
        response->setResponseHeader(std::move(transfer->responseHeader));
        response->setErrorBuffer(transfer->error);
        response->setFailure(transfer->failure);
        // A copy: the callback may replace itself on the request.
        if (ccHttpRequestCallback callback = request->getCallback())
            callback(this, response);
        else if (request->getTarget() && request->getSelector())
            (request->getTarget()->*request->getSelector())(this, response);
        response->release();
    }
    // This delivery's holder has kept the client alive through the callback, even if that ended
    // the client.
    dropHolder();
}

void HttpClient::addHolder()
{
    std::lock_guard<std::mutex> lock(m_holderMutex);
    ++m_holders;
}

void HttpClient::dropHolder()
{
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(m_holderMutex);
        // Example: owner, worker and two queued deliveries make 4. destroyInstance leaves 3, the
        // worker's end 2, and the second delivery reaches 0.
        last = --m_holders == 0;
    }
    // Deleted after unlocking, because the mutex is a member. This can happen on either thread;
    // destroyInstance has by then released the scheduler and the pending responses.
    if (last)
        delete this;
}

}  // namespace network
}  // namespace engine
