#pragma once

#include <cstdint>

// Installs the process's crash handler. From then on a fatal signal
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) or an exception that nothing
// catches writes a crash report "<version>_<user id>_<YYYYMMDD>_<HHMMSS>.dmp"
// into the writable folder, starts the uploader "crashsend" from the
// program's folder with the report's path and the upload address, and ends
// the process with a non-zero status. Everything the handler needs is
// prepared here. False (and a log line) when it could not be installed.
bool InstallCrashHandler(const char* versionText);

// The signed-in user's id, named in the report's file name (0 before sign-in).
void setCrashUserId(uint64_t userId);

// The address the report is uploaded to; the report's file name is appended.
// Without one the uploader receives the bare file name.
void setCrashUploadAddress(const char* address);
