#pragma once

#include <cstddef>

namespace engine {

// An owned block of bytes (malloc'd, freed with free). Empty when the pointer
// is null or the size is 0.
class Data {
public:
    // The empty block that getters hand out by default.
    static const Data Null;

    constexpr Data() = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return m_bytes; }
    ptrdiff_t getSize() const { return m_size; }
    bool isNull() const { return m_bytes == nullptr || m_size == 0; }

    // Replaces the bytes by a copy; nothing is allocated for a size of 0 or
    // less, which leaves the block empty.
    void copy(const unsigned char* bytes, ptrdiff_t size);
    // Takes over a malloc'd block without copying. The bytes held before are
    // NOT freed: callers use fastSet(nullptr, 0) to take a block back.
    void fastSet(unsigned char* bytes, ptrdiff_t size);
    // Frees the bytes.
    void clear();
    // Hands the bytes to the caller (who frees them) and leaves the block
    // empty; the size goes to `size` when it is not null.
    unsigned char* takeBuffer(ptrdiff_t* size);

private:
    unsigned char* m_bytes = nullptr;
    ptrdiff_t m_size = 0;
};

}  // namespace engine
