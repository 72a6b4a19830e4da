#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Installs the process's crash handler. From then on a fatal signal
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) or an exception that nothing
// catches writes a crash report "<version>_<user id>_<YYYYMMDD>_<HHMMSS>.dmp"
// into the writable folder, starts the uploader "crashsend" from the
// program's folder with the report's path and the upload address, and ends
// the process with a non-zero status. Everything the handler needs is
// prepared here. When the uploader cannot be started, the box program
// "crashbox" beside it shows the English language texts of "runError" and
// "unknowErr" and the handler waits until the user has closed it. False (and
// a log line) when the handler could not be installed.
bool InstallCrashHandler(const char* versionText);

// The signed-in user's id, named in the report's file name (0 before sign-in).
void setCrashUserId(uint64_t userId);

// The configured addresses the report may be uploaded to ("uploaddmp"): one
// of them is picked at the crash and the report's file name appended. With
// none the uploader receives the bare file name. Addresses of 2048 bytes or
// more, and those beyond the eighth, are left out.
void setCrashUploadAddresses(const std::vector<std::string>& addresses);

// What a report made now would carry: the user id and the upload addresses
// in force.
uint64_t crashUserId();
std::vector<std::string> crashUploadAddresses();
