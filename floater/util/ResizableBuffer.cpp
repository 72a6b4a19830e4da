/*
 * Lets one file reader fill either a string or a Data block through the same two calls. A resize
 * can move the bytes, so buffer has to be asked again after it.
 */
#include "floater/util/ResizableBuffer.h"

#include "floater/util/Data.h"

#include <cstdlib>
#include <cstring>
#include <new>

bool ResizableBufferAdapter<std::string>::resize(uint32_t size)
{
    try {
        m_text->resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

unsigned char* ResizableBufferAdapter<std::string>::buffer()
{
    return m_text->empty() ? nullptr : reinterpret_cast<unsigned char*>(&(*m_text)[0]);
}

bool ResizableBufferAdapter<Data>::resize(uint32_t size)
{
    const uint32_t held = m_data->getSize();
    if (size == 0) {
        m_data->fastSet(nullptr, 0);
        return true;
    }
    if (size <= held) {
        // The same block goes back in, so nothing is freed or copied and only the recorded size
        // drops.
        m_data->fastSet(m_data->getBytes(), size);
        return true;
    }
    // A new block, so that the data keeps its old one when none can be had.
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    if (block == nullptr)
        return false;
    // Growing from 4 to 10 copies 4 bytes; the other 6 are uninitialised until the caller fills
    // them.
    if (held > 0)
        std::memcpy(block, m_data->getBytes(), held);
    m_data->fastSet(block, size);
    return true;
}

unsigned char* ResizableBufferAdapter<Data>::buffer()
{
    return m_data->getBytes();
}
