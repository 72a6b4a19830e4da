#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/CPanelBase.h"

#include <cstdint>

namespace engine {
class EventListenerMouse;
class EventMouse;
}  // namespace engine

// The main window's one "busy" overlay. While it shows, a looping "loading"
// spinner plays in the lower part of the window, every touch and wheel turn
// is swallowed and the main scene's input is off. Panels show it when they
// send a request and hide it when the reply is handled, and ignore their own
// buttons while isLoading is true. Made on first use in the running scene,
// above the sign-in layer and the notices, and kept for the life of the
// process. Main thread only.
class WaitingView : public CPanelBase, public ReSizeNode {
public:
    static constexpr int kZOrder = 10000;
    static constexpr int kSpinnerTag = 55;
    static constexpr int kSpinnerZ = 100;
    // A switched-on show stays at least this long.
    static constexpr float kMinimumSeconds = 0.5f;

    // The states of the guarded switch.
    enum SwitchState : uint16_t { kIdle = 0, kStarting = 1, kRunning = 2 };

    // The overlay, made hidden on first use; it joins the running scene
    // (whenever there is one and it has no parent yet).
    static WaitingView* getInstance();
    static bool exists();
    // Whether it exists and shows; makes nothing.
    static bool isShowing();
    // Lets the message layer show and hide the overlay.
    static void install();

    // Shows it now; unless stay, hides it again after the seconds.
    void showLoading(float seconds, bool stay);
    // The guarded switch: a switched-on show stays at least half a second
    // (a hide asked for earlier takes effect then) and ends by itself after
    // the seconds.
    void switchLoading(bool on, float seconds, bool reset);
    // Stops every timer and the animation, and hides.
    void hideLoading();
    bool isLoading() const { return m_isLoading; }

    // Pointer moves pass through; wheel turns stop here.
    virtual void onMouseMove(engine::EventMouse* event);
    virtual void onMouseScroll(engine::EventMouse* event);

    void onWindowResized(float width, float height) override;
    void onShow() override;
    void onHide() override;
    // Every touch is taken.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* getSpinner() const { return m_spinner; }
    uint16_t getSwitchState() const { return m_switchState; }

protected:
    WaitingView() = default;
    ~WaitingView() override;
    void initContent() override;

private:
    void setShown(bool on);
    void setMouseEnabled(bool enable);
    void stopTimers();
    // The spinner in skin colour 5, animating until stopped.
    void startSpinner();
    // The half-second mark of a switched-on show.
    void onStartingEnd();

    engine::Sprite* m_spinner = nullptr;
    bool m_isLoading = false;
    engine::EventListenerMouse* m_mouseListener = nullptr;
    bool m_lastRequest = false;
    uint16_t m_switchState = kIdle;
};
