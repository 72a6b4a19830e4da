#pragma once

#include <string>
#include <utility>
#include <vector>

namespace installer {

// What an installation left on the machine: a line "name=value" per value
// ("InstDir", "AppPath", the six "Uninstall" values, an "Entry" per desktop
// entry made). The file is replaced whole.
class InstallRecord {
public:
    // $XDG_CONFIG_HOME/Quorvan/install.record; empty without a home folder.
    static std::string defaultPath();

    // False when the file cannot be read (a missing record is empty).
    bool read(const std::string& path);
    bool write(const std::string& path) const;

    // The first value of the name; empty when there is none.
    std::string value(const std::string& name) const;
    std::vector<std::string> values(const std::string& name) const;
    // The recorded "InstDir" when it is an absolute folder without ".."
    // parts; empty otherwise, so that a damaged record names nothing to
    // remove.
    std::string installFolder() const;
    // Adds a value; texts with a line break or a NUL are refused.
    bool add(const std::string& name, const std::string& value);

private:
    std::vector<std::pair<std::string, std::string>> m_values;
};

}  // namespace installer
