#pragma once

#include "IndicatorFakes.h"

#include "Classes/Common/UIScale.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/ChartWindow/ChartFixture.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Touch.h"

#include <memory>
#include <vector>

// Indicator panes in the running main scene over a real GL window, beside a
// K-line view of made-up bars, with the view's decorations and the world
// scene's cursor faked.
class IndicatorPaneTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        Quorvan::UIScale = 1;
        Quorvan::ChartScale = 1;
        IndicatorNeighbours::setServices(&services);
        previousWorld = WidgetNeighbours::world();
        WidgetNeighbours::setWorld(&world);
        view = DrawingKLine::create(nullptr);
        ASSERT_NE(view, nullptr);
        scene->addChild(view, 1000);
        view->setViewSize(800, 300);
        view->scheduleUpdate();
        SessionMgr::getInstance()->clearEvents();
    }

    void TearDown() override
    {
        for (IndicatorBase* pane : panes)
            pane->removeFromParent();
        view->removeFromParent();
        // The panes made and never added go while the fakes still exist.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        ChartTest::TearDown();
        IndicatorNeighbours::setServices(nullptr);
        WidgetNeighbours::setWorld(previousWorld);
        Quorvan::UIScale = 1;
    }

    // Bars one second apart from time 3000, rising by one price unit each.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto node = std::make_unique<KLineNode>(uint32_t(3000 + i), 100.0f + i, 105.0f + i, 95.0f + i,
                                                    101.0f + i, 10, 100.0f + i, false);
            node->index = i;
            nodes.push_back(node.get());
            owned.push_back(std::move(node));
        }
        view->setNodes(&nodes);
    }

    void zoomAt(float zoom)
    {
        view->setScale(zoom, view->getVerticalScale());
        view->applyZoom(nullptr);
    }

    // The bars in view, the price range settled.
    void show(int count, float zoom = 6)
    {
        fill(count);
        zoomAt(zoom);
        view->scrollToFraction(0.8f);
        ASSERT_NO_FATAL_FAILURE(settle());
    }

    void settle()
    {
        view->setNeedsRedraw();
        scheduler()->update(1.0f / 60);
        ASSERT_TRUE(framesUntil([&] {
            return view->getActionByTag(DrawingKLine::kRangeTag) == nullptr && !view->getVisibleNodes().empty();
        }, 1.0f / 60));
    }

    // A pane of the type in the scene at the position, fed the view's bars.
    ValuesIndicator* addPane(int type, int width, int height, float y = 0)
    {
        ValuesIndicator* pane = ValuesIndicator::create(view, width, height, type);
        EXPECT_NE(pane, nullptr);
        if (pane == nullptr)
            return nullptr;
        pane->setAnchorPoint(engine::Vec2::ZERO);
        pane->setPosition(0, y);
        pane->setViewSize(width, height);
        pane->setNodes(&nodes);
        pane->setVisibleNodes(&view->getVisibleNodes());
        scene->addChild(pane, 1001);
        pane->showPane();
        panes.push_back(pane);
        return pane;
    }

    // A finger in the main window at a point of the scene (the window counts
    // from its top).
    void touchAt(engine::Touch& touch, const engine::Vec2& point) { touch.setTouchInfo(0, point.x, 600 - point.y); }

    FakeIndicatorServices services;
    CursorWorld world;
    WidgetWorld* previousWorld = nullptr;
    DrawingKLine* view = nullptr;
    std::vector<KLineNode*> nodes;
    std::vector<std::unique_ptr<KLineNode>> owned;
    std::vector<IndicatorBase*> panes;
};

