#pragma once

#include <string>

namespace engine {

// The user's language as the application sees it.
enum class LanguageType {
    ENGLISH = 0,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
};

// What the program's application object answers to the engine and what the
// engine tells it: launch, minimise and restore of the main window.
class ApplicationProtocol {
public:
    // The one desktop platform the program is built for.
    enum class Platform {
        DESKTOP = 0,
    };

    // The newest application object becomes the running one.
    ApplicationProtocol();
    // Frees what the autorelease pools still hold.
    virtual ~ApplicationProtocol();
    ApplicationProtocol(const ApplicationProtocol&) = delete;
    ApplicationProtocol& operator=(const ApplicationProtocol&) = delete;

    // The application object of the program, for the windows below the
    // Director (the main window tells it of minimise and restore); null
    // when there is none.
    static ApplicationProtocol* getRunning();

    // True when the program may run.
    virtual bool applicationDidFinishLaunching() = 0;
    // The main window was minimised, or restored.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(float seconds) = 0;
    // Called before the first window exists, to choose the GL context
    // attributes of every window.
    virtual void initGLContextAttrs() {}
    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual Platform getTargetPlatform() = 0;
    virtual std::string getVersion() = 0;
    virtual bool openURL(const std::string& url) = 0;
};

}  // namespace engine
