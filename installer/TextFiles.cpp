/*
 * Stores UTF-8 strings as UTF-16LE files, reads them back, and cuts strings at a separator. A text
 * goes through the two file functions unchanged as long as its stored form fits the read limit.
 */
#include "installer/TextFiles.h"

#include "os/FileIO.h"
#include "os/TextEncoding.h"

#include <fcntl.h>
#include <unistd.h>

namespace installer {

bool writeTextFile(const std::string& path, const std::string& text)
{
    std::string units;
    if (!text.empty() && !os::convertEncoding("UTF-8", "UTF-16LE", text.data(), text.size(), units))
        return false;
    return os::writeFileAtomically(path, units.data(), units.size(), 0644);
}

std::string readTextFile(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    std::string bytes(kTextFileLimit, '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = read(fd, &bytes[done], bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(fd);
    // An odd last byte is half a code unit, so 7 bytes read become 6 before decoding.
    bytes.resize(done & ~size_t(1));
    std::string text;
    if (bytes.empty() || !os::convertEncoding("UTF-16LE", "UTF-8", bytes.data(), bytes.size(), text))
        return std::string();
    return text;
}

std::vector<std::string> splitString(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // "a;;b" gives "a" and "b": the empty span at 2 is skipped, and start ends at 5, past the size
    // of 4.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace installer
