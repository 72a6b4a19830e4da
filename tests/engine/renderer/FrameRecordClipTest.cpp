// The pixels a piece can reach while clipping nodes hold the scissor box:
// a record cuts each piece's pixels to the box in force, so that what moves
// or changes where the scissor hides it damages nothing.
#include "engine/renderer/FrameDamage.h"
#include "engine/renderer/FrameRecord.h"

#include "engine/core/Mat4.h"
#include "engine/core/Vec3.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace engine;

constexpr int kClipSize = 200;
const PixelBox kClipWindow{0, 0, kClipSize, kClipSize};

// The record of a frame of the 200 x 200 window, one pixel a point.
void drawnInWindow(FrameRecord& record)
{
    const int viewport[4] = {0, 0, kClipSize, kClipSize};
    record.pushViewport(viewport);
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, kClipSize, 0, kClipSize, -1024, 1024, &projection);
    record.setProjection(projection);
}

// A record of the window.
class ClipRecord {
public:
    ClipRecord()
    {
        drawnInWindow(record);
    }

    // A rectangle drawn as one piece; the pixels it can reach.
    PixelBox rectangle(int id, float x, float y, float width, float height)
    {
        record.beginPiece();
        record.add(id);
        const Vec3 corners[] = {Vec3(x, y, 0), Vec3(x + width, y + height, 0)};
        record.add(corners);
        const PixelBox reached = record.touch(Mat4::IDENTITY, corners, 2, sizeof(Vec3), 3, 0);
        record.endPiece();
        return reached;
    }

    const FrameRecord::Piece& last() const { return record.pieces().back(); }

    FrameRecord record;
};

bool withinBox(const PixelBox& box, const PixelBox& bounds)
{
    return box.x0 >= bounds.x0 && box.y0 >= bounds.y0 && box.x1 <= bounds.x1 && box.y1 <= bounds.y1;
}

TEST(FrameRecordClip, APieceReachesOnlyWhatTheClipsInForceLetThrough)
{
    const int a = 0, b = 0;
    const struct {
        const char* name;
        std::function<void(FrameRecord&)> clips;
        // The rectangle (10, 10) - (110, 110) then reaches this box, give or
        // take the pixel the clip is widened by against rounding.
        PixelBox expected;
    } cases[] = {
        {"no clip", [](FrameRecord&) {}, {10, 10, 111, 111}},
        {"a clip over part of it", [&](FrameRecord& r) { r.beginClip(&a, {50, 0, 200, 60}, true); },
         {49, 10, 111, 61}},
        {"a clip within another: their overlap",
         [&](FrameRecord& r) {
             r.beginClip(&a, {0, 0, 60, 200}, true);
             r.beginClip(&b, {40, 40, 200, 200}, true);
         },
         {39, 39, 61, 111}},
        {"a clip that replaces the outer one",
         [&](FrameRecord& r) {
             r.beginClip(&a, {0, 0, 60, 200}, true);
             r.beginClip(&b, {40, 40, 200, 200}, false);
         },
         {39, 39, 111, 111}},
        {"a clip that ended gives the outer one back",
         [&](FrameRecord& r) {
             r.beginClip(&a, {0, 0, 60, 200}, true);
             r.beginClip(&b, {40, 40, 200, 200}, true);
             r.endClip(&b);
         },
         {10, 10, 61, 111}},
        // Each end puts back what its own begin found, as the scissor's
        // owners do: the first owner's end takes every clip away, the second
        // owner's end then brings back the first one's box, which it found.
        {"the first owner ends before the second",
         [&](FrameRecord& r) {
             r.beginClip(&a, {0, 0, 60, 200}, true);
             r.beginClip(&b, {40, 40, 200, 200}, true);
             r.endClip(&a);
         },
         {10, 10, 111, 111}},
        {"and then the second",
         [&](FrameRecord& r) {
             r.beginClip(&a, {0, 0, 60, 200}, true);
             r.beginClip(&b, {40, 40, 200, 200}, true);
             r.endClip(&a);
             r.endClip(&b);
         },
         {10, 10, 61, 111}},
        {"an end of an owner that began nothing changes nothing",
         [&](FrameRecord& r) {
             r.beginClip(&a, {0, 0, 60, 200}, true);
             r.endClip(&b);
         },
         {10, 10, 61, 111}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ClipRecord clip;
        test.clips(clip.record);
        const PixelBox reached = clip.rectangle(1, 10, 10, 100, 100);
        EXPECT_TRUE(clip.last().areaKnown);
        EXPECT_EQ(clip.last().area, test.expected);
        EXPECT_EQ(reached, test.expected);
    }
}

TEST(FrameRecordClip, APieceWhollyOutsideTheClipReachesNothing)
{
    const int owner = 0;
    ClipRecord clip;
    clip.record.beginClip(&owner, {0, 0, 50, 50}, true);
    EXPECT_TRUE(clip.rectangle(1, 100, 100, 20, 20).empty());
    EXPECT_TRUE(clip.last().areaKnown);
    EXPECT_TRUE(clip.last().area.empty());
    // A clip outside the outer one lets nothing through either.
    clip.record.beginClip(&owner, {100, 100, 150, 150}, true);
    EXPECT_TRUE(clip.rectangle(2, 0, 0, 200, 200).empty());
}

TEST(FrameRecordClip, ANewRecordStartsWithoutAClip)
{
    const int owner = 0;
    ClipRecord clip;
    clip.record.beginClip(&owner, {0, 0, 50, 50}, true);
    clip.record.clear();
    drawnInWindow(clip.record);
    EXPECT_EQ(clip.rectangle(1, 100, 100, 20, 20), (PixelBox{100, 100, 121, 121}));
}

// A row of a ticker scrolls out of its bar, and another scrolls in: only
// the bar is drawn again, not the chart above it nor the rows' hidden
// places.
TEST(FrameRecordClip, WhatMovesBehindTheClipDamagesOnlyTheClippedBox)
{
    const int bar = 0;
    const PixelBox barBox{0, 0, 200, 30};
    const auto frame = [&](float leaving, float coming) {
        ClipRecord clip;
        clip.rectangle(1, 0, 30, 200, 170);
        clip.record.beginClip(&bar, barBox, true);
        clip.rectangle(2, 0, leaving, 150, 30);
        clip.rectangle(3, 0, coming, 150, 30);
        clip.record.endClip(&bar);
        return std::move(clip.record);
    };
    const FrameRecord last = frame(0, -60);
    const FrameRecord next = frame(30, -30);
    const std::vector<PixelBox> boxes = FrameDamage::between(last, next, kClipWindow);
    ASSERT_FALSE(boxes.empty());
    const PixelBox widened{-1, -1, 201, 31};
    for (const PixelBox& box : boxes)
        EXPECT_TRUE(withinBox(box, widened)) << box.x0 << "," << box.y0 << " - " << box.x1 << "," << box.y1;

    // Rows that move only where the bar hides them draw nothing again.
    EXPECT_TRUE(FrameDamage::between(frame(-90, -60), frame(-120, -90), kClipWindow).empty());
}

}  // namespace

