/*
 * Checks the vertices that DrawNode calls put in its stores, without looking at pixels. Filled
 * shapes and polygon borders go to the triangle store, lines and rectangle outlines to the line
 * store, and a DrawVertexStore grows as vertices are appended. A visit then queues one command per
 * filled store, which the recording renderer shows as log entries.
 */
#include "engine/director/EngineFixture.h"

#include "engine/scene/DrawNode.h"

#include <vector>

using namespace engine;

namespace {

class DrawNodeTest : public EngineTest {};

// When the count plus the request passes the capacity, the capacity grows by the larger of itself
// and the request. With 400, 200, 500 from 512: 600 passes 512 and doubles it to 1024, then 1100
// passes that and doubles it to 2048. A first request of 513 gives 512 + 513 = 1025.
TEST_F(DrawNodeTest, AStoreDoublesOrGrowsByExactlyTheLargerRequest)
{
    const struct {
        std::vector<int> requests;
        int capacity;
    } cases[] = {
        {{513}, 1025}, // more than the capacity at once: by the request
        {{2000}, 2512},
        {{300, 300}, 1024}, // the second passes the capacity: it doubles
        {{512}, 512},       // exactly full: no growth
        {{400, 200, 500}, 2048},
    };
    for (const auto& c : cases) {
        DrawVertexStore store;
        // Starts with the 512 vertices that a new node reserves; the expected capacities build on
        // that number.
        ASSERT_TRUE(store.ensureCapacity(DrawNode::INITIAL_TRIANGLE_VERTICES));
        int count = 0;
        for (int n : c.requests) {
            DrawVertex* vertices = store.append(n);
            ASSERT_NE(vertices, nullptr);
            // Every new vertex can be written.
            vertices[n - 1].position = Vec2(1, 2);
            count += n;
        }
        EXPECT_EQ(store.getCapacity(), c.capacity) << c.requests.front();
        EXPECT_EQ(store.getCount(), count);
        EXPECT_TRUE(store.isDirty());
    }
}

TEST_F(DrawNodeTest, AStoreRefusesWhatItCannotHoldAndKeepsItsVertices)
{
    DrawVertexStore store;
    // Appending works without reserving room first.
    DrawVertex* first = store.append(3);
    ASSERT_NE(first, nullptr);
    first[0].position = Vec2(7, 8);
    EXPECT_EQ(store.append(-1), nullptr);
    // Three vertices are held already, so adding this many would overflow an int.
    EXPECT_EQ(store.append(0x7FFFFFFF), nullptr);
    EXPECT_EQ(store.getCount(), 3);
    EXPECT_EQ(store.getVertices()[0].position, Vec2(7, 8));
}

TEST_F(DrawNodeTest, ANewNodeHasRoomForEachKindAndItsLineWidth)
{
    DrawNode* node = DrawNode::create(1);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTriangles().getCapacity(), 512);
    EXPECT_EQ(node->getPoints().getCapacity(), 64);
    EXPECT_EQ(node->getLines().getCapacity(), 256);
    EXPECT_EQ(node->getLineWidth(), 1);
    EXPECT_EQ(node->getBlendFunc(), (BlendFunc{1, 771}));
}

// A polygon of n points fills n - 2 triangles, and a visible border adds two more per side: the
// square gives 2 * 3 + 4 * 6 = 30 vertices, the triangle 3 + 3 * 6 = 21. A border with zero width
// or zero alpha is left out. Fewer than three points add nothing, not even a border.
TEST_F(DrawNodeTest, PolygonsAddThreeVerticesPerTriangle)
{
    const Vec2 square[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)};
    const Color4F fill(1, 0, 0, 1);
    const struct {
        const char* name;
        int count;
        float width;
        float borderAlpha;
        int vertices;
    } cases[] = {
        {"bordered square", 4, 1, 1, 30},      {"plain square", 4, 0, 1, 6}, {"invisible border", 4, 1, 0, 6},
        {"bordered triangle", 3, 2, 0.5f, 21}, {"two points", 2, 1, 1, 0},   {"no points", 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        DrawNode* node = DrawNode::create();
        node->drawPolygon(square, c.count, fill, c.width, Color4F(0, 0, 1, c.borderAlpha));
        EXPECT_EQ(node->getTriangles().getCount(), c.vertices) << c.name;
    }
}

