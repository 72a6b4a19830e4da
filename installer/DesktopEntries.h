#pragma once

#include <string>
#include <vector>

namespace installer {

// The names of the program's desktop entries.
extern const char kProgramEntryName[];    // "Quorvan.desktop"
extern const char kUninstallEntryName[];  // "卸载Quorvan.desktop"
// The program's icon among the installed files.
extern const char kIconName[];            // "Quorvan.png"

// The folder of the program's menu entries,
// "$XDG_DATA_HOME/applications/Quorvan-Tessal"; empty without a home folder.
std::string menuEntryFolder();

// Writes a desktop entry at `path` that starts the program `target` (no
// arguments) in the target's folder, shown with the picture `icon` (an
// absolute path). False when it cannot be written.
bool createDesktopEntry(const std::string& target, const std::string& path, const std::string& title,
                        const std::string& icon);

// Whether the path names one of the program's own entries (its file name is
// one of the two above); only such files are ever removed from a record.
bool isOwnDesktopEntry(const std::string& path);

}  // namespace installer
