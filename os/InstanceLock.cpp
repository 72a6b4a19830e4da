/*
 * Turns a name into a lock file in the runtime folder and holds an exclusive flock on it for as
 * long as the descriptor stays open. Releasing closes the descriptor and leaves the file in place.
 */
#include "os/InstanceLock.h"

#include "os/Folders.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace os {

InstanceLock::InstanceLock(const std::string& name)
{
    const std::string folder = runtimeFolder();
    if (folder.empty() || !isPlainName(name))
        return;
    const std::string path = folder + name + ".lock";
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and the lock with
    // it.
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return;
    int locked;
    do
        locked = flock(file, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        close(file);
        return;
    }
    m_file = file;
}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release()
{
    if (m_file < 0)
        return;
    close(m_file);
    // With -1 stored, a second release, or the destructor after one, does nothing.
    m_file = -1;
}

}  // namespace os
