#pragma once

#include "engine/platform/ApplicationProtocol.h"
#include "engine/platform/FramePacer.h"

namespace engine {

// The base of the program's application object: it owns the frame loop of
// the whole program and answers the system questions (language, version)
// and opens web pages. One object at a time.
class Application : public ApplicationProtocol {
public:
    Application();
    ~Application() override;

    static Application* getInstance();

    // Paces frames on the clock until the main window is to close: each pass
    // draws every window once a frame interval has passed, else sleeps until
    // the next frame is due.
    // 1 when the launch fails, else 0.
    int run();

    // The frame interval in ticks of the clock.
    void setAnimationInterval(float seconds) override;
    int64_t getAnimationIntervalTicks() const { return m_pacer.getInterval(); }

    // From the user's locale; English when it names no language of the table.
    LanguageType getCurrentLanguage() override;
    // The locale's two-letter language name ("zh"); "en" when it has none.
    const char* getCurrentLanguageCode() override;
    Platform getTargetPlatform() override;
    // The program's version as the build names it ("1.0.0.0").
    std::string getVersion() override;
    // Opens an http or https address in the user's browser; false for any
    // other address or when no browser could be started.
    bool openURL(const std::string& url) override;

    // The frame size of the main window changed; nothing in the engine.
    virtual void applicationScreenSizeChanged(int width, int height);

private:
    FramePacer m_pacer;
};

}  // namespace engine
