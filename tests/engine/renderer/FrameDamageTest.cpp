// Which pixels of a window differ between two frames, from the pieces of
// their records: each piece a command with the pixels it can touch.
#include "engine/renderer/FrameDamage.h"
#include "engine/renderer/FrameRecord.h"

#include "engine/core/Mat4.h"
#include "engine/core/Vec3.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

std::ostream& operator<<(std::ostream& out, const PixelBox& box)
{
    return out << "[" << box.x0 << ", " << box.y0 << " - " << box.x1 << ", " << box.y1 << ")";
}

}  // namespace engine

namespace {

using namespace engine;

constexpr int kSize = 200;
const PixelBox kWindow{0, 0, kSize, kSize};

// One command of a test frame: a rectangle of one colour, or a command
// whose pixels are unknown.
struct Shape {
    int id = 0;
    float x = 0;
    float y = 0;
    float width = 10;
    float height = 10;
    int colour = 0;
    bool areaKnown = true;
};

struct Frame {
    std::vector<Shape> shapes;
    int clearColour = 0;
    bool comparable = true;
};

FrameRecord recordOf(const Frame& frame)
{
    FrameRecord record;
    record.add(frame.clearColour);
    const int viewport[4] = {0, 0, kSize, kSize};
    record.pushViewport(viewport);
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, kSize, 0, kSize, -1024, 1024, &projection);
    record.setProjection(projection);
    for (const Shape& shape : frame.shapes) {
        record.beginPiece();
        record.add(shape.id);
        record.add(shape.colour);
        const Vec3 corners[] = {Vec3(shape.x, shape.y, 0), Vec3(shape.x + shape.width, shape.y + shape.height, 0)};
        record.add(corners);
        if (shape.areaKnown)
            record.touch(Mat4::IDENTITY, corners, 2, sizeof(Vec3), 3, 0);
        record.endPiece();
    }
    if (!frame.comparable)
        record.markIncomparable();
    return record;
}

std::vector<PixelBox> damage(const Frame& last, const Frame& next)
{
    return FrameDamage::between(recordOf(last), recordOf(next), kWindow);
}

bool covers(const std::vector<PixelBox>& boxes, int x, int y)
{
    for (const PixelBox& box : boxes) {
        if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1)
            return true;
    }
    return false;
}

// Three shapes apart from one another, and a fourth that overlaps the
// first.
Frame scene()
{
    Frame frame;
    frame.shapes = {{1, 10, 10}, {2, 100, 10}, {3, 10, 100}, {4, 15, 15, 10, 10, 1}};
    return frame;
}

struct Case {
    const char* name;
    std::function<void(Frame&)> change;
    // Points that must be redrawn, and points that must not.
    std::vector<std::pair<int, int>> damaged;
    std::vector<std::pair<int, int>> kept;
    bool whole;
};

TEST(FrameDamage, DamagesWhereThePiecesThatChangedWereAndAre)
{
    const Case cases[] = {
        {"nothing changed", [](Frame&) {}, {}, {{15, 15}, {105, 15}}, false},
        {"a shape moved", [](Frame& f) { f.shapes[1].x = 150; },
         {{105, 15}, {155, 15}}, {{15, 15}, {15, 105}, {130, 15}}, false},
        {"a shape changed colour", [](Frame& f) { f.shapes[2].colour = 7; }, {{15, 105}}, {{15, 15}, {105, 15}},
         false},
        {"a shape appeared", [](Frame& f) { f.shapes.insert(f.shapes.begin() + 1, Shape{5, 150, 150}); },
         {{155, 155}}, {{15, 15}, {105, 15}, {15, 105}}, false},
        {"a shape went", [](Frame& f) { f.shapes.erase(f.shapes.begin() + 1); }, {{105, 15}},
         {{15, 15}, {15, 105}}, false},
        // The same shapes in another order draw the overlap otherwise.
        {"two overlapping shapes changed places", [](Frame& f) { std::swap(f.shapes[0], f.shapes[3]); },
         {{12, 12}, {17, 17}}, {{105, 15}, {15, 105}}, false},
        {"a shape of unknown pixels changed", [](Frame& f) {
             f.shapes[1].areaKnown = false;
             f.shapes[1].colour = 3;
         }, {}, {}, true},
        {"the clear colour changed", [](Frame& f) { f.clearColour = 1; }, {}, {}, true},
        {"the frame cannot be compared", [](Frame& f) { f.comparable = false; }, {}, {}, true},
        {"a shape moved off the window", [](Frame& f) { f.shapes[1].x = 500; }, {{105, 15}}, {{15, 15}}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Frame last = scene();
        Frame next = scene();
        test.change(next);
        const std::vector<PixelBox> boxes = damage(last, next);
        if (test.whole) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], kWindow);
            continue;
        }
        EXPECT_LE(boxes.size(), FrameDamage::MAX_BOXES);
        for (const auto& point : test.damaged)
            EXPECT_TRUE(covers(boxes, point.first, point.second)) << point.first << ", " << point.second;
        for (const auto& point : test.kept)
            EXPECT_FALSE(covers(boxes, point.first, point.second)) << point.first << ", " << point.second;
        for (const PixelBox& box : boxes) {
            EXPECT_FALSE(box.empty()) << box;
            EXPECT_EQ(box.clippedTo(kWindow), box) << box;
        }
    }
}

