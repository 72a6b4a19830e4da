#pragma once

// Widget tests: a Director whose main view (800 x 600 points) has a real GL
// context, so that widgets can make their sprites, and a running scene in
// that view to which touches are dispatched. Touches are given in GL
// coordinates (origin lower left).

#include "engine/scene/SpriteFixture.h"
#include "support/TestApplication.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Gives an engine object's reference back when the holder goes.
struct ReleaseTouch {
    void operator()(engine::Touch* touch) const { touch->release(); }
};

class WidgetTest : public SpriteTest {
protected:
    static constexpr float kWidth = 800;
    static constexpr float kHeight = 600;

    void SetUp() override
    {
        SpriteTest::SetUp();
        mainView->setFrameSize(kWidth, kHeight);
        auto* state = engine::GLProgramState::getOrCreateWithGLProgramName(
            engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        state->setUniformFloat("u_saturation", 1);
        state->setUniformFloat("u_brightness", 1);
        scene = engine::Scene::create(mainView);
        director->pushScene(scene);
        director->setNextScene();
    }

    void TearDown() override
    {
        fingers.clear();
        SpriteTest::TearDown();
    }

    // A picture file of one colour in the test's folder; its full path.
    std::string pictureFile(const std::string& name, int width, int height, Rgb colour = 0xFFFFFF)
    {
        PngPicture picture;
        picture.width = width;
        picture.height = height;
        for (int i = 0; i < width * height; ++i) {
            picture.rows.push_back(uint8_t(colour >> 16));
            picture.rows.push_back(uint8_t(colour >> 8));
            picture.rows.push_back(uint8_t(colour));
        }
        return writePicture(name, pngBytes(picture));
    }

    // One phase of the current finger's touch at the GL point.
    void touch(engine::EventTouch::EventCode code, float x, float y)
    {
        engine::Touch* finger = fingers.back().get();
        finger->setTouchInfo(0, x, kHeight - y);
        engine::EventTouch event;
        event.setEventCode(code);
        event.setTouches({finger});
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }
    // A press starts a new finger, whose first point is its start.
    void press(float x, float y)
    {
        fingers.emplace_back(new engine::Touch(mainView));
        touch(engine::EventTouch::EventCode::BEGAN, x, y);
    }
    void move(float x, float y) { touch(engine::EventTouch::EventCode::MOVED, x, y); }
    void release(float x, float y) { touch(engine::EventTouch::EventCode::ENDED, x, y); }
    void cancel(float x, float y) { touch(engine::EventTouch::EventCode::CANCELLED, x, y); }

    engine::Scene* scene = nullptr;
    // Kept until the end of the test: the dispatcher remembers claimed touches.
    std::vector<std::unique_ptr<engine::Touch, ReleaseTouch>> fingers;
};

// Widget tests whose clock stands at 0 until the test moves it with at().
class TimedWidgetTest : public WidgetTest {
protected:
    TenMillionClock clock;
    InstalledClock installed{clock};

    // The engine's clock, in ticks of 100 ns.
    void at(int milliseconds) { clock.now = int64_t(milliseconds) * 10000; }
};

// Records the touch events a widget reports, as "began", "moved", "ended",
// "cancelled" and "click", each with the sender's name.
struct TouchLog {
    void listen(engine::ui::Widget* widget)
    {
        widget->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            static const char* const names[] = {"began", "moved", "ended", "cancelled"};
            entries.push_back(std::string(names[int(type)]) + " " +
                              static_cast<engine::ui::Widget*>(sender)->getName());
        });
        widget->addClickEventListener([this](engine::Ref* sender) {
            entries.push_back("click " + static_cast<engine::ui::Widget*>(sender)->getName());
        });
    }

    std::vector<std::string> entries;
};
