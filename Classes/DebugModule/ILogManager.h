#pragma once

#include "netcore/unified_out.h"

#include <cstdint>

namespace applog {

enum LogLevel {
    LOG_LEVEL_TRACE = 0,
    LOG_LEVEL_DEBUG = 1,
    LOG_LEVEL_INFO = 2,
    LOG_LEVEL_WARN = 3,
    LOG_LEVEL_ERROR = 4,
    LOG_LEVEL_ALARM = 5,
    LOG_LEVEL_FATAL = 6,
};

constexpr int LOGGER_MAX = 10;
constexpr uint32_t LOG_TEXT_SIZE = 65536;

// One line being built. Records come from the manager's pool and go back to
// it when pushed.
struct LogRecord {
    int32_t id;
    uint32_t kind;       // 0: a log line
    uint32_t kindValue;  // 0
    int32_t level;
    int64_t time;  // seconds since 1970-01-01 UTC
    uint32_t milliseconds;
    uint32_t threadId;
    uint32_t length;  // text bytes used
    char text[LOG_TEXT_SIZE + 3];
};

using LogHook = void (*)(const LogRecord&);

// The application's logger: up to LOGGER_MAX named loggers, of which the
// program uses logger 0 "Main". It is also the network core's log sink.
class ILogManager : public unified_out {
public:
    ~ILogManager() override = default;

    virtual void setAllOutputs(bool display, bool debugOutput);
    virtual bool initMainLogger(const char* folder, int level) = 0;
    virtual bool Config(const char* fileName) = 0;
    virtual bool configText(const char* text) = 0;
    virtual int CreateLogger(const char* key) = 0;
    virtual bool startWriter() = 0;
    virtual bool stopWriter() = 0;
    virtual int lookupLogger(const char* key) = 0;
    virtual bool isLogEnabled(int id, int level) = 0;
    virtual bool pushLogRecord(LogRecord* record, const char* file, const char* function, int line) = 0;
    virtual bool setLoggerEnabled(int id, bool enabled) = 0;
    virtual bool changeLoggerName(int id, const char* name) = 0;
    virtual bool changeLoggerPath(int id, const char* path) = 0;
    virtual bool changeLoggerLevel(int id, int level) = 0;
    virtual bool changeLoggerFileLine(int id, bool enabled) = 0;
    virtual bool changeLoggerDisplay(int id, bool enabled) = 0;
    virtual bool changeLoggerOutFile(int id, bool enabled) = 0;
    virtual bool changeLoggerLimitSize(int id, uint32_t megabytes) = 0;
    virtual bool changeLoggerMonthDir(int id, bool enabled) = 0;
    virtual bool changeLoggerReserve(int id, int64_t seconds) = 0;
    virtual bool setConfigCheckInterval(int seconds) = 0;
    virtual bool reloadConfig() = 0;
    virtual bool queryLoggerEnabled(int id) = 0;
    virtual uint64_t countWrittenLines() = 0;
    virtual uint64_t countWrittenBytes() = 0;
    virtual uint64_t countQueuedRecords() = 0;
    virtual uint64_t countDequeuedRecords() = 0;
    virtual int countActiveLoggers() = 0;
    virtual LogRecord* makeLogRecord(int id, int level) = 0;
    virtual void freeLogRecord(LogRecord* record) = 0;
    virtual void setLogHook(LogHook hook) = 0;
};

// The process's one logger, made on the first call.
ILogManager* getLogManager();

// Appends printf-style text behind the record's current length; a text that
// does not fit is cut at the end of the record.
void appendLogText(LogRecord* record, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats one line printf-style into a record of logger 0 and writes it, when
// that logger accepts the level.
void logFormat(int level, const char* file, const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

}  // namespace applog

// Writes one line with the caller's source location, e.g.
// APPLOG(applog::LOG_LEVEL_INFO, "connected to %s", host);
#define APPLOG(level, ...) ::applog::logFormat((level), __FILE__, __func__, __LINE__, __VA_ARGS__)
