#pragma once

// A drawing-tool manager on a K-line view of its own (1000 x 500 points,
// no pane) in the running main scene over a real window, with made-up bars
// of 15 minutes, a user-data service that notes every request and answers
// it at once, the main window's cursor noted, and two tool types installed:
// 3 a segment with a centre handle and 4 a plain one.

#include "Classes/UIModule/ChartWindow/DrawingKLineFixture.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/UserDataPoster.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"
#include "support/QuietWidgetWorld.h"

#include <memory>
#include <string>
#include <vector>

// A segment with the centre handle, as the ray and the arrow have it.
class HandledSegment : public DrawingLine {
public:
    HandledSegment() : DrawingLine(DRAW_RAY, 2) { setHandleAllowed(true); }
};

// A plain segment under a tool type id.
class PlainSegment : public DrawingLine {
public:
    PlainSegment() : DrawingLine(DRAW_ARROW, 2) {}
};

// Notes each request and answers it at once with result 0, which nothing
// acts on, so that the next request of the chart goes out.
class NotingPoster : public UserDataPoster {
public:
    void post(const std::string& name, const std::string& body, const std::string&, const Reply& reply) override
    {
        names.push_back(name);
        bodies.push_back(body);
        reply(true, std::string(16, '\0'));
    }

    std::vector<std::string> names;
    std::vector<std::string> bodies;
};

// Takes every tool type out: a case installs the ones it uses.
inline void forgetToolTypes()
{
    for (int type = DrawingToolTypes::kFirstType; type <= DrawingToolTypes::kLastType; ++type) {
        DrawingToolTypes::setMaker(type, nullptr);
        DrawingToolTypes::setRecordMaker(type, nullptr);
    }
}

class NotingWorld : public QuietWidgetWorld {
public:
    void setCursor(int newShape, engine::Node*) override { shape = newShape; }

    int shape = 0;
};

class DrawingToolsTest : public DrawingKLineTest {
protected:
    static constexpr uint32_t kFirstTime = 1700000100;
    static constexpr int kMinutes = 15;

    void SetUp() override
    {
        DrawingKLineTest::SetUp();
        previousWorld = WidgetNeighbours::world();
        WidgetNeighbours::setWorld(&world);
        UserDataNet::getInstance()->setPoster(&poster);
        UserDataNet::getInstance()->dropRequests();
        SessionMgr::getInstance()->clearEvents();
        forgetToolTypes();
        DrawingToolTypes::setMaker(DRAW_RAY, [] { return new HandledSegment; });
        DrawingToolTypes::setMaker(DRAW_ARROW, [] { return new PlainSegment; });
        DrawingBase::setCurrentColorIndex(DrawingBase::kDefaultColorIndex);
        DrawingBase::setCurrentLineWidthIndex(0);
        DrawingBase::SetShiftKeyDown(false);
        view->setMinutesPerBar(kMinutes);
        for (int i = 0; i < 40; ++i) {
            auto node = std::make_unique<KLineNode>(kFirstTime + 60 * kMinutes * i, 100.0f + i, 105.0f + i,
                                                    95.0f + i, 101.0f + i, 10, 100.0f + i, false);
            node->index = i;
            nodes.push_back(node.get());
            owned.push_back(std::move(node));
        }
        view->setNodes(&nodes);
        zoomAt(6);
        view->scrollToFraction(0.5f);
        ASSERT_NO_FATAL_FAILURE(settle());
        tools.reset(DrawingToolManager::create(view, nullptr));
        ASSERT_NE(tools, nullptr);
        tools->setPeriodKey(kMinutes);
        tools->resize(1000, 500);
    }

    void TearDown() override
    {
        tools.reset();
        forgetToolTypes();
        DrawingBase::SetShiftKeyDown(false);
        // Requests still on their way would hold their channel in the next
        // case.
        UserDataNet::getInstance()->dropRequests();
        UserDataNet::getInstance()->setPoster(nullptr);
        WidgetNeighbours::setWorld(previousWorld);
        DrawingKLineTest::TearDown();
    }

    // The view point of a bar position (fractional, beyond the bars too)
    // and a price.
    engine::Vec2 at(float bar, float price) const { return view->pointOfBar(bar, price); }
    uint32_t timeOfBar(int bar) const { return kFirstTime + uint32_t(60 * kMinutes * bar); }

    // A complete segment of the type from one point to the other: two
    // presses with a move between them.
    DrawingBase* drawSegment(int type, const engine::Vec2& from, const engine::Vec2& to)
    {
        if (!tools->startDrawing(type))
            return nullptr;
        DrawingBase* tool = tools->getCurrentTool();
        tools->onMouseDown(from);
        tools->onHover(to);
        tools->onMouseDown(to);
        tools->onMouseUp(to);
        return tool;
    }

    // The keys of the notifications shown so far.
    static std::vector<std::string> noticeKeys()
    {
        std::vector<std::string> keys;
        if (RemindManagerPanel::exists())
            for (RemindPanel* remind : RemindManagerPanel::getInstance()->getReminds())
                keys.push_back(remind->getKey());
        return keys;
    }

    // The bytes the tool writes.
    static std::string serialized(const DrawingBase& tool)
    {
        CCmdPacket stream;
        stream.initEmpty();
        tool.serialize(stream);
        return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getLength()));
    }

    std::unique_ptr<DrawingToolManager> tools;
    NotingPoster poster;
    NotingWorld world;
    WidgetWorld* previousWorld = nullptr;
};
