#pragma once

#include "engine/window/GLView.h"

#include <functional>
#include <string>
#include <vector>

// A GL view without a native window, for tests: it notes what the engine
// asks of it. Its window id stands for a window of its own.
class FakeGLView : public engine::GLView {
public:
    explicit FakeGLView(os::NativeWindow window) : m_window(window) {}

    void end() override
    {
        calls.push_back("end");
        ended = true;
        release();
    }
    bool isOpenGLReady() override { return !ended; }
    void swapBuffers() override { calls.push_back("swap"); }
    void setRecolouredBoxes(const std::vector<engine::PixelBox>& boxes) override { recoloured = boxes; }
    void setIMEKeyboardState(bool open) override { imeOpen = open; }
    bool windowShouldClose() override { return ended || shouldClose; }
    bool isShowingFrames() override { return showing; }
    bool isMinimised() const override { return minimised; }
    bool takeRedrawRequest() override
    {
        const bool requested = redrawRequested;
        redrawRequested = false;
        return requested;
    }
    void pollEvents() override
    {
        calls.push_back("poll");
        if (onPoll)
            onPoll();
    }
    void addEventDescriptors(std::vector<int>& descriptors) override
    {
        descriptors.insert(descriptors.end(), inputDescriptors.begin(), inputDescriptors.end());
    }
    bool eventsWaiting() override { return eventsQueued; }
    os::NativeWindow getNativeWindow() override { return ended ? 0 : m_window; }
    void makeContextCurrent() override { calls.push_back("current"); }
    void setCursorShape(int shape) override { cursors.push_back(shape); }
    void setWindowShown(bool shown) override
    {
        windowShown.push_back(shown);
        onScreen = shown;
    }
    bool isWindowShown() const override { return onScreen; }

    // Back to a view that was never used.
    void reset()
    {
        calls.clear();
        recoloured.clear();
        cursors.clear();
        windowShown.clear();
        onScreen = true;
        ended = false;
        shouldClose = false;
        showing = true;
        minimised = false;
        redrawRequested = false;
        imeOpen = false;
        onPoll = nullptr;
        inputDescriptors.clear();
        eventsQueued = false;
        m_screenSize = m_designResolutionSize = engine::Size::ZERO;
        m_viewPortRect = engine::Rect::ZERO;
        m_scaleX = m_scaleY = 1.0f;
        m_resolutionPolicy = engine::ResolutionPolicy::Unset;
    }

    std::vector<std::string> calls;
    // What the director last named as the boxes it recolours alone.
    std::vector<engine::PixelBox> recoloured;
    // The cursor shapes the window was given, in order.
    std::vector<int> cursors;
    // Every setWindowShown, in order: false took the window off the screen.
    std::vector<bool> windowShown;
    // Off the screen after setWindowShown(false); a test sets it back to play
    // something else bringing the window forward.
    bool onScreen = true;
    bool ended = false;
    bool shouldClose = false;
    // Whether the window is on the screen; whether it lost what it showed.
    bool showing = true;
    bool redrawRequested = false;
    // Whether the user minimised the window (showing goes false with it).
    bool minimised = false;
    // The input-method state last asked for.
    bool imeOpen = false;
    std::function<void()> onPoll;
    // What the frame loop waits on for this window's input, and whether
    // input waits already where no descriptor shows it.
    std::vector<int> inputDescriptors;
    bool eventsQueued = false;

private:
    os::NativeWindow m_window;
};

// Views that live as long as the test program, so that whatever keeps a
// pointer to one stays valid: view i has window id 100 + i.
inline FakeGLView* fakeView(int index)
{
    static FakeGLView* views[8] = {};
    if (!views[index])
        views[index] = new FakeGLView(os::NativeWindow(100 + index));
    return views[index];
}
