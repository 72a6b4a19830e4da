/*
 * Manages a malloc'd block with one owner at a time: copies allocate their own bytes, while moves
 * and takeBuffer() leave the source empty so that its destructor frees nothing.
 */
#include "engine/core/Data.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {

const Data Data::Null;

// The member initialisers have already set the pointer to null, so the clear() inside copy() frees
// nothing here.
Data::Data(const Data& other) { copy(other.m_bytes, other.m_size); }

Data::Data(Data&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

Data::~Data() { clear(); }

Data& Data::operator=(const Data& other)
{
    if (this != &other)
        copy(other.m_bytes, other.m_size);
    return *this;
}

Data& Data::operator=(Data&& other) noexcept
{
    if (this != &other) {
        clear();
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void Data::copy(const unsigned char* bytes, ptrdiff_t size)
{
    // The old block is freed before the new bytes are read, so `bytes` must not point into it. A
    // failed malloc leaves the block empty.
    clear();
    if (size <= 0 || !bytes)
        return;
    m_bytes = static_cast<unsigned char*>(malloc(size_t(size)));
    if (!m_bytes)
        return;
    memcpy(m_bytes, bytes, size_t(size));
    m_size = size;
}

void Data::fastSet(unsigned char* bytes, ptrdiff_t size)
{
    m_bytes = bytes;
    m_size = size;
}

void Data::clear()
{
    free(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
}

unsigned char* Data::takeBuffer(ptrdiff_t* size)
{
    if (size)
        *size = m_size;
    m_size = 0;
    return std::exchange(m_bytes, nullptr);
}

}  // namespace engine
