#include "engine/renderer/FrameRecord.h"

#include "engine/renderer/TextureVersions.h"

#include <cstring>
#include <utility>

namespace engine {

void FrameRecord::clear()
{
    m_bytes.clear();
    m_comparable = true;
}

void FrameRecord::add(const void* bytes, size_t size)
{
    if (size == 0)
        return;
    const size_t at = m_bytes.size();
    m_bytes.resize(at + size);
    std::memcpy(m_bytes.data() + at, bytes, size);
}

void FrameRecord::addTexture(unsigned int name)
{
    add(name);
    add(TextureVersions::of(name));
}

bool FrameRecord::sameAs(const FrameRecord& other) const
{
    return m_comparable && other.m_comparable && m_bytes == other.m_bytes;
}

void FrameRecord::swap(FrameRecord& other)
{
    std::swap(m_bytes, other.m_bytes);
    std::swap(m_comparable, other.m_comparable);
}

}  // namespace engine