TEST_F(DrawNodeTest, TheBorderReachesItsWidthInsideAndOutsideTheOutline)
{
    DrawNode* node = DrawNode::create();
    const Vec2 square[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    node->drawPolygon(square, 4, Color4F(1, 0, 0, 1), 1, Color4F(0, 0, 1, 1));
    // Vertices 0 to 5 are the fill, fanned from the first corner as (0, 1, 2) and (0, 2, 3); the
    // border follows from 6 on.
    const DrawVertex* v = node->getTriangles().getVertices();

    // The fan in the fill colour, without edge distance.
    EXPECT_EQ(v[0].position, Vec2(0, 0));
    EXPECT_EQ(v[4].position, Vec2(1, 1));
    EXPECT_EQ(v[5].position, Vec2(0, 1));
    EXPECT_EQ(v[5].color, Color4B(255, 0, 0, 255));
    EXPECT_EQ(v[5].texCoord, Vec2(0, 0));

    // The bottom edge: corner offsets (1, 1) and (-1, 1), edge normal (0, 1).
    const Vec2 expected[6] = {Vec2(-1, -1), Vec2(2, -1), Vec2(0, 1), Vec2(-1, -1), Vec2(1, 1), Vec2(0, 1)};
    // Outer points move by the corner offsets, (0, 0) - (1, 1) = (-1, -1) and (1, 0) - (-1, 1) =
    // (2, -1); inner points move by the edge normal, (1, 0) + (0, 1) = (1, 1). The texture
    // coordinate is minus the normal outside and plus the normal inside, so it passes zero on the
    // outline.
    const Vec2 distances[6] = {Vec2(0, -1), Vec2(0, -1), Vec2(0, 1), Vec2(0, -1), Vec2(0, 1), Vec2(0, 1)};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[6 + i].position, expected[i]) << i;
        EXPECT_EQ(v[6 + i].texCoord, distances[i]) << i;
        EXPECT_EQ(v[6 + i].color, Color4B(0, 0, 255, 255)) << i;
    }
}

TEST_F(DrawNodeTest, RectanglesAreFourLinesOrTwoTriangles)
{
    DrawNode* node = DrawNode::create();
    node->drawRect(Vec2(1, 2), Vec2(5, 7), Color4F(0, 1, 0, 1));
    ASSERT_EQ(node->getLines().getCount(), 8);
    const DrawVertex* line = node->getLines().getVertices();
    // Corners appear twice because the lines are separate pairs of vertices, not a strip.
    const Vec2 path[8] = {Vec2(1, 2), Vec2(5, 2), Vec2(5, 2), Vec2(5, 7),
                          Vec2(5, 7), Vec2(1, 7), Vec2(1, 7), Vec2(1, 2)};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(line[i].position, path[i]) << i;

    node->drawSolidRect(Vec2(1, 2), Vec2(5, 7), Color4F(0, 0, 1, 0.5f));
    ASSERT_EQ(node->getTriangles().getCount(), 6);
    const DrawVertex* fill = node->getTriangles().getVertices();
    EXPECT_EQ(fill[1].position, Vec2(5, 2));
    EXPECT_EQ(fill[4].position, Vec2(5, 7));
    EXPECT_EQ(fill[5].position, Vec2(1, 7));
    // 0.5 * 255 = 127.5 is cut to 127, not rounded up.
    EXPECT_EQ(fill[0].color, Color4B(0, 0, 255, 127));
}

TEST_F(DrawNodeTest, ClearingKeepsTheRoomAndRestoresTheLineWidth)
{
    DrawNode* node = DrawNode::create(2);
    std::vector<Vec2> circle;
    // The points form no real circle; only their number matters. 300 points make 298 triangles, or
    // 894 vertices.
    for (int i = 0; i < 300; ++i)
        circle.emplace_back(float(i), float(i % 7));
    node->drawSolidPoly(circle.data(), int(circle.size()), Color4F(1, 1, 1, 1));
    node->drawLine(Vec2(0, 0), Vec2(1, 1), Color4F(1, 1, 1, 1));
    node->setLineWidth(5);
    const int capacity = node->getTriangles().getCapacity();
    // 894 is more than the 512 in place, so the store grows by the request and does not double.
    EXPECT_EQ(capacity, 894 + 512);

    node->clear();
    EXPECT_EQ(node->getTriangles().getCount(), 0);
    EXPECT_EQ(node->getLines().getCount(), 0);
    EXPECT_EQ(node->getTriangles().getCapacity(), capacity);
    // 2 is the width given to create, not the 5 set since.
    EXPECT_EQ(node->getLineWidth(), 2);
    node->drawSolidRect(Vec2(0, 0), Vec2(1, 1), Color4F(1, 1, 1, 1));
    EXPECT_EQ(node->getTriangles().getCount(), 6);
    EXPECT_EQ(node->getTriangles().getCapacity(), capacity);
}

TEST_F(DrawNodeTest, OnlyKindsWithVerticesQueueACommand)
{
    RecordingRenderer renderer;
    DrawNode* node = DrawNode::create();
    node->visit(&renderer, Mat4::IDENTITY, 0);
    EXPECT_TRUE(renderer.log.empty());

    node->drawLine(Vec2(0, 0), Vec2(1, 1), Color4F(1, 1, 1, 1));
    node->visit(&renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(renderer.log.size(), 1u);

    // The line is still held after its visit, so the next visit queues it again beside the new
    // triangles.
    node->drawSolidRect(Vec2(0, 0), Vec2(1, 1), Color4F(1, 1, 1, 1));
    renderer.log.clear();
    node->visit(&renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(renderer.log.size(), 2u);
}

}  // namespace
