#pragma once

#include <cstdarg>
#include <cstddef>

// Levels of the network core's log lines.
enum SOCKET_LOG_LEVEL {
    SOCKET_LOG_DEBUG = 1,
    SOCKET_LOG_INFO = 2,
    SOCKET_LOG_WARNING = 3,
    SOCKET_LOG_ERROR = 4,
    SOCKET_LOG_ALARM = 5,
    SOCKET_LOG_FATAL = 6,
};

// The network core's log facade. It has no output of its own: constructing an
// object of a derived class that overrides LogString registers that object as
// the one sink (the newest wins). Without a sink every line is dropped.
class unified_out {
public:
    static constexpr size_t kLineBufferSize = 4096;

    unified_out();
    unified_out(const unified_out&);
    unified_out& operator=(const unified_out&);
    virtual ~unified_out();

    // Called from any thread, possibly at the same time.
    virtual void LogString(int level, const char* text);

    static void setLogLevel(int level);

    static void debug_out(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void info_out(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void warning_out(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void error_out(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void alarm_out(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void fatal_out(const char* format, ...) __attribute__((format(printf, 1, 2)));

protected:
    static void make_all_out(char* buffer, size_t size, const char* format, va_list args);

private:
    static void out(int level, const char* format, va_list args);
};
