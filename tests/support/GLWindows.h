#pragma once

// Windows with GL contexts from the engine's window layer, for tests that
// issue GL calls and read pixels back.

#include <gtest/gtest.h>

#include "engine/window/layer/WindowLayer.h"
#include "support/GLContextObjects.h"
#include "support/KeepGLDriver.h"

#include <GL/gl.h>

#include <vector>

inline GLint glInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The layer stays connected to the test server ($DISPLAY) for the whole
// test program: when its last client goes, the server resets and refuses
// the next connection for a moment.
class GLWindowsEnvironment : public ::testing::Environment {
public:
    void TearDown() override { wndTerminate(); }
};

inline ::testing::Environment* const kGLWindowsEnvironment =
    ::testing::AddGlobalTestEnvironment(new GLWindowsEnvironment);

class GLWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wndSetErrorCallback([](int code, const char* text) { ADD_FAILURE() << "window layer " << code << ": " << text; });
        ASSERT_TRUE(wndInit());
    }

    void TearDown() override
    {
        // What the engine compiled in this case's contexts (a render
        // target's texture takes a program) goes with them.
        if (!m_windows.empty())
            dropGLContextObjects();
        wndMakeContextCurrent(nullptr);
        for (WndWindow* window : m_windows)
            wndDestroyWindow(window);
    }

    // A window whose context shares objects with the test's first one and is
    // now current.
    WndWindow* makeCurrentWindow(int width = 64, int height = 64)
    {
        WndWindow* window = wndCreateWindow(width, height, "gl test", nullptr, m_windows.empty() ? nullptr : m_windows[0]);
        if (!window)
            return nullptr;
        m_windows.push_back(window);
        wndMakeContextCurrent(window);
        return window;
    }

private:
    std::vector<WndWindow*> m_windows;
};
