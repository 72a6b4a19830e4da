#pragma once

#include "Classes/DebugModule/LogerManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// A clock the tests move by hand, at kStartMs when a test begins.
constexpr int64_t kStartMs = 1709647629042;  // 2024-03-05 14:07:09.042 UTC

inline std::atomic<int64_t>& fakeNow()
{
    static std::atomic<int64_t> now{kStartMs};
    return now;
}

inline int64_t fakeClock() { return fakeNow().load(); }

// strftime of a time's local date and time.
inline std::string localTimeText(const char* format, int64_t milliseconds)
{
    const time_t seconds = static_cast<time_t>(milliseconds / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

inline std::string programName()
{
    return std::filesystem::read_symlink("/proc/self/exe").filename().string();
}

// The name of the run's log file with the given index.
inline std::string logFileName(unsigned index)
{
    char number[24];
    std::snprintf(number, sizeof number, "_%03u.log", index);
    return programName() + localTimeText("_%Y%m%d_%H%M%S", kStartMs) + number;
}

// The names of the files below folder, relative to it, sorted.
inline std::vector<std::string> filesBelow(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One line through the pattern every call site follows.
inline bool logLine(applog::ILogManager& manager, int level, const std::string& text, const char* file = "src/Pane.cpp",
                    const char* function = "Pane::draw", int line = 42)
{
    if (!manager.isLogEnabled(0, level))
        return false;
    applog::LogRecord* record = manager.makeLogRecord(0, level);
    applog::appendLogText(record, "%s", text.c_str());
    return manager.pushLogRecord(record, file, function, line);
}

// A manager on the fake clock, writing into a temporary folder.
class LoggerTest : public ::testing::Test {
protected:
    // The next test's manager dates its files when it is made, before SetUp.
    void TearDown() override { fakeNow() = kStartMs; }

    std::string logFolder() const { return m_folder.path() + "log/"; }
    std::string logFile(unsigned index) const { return logFolder() + logFileName(index); }

    TempFolder m_folder;
    applog::LogerManager m_manager{fakeClock};
};
