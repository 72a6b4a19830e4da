/*
 * Holds a triangle mesh that either borrows its arrays or owns them, as m_isVertsOwner records.
 * setQuads borrows the caller's vertices and a shared index table, setTriangles takes arrays over,
 * and copying makes owned ones. Each of the setters and the assignment releases the old mesh
 * first.
 */
#include "engine/scene/PolygonInfo.h"

#include "engine/renderer/QuadIndices.h"
#include "engine/renderer/Vertex.h"

#include <algorithm>

namespace engine {

namespace {

struct QuadIndexTable {
    unsigned short indices[PolygonInfo::kMaxQuads * 6];
    QuadIndexTable() { fillQuadIndices(indices, PolygonInfo::kMaxQuads); }
};

}  // namespace

const unsigned short* PolygonInfo::quadIndices()
{
    // Built once, on the first call, and shared by all quad meshes from then on.
    static const QuadIndexTable table;
    return table.indices;
}

PolygonInfo::PolygonInfo(const PolygonInfo& other)
{
    copyFrom(other);
}

PolygonInfo& PolygonInfo::operator=(const PolygonInfo& other)
{
    // Without this test, assigning an object to itself would release the arrays it is about to
    // copy.
    if (this != &other) {
        releaseVertsAndIndices();
        copyFrom(other);
    }
    return *this;
}

PolygonInfo::~PolygonInfo()
{
    releaseVertsAndIndices();
}

// Overwrites the pointers without freeing them, so callers release first. A copy of borrowed quads
// no longer depends on them.
void PolygonInfo::copyFrom(const PolygonInfo& other)
{
    m_filename = other.m_filename;
    m_rect = other.m_rect;
    const TrianglesCommand::Triangles& from = other.m_triangles;
    m_triangles.vertCount = from.vertCount;
    m_triangles.indexCount = from.indexCount;
    m_triangles.verts = from.vertCount > 0 ? new Vertex[size_t(from.vertCount)] : nullptr;
    m_triangles.indices = from.indexCount > 0 ? new unsigned short[size_t(from.indexCount)] : nullptr;
    if (m_triangles.verts)
        std::copy(from.verts, from.verts + from.vertCount, m_triangles.verts);
    if (m_triangles.indices)
        std::copy(from.indices, from.indices + from.indexCount, m_triangles.indices);
    m_isVertsOwner = true;
}

void PolygonInfo::setQuad(Quad* quad)
{
    setQuads(quad, 1);
}

void PolygonInfo::setQuads(Quad* quads, int count)
{
    releaseVertsAndIndices();
    m_isVertsOwner = false;
    if (!quads || count < 1 || count > kMaxQuads)
        return;
    // The quads are read as one run of vertices starting at the first tl: 3 quads give 12 vertices
    // and 18 indices.
    m_triangles.verts = &quads->tl;
    m_triangles.indices = const_cast<unsigned short*>(quadIndices());
    m_triangles.vertCount = 4 * count;
    m_triangles.indexCount = 6 * count;
}

// Both arrays must come from new[], as they are freed with delete[].
void PolygonInfo::setTriangles(Vertex* vertices, int vertexCount, unsigned short* indices, int indexCount)
{
    releaseVertsAndIndices();
    m_isVertsOwner = true;
    m_triangles.verts = vertices;
    m_triangles.vertCount = vertexCount;
    m_triangles.indices = indices;
    m_triangles.indexCount = indexCount;
}

void PolygonInfo::releaseVertsAndIndices()
{
    if (m_isVertsOwner) {
        delete[] m_triangles.verts;
        delete[] m_triangles.indices;
    }
    m_triangles = TrianglesCommand::Triangles();
}

}  // namespace engine
