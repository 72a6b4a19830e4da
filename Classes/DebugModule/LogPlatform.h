#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The system facilities the logger needs beyond the standard library.
namespace applog {

// True when the standard output is a terminal.
bool isConsoleOutput();

// The running program's file name without its folder; empty when unknown.
std::string programFileName();

uint32_t currentThreadId();

// Breaks a time (seconds since 1970 UTC) into the local date and time.
std::tm localDateTime(int64_t time);

}  // namespace applog
