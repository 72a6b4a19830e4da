#pragma once

// The drawing-tool fixture with the marks, text tools, positions and the
// forecast installed, and a reader of their stored form for round trips.

#include "DrawingToolsFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingMarkTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/WorldNeighbours.h"

#include <cstring>

class MarkToolsTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        DrawingMarkTypes::install();
    }

    void TearDown() override
    {
        ChartNeighbours::drawingTools = nullptr;
        WorldNeighbours::shiftKeyDown = nullptr;
        for (int type = DRAW_LEFT_ARROW; type <= DRAW_FORECAST; ++type) {
            DrawingToolTypes::setMaker(type, nullptr);
            DrawingToolTypes::setRecordMaker(type, nullptr);
        }
        DrawingToolsTest::TearDown();
    }

    // The K-line view of a new pane, with the fixture's bars, and the
    // drawing tools the installed manager gave it (null when none).
    DrawingToolManager* paneTools(DrawingKLine** kline)
    {
        DrawingToolManager::install();
        ChartWindow* pane = newPane(1000, 500);
        *kline = pane->getKLineView();
        if (*kline == nullptr)
            return nullptr;
        (*kline)->setMinutesPerBar(kMinutes);
        (*kline)->setNodes(&nodes);
        (*kline)->setNeedsRedraw();
        for (int frame = 0; frame < 10; ++frame)
            scheduler()->update(1.0f / 60);
        auto* manager = dynamic_cast<DrawingToolManager*>((*kline)->getToolManager());
        if (manager != nullptr)
            manager->setPeriodKey(kMinutes);
        return manager;
    }

    // A one-click tool of the type at the bar and price: the press and its
    // release, as the view passes them.
    DrawingBase* place(int type, float bar, float price)
    {
        if (!tools->startDrawing(type))
            return nullptr;
        DrawingBase* tool = tools->getCurrentTool();
        tools->onMouseDown(at(bar, price));
        tools->onMouseUp(at(bar, price));
        return tool;
    }

    // The stored bytes read back as a record, the way the drawing file
    // reads them: the header, the points, then the text and its two values
    // for types 21 to 24 or the flag byte (0 when the entry ends) for types
    // 8 and above.
    static DrawingToolRecord readRecord(const std::string& bytes, uint32_t id)
    {
        DrawingToolRecord record;
        size_t at = 0;
        const auto take = [&](void* into, size_t size) {
            if (at + size > bytes.size())
                return false;
            std::memcpy(into, bytes.data() + at, size);
            at += size;
            return true;
        };
        uint8_t type = 0;
        uint8_t flags = 0;
        uint16_t colour = 0;
        if (!take(&type, 1) || !take(&record.lineWidth, 4) || !take(&colour, 2) || !take(&flags, 1))
            return record;
        record.type = type;
        record.colorIndex = int16_t(colour);
        record.locked = (flags & 0x80) != 0;
        record.hidden = (flags & 0x40) != 0;
        for (int i = 0; i < (flags & 0x3f); ++i) {
            DrawingCtrlPoint point;
            take(&point.time, 4);
            take(&point.price, 4);
            record.points.push_back(point);
        }
        if (type >= DRAW_TEXT && type <= DRAW_NOTE_AREA) {
            uint16_t length = 0;
            take(&length, 2);
            record.text = bytes.substr(at, length);
            at += length;
            take(&record.textValue1, 4);
            take(&record.textValue2, 4);
        } else if (type >= 8) {
            uint8_t extra = 0;
            take(&extra, 1);
            record.extra = extra != 0;
        }
        record.id = id;
        return record;
    }
};
