/*
 * Builds the text of the floater's autostart entry and reads the program path back out of one.
 * Writing puts two layers on the path, first the quoting of an Exec argument and then the escapes
 * of a string value. Reading takes them off in the opposite order, so a change to one side needs
 * its match on the other.
 */
#include "floater/data/AutostartEntry.h"

#include "os/UserDirs.h"

#include <cstring>
#include <sstream>

namespace {

// Characters that make an Exec argument need quotes.
constexpr const char* RESERVED = " \t\n\"'\\><~|&;$*?#`()";

// The path /opt/a b gains quotes around it, while /opt/ab stays bare. A percent sign is doubled in
// both cases, because a single one starts a field code in an Exec line.
std::string quotedArgument(const std::string& argument)
{
    std::string out;
    const bool quoted = argument.find_first_of(RESERVED) != std::string::npos;
    if (quoted)
        out += '"';
    for (char c : argument) {
        // Within double quotes these four characters keep a special meaning and need a backslash;
        // outside quotes none of them can occur, as each is in RESERVED.
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
        if (c == '%')
            out += '%';
    }
    if (quoted)
        out += '"';
    return out;
}

// The escapes of every string value, applied after the quoting.
std::string escapedValue(const std::string& value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string unescapedValue(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // An unknown escape keeps both of its characters.
        default:
            out += '\\';
            out += next;
            break;
        }
    }
    return out;
}

// The first argument of an unescaped Exec value; false when its quotes or
// percent signs are broken.
bool firstArgument(const std::string& exec, std::string& argument)
{
    argument.clear();
    size_t i = 0;
    const bool quoted = !exec.empty() && exec[0] == '"';
    if (quoted)
        ++i;
    for (; i < exec.size(); ++i) {
        char c = exec[i];
        // The closing quote ends the argument; whatever follows it is ignored.
        if (quoted && c == '"')
            return true;
        if (!quoted && c == ' ')
            return true;
        if (quoted && c == '\\') {
            if (++i == exec.size() || !std::strchr("\"`$\\", exec[i]))
                return false;
            c = exec[i];
        } else if (c == '%') {
            // Only the doubled percent sign is a plain character. A field code such as %u makes
            // the whole argument unreadable.
            if (++i == exec.size() || exec[i] != '%')
                return false;
        }
        argument += c;
    }
    // The text ended without a closing quote or a space: fine for a bare argument, broken for a
    // quoted one.
    return !quoted;
}

}  // namespace

std::string autostartEntryPath()
{
    const std::string config = os::userConfigFolder();
    return config.empty() ? std::string() : config + "/autostart/QuorvanFloater.desktop";
}

std::string autostartEntryText(const std::string& program)
{
    // A dollar sign in the path becomes \$ by the quoting and \\$ by the escaping, which is what
    // the file holds.
    return "[Desktop Entry]\nType=Application\nName=QuorvanFloater\nExec=" + escapedValue(quotedArgument(program)) +
           "\n";
}

std::string autostartEntryProgram(const std::string& entry)
{
    std::istringstream lines(entry);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[') {
            // Exec lines of other groups, such as those of desktop actions, do not count.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.compare(0, 5, "Exec=") != 0)
            continue;
        // The first Exec line of the main group decides; if it is broken, no later one is tried.
        std::string program;
        return firstArgument(unescapedValue(line.substr(5)), program) ? program : std::string();
    }
    return std::string();
}
