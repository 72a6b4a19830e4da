#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// What one frame of a window submits to GL, written down as bytes in the
// order it is submitted: the clears, the viewport, every command with the
// vertices, indices, textures, program values and state it draws with. Two
// frames whose records are equal put the same pixels on the screen, so the
// second need not be submitted again. Drawing that cannot be written down
// (a callback of unknown effect) makes the record incomparable: such a frame
// equals no other.
class FrameRecord {
public:
    // Empty and comparable again.
    void clear();

    void add(const void* bytes, size_t size);
    template <typename Value>
    void add(const Value& value)
    {
        static_assert(std::is_trivially_copyable<Value>::value, "recorded as its bytes");
        add(&value, sizeof value);
    }
    // The texture's name with the version of what it holds.
    void addTexture(unsigned int name);

    void markIncomparable() { m_comparable = false; }
    bool isComparable() const { return m_comparable; }
    // Only two comparable records holding the same bytes are the same.
    bool sameAs(const FrameRecord& other) const;

    void swap(FrameRecord& other);

private:
    std::vector<unsigned char> m_bytes;
    bool m_comparable = true;
};

}  // namespace engine
