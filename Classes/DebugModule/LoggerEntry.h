#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>

namespace applog {

constexpr uint32_t kNoSizeLimit = 0xFFFFFFFFu;

// One logger of the manager. Switches and level are read by every logging
// thread without a lock, hence atomic; the texts and the file state change
// under the manager's write lock.
struct LoggerEntry {
    std::string key;
    std::string name;
    std::string path = "./log/";
    std::string fileName;
    std::atomic<int> level{1};
    std::atomic<bool> display{true};
    std::atomic<bool> outFile{true};
    std::atomic<bool> monthDir{false};
    std::atomic<uint32_t> limitSize{100};  // MB, kNoSizeLimit: none
    std::atomic<bool> enabled{false};
    std::atomic<bool> fileLine{true};
    std::atomic<int64_t> reserve{0};  // seconds old files survive, 0: kept
    int64_t fileCreateTime = 0;
    uint32_t fileIndex = 0;
    uint64_t fileBytes = 0;
    std::FILE* file = nullptr;
    std::deque<std::pair<int64_t, std::string>> history;  // files written, oldest first
};

}  // namespace applog
