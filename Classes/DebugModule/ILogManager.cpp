/*
 * Formats printf-style text into fixed-size records and passes finished lines to the process's one
 * logger. logFormat takes, fills and pushes a record itself, while appendLogText extends one that
 * the caller holds.
 */
#include "Classes/DebugModule/ILogManager.h"

#include "Classes/DebugModule/LogerManager.h"

#include <cstdarg>
#include <cstdio>

namespace applog {

namespace {

void appendLogTextV(LogRecord* record, const char* format, va_list args)
{
    const uint32_t room = LOG_TEXT_SIZE - record->length;
    if (room == 0)
        return;
    // Returns the length the full text would need, even when it was cut, hence the limit below.
    const int written = std::vsnprintf(record->text + record->length, room, format, args);
    if (written < 0)
        return;
    // A text that does not fit fills the whole room.
    record->length += static_cast<uint32_t>(written) < room ? static_cast<uint32_t>(written) : room;
}

}  // namespace

void ILogManager::setAllOutputs(bool, bool) {}

ILogManager* getLogManager()
{
    static LogerManager manager;
    return &manager;
}

void appendLogText(LogRecord* record, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    appendLogTextV(record, format, args);
    va_end(args);
}

void logFormat(int level, const char* file, const char* function, int line, const char* format, ...)
{
    ILogManager* manager = getLogManager();
    // Tested first, so a refused line takes no record and formats nothing.
    if (!manager->isLogEnabled(0, level))
        return;
    LogRecord* record = manager->makeLogRecord(0, level);
    va_list args;
    va_start(args, format);
    appendLogTextV(record, format, args);
    va_end(args);
    // The push gives the record back to the pool, so it must not be used afterwards.
    manager->pushLogRecord(record, file, function, line);
}

}  // namespace applog
