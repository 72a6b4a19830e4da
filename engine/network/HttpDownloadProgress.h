#pragma once

#include <string>

namespace engine {
namespace network {

// Where a download with progress stands: the request's tag, the announced
// length and the bytes received so far.
struct HttpDownloadProgress {
    std::string tag;
    int total = 0;
    int received = 0;
};

}  // namespace network
}  // namespace engine