// A shape of unknown pixels that stays as it was damages nothing.
TEST(FrameDamage, AnUnchangedPieceOfUnknownPixelsDamagesNothing)
{
    Frame last = scene();
    last.shapes[0].areaKnown = false;
    Frame next = last;
    next.shapes[2].colour = 9;
    const std::vector<PixelBox> boxes = damage(last, next);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(covers(boxes, 15, 105));
    EXPECT_FALSE(covers(boxes, 15, 15));
}

// Many small changes far apart: few boxes, which still cover every one.
TEST(FrameDamage, ManyScatteredChangesAreJoinedIntoFewBoxes)
{
    Frame last;
    for (int i = 0; i < 12; ++i)
        last.shapes.push_back(Shape{i, float(i % 4) * 50, float(i / 4) * 60, 4, 4});
    Frame next = last;
    for (Shape& shape : next.shapes)
        shape.colour = 5;
    const std::vector<PixelBox> boxes = damage(last, next);
    ASSERT_LE(boxes.size(), FrameDamage::MAX_BOXES);
    for (const Shape& shape : last.shapes)
        EXPECT_TRUE(covers(boxes, int(shape.x) + 2, int(shape.y) + 2)) << shape.id;
}

// A frame where most changed is drawn whole.
TEST(FrameDamage, DamageOverMostOfTheWindowIsTheWholeWindow)
{
    Frame last;
    last.shapes = {{1, 0, 0, 190, 190}};
    Frame next = last;
    next.shapes[0].colour = 2;
    const std::vector<PixelBox> boxes = damage(last, next);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kWindow);
}

// A point the projection cannot place (behind the eye) could be anywhere.
TEST(FrameDamage, APieceWithAPointBehindTheEyeDamagesTheWholeWindow)
{
    FrameRecord last = recordOf(scene());
    FrameRecord next;
    next.add(0);
    const int viewport[4] = {0, 0, kSize, kSize};
    next.pushViewport(viewport);
    Mat4 perspective;
    Mat4::createPerspective(60, 1, 1, 100, &perspective);
    next.setProjection(perspective);
    next.beginPiece();
    next.add(42);
    const Vec3 behind[] = {Vec3(0, 0, 5), Vec3(1, 1, 5)};
    next.touch(Mat4::IDENTITY, behind, 2, sizeof(Vec3), 3, 0);
    next.endPiece();
    EXPECT_FALSE(next.pieces()[0].areaKnown);
    const std::vector<PixelBox> boxes = FrameDamage::between(last, next, kWindow);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kWindow);
}

// What goes to the screen: one box around them all while it covers at most
// half the window (cut to the window), else each box as drawn.
TEST(FrameDamage, BoxesAreShownAsOneWhileItCoversAtMostHalfTheWindow)
{
    struct Case {
        const char* name;
        std::vector<PixelBox> drawn;
        std::vector<PixelBox> shown;
    };
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"one", {{10, 10, 20, 20}}, {{10, 10, 20, 20}}},
        {"three pointers", {{150, 10, 160, 20}, {150, 80, 160, 90}, {60, 40, 70, 50}},
         {{60, 10, 160, 90}}},
        {"half the window", {{0, 0, 10, 10}, {90, 190, 100, 200}}, {{0, 0, 100, 200}}},
        {"more than half", {{0, 0, 10, 10}, {91, 190, 101, 200}}, {{0, 0, 10, 10}, {91, 190, 101, 200}}},
        {"cut to the window", {{-50, -50, 10, 10}, {90, 90, 100, 100}}, {{0, 0, 100, 100}}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(FrameDamage::forShowing(each.drawn, kWindow), each.shown) << each.name;
}

}  // namespace
