/*
 * Builds the text of a desktop entry and writes it in one atomic step, and recognises the
 * program's own entries by file name. The names defined here serve as the list that
 * isOwnDesktopEntry checks against.
 */
#include "installer/DesktopEntries.h"

#include "os/FileIO.h"
#include "os/Folders.h"

namespace installer {

const char kProgramEntryName[] = "Quorvan.desktop";
const char kUninstallEntryName[] = "卸载Quorvan.desktop";
const char kIconName[] = "Quorvan.png";

namespace {

// A path as one quoted argument of an "Exec" line.
std::string quotedArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        // Escaped for the quoted argument, and that escape once more for the
        // entry file's own string escapes.
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        // With the character added below, one backslash becomes four; a dollar sign gets two
        // backslashes before it.
        if (c == '\\')
            quoted += "\\\\\\";
        // A single percent sign would start a field code in an Exec line, so it is doubled.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string menuEntryFolder()
{
    std::string data = os::userDataFolder();
    return data.empty() ? std::string() : data + "/applications/Quorvan-Tessal";
}

bool createDesktopEntry(const std::string& target, const std::string& path, const std::string& title,
                        const std::string& icon)
{
    // Entry values end at the line break, so one inside the target or icon would start a new line
    // of the file.
    if (target.find_first_of("\r\n") != std::string::npos || icon.find_first_of("\r\n") != std::string::npos)
        return false;
    size_t slash = target.find_last_of('/');
    // "/opt/q/app" gives "/opt/q"; a target without a slash gives an empty Path.
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash);
    std::string text = "[Desktop Entry]\nType=Application\nName=" + title + "\nExec=" + quotedArgument(target) +
                       "\nPath=" + folder + "\nIcon=" + icon + "\nTerminal=false\n";
    // The executable bits are set because some desktops start a launcher only when it has them.
    return os::writeFileAtomically(path, text.data(), text.size(), 0755);
}

bool isOwnDesktopEntry(const std::string& path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name. The folder plays no
    // part in the answer.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name == kProgramEntryName || name == kUninstallEntryName;
}

}  // namespace installer
