#pragma once

#include "engine/network/HttpDownloadProgress.h"

#include <deque>
#include <mutex>

namespace engine {
namespace network {

// Progress records of one client, filled by its worker and read by the main
// thread. Consecutive records of one download collapse into the last one, so
// a reader that polls once a frame sees the newest state, not a backlog.
class HttpProgressQueue {
public:
    void push(const HttpDownloadProgress& record);
    // Takes the oldest record; false when there is none.
    bool pop(HttpDownloadProgress& record);

private:
    std::mutex m_mutex;
    std::deque<HttpDownloadProgress> m_records;
};

}  // namespace network
}  // namespace engine
