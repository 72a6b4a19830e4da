#pragma once

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/DebugModule/LockHelper.h"
#include "Classes/DebugModule/LogConfig.h"
#include "Classes/DebugModule/LoggerEntry.h"
#include "Classes/DebugModule/SemHelper.h"
#include "Classes/DebugModule/ThreadHelper.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace applog {

// The logger. Every accepted line is formatted and written on the thread that
// logs it: the logger's file is opened for appending, written and closed
// again, under one lock, so lines of different threads never interleave. The
// writer thread only announces the start, re-reads the configuration file at
// the set interval and switches the loggers off when the logger stops.
class LogerManager : public ThreadHelper, public ILogManager {
public:
    // Milliseconds since 1970-01-01 UTC.
    using Clock = int64_t (*)();
    static int64_t systemClock();

    explicit LogerManager(Clock clock = systemClock);
    ~LogerManager() override;

    void LogString(int level, const char* text) override;
    void setAllOutputs(bool display, bool debugOutput) override;
    bool initMainLogger(const char* folder, int level) override;
    bool Config(const char* fileName) override;
    bool configText(const char* text) override;
    int CreateLogger(const char* key) override;
    bool startWriter() override;
    bool stopWriter() override;
    int lookupLogger(const char* key) override;
    bool isLogEnabled(int id, int level) override;
    bool pushLogRecord(LogRecord* record, const char* file, const char* function, int line) override;
    bool setLoggerEnabled(int id, bool enabled) override;
    bool changeLoggerName(int id, const char* name) override;
    bool changeLoggerPath(int id, const char* path) override;
    bool changeLoggerLevel(int id, int level) override;
    bool changeLoggerFileLine(int id, bool enabled) override;
    bool changeLoggerDisplay(int id, bool enabled) override;
    bool changeLoggerOutFile(int id, bool enabled) override;
    bool changeLoggerLimitSize(int id, uint32_t megabytes) override;
    bool changeLoggerMonthDir(int id, bool enabled) override;
    bool changeLoggerReserve(int id, int64_t seconds) override;
    bool setConfigCheckInterval(int seconds) override;
    bool reloadConfig() override;
    bool queryLoggerEnabled(int id) override;
    uint64_t countWrittenLines() override;
    uint64_t countWrittenBytes() override;
    uint64_t countQueuedRecords() override;
    uint64_t countDequeuedRecords() override;
    int countActiveLoggers() override;
    LogRecord* makeLogRecord(int id, int level) override;
    void freeLogRecord(LogRecord* record) override;
    void setLogHook(LogHook hook) override;

    void threadMain() override;
    // Like pushLogRecord without the source location.
    virtual bool writeRecordNow(LogRecord* record);

    // Records given back and kept for reuse (at most 200).
    size_t pooledRecords();

private:
    bool validId(int id) const;
    bool applyLoggerChange(int id, LoggerChange kind, int64_t value, const char* text);
    bool writeRecord(LogRecord* record, bool withSource, const char* file, const char* function, int line);
    void writeLine(int level, const char* text, const char* function, int line);
    bool openLogger(const LogRecord& record);
    bool closeLogger(int id);
    void buildFileName(LoggerEntry& logger, int level);
    void forgetOldFiles(LoggerEntry& logger);
    void printColoured(const char* text, int level);
    bool applyConfig(const std::string& text, bool creating);
    int createLogger(const std::string& key);
    void freePool();
    int64_t nowSeconds() const;

    const Clock m_clock;
    LogHook m_logHook = nullptr;
    int m_defaultLevel = LOG_LEVEL_DEBUG;
    std::atomic<bool> m_running{false};
    SemHelper m_startSignal;
    SemHelper m_wakeSignal;  // cuts the writer thread's pause short at stop
    std::atomic<int> m_configCheckInterval{0};

    // Guards the key map, the growth of lastId and the configuration state.
    std::mutex m_idLock;
    uint32_t m_configChecksum = 0;
    std::string m_configFile;
    std::map<std::string, int> m_loggerIds;
    std::atomic<int> m_lastId{0};

    std::string m_processName = "process";
    std::string m_rootFolder;
    LoggerEntry m_loggers[LOGGER_MAX];

    // The locks sit on cache lines of their own.
    alignas(256) LockHelper m_writeLock;
    alignas(256) LockHelper m_poolLock;
    std::vector<LogRecord*> m_pool;
    alignas(256) LockHelper m_consoleLock;
    alignas(256) std::atomic<uint64_t> m_writtenLines{0};
    std::atomic<uint64_t> m_writtenBytes{0};
};

}  // namespace applog
