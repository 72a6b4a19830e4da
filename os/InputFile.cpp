/*
 * Reads a regular file through a descriptor that the object owns from constructor to destructor. A
 * failed open is not reported by itself: the descriptor stays at -1, and then the size is -1 and
 * reads give 0 bytes. Successive reads carry on from the file's current position.
 */
#include "os/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

InputFile::InputFile(const std::string& path)
{
    // Not blocking, so that a pipe does not hang the open before it is refused.
    m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    // The open descriptor is checked, not the path, so the answer holds for the very file that
    // will be read.
    if (m_fd >= 0 && (fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(m_fd);
        m_fd = -1;
    }
}

InputFile::~InputFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

int64_t InputFile::size() const
{
    struct stat info;
    if (m_fd < 0 || fstat(m_fd, &info) != 0)
        return -1;
    return int64_t(info.st_size);
}

size_t InputFile::read(void* buffer, size_t size)
{
    size_t done = 0;
    while (m_fd >= 0 && done < size) {
        ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

}  // namespace os
