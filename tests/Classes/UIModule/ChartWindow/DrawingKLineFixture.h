#pragma once

// A K-line view of its own (no pane) of 1000 x 500 points in the running
// main scene over a real window, shown, with bars made up on demand.

#include "ChartFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/scene/Camera.h"

#include <memory>
#include <vector>

class DrawingKLineTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        Quorvan::UIScale = 1;
        Quorvan::ChartScale = 1;
        view = DrawingKLine::create(nullptr);
        ASSERT_NE(view, nullptr);
        decorations = &view->getDecorations();
        scene->addChild(view, 1000);
        view->setViewSize(1000, 500);
        view->showView();
    }

    void TearDown() override
    {
        view->removeFromParent();
        ChartTest::TearDown();
    }

    // Bars rising by one price unit each, from 100, with a 10-unit spread.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto node = std::make_unique<KLineNode>(uint32_t(1700000000 + 60 * i), 100.0f + i, 105.0f + i,
                                                    95.0f + i, 101.0f + i, 10, 100.0f + i, false);
            node->index = i;
            nodes.push_back(node.get());
            owned.push_back(std::move(node));
        }
        view->setNodes(&nodes);
    }

    // One rising bar from open to close in the middle of the view at the
    // zoom, to be read back from the screen: the window's 800 x 600 points
    // land on 64 x 64 pixels (line widths stay in pixels).
    void oneRisingBarOnScreen(float open, float close, float zoom)
    {
        engine::Camera::setDefaultViewport(mainView, engine::Viewport{0, 0, 64, 64});
        fill(1);
        nodes[0]->open = open;
        nodes[0]->close = close;
        nodes[0]->rising = true;
        zoomAt(zoom);
        view->scrollToFraction(0.5f);
    }

    // The scale at the zoom (spacing and widths follow it).
    void zoomAt(float zoom) { view->setZoom(zoom, view->getVerticalScale()); }

    // Frames of 1/60 s until the condition holds, at most the seconds.
    template <class Condition>
    bool framesUntil(Condition condition, float seconds = 3)
    {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            if (condition())
                return true;
            scheduler()->update(1.0f / 60);
        }
        return condition();
    }

    // Frames until the bars are laid out, the price range has settled and
    // no zoom is under way (a zoom past its bounds springs back later).
    void settle()
    {
        view->setNeedsRedraw();
        scheduler()->update(1.0f / 60);
        ASSERT_TRUE(framesUntil([&] {
            return view->getActionByTag(DrawingKLine::kRangeTag) == nullptr &&
                   view->getActionByTag(DrawingKLine::kZoomTag) == nullptr && !view->isZoomAnimating() &&
                   !view->getVisibleNodes().empty();
        }));
        view->setNeedsRedraw();
        scheduler()->update(1.0f / 60);
        ASSERT_TRUE(framesUntil([&] { return view->getActionByTag(DrawingKLine::kRangeTag) == nullptr; }));
    }

    DrawingKLine* view = nullptr;
    // Owned by the view.
    KLineDecorations* decorations = nullptr;
    std::vector<KLineNode*> nodes;
    std::vector<std::unique_ptr<KLineNode>> owned;
};