namespace {

// A piece of many shapes, each written down as a part: a chart's candles
// in a row, ten pixels apart.
FrameRecord partedRecord(const std::vector<int>& colours, int head = 0)
{
    FrameRecord record;
    drawnInWindow(record);
    record.beginPiece();
    record.add(head);
    for (size_t i = 0; i < colours.size(); ++i) {
        record.beginPart();
        record.add(colours[i]);
        const Vec3 corners[] = {Vec3(float(i) * 10, 50, 0), Vec3(float(i) * 10 + 8, 150, 0)};
        record.add(corners);
        record.touch(Mat4::IDENTITY, corners, 2, sizeof(Vec3), 3, 0);
        record.endPart();
    }
    record.endPiece();
    return record;
}

long long areaOf(const std::vector<PixelBox>& boxes)
{
    long long area = 0;
    for (const PixelBox& box : boxes)
        area += box.area();
    return area;
}

TEST(FrameRecordParts, APieceThatChangedInSomePartsDamagesOnlyThere)
{
    const std::vector<int> candles(15, 1);
    const struct {
        const char* name;
        std::vector<int> next;
        int head;
        // Columns that must be drawn again, and columns that need not be.
        std::vector<int> damaged;
        std::vector<int> kept;
    } cases[] = {
        {"the newest changed", [&] { auto c = candles; c.back() = 2; return c; }(), 0, {144}, {4, 74}},
        {"one in the middle changed", [&] { auto c = candles; c[7] = 2; return c; }(), 0, {74}, {4, 144}},
        {"a new one came", [&] { auto c = candles; c.push_back(1); return c; }(), 0, {154}, {4, 74, 144}},
        // Outside the parts the piece changed (its transform, say): all of
        // it.
        {"the piece's own bytes changed", candles, 1, {4, 74, 144}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<PixelBox> boxes =
            FrameDamage::between(partedRecord(candles), partedRecord(test.next, test.head), kClipWindow);
        const auto drawn = [&](int x) {
            for (const PixelBox& box : boxes) {
                if (x >= box.x0 && x < box.x1 && 100 >= box.y0 && 100 < box.y1)
                    return true;
            }
            return false;
        };
        for (int x : test.damaged)
            EXPECT_TRUE(drawn(x)) << x;
        for (int x : test.kept)
            EXPECT_FALSE(drawn(x)) << x;
    }
    // An unchanged piece damages nothing.
    EXPECT_EQ(areaOf(FrameDamage::between(partedRecord(candles), partedRecord(candles), kClipWindow)), 0);
}

// Two pieces trade places around a third that overlaps them, and each
// changes in a part of its own: each now draws on the other side of the
// third, so all they draw is drawn again, not only the changed parts.
TEST(FrameRecordParts, APieceThatMovedPastAnotherIsDrawnAgainWhole)
{
    const auto frame = [](bool swapped) {
        FrameRecord record;
        drawnInWindow(record);
        const auto parted = [&](float x) {
            record.beginPiece();
            record.add(x);
            record.beginPart();
            const Vec3 corners[] = {Vec3(x, 0, 0), Vec3(x + 40, 40, 0)};
            record.add(corners);
            record.touch(Mat4::IDENTITY, corners, 2, sizeof(Vec3), 3, 0);
            record.endPart();
            record.beginPart();
            const Vec3 mark[] = {Vec3(x, 100, 0), Vec3(x + 10, 110, 0)};
            record.add(mark);
            record.add(swapped);
            record.touch(Mat4::IDENTITY, mark, 2, sizeof(Vec3), 3, 0);
            record.endPart();
            record.endPiece();
        };
        parted(swapped ? 100 : 0);
        record.beginPiece();
        const Vec3 cover[] = {Vec3(0, 0, 0), Vec3(200, 40, 0)};
        record.add(cover);
        record.touch(Mat4::IDENTITY, cover, 2, sizeof(Vec3), 3, 0);
        record.endPiece();
        parted(swapped ? 0 : 100);
        return record;
    };
    const std::vector<PixelBox> boxes = FrameDamage::between(frame(false), frame(true), kClipWindow);
    const auto drawn = [&](int x) {
        for (const PixelBox& box : boxes) {
            if (x >= box.x0 && x < box.x1 && 20 >= box.y0 && 20 < box.y1)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(drawn(20));
    EXPECT_TRUE(drawn(120));
}

}  // namespace
