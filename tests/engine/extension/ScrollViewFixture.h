#pragma once

// Scroll views in the main window of a Director without native windows:
// fingers go in through the view's pointer entry points and reach the scroll
// view's own listener; frames are stepped through the scheduler.

#include "engine/director/EngineFixture.h"

#include "engine/core/Scheduler.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/extension/ScrollView.h"
#include "engine/extension/ScrollViewDelegate.h"
#include "engine/scene/Scene.h"

#include <map>
#include <string>
#include <vector>

// A scroll view whose fields the tests read and set, as the lists that
// derive from it do.
class ProbeScrollView : public engine::extension::ScrollView {
public:
    static ProbeScrollView* create(const engine::Size& viewSize, const engine::Size& contentSize)
    {
        auto* view = new ProbeScrollView();
        if (!view->initWithViewSize(viewSize, nullptr)) {
            delete view;
            return nullptr;
        }
        view->setContentSize(contentSize);
        view->autorelease();
        return view;
    }

    using ScrollView::m_bounceable;
    using ScrollView::m_clippingToBounds;
    using ScrollView::m_delegate;
    using ScrollView::m_dragging;
    using ScrollView::m_maxInset;
    using ScrollView::m_maxScale;
    using ScrollView::m_minInset;
    using ScrollView::m_minScale;
    using ScrollView::m_scrollDistance;
    using ScrollView::m_touches;
    using ScrollView::m_touchMoved;
    using ScrollView::m_touchPoint;
};

// Counts what the scroll view tells it.
class CountingDelegate : public engine::extension::ScrollViewDelegate {
public:
    void scrollViewDidScroll(engine::extension::ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(engine::extension::ScrollView*) override { ++zooms; }

    int scrolls = 0;
    int zooms = 0;
};

class ScrollViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = engine::Scene::create(mainView);
        director->pushScene(scene);
        director->setNextScene();
    }

    void TearDown() override
    {
        // The touch table is shared by every view of the process.
        while (!fingers.empty())
            up(fingers.begin()->first);
        EngineTest::TearDown();
        // Programs made without a GL context must not reach the tests that
        // draw.
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
    }

    // A scroll view at (x, y) of the running scene.
    ProbeScrollView* addView(const engine::Size& viewSize, const engine::Size& contentSize, float x = 0, float y = 0)
    {
        ProbeScrollView* view = ProbeScrollView::create(viewSize, contentSize);
        view->setPosition(x, y);
        view->m_delegate = &delegate;
        scene->addChild(view);
        return view;
    }

    // Fingers at points of the window (GL coordinates, y up).
    void down(intptr_t id, engine::Vec2 point)
    {
        fingers[id] = point;
        float x, y;
        toFrame(point, &x, &y);
        mainView->handleTouchesBegin(1, &id, &x, &y, 0);
    }
    void moveTo(intptr_t id, engine::Vec2 point)
    {
        fingers[id] = point;
        float x, y;
        toFrame(point, &x, &y);
        mainView->handleTouchesMove(1, &id, &x, &y);
    }
    void moveBy(intptr_t id, engine::Vec2 delta) { moveTo(id, fingers[id] + delta); }
    void up(intptr_t id)
    {
        float x, y;
        toFrame(fingers[id], &x, &y);
        fingers.erase(id);
        mainView->handleTouchesEnd(1, &id, &x, &y, 0);
    }
    void cancel(intptr_t id)
    {
        float x, y;
        toFrame(fingers[id], &x, &y);
        fingers.erase(id);
        mainView->handleTouchesCancel(1, &id, &x, &y, 0);
    }

    // One frame of the scheduler (actions included).
    void frame() { director->getScheduler()->update(1.0f / 60); }

    engine::Scene* scene = nullptr;
    CountingDelegate delegate;
    std::map<intptr_t, engine::Vec2> fingers;

private:
    void toFrame(engine::Vec2 point, float* x, float* y) const
    {
        const engine::Rect& port = mainView->getViewPortRect();
        const float height = mainView->getDesignResolutionSize().height;
        *x = point.x * mainView->getScaleX() + port.origin.x;
        *y = (height - point.y) * mainView->getScaleY() + port.origin.y;
    }
};
