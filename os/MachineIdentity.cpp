/*
 * Supplies the system's stored identifier and random bytes from the kernel. The identifier is
 * checked for its form before use, so a malformed first file leads on to the second just as a
 * missing one does.
 */
#include "os/MachineIdentity.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <sys/random.h>

namespace os {

std::string readMachineId(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line) || line.size() != 32)
        return std::string();
    // The cast matters: the character functions are undefined for negative values, which a plain
    // char can hold.
    for (char& c : line) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::string();
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return line;
}

std::string machineId()
{
    std::string id = readMachineId("/etc/machine-id");
    return id.empty() ? readMachineId("/var/lib/dbus/machine-id") : id;
}

bool randomBytes(void* buffer, size_t count)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        ssize_t got = getrandom(bytes, count, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // getrandom may give fewer bytes than asked for, so the loop goes on behind those already
        // filled.
        bytes += got;
        count -= size_t(got);
    }
    return true;
}

} // namespace os
