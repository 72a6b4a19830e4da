#pragma once

#include "IndicatorFakes.h"
#include "LineSettingsOf.h"

#include "Classes/Common/UIScale.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/ChartWindow/DrawingKLineFixture.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Touch.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A pane of 800 x 300: bottom margin 18, drawing height 280.
constexpr float kBottom = 18;
constexpr float kDrawHeight = 280;

// The texts of a pane's axis labels, bottom first.
inline std::vector<std::string> axisTexts(const IndicatorBase& pane)
{
    std::vector<std::string> texts;
    for (const engine::Label* label : pane.getAxisLabels())
        texts.push_back(label->getString());
    return texts;
}

// The x of the bars' centres.
inline std::vector<float> xsOf(const std::vector<KLineNode*>& bars)
{
    std::vector<float> xs;
    for (const KLineNode* bar : bars)
        xs.push_back(bar->points[KLineNode::WickTop].x);
    return xs;
}

// The x of the points.
inline std::vector<float> xsOf(const std::vector<engine::Vec2>& points)
{
    std::vector<float> xs;
    for (const engine::Vec2& point : points)
        xs.push_back(point.x);
    return xs;
}

// Indicator panes in the running main scene over a real GL window, beside a
// K-line view of made-up bars, with what the panes ask of the view's
// decorations and the world scene's cursor faked.
class IndicatorPaneTest : public DrawingKLineTest {
protected:
    void SetUp() override
    {
        DrawingKLineTest::SetUp();
        previousWorld = WidgetNeighbours::world();
        WidgetNeighbours::setWorld(&world);
        view->setViewSize(800, 300);
        SessionMgr::getInstance()->clearEvents();
    }

    void TearDown() override
    {
        for (IndicatorBase* pane : panes)
            pane->removeFromParent();
        // The panes made and never added go while the fakes still exist.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        DrawingKLineTest::TearDown();
        WidgetNeighbours::setWorld(previousWorld);
        Quorvan::UIScale = 1;
    }

    // The bars in view, the price range settled.
    void show(int count, float zoom = 6)
    {
        fill(count);
        zoomAt(zoom);
        view->scrollToFraction(0.8f);
        ASSERT_NO_FATAL_FAILURE(settle());
    }

    // The pane in the scene at the position, fed the view's bars.
    void place(IndicatorBase* pane, int width, int height, float y = 0)
    {
        pane->setAnchorPoint(engine::Vec2::ZERO);
        pane->setPosition(0, y);
        pane->setViewSize(width, height);
        pane->setNodes(&nodes);
        pane->setVisibleNodes(&view->getVisibleNodes());
        scene->addChild(pane, 1001);
        pane->showPane();
        panes.push_back(pane);
    }

    // The visible bars from the index on.
    std::vector<KLineNode*> visibleFrom(int index) const
    {
        std::vector<KLineNode*> bars;
        for (KLineNode* node : view->getVisibleNodes())
            if (node->index >= index)
                bars.push_back(node);
        return bars;
    }

    // A pane of the type in the scene at the position, fed the view's bars.
    ValuesIndicator* addPane(int type, int width, int height, float y = 0)
    {
        ValuesIndicator* pane = ValuesIndicator::create(view, width, height, type);
        EXPECT_NE(pane, nullptr);
        if (pane != nullptr)
            place(pane, width, height, y);
        return pane;
    }

    // The factory's pane of the type as its class, placed like addPane, with
    // its values, scale and points made as the chart pane and the K-line
    // view make them.
    template <class Indicator>
    Indicator* addIndicator(int type, const std::vector<IndicatorLineSetting>& settings = {}, int width = 800,
                            int height = 300)
    {
        auto* pane = dynamic_cast<Indicator*>(IndicatorBase::createByType(view, width, height, type, settings));
        EXPECT_NE(pane, nullptr) << type;
        if (pane == nullptr)
            return nullptr;
        place(pane, width, height);
        pane->computeAll();
        pane->computeScale(6, 3);
        pane->computePoints(0, 1);
        return pane;
    }

    // The check in each of the K-line view's three mappings, as the view
    // comes to them (its price scale settled): anchored at the bottom,
    // anchored at the top once a lower low moves the range, free once
    // stretched.
    void inEveryMapping(const std::function<void(int mode)>& check)
    {
        auto in = [&](int mode) {
            ASSERT_EQ(view->getVerticalMode(), mode);
            view->applyVerticalScale(view->getVerticalScale(), 1.0f);
            check(mode);
        };
        in(DrawingKLine::kAnchoredBottom);
        nodes[int(view->getVisibleNodes().size()) / 2]->low -= 20;
        view->updatePriceRange();
        in(DrawingKLine::kAnchoredTop);
        view->stretchVertically(1.5f);
        in(DrawingKLine::kFree);
    }

    // A MACD pane of the height over every bar, its three lines flat at
    // the values.
    ValuesIndicator* flatPane(int height, float first, float second, float third)
    {
        ValuesIndicator* pane = addPane(INDICATOR_MACD, 400, height);
        if (pane == nullptr)
            return nullptr;
        pane->values[0].assign(nodes.size(), first);
        pane->values[1].assign(nodes.size(), second);
        pane->values[2].assign(nodes.size(), third);
        return pane;
    }

    // A finger in the main window at a point of the scene (the window counts
    // from its top).
    void touchAt(engine::Touch& touch, const engine::Vec2& point) { touch.setTouchInfo(0, point.x, 600 - point.y); }

    CursorWorld world;
    WidgetWorld* previousWorld = nullptr;
    std::vector<IndicatorBase*> panes;
};
