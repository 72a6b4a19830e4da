#pragma once

// The drawing-tool fixture with the marks, text tools, positions and the
// forecast installed, and a reader of their stored form for round trips.

#include "DrawingToolsFixture.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingMarkTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/WorldNeighbours.h"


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
    // reads them.
    static DrawingToolRecord readRecord(const std::string& bytes, uint32_t id)
    {
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        CCmdPacket stream;
        stream.initWithBuffer(copy.data(), int32_t(copy.size()), false);
        DrawingToolRecord record;
        EXPECT_TRUE(DrawingRecordStream::read(stream, record));
        record.id = id;
        return record;
    }
};
