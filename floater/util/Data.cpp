/*
 * Moves and frees a malloc block so that it has one owner at a time; a moved-from object is left
 * empty.
 */
#include "floater/util/Data.h"

#include <cstdlib>
#include <utility>

Data::~Data()
{
    std::free(m_bytes);
}

Data::Data(Data&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)), m_size(std::exchange(other.m_size, 0u))
{
}

Data& Data::operator=(Data&& other) noexcept
{
    if (this != &other)
        fastSet(std::exchange(other.m_bytes, nullptr), std::exchange(other.m_size, 0u));
    return *this;
}

void Data::fastSet(unsigned char* bytes, uint32_t size)
{
    // Passing the held block again changes just the size, which is how ResizableBufferAdapter cuts
    // it.
    if (bytes != m_bytes)
        std::free(m_bytes);
    m_bytes = bytes;
    m_size = bytes ? size : 0;
}
