#pragma once

#include "engine/network/HttpProgressQueue.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class Scheduler;

namespace network {

class HttpRequest;
class HttpResponse;
struct HttpTransfer;

// Performs web requests on a worker thread of its own, one after the other in
// the order sent, and hands each response to its request's callback on the
// main thread. Any number of clients may exist; the two time limits are
// shared by all of them.
//
// Reference-counted objects (requests, responses, callback targets) are only
// ever retained and released on the main thread: the worker works on copies.
//
// A client ends with destroyInstance and deletes itself once its worker has
// finished the transfer in progress and every delivery already queued for
// the main thread has run.
class HttpClient {
public:
    // Main thread. Responses reach the main thread through the scheduler of
    // the Director.
    HttpClient();

    // Starts the worker on the first call; false only when no thread can be had.
    bool lazyInitThread();

    // Queues the request (null is ignored) and starts the worker if needed.
    void send(HttpRequest* request);

    // Ends the client: queued requests and undelivered responses are dropped
    // without their callbacks, and no callback runs from now on. The client
    // must not be used afterwards.
    void destroyInstance();

    // The limits in seconds for connecting and for a whole transfer, shared by
    // every client and read when a transfer starts (30 and 60 at first). A
    // request may carry limits of its own instead.
    // How long one second of the time limits lasts, in milliseconds: 1000,
    // unless a test shortens it to run into a limit quickly.
    static void setMillisecondsPerSecond(long milliseconds);
    static long getMillisecondsPerSecond();

    static void setTimeoutForConnect(int seconds);
    static int getTimeoutForConnect();
    static void setTimeoutForRead(int seconds);
    static int getTimeoutForRead();

    // Takes the oldest download-progress record; false when there is none.
    bool popDownloadProgress(HttpDownloadProgress& record);

    // Certificates of the authorities that HTTPS peers must be signed by; empty
    // (the default) means the system's authorities.
    std::string getCaFile();
    void setCaFile(const std::string& file);
    // Where cookies are read from and kept between transfers; empty (the
    // default) keeps none.
    std::string getCookieFile();
    void setCookieFile(const std::string& file);

protected:
    virtual ~HttpClient();

private:
    void networkThread();
    void processResponse(HttpTransfer& transfer);
    void deliverNextResponse();
    void addHolder();
    void dropHolder();

    bool m_workerStarted = false;

    std::mutex m_holderMutex;
    int m_holders = 1;

    // Retained until destroyInstance, so that it outlives the client's use
    // of it whatever happens to the Director.
    std::mutex m_schedulerMutex;
    Scheduler* m_scheduler;

    std::mutex m_requestMutex;
    std::condition_variable m_wakeUp;
    std::deque<std::unique_ptr<HttpTransfer>> m_requests;
    bool m_stopping = false;

    std::mutex m_responseMutex;
    std::deque<std::unique_ptr<HttpTransfer>> m_responses;

    std::mutex m_caFileMutex;
    std::string m_caFile;
    std::mutex m_cookieFileMutex;
    std::string m_cookieFile;

    HttpProgressQueue m_progress;

    // Worker only.
    char m_errorBuffer[256] = {};

    // Main thread only: the responses of every request sent and not yet
    // delivered, in the order sent, which is the order they finish in.
    std::deque<HttpResponse*> m_pending;
    bool m_destroyed = false;
};

}  // namespace network
}  // namespace engine
