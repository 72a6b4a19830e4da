/*
 * Keeps an array of quads in memory with a copy in a GL vertex buffer, and draws runs of them with
 * one texture. Edits change only the array and set m_dirty; the next draw that passes its checks
 * uploads the quads in use and clears the flag. The index array and both GL buffers are sized by
 * the capacity, so changing it rebuilds them all. The quads in use are the first m_totalQuads,
 * without gaps in the numbering.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/renderer/TextureAtlas.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/QuadIndices.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/Vertex.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace engine {

TextureAtlas::~TextureAtlas()
{
    freeArrays();
    // Both buffers are generated in one call, so the first name tells for the pair.
    if (m_buffersVBO[0])
        glDeleteBuffers(2, m_buffersVBO);
    if (m_texture)
        m_texture->release();
}

// The pointers are nulled so that a later call, as from the destructor after a failed init,
// deletes nothing twice.
void TextureAtlas::freeArrays()
{
    delete[] m_quads;
    delete[] m_indices;
    m_quads = nullptr;
    m_indices = nullptr;
}

// Only the upper limit is checked; a negative capacity passes, and the callers raise it to 0.
bool TextureAtlas::capacityFits(int capacity)
{
    if (capacity <= MAX_QUADS)
        return true;
    log("texture atlas: %d quads asked for, at most %d can be drawn", capacity, MAX_QUADS);
    return false;
}

bool TextureAtlas::initWithTexture(Texture2D* texture, int capacity)
{
    if (!capacityFits(capacity))
        return false;
    m_capacity = std::max(capacity, 0);
    m_totalQuads = 0;
    m_texture = texture;
    if (m_texture)
        m_texture->retain();
    // Both zeroed.
    m_quads = new (std::nothrow) Quad[size_t(m_capacity)]();
    m_indices = new (std::nothrow) unsigned short[size_t(m_capacity) * 6]();
    // Either allocation may have failed alone. Everything is undone, including the texture's
    // reference, which leaves an empty atlas of capacity 0.
    if (!m_quads || !m_indices) {
        log("texture atlas: no memory for %d quads", m_capacity);
        freeArrays();
        m_capacity = 0;
        if (m_texture)
            m_texture->release();
        m_texture = nullptr;
        return false;
    }
    setupIndices();
    setupVBO();
    m_dirty = true;
    return true;
}

void TextureAtlas::setupIndices()
{
    fillQuadIndices(m_indices, m_capacity);
}

void TextureAtlas::setupVBO()
{
    glGenBuffers(2, m_buffersVBO);
    mapBuffers();
}

// Allocates storage for the full capacity, used or not, so that a draw can refresh the quads with
// glBufferSubData without allocating again. The indices depend on the capacity alone and are
// uploaded only here.
void TextureAtlas::mapBuffers()
{
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(Quad) * size_t(m_capacity)), m_quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(unsigned short) * 6 * size_t(m_capacity)), m_indices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void TextureAtlas::updateQuad(const Quad* quad, int index)
{
    if (index < 0 || index >= m_capacity) {
        log("texture atlas: quad %d is outside the capacity of %d; not updated", index, m_capacity);
        return;
    }
    // Writing past the quads in use extends them: with 2 in use, updating quad 5 makes it 6, and
    // quads 2 to 4 count with whatever the array holds there.
    m_totalQuads = std::max(m_totalQuads, index + 1);
    m_quads[index] = *quad;
    m_dirty = true;
}

void TextureAtlas::insertQuad(const Quad* quad, int index)
{
    // An index equal to m_totalQuads is allowed and appends.
    if (m_totalQuads >= m_capacity || index < 0 || index > m_totalQuads) {
        log("texture atlas: no quad inserted at %d (%d of %d quads in use)", index, m_totalQuads, m_capacity);
        return;
    }
    // With 5 quads in use, inserting at 2 moves the 3 quads from 2 to 4 up to 3 to 5. The ranges
    // overlap, hence memmove.
    const int following = m_totalQuads - index;
    if (following > 0)
        std::memmove(&m_quads[index + 1], &m_quads[index], sizeof(Quad) * size_t(following));
    m_quads[index] = *quad;
    ++m_totalQuads;
    m_dirty = true;
}

void TextureAtlas::removeQuadAtIndex(int index)
{
    if (index < 0 || index >= m_totalQuads) {
        log("texture atlas: no quad %d to remove (%d in use)", index, m_totalQuads);
        return;
    }
    // Removing quad 1 of 4 moves quads 2 and 3 down by one; for the last quad nothing moves.
    const int following = m_totalQuads - 1 - index;
    if (following > 0)
        std::memmove(&m_quads[index], &m_quads[index + 1], sizeof(Quad) * size_t(following));
    --m_totalQuads;
    m_dirty = true;
}

void TextureAtlas::increaseTotalQuadsWith(int amount)
{
    // With 8 of 10 quads in use, asking for 5 more gives 10 and a log line. A negative amount
    // lowers the count, at least to 0.
    const int total = std::clamp(m_totalQuads + amount, 0, m_capacity);
    if (total != m_totalQuads + amount)
        log("texture atlas: %d more quads do not fit %d of %d; %d in use", amount, m_totalQuads, m_capacity, total);
    m_totalQuads = total;
}

bool TextureAtlas::resizeCapacity(int capacity)
{
    if (!capacityFits(capacity))
        return false;
    capacity = std::max(capacity, 0);
    if (capacity == m_capacity)
        return true;
    // Both new arrays must exist before the old ones are freed, as the quads are copied across.
    // Growing from 4 to 8 keeps 4 and leaves the rest zeroed; shrinking from 8 to 4 drops the
    // upper ones and cuts the count in use to 4.
    Quad* quads = new (std::nothrow) Quad[size_t(capacity)]();
    auto* indices = new (std::nothrow) unsigned short[size_t(capacity) * 6]();
    if (!quads || !indices) {
        log("texture atlas: no memory for %d quads; emptied", capacity);
        delete[] quads;
        delete[] indices;
        freeArrays();
        m_capacity = m_totalQuads = 0;
        return false;
    }
    std::copy(m_quads, m_quads + std::min(capacity, m_capacity), quads);
    freeArrays();
    m_quads = quads;
    m_indices = indices;
    m_capacity = capacity;
    m_totalQuads = std::min(m_totalQuads, capacity);
    setupIndices();
    mapBuffers();
    m_dirty = true;
    return true;
}

Quad* TextureAtlas::getQuads()
{
    // The caller may write through the pointer, so the array counts as changed from here on. A
    // draw clears the flag again, so fetch the pointer anew before later writes; resizing the
    // capacity invalidates it.
    m_dirty = true;
    return m_quads;
}

void TextureAtlas::setTexture(Texture2D* texture)
{
    replaceRetained(m_texture, texture);
}

void TextureAtlas::drawQuads()
{
    drawNumberOfQuads(m_totalQuads, 0);
}

void TextureAtlas::drawNumberOfQuads(int count, int start)
{
    if (count == 0)
        return;
    // The buffers hold the capacity, no more.
    if (count < 0 || start < 0 || count > m_capacity - start) {
        log("texture atlas: quads %d to %d are outside the capacity of %d; not drawn", start, start + count,
            m_capacity);
        return;
    }
    GL::bindTextureWithAlpha(m_texture);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    if (m_dirty) {
        // Uploads all quads in use, not just the run being drawn, since clearing the flag vouches
        // for the whole array.
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof(Quad) * size_t(m_totalQuads)), m_quads);
        m_dirty = false;
    }
    GL::enableVertexAttribs(getCurrentGLView(), GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    Renderer::pointAttribsAtVertices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(sizeof(unsigned short) * 6 * size_t(start)));
    // Unbound again so that later code passing client memory pointers does not have them read as
    // buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    Renderer::countImmediateDraw(size_t(count) * 6);
}

std::string TextureAtlas::getDescription() const
{
    return StringUtils::format("<TextureAtlas | totalQuads = %d>", m_totalQuads);
}

}  // namespace engine
