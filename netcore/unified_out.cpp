/*
 * Formats printf-style log lines and hands them to one process-wide sink, the object that last ran
 * the default constructor. The level functions generated at the end go through out(), which drops
 * a line when there is no sink or its level is below the minimum.
 */
#include "netcore/unified_out.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<unified_out*> g_sink{nullptr};
std::atomic<int> g_minimumLevel{0};
}

unified_out::unified_out() { g_sink.store(this); }

// A copy does not register itself, so the sink stays the same.
unified_out::unified_out(const unified_out&) {}

unified_out& unified_out::operator=(const unified_out&) { return *this; }

unified_out::~unified_out()
{
    unified_out* self = this;
    // Clears the sink only if it is still this object: with A made before B, destroying A leaves B
    // in place.
    g_sink.compare_exchange_strong(self, nullptr);
}

void unified_out::LogString(int, const char*) {}

void unified_out::setLogLevel(int level) { g_minimumLevel.store(level); }

void unified_out::make_all_out(char* buffer, size_t size, const char* format, va_list args)
{
    if (buffer == nullptr || size == 0)
        return;
    // Longer text is cut to size - 1 characters and terminated; a format error gives an empty
    // line.
    if (vsnprintf(buffer, size, format, args) < 0)
        buffer[0] = '\0';
}

void unified_out::out(int level, const char* format, va_list args)
{
    unified_out* sink = g_sink.load();
    if (sink == nullptr || g_minimumLevel.load() > level)
        return;
    char line[kLineBufferSize];
    make_all_out(line, sizeof line, format, args);
    sink->LogString(level, line);
}

#define UNIFIED_OUT_LEVEL(name, level)              \
    void unified_out::name(const char* format, ...) \
    {                                               \
        va_list args;                               \
        va_start(args, format);                     \
        out(level, format, args);                   \
        va_end(args);                               \
    }

UNIFIED_OUT_LEVEL(debug_out, SOCKET_LOG_DEBUG)
UNIFIED_OUT_LEVEL(info_out, SOCKET_LOG_INFO)
UNIFIED_OUT_LEVEL(warning_out, SOCKET_LOG_WARNING)
UNIFIED_OUT_LEVEL(error_out, SOCKET_LOG_ERROR)
UNIFIED_OUT_LEVEL(alarm_out, SOCKET_LOG_ALARM)
UNIFIED_OUT_LEVEL(fatal_out, SOCKET_LOG_FATAL)
