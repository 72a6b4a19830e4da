/*
 * Formats a printf-style message into one line and writes it to standard error; `log` also offers
 * it to a console and, through the scheduler, to a window hook. These outlets are optional and
 * share one mutex.
 */
#include "engine/core/Log.h"

#include "engine/core/DebugStringSink.h"
#include "engine/core/Scheduler.h"
#include "engine/core/StringUtils.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

namespace {

constexpr size_t kLineBuffer = 16384;

// Guards the outlets: they may go while another thread is logging.
std::mutex s_outletsMutex;
DebugStringSink* s_console = nullptr;
Scheduler* s_scheduler = nullptr;
LogWindowHook s_windowHook = nullptr;

// The message cut to 16,380 characters, with a newline; empty when the format
// cannot be applied.
std::string formatLine(const char* format, va_list args)
{
    char buffer[kLineBuffer];
    if (vsnprintf(buffer, kLineBuffer - 3, format, args) < 0)
        return std::string();
    return std::string(buffer) + "\n";
}

void writeToStandardError(const std::string& line)
{
    std::string text = StringUtils::utf8ToAnsi(line);
    fwrite(text.data(), 1, text.size(), stderr);
    fflush(stderr);
}

}  // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    // Only a failed format is empty; an empty message still has its newline.
    if (line.empty())
        return;
    writeToStandardError(line);
    std::lock_guard<std::mutex> lock(s_outletsMutex);
    // The line is copied into the function, which may outlive this call. The scheduler must queue
    // it, not run it at once: sendLogToWindow locks the mutex held here.
    if (s_windowHook && s_scheduler)
        s_scheduler->performFunctionInEngineThread([line] { sendLogToWindow(line.c_str()); });
    if (s_console)
        s_console->queueDebugString(line.c_str());
}

void logToDebugger(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    if (!line.empty())
        writeToStandardError(line);
}

void sendLogToWindow(const char* text)
{
    LogWindowHook hook = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_outletsMutex);
        hook = s_windowHook;
    }
    // Called without the lock, so the hook may itself log.
    if (hook)
        hook(text);
}

void setLogWindowHook(LogWindowHook hook)
{
    std::lock_guard<std::mutex> lock(s_outletsMutex);
    s_windowHook = hook;
}

void setLogOutlets(DebugStringSink* console, Scheduler* scheduler)
{
    // `log` uses both pointers under this lock, so once null has been set here it no longer
    // touches the old objects.
    std::lock_guard<std::mutex> lock(s_outletsMutex);
    s_console = console;
    s_scheduler = scheduler;
}

}  // namespace engine
