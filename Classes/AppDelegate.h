#pragma once

#include "engine/director/Application.h"

#include <string>

namespace engine {
class GLViewImpl;
}

// The program's application object: its launch sequence takes the program
// from the configuration to the main window and the first scene. One lives
// in the entry's frame for the whole run.
class AppDelegate : public engine::Application {
public:
    // Seeds the C random generator with the time.
    AppDelegate();
    ~AppDelegate() override;

    // The interface scale, the configuration, the services the sign-in looks
    // for, the main window at its stored size, the frame interval, the shared
    // resources, the first scene. False (after a box telling the user) when
    // the writable folder cannot take the settings (the box names the
    // folder), the configuration or the resources cannot be loaded or no
    // window can be made: the program then ends with a non-zero status. A
    // window made before the failure goes before the box shows.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    // The main window came back from the minimised state: the scenes hear
    // "backgroundReturn".
    void applicationWillEnterForeground() override;
    // 8 bits for each colour and alpha, depth 24, stencil 8.
    void initGLContextAttrs() override;
    // The new frame size becomes the main view's window size.
    void applicationScreenSizeChanged(int width, int height) override;

private:
    // Takes the main window down when there is one, then tells the user in a
    // box; false.
    bool failLaunch(const std::string& text, const std::string& caption);
    // A damaged settings file was set aside at this start: the user is told
    // where it went, once, before the window.
    static void tellOfSetAsideSettings();
    engine::GLViewImpl* createMainView();
    // The main scene with the connecting layer (once it exists) and the
    // background layer; false when the scene cannot be made.
    bool runFirstScene();
};

// Makes the window's present size the design resolution (the scene follows
// the window), centres the window on the primary monitor and maximises it
// when asked or when it covers the monitor anyway.
void initGLViewSize(engine::GLViewImpl* view, bool maximise);
