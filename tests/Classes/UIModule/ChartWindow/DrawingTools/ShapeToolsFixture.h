#pragma once

// The drawing-tool fixture with the shape, range and level tools installed
// under their type ids, and the stored form of a tool read back into a
// record.

#include "DrawingToolsFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingShapeTools.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"

#include <cstring>

// A circle through the two points: a press, the pointer to the second
// point and a press there with Shift held.
inline DrawingBase* placeCircle(DrawingToolManager& tools, const engine::Vec2& from, const engine::Vec2& to)
{
    if (!tools.startDrawing(DRAW_CIRCLE))
        return nullptr;
    DrawingBase* circle = tools.getCurrentTool();
    tools.onMouseDown(from);
    tools.onHover(to);
    DrawingBase::SetShiftKeyDown(true);
    tools.onMouseDown(to);
    tools.onMouseUp(to);
    DrawingBase::SetShiftKeyDown(false);
    return circle;
}

class ShapeToolsTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        DrawingShapeTools::install();
    }

    void TearDown() override
    {
        for (int type = DRAW_POLYGON; type <= DRAW_GANN_FAN; ++type) {
            DrawingToolTypes::setMaker(type, nullptr);
            DrawingToolTypes::setRecordMaker(type, nullptr);
        }
        DrawingToolTypes::setMaker(DRAW_HIGHLIGHTER, nullptr);
        DrawingToolsTest::TearDown();
    }

    // A tool of the type placed by presses at the points, the pointer
    // moving to each before its press.
    DrawingBase* place(int type, const std::vector<engine::Vec2>& points)
    {
        if (!tools->startDrawing(type))
            return nullptr;
        DrawingBase* tool = tools->getCurrentTool();
        for (const engine::Vec2& point : points) {
            tools->onHover(point);
            tools->onMouseDown(point);
            tools->onMouseUp(point);
        }
        return tool;
    }

    // The stored bytes read as the record reader reads them: the header,
    // the points and, for types 8 and above, a flag byte that is 0 when the
    // bytes end before it. `trailing` tells whether the byte was there.
    static DrawingToolRecord recordOf(const std::string& bytes, bool* trailing = nullptr)
    {
        DrawingToolRecord record;
        size_t at = 0;
        bool whole = true;
        auto take = [&](void* out, size_t size) {
            whole = whole && at + size <= bytes.size();
            if (whole)
                std::memcpy(out, bytes.data() + at, size);
            at += size;
        };
        uint8_t type = 0;
        uint8_t flags = 0;
        take(&type, 1);
        take(&record.lineWidth, 4);
        take(&record.colorIndex, 2);
        take(&flags, 1);
        record.type = type;
        record.locked = (flags & 0x80) != 0;
        record.hidden = (flags & 0x40) != 0;
        for (int i = 0; i < (flags & 0x3f); ++i) {
            DrawingCtrlPoint point;
            take(&point.time, 4);
            take(&point.price, 4);
            record.points.push_back(point);
        }
        EXPECT_TRUE(whole) << "the bytes end inside the tool";
        const bool hasByte = at < bytes.size();
        if (hasByte)
            record.extra = bytes[at++] != 0;
        if (trailing != nullptr)
            *trailing = hasByte;
        EXPECT_EQ(at, bytes.size()) << "nothing after the tool's body";
        return record;
    }
};
