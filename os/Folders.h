#pragma once

#include <string>

namespace os {

// The folder that holds the running program, with a trailing "/"; empty when
// it cannot be found.
std::string programFolder();

// The running program's file name, without its folder; empty when it cannot
// be found.
std::string programFileName();

// The running program's full path (from "/proc/self/exe"); empty when it
// cannot be read.
std::string programPath();

// The user's data folder, $XDG_DATA_HOME ("~/.local/share" when it is unset
// or relative), without a trailing "/"; empty when the user has no home
// folder.
std::string userDataFolder();

// The per-user folder of the program's own files, "$XDG_DATA_HOME/Quorvan/"
// ("~/.local/share/Quorvan/" when XDG_DATA_HOME is unset or relative), with a
// trailing "/"; empty when the user has no home folder. Every call makes the
// folder with its missing parents; `ready` tells whether it is a folder now.
std::string writableFolder(bool* ready);

// The user's folder for sockets and locks of running programs, with a
// trailing "/": $XDG_RUNTIME_DIR when it is a folder of the user's own that
// no one else may enter, else such a folder under the temporary folder
// ("quorvan-<user id>", made with mode 0700); empty when none can be had.
std::string runtimeFolder();

// Whether the name fits a file of the runtime folder: 1 to 64 letters,
// digits, '_' or '-'.
bool isPlainName(const std::string& name);

// Makes a folder with its missing parents. True when the path is a folder
// afterwards; false when a piece could not be made or exists as a file.
bool makeFolders(const std::string& path);

}  // namespace os
