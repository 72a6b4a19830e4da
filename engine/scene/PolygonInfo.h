#pragma once

#include "engine/core/Rect.h"
#include "engine/renderer/TrianglesCommand.h"

#include <string>

namespace engine {

struct Quad;

// The triangles a sprite draws: vertices and 16-bit indices for the
// triangles command, with the rectangle and picture file of a polygon
// sprite. A quad or the nine quads of a slice are borrowed from their
// sprite together with a shared index table; a polygon read from a sheet,
// and every copy, owns its arrays.
class PolygonInfo {
public:
    // The most quads setQuads takes: the shared index table's size.
    static constexpr int kMaxQuads = 9;

    PolygonInfo() = default;
    PolygonInfo(const PolygonInfo& other);
    PolygonInfo& operator=(const PolygonInfo& other);
    ~PolygonInfo();

    // Borrows the quad: it must outlive this object's use.
    void setQuad(Quad* quad);
    // Borrows n quads, n from 1 to kMaxQuads; other counts draw nothing.
    void setQuads(Quad* quads, int count);
    // Takes over arrays made with new[].
    void setTriangles(Vertex* vertices, int vertexCount, unsigned short* indices, int indexCount);

    const TrianglesCommand::Triangles& getTriangles() const { return m_triangles; }
    // The vertices may be changed in place (colour, flipping).
    Vertex* getVertices() const { return m_triangles.verts; }
    int getVertCount() const { return m_triangles.vertCount; }
    int getTrianglesCount() const { return m_triangles.indexCount / 3; }
    bool ownsArrays() const { return m_isVertsOwner; }

    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    const std::string& getFilename() const { return m_filename; }
    void setFilename(const std::string& filename) { m_filename = filename; }

    // Six indices per quad for nine quads: 4k, 4k+1, 4k+2, 4k+3, 4k+2, 4k+1.
    static const unsigned short* quadIndices();

private:
    void releaseVertsAndIndices();
    void copyFrom(const PolygonInfo& other);

    TrianglesCommand::Triangles m_triangles;
    bool m_isVertsOwner = true;
    Rect m_rect;
    std::string m_filename;
};

}  // namespace engine
