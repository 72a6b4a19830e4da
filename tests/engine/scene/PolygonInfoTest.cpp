/*
 * Checks the two ways in which PolygonInfo holds its triangles. Quads given to setQuad() or
 * setQuads() are only pointed at, so they must outlive the object. A copy gets vertices and
 * indices of its own.
 */
#include "engine/renderer/Vertex.h"
#include "engine/scene/PolygonInfo.h"

#include <gtest/gtest.h>

using engine::PolygonInfo;
using engine::Quad;
using engine::Vec3;

namespace {

TEST(PolygonInfoTest, NineQuadsMakeFiftyFourIndicesOverThirtySixVertices)
{
    Quad quads[9];
    PolygonInfo info;
    info.setQuads(quads, 9);
    EXPECT_FALSE(info.ownsArrays());
    EXPECT_EQ(info.getVertCount(), 36);
    EXPECT_EQ(info.getTriangles().indexCount, 54);
    // The quads are read as one flat vertex array that begins with the first quad's tl, four
    // vertices to a quad.
    EXPECT_EQ(info.getVertices(), &quads[0].tl);
    const unsigned short* indices = info.getTriangles().indices;
    // Each quad: its first three corners, then the fourth with the middle two.
    EXPECT_EQ(std::vector<unsigned short>(indices, indices + 6), (std::vector<unsigned short>{0, 1, 2, 3, 2, 1}));
    // The ninth quad: its indices start at 8 * 6 = 48 and its corners at 8 * 4 = 32.
    EXPECT_EQ(std::vector<unsigned short>(indices + 48, indices + 54),
              (std::vector<unsigned short>{32, 33, 34, 35, 34, 33}));
}

TEST(PolygonInfoTest, QuadCountsOutsideTheSharedTableDrawNothing)
{
    Quad quads[10];
    PolygonInfo info;
    for (int count : {0, -1, 10}) {
        info.setQuads(quads, count);
        // A refused count must leave zero counts behind, not a part of the quads.
        EXPECT_EQ(info.getVertCount(), 0) << count;
        EXPECT_EQ(info.getTriangles().indexCount, 0) << count;
    }
}

TEST(PolygonInfoTest, ACopyOwnsItsOwnVerticesAndIndices)
{
    Quad quad;
    quad.tl.vertices = Vec3(1, 2, 0);
    PolygonInfo borrowed;
    borrowed.setQuad(&quad);
    borrowed.setRect(engine::Rect(0, 0, 4, 5));
    borrowed.setFilename("a.png");

    PolygonInfo copy;
    copy = borrowed;
    EXPECT_TRUE(copy.ownsArrays());
    EXPECT_EQ(copy.getVertCount(), 4);
    EXPECT_EQ(copy.getTriangles().indexCount, 6);
    EXPECT_NE(copy.getVertices(), &quad.tl);
    EXPECT_NE(copy.getTriangles().indices, borrowed.getTriangles().indices);
    EXPECT_EQ(copy.getVertices()[0].vertices.x, 1);
    EXPECT_EQ(copy.getVertices()[0].vertices.y, 2);
    EXPECT_EQ(copy.getFilename(), "a.png");
    EXPECT_EQ(copy.getRect().size.height, 5);
    // The copy outlives a change of the quad it was taken from.
    quad.tl.vertices = Vec3(9, 9, 0);
    EXPECT_EQ(copy.getVertices()[0].vertices.x, 1);

    // Copies of copies stay independent, self-assignment changes nothing.
    PolygonInfo second(copy);
    const PolygonInfo& same = copy;
    // An assignment that freed its own arrays before reading the source would lose them here.
    copy = same;
    EXPECT_EQ(copy.getVertCount(), 4);
    EXPECT_NE(second.getVertices(), copy.getVertices());
}

}  // namespace
