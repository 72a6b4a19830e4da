#pragma once

// The drawing-tool fixture with the shape, range and level tools installed
// under their type ids, and the stored form of a tool read back into a
// record by the record reader.

#include "DrawingToolsFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingShapeTools.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"

#include <cstdint>
#include <vector>

// Takes the shape, range and level tools' types out again.
inline void removeShapeTools()
{
    for (int type = DRAW_POLYGON; type <= DRAW_GANN_FAN; ++type) {
        DrawingToolTypes::setMaker(type, nullptr);
        DrawingToolTypes::setRecordMaker(type, nullptr);
    }
    DrawingToolTypes::setMaker(DRAW_HIGHLIGHTER, nullptr);
}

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
        removeShapeTools();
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

    // The stored bytes read back by the record reader; `trailing` tells
    // whether a byte followed the points.
    static DrawingToolRecord recordOf(const std::string& bytes, bool* trailing = nullptr)
    {
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        CCmdPacket stream;
        stream.initWithBuffer(copy.data(), int32_t(copy.size()), false);
        DrawingToolRecord record;
        EXPECT_TRUE(DrawingRecordStream::read(stream, record)) << "a whole stored drawing";
        const size_t body = 8 + 8 * record.points.size();
        EXPECT_LE(bytes.size(), body + 1) << "at most a flag byte after the points";
        if (trailing != nullptr)
            *trailing = bytes.size() > body;
        return record;
    }
};
