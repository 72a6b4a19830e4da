#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

// A regular file open for reading; closed when the object goes.
class InputFile {
public:
    // Opens the file; anything but a regular file (a folder, a pipe) is not opened.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Size from the open file's status, -1 when unknown.
    int64_t size() const;
    // Reads up to `size` bytes; fewer only at the end of the file or on an error.
    size_t read(void* buffer, size_t size);

private:
    int m_fd = -1;
};

}  // namespace os
