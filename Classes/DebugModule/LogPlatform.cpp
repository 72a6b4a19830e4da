/*
 * Answers the logger's questions about the process, its thread and local time through Linux and
 * POSIX calls.
 */
#include "Classes/DebugModule/LogPlatform.h"

#include <filesystem>
#include <system_error>

#include <sys/syscall.h>
#include <unistd.h>

namespace applog {

bool isConsoleOutput() { return isatty(STDOUT_FILENO) == 1; }

std::string programFileName()
{
    std::error_code error;
    // The link names the running executable; a failed read gives the empty string.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.filename().string();
}

uint32_t currentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

std::tm localDateTime(int64_t time)
{
    const time_t seconds = static_cast<time_t>(time);
    std::tm local{};
    // Fills the caller's own structure, so threads share no buffer.
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace applog
