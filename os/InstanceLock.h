#pragma once

#include <string>

namespace os {

// What stands for a named mutex that keeps a second copy of a program from
// running: the lock on the file "<name>.lock" in the user's runtime folder.
// One process of the user holds it at a time; it is released when the
// holder lets it go or ends, however it ends.
class InstanceLock {
public:
    // Tries to take the lock at once. The name is plain (letters, digits,
    // '_' and '-').
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the lock, or it could not be taken.
    bool held() const { return m_file >= 0; }
    void release();

private:
    int m_file = -1;
};

}  // namespace os
