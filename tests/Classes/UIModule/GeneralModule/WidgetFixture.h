#pragma once

// Widget tests: a Director with a real GL context whose main view is an
// 800 x 600 window stand-in, a running scene of that view, the program's
// "image" sheet at the interface scale and the language and skin tables from
// the built resource pack. Input reaches the widgets as the view hands it
// on: touches through the view's touch entry points, mouse events through
// the event dispatcher, in design points (origin bottom left).

#include "engine/scene/SpriteFixture.h"

#include "PackEnvironment.h"
#include "WidgetLeftovers.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ResourcesMgr.h"
#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

#include <string>

class WidgetTest : public SpriteTest {
protected:
    static constexpr float kWidth = 800;
    static constexpr float kHeight = 600;

    void SetUp() override
    {
        SpriteTest::SetUp();
        Quorvan::UIScale = uiScale();
        mainView->setFrameSize(kWidth, kHeight);
        ASSERT_TRUE(loadImageSheet(Quorvan::UIScale));
        scene = engine::Scene::create(mainView);
        director->pushScene(scene);
        director->setNextScene();
        ASSERT_TRUE(scene->isRunning());
    }

    void TearDown() override
    {
        resetSharedState();
        EventBaseNode::setHoveredNode(nullptr);
        Quorvan::UIScale = 1.0f;
        SpriteTest::TearDown();
    }

    virtual float uiScale() const { return 1.0f; }

    // The pointer moved to (x, y).
    void moveMouse(float x, float y, engine::GLView* view = nullptr)
    {
        engine::GLView* target = view ? view : mainView;
        engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_MOVE, target);
        event.setCursorPosition(x, y);
        director->getEventDispatcher()->dispatchEvent(&event, target);
    }

    void doubleClick(float x, float y)
    {
        engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_DOUBLE_CLICK, mainView);
        event.setCursorPosition(x, y);
        event.setMouseButton(engine::EventMouse::kButtonLeft);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }

    // A wheel turn as the window reports it (negative y: away from the user).
    void scroll(float x, float y, float scrollY)
    {
        engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_SCROLL, mainView);
        event.setScrollData(0, scrollY);
        event.setCursorPosition(x, y);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }

    // A mouse button's touch: pressed at a point, moved, released; the view
    // takes frame pixels with y down.
    void press(float x, float y, int button = engine::EventMouse::kButtonLeft)
    {
        intptr_t id = 0;
        float frameY = kHeight - y;
        mainView->handleTouchesBegin(1, &id, &x, &frameY, button);
    }
    void drag(float x, float y)
    {
        intptr_t id = 0;
        float frameY = kHeight - y;
        mainView->handleTouchesMove(1, &id, &x, &frameY);
    }
    void release(float x, float y, int button = engine::EventMouse::kButtonLeft)
    {
        intptr_t id = 0;
        float frameY = kHeight - y;
        mainView->handleTouchesEnd(1, &id, &x, &frameY, button);
    }
    void click(float x, float y, int button = engine::EventMouse::kButtonLeft)
    {
        press(x, y, button);
        release(x, y, button);
    }

    // Time passes: the scheduler (timers and actions) in steps.
    void advance(float seconds, float step = 0.05f)
    {
        for (float passed = 0; passed + step / 2 < seconds; passed += step)
            director->getScheduler()->update(step);
    }

    engine::Scene* scene = nullptr;
};
