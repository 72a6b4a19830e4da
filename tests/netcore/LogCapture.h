/*
 * Keeps log lines in memory, in order and with their levels, so a test can check them. One mutex
 * guards the list.
 */
#pragma once

#include "netcore/unified_out.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A sink that records every line the network core hands it.
class LogCapture : public unified_out {
public:
    explicit LogCapture(int level = 0) { setLogLevel(level); }

    void LogString(int level, const char* text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.emplace_back(level, text);
    }

    // Returns a copy, so a caller can walk the lines while other threads log.
    std::vector<std::pair<int, std::string>> lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

    size_t count() { return lines().size(); }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int, std::string>> m_lines;
};
