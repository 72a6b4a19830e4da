#pragma once

#include <string>

namespace os {

// The folder that holds the running program, with a trailing "/"; empty when
// it cannot be found.
std::string programFolder();

// The running program's file name, without its folder; empty when it cannot
// be found.
std::string programFileName();

// The per-user folder of the program's own files, "$XDG_DATA_HOME/Quorvan/"
// ("~/.local/share/Quorvan/" when XDG_DATA_HOME is unset or relative), with a
// trailing "/"; empty when the user has no home folder. Every call makes the
// folder with its missing parents; `ready` tells whether it is a folder now.
std::string writableFolder(bool* ready);

// Makes a folder with its missing parents. True when the path is a folder
// afterwards; false when a piece could not be made or exists as a file.
bool makeFolders(const std::string& path);

}  // namespace os
