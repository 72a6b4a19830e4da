/*
 * Keeps vertices in a heap array and uploads that array whole into a GL stream buffer. append and
 * clear touch only the array and set the dirty flag; bindAndUpload makes the buffer if there is
 * none, uploads when the flag is set and leaves the buffer bound for the draw call.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/scene/DrawVertexStore.h"

#include "engine/core/ChangeMark.h"

#include <GL/gl.h>

#include <climits>
#include <cstdlib>
#include <algorithm>

namespace engine {

DrawVertexStore::~DrawVertexStore()
{
    std::free(m_vertices);
    if (m_buffer)
        glDeleteBuffers(1, &m_buffer);
}

bool DrawVertexStore::ensureCapacity(int n)
{
    if (n < 0)
        return false;
    // Subtracting avoids the overflow that m_count + n could have. With a count of 500 and a
    // capacity of 512, n = 12 still fits and n = 13 grows the array.
    if (m_count <= m_capacity - n)
        return true;
    const int growth = m_capacity > n ? m_capacity : n;
    if (growth > INT_MAX - m_capacity)
        return false;
    const int capacity = m_capacity + growth;
    auto* vertices = static_cast<DrawVertex*>(std::realloc(m_vertices, size_t(capacity) * sizeof(DrawVertex)));
    if (!vertices)
        return false;
    // The whole capacity is uploaded: no byte of it is left unset.
    std::fill(vertices + m_capacity, vertices + capacity, DrawVertex());
    m_vertices = vertices;
    m_capacity = capacity;
    return true;
}

// The pointer holds only until the next growth, since realloc may move the array.
DrawVertex* DrawVertexStore::append(int n)
{
    ChangeMark::mark();
    if (!ensureCapacity(n))
        return nullptr;
    DrawVertex* first = m_vertices + m_count;
    m_count += n;
    m_dirty = true;
    return first;
}

void DrawVertexStore::clear()
{
    ChangeMark::mark();
    m_count = 0;
    m_dirty = true;
}

void DrawVertexStore::makeBuffer()
{
    if (!m_buffer)
        glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_capacity) * GLsizeiptr(sizeof(DrawVertex)), m_vertices,
                 GL_STREAM_DRAW);
    m_dirty = true;
}

void DrawVertexStore::bindAndUpload()
{
    if (!m_buffer)
        makeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    if (m_dirty) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_capacity) * GLsizeiptr(sizeof(DrawVertex)), m_vertices,
                     GL_STREAM_DRAW);
        m_dirty = false;
    }
}

}  // namespace engine
