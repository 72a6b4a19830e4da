#pragma once

#include "engine/core/Color4B.h"
#include "engine/core/Vec2.h"

namespace engine {

// One vertex of a draw node (20 bytes): position, colour bytes and a
// texture coordinate that the programs read as an edge distance (fills and
// lines) or as the point size (points).
struct DrawVertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

static_assert(sizeof(DrawVertex) == 20, "draw vertices are uploaded as they are");

// A growing array of vertices and the GL buffer it is uploaded into. Room is
// made for n more vertices at a time: when the count would pass the
// capacity, the capacity grows by the larger of itself and n (it doubles,
// or grows by exactly n when n is larger). Nothing shrinks. When the larger
// array cannot be had the old one stays and the vertices are refused.
class DrawVertexStore {
public:
    DrawVertexStore() = default;
    ~DrawVertexStore();
    DrawVertexStore(const DrawVertexStore&) = delete;
    DrawVertexStore& operator=(const DrawVertexStore&) = delete;

    // Room for n more vertices; false when it could not be made.
    bool ensureCapacity(int n);
    // n vertices after the last ones, or null (nothing added) when there is
    // no room; the caller fills them. Marks the store dirty.
    DrawVertex* append(int n);
    // The count back to 0; the array stays.
    void clear();

    int getCapacity() const { return m_capacity; }
    int getCount() const { return m_count; }
    const DrawVertex* getVertices() const { return m_vertices; }

    // Whether the array changed since it was last uploaded.
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }

    // The GL buffer (0 until made). Making it uploads the whole array (the
    // whole capacity) and leaves the store dirty, so the next draw uploads
    // again; a store keeps the buffer it has.
    unsigned int getBuffer() const { return m_buffer; }
    void makeBuffer();
    // Binds the buffer, uploading the whole capacity when dirty.
    void bindAndUpload();

private:
    int m_capacity = 0;
    int m_count = 0;
    DrawVertex* m_vertices = nullptr;
    bool m_dirty = false;
    unsigned int m_buffer = 0;
};

}  // namespace engine
