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

    // Runs passes until the main window is to close: at most one a frame
    // interval (a quarter of a second while every window is away and no
    // input of theirs waits), and only while the Director has something to
    // do (Director::secondsUntilDue); meanwhile it sleeps until that is due,
    // input comes or another thread hands over work.
    // 1 when the launch fails, else 0.
    int run();
    // How often run has slept waiting for input or work, and how many
    // passes it ran.
    int64_t getWaits() const { return m_waits; }
    int64_t getPasses() const { return m_passes; }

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
    // Ticks to whole milliseconds, rounded up.
    static int millisecondsOf(int64_t ticks, int64_t frequency);
    // Ticks from now until the next pass may run.
    int64_t ticksUntilPass(int64_t now, bool away) const;

    FramePacer m_pacer;
    // The counter when the last pass began.
    int64_t m_lastPass = 0;
    int64_t m_waits = 0;
    int64_t m_passes = 0;
};

}  // namespace engine
