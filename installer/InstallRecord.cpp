/*
 * Keeps the install record as an ordered list of name and value pairs, read from and written to a
 * text file. Names may repeat, so a lookup takes either the first match or all of them in file
 * order. Reading is lenient and skips lines it cannot use, while adding is strict, so that what is
 * written reads back the same.
 */
#include "installer/InstallRecord.h"

#include "os/FileIO.h"
#include "os/Folders.h"
#include "os/UserDirs.h"

#include <fstream>
#include <sstream>

namespace installer {

std::string InstallRecord::defaultPath()
{
    std::string config = os::userConfigFolder();
    return config.empty() ? std::string() : config + "/Quorvan/install.record";
}

// Old values are dropped first, so after a failed read the record is empty rather than stale.
bool InstallRecord::read(const std::string& path)
{
    m_values.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return os::pathKind(path) == os::PathKind::Missing;
    std::string line;
    while (std::getline(file, line)) {
        // The first "=" splits the line, so a value may contain more of them: "a=b=c" gives "a"
        // and "b=c".
        size_t equals = line.find('=');
        // A NUL would cut the value short where the system reads it.
        if (equals != std::string::npos && equals > 0 && line.find('\0') == std::string::npos)
            m_values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return true;
}

bool InstallRecord::write(const std::string& path) const
{
    size_t slash = path.find_last_of('/');
    // The parent folder must exist before the file can be written; a path directly under the root
    // needs none made.
    if (slash != std::string::npos && slash > 0 && !os::makeFolders(path.substr(0, slash)))
        return false;
    std::ostringstream text;
    for (const auto& entry : m_values)
        text << entry.first << '=' << entry.second << '\n';
    const std::string bytes = text.str();
    return os::writeFileAtomically(path, bytes.data(), bytes.size(), 0644);
}

std::string InstallRecord::value(const std::string& name) const
{
    for (const auto& entry : m_values)
        if (entry.first == name)
            return entry.second;
    return std::string();
}

std::vector<std::string> InstallRecord::values(const std::string& name) const
{
    std::vector<std::string> found;
    for (const auto& entry : m_values)
        if (entry.first == name)
            found.push_back(entry.second);
    return found;
}

std::string InstallRecord::installFolder() const
{
    const std::string folder = value("InstDir");
    if (folder.empty() || folder[0] != '/')
        return std::string();
    // Compares whole parts between slashes: "/opt/../x" is refused at its second part, while
    // "/opt/..x" passes.
    for (size_t start = 1; start <= folder.size();) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        if (folder.compare(start, end - start, "..") == 0)
            return std::string();
        start = end + 1;
    }
    return folder;
}

bool InstallRecord::add(const std::string& name, const std::string& value)
{
    // The explicit length 3 keeps the NUL in the set; without it the string would end before it.
    static const std::string kBreaks("\r\n\0", 3);
    if (name.empty() || name.find_first_of("=\r\n") != std::string::npos || name.find('\0') != std::string::npos ||
        value.find_first_of(kBreaks) != std::string::npos)
        return false;
    m_values.emplace_back(name, value);
    return true;
}

}  // namespace installer
