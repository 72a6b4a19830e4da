#pragma once

#include "engine/core/Color4B.h"
#include "engine/core/Vec3.h"

namespace engine {

// Texture coordinates of one vertex.
struct TexCoord {
    float u = 0;
    float v = 0;
};

// One vertex as the renderer stores and uploads it (24 bytes): position at
// offset 0, colour bytes at 12, texture coordinates at 16.
struct Vertex {
    Vec3 vertices;
    Color4B colors;
    TexCoord texCoords;
};

// Four vertices drawn as two triangles. The corner order is fixed: the
// shared quad indices (0, 1, 2) and (3, 2, 1) rely on it.
struct Quad {
    Vertex tl;
    Vertex bl;
    Vertex tr;
    Vertex br;
};

static_assert(sizeof(Vertex) == 24, "the vertex layout is uploaded as it is");
static_assert(sizeof(Quad) == 96, "a quad is four vertices");

}  // namespace engine
