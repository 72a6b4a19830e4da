#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

namespace network {

class HttpRequest;
class HttpResponse;

// The floater's HTTP(S) client on libcurl: one per process with one worker
// thread that performs the sent requests one at a time, in sending order, and
// hands each response to the main thread through MainThreadQueue, where the
// request's response method receives it. HTTPS is always verified, against
// the system's authorities or the file that QUORVAN_CA_FILE names.
class HttpClient {
public:
    // Main thread; null when the client cannot be made.
    static HttpClient* getInstance();

    virtual ~HttpClient() = default;

    // Main thread. Starts the worker on the first call (also for a null
    // request) and queues the request, retained until its response has
    // been delivered.
    void send(HttpRequest* request);

    // Any thread; seconds.
    int getTimeoutForConnect();
    int getTimeoutForRead();

private:
    HttpClient() = default;

    void networkThread();
    void processResponse(HttpResponse* response, char* errorBuffer);
    // Main thread: delivers the oldest queued response.
    void dispatchResponseCallbacks();
    std::string caFile();

    bool m_started = false;
    int m_connectTimeout = 30;
    std::mutex m_connectTimeoutMutex;
    int m_readTimeout = 60;
    std::mutex m_readTimeoutMutex;
    std::mutex m_deliveryMutex;
    std::mutex m_requestMutex;
    std::deque<HttpRequest*> m_requests;
    std::mutex m_responseMutex;
    std::deque<HttpResponse*> m_responses;
    std::condition_variable m_wakeUp;
    char m_errorBuffer[256] = {};
    // The authorities' file, read from the environment on the main thread
    // at every send, so that the worker never reads the environment.
    std::mutex m_caFileMutex;
    std::string m_caFile;
};

}  // namespace network
