#pragma once

namespace engine {

class DebugStringSink;
class Scheduler;

// The engine's printf-style diagnostic line; a newline is appended and a
// message is cut to its first 16,380 characters. Any thread may log: the line
// goes to the standard error at once, is offered to the console's debug
// strings, and is handed to the main thread for the program's own main
// window. The logging thread never waits for the main thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same line to the standard error only.
void logToDebugger(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Main thread: passes one finished line (UTF-8, with its newline) to the
// program's own main window, as a copy-data message with data word 1.
void sendLogToWindow(const char* text);

// The step of sendLogToWindow that reaches the main window; set while the
// main window exists, null otherwise (then no line is handed over at all).
using LogWindowHook = void (*)(const char* text);
void setLogWindowHook(LogWindowHook hook);

// Which console sees the lines and whose main-thread queue carries them to
// the window; set by the Director, which owns both, and cleared (null)
// before they go. Until then lines reach the standard error only.
void setLogOutlets(DebugStringSink* console, Scheduler* scheduler);

}  // namespace engine
