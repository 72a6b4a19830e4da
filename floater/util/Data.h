#pragma once

#include <cstdint>

// A block of bytes from the C heap, owned by the object and freed with it;
// empty (no block, size 0) when new.
class Data {
public:
    Data() = default;
    ~Data();
    Data(Data&& other) noexcept;
    Data& operator=(Data&& other) noexcept;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // Takes over a block made with malloc, without copying; the block held
    // before is freed.
    void fastSet(unsigned char* bytes, uint32_t size);

    unsigned char* getBytes() const { return m_bytes; }
    uint32_t getSize() const { return m_size; }

private:
    unsigned char* m_bytes = nullptr;
    uint32_t m_size = 0;
};
