#pragma once

#include <string>

// The desktop entry that starts the floater when the user logs in:
// "QuorvanFloater.desktop" in the autostart folder of the user's
// configuration folder. Its Exec line names the whole program path, quoted
// and escaped by the desktop-entry rules where the path needs it, so that the
// path reads back exactly.

// The entry's path; empty when the user has no configuration folder.
std::string autostartEntryPath();

// The whole entry for the program.
std::string autostartEntryText(const std::string& program);

// The program that the entry's Exec line starts; empty when the entry has
// none or it cannot be read.
std::string autostartEntryProgram(const std::string& entry);
