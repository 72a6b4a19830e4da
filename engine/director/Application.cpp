#include "engine/director/Application.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/window/GLView.h"
#include "os/Browser.h"
#include "os/Locale.h"
#include "os/WakeSignal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace engine {

namespace {

Application* s_sharedApplication = nullptr;

// The passes' interval while no window can be seen.
constexpr float kAwayPassSeconds = 0.25f;

// The two-letter language of a locale name ("pt_BR.UTF-8" gives "pt");
// "en" for names without one ("C", "POSIX", three-letter languages).
std::string languageOfLocale(const std::string& locale)
{
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.size() != 2 || !std::isalpha(static_cast<unsigned char>(language[0])) ||
        !std::isalpha(static_cast<unsigned char>(language[1])))
        return "en";
    std::string lower;
    for (char c : language)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

struct LanguageEntry {
    const char* code;
    LanguageType type;
};

constexpr LanguageEntry kLanguages[] = {
    {"zh", LanguageType::CHINESE},    {"fr", LanguageType::FRENCH},    {"it", LanguageType::ITALIAN},
    {"de", LanguageType::GERMAN},     {"es", LanguageType::SPANISH},   {"nl", LanguageType::DUTCH},
    {"ru", LanguageType::RUSSIAN},    {"ko", LanguageType::KOREAN},    {"ja", LanguageType::JAPANESE},
    {"hu", LanguageType::HUNGARIAN},  {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
    {"nb", LanguageType::NORWEGIAN},  {"nn", LanguageType::NORWEGIAN}, {"no", LanguageType::NORWEGIAN},
    {"pl", LanguageType::POLISH},     {"tr", LanguageType::TURKISH},   {"uk", LanguageType::UKRAINIAN},
    {"ro", LanguageType::ROMANIAN},   {"bg", LanguageType::BULGARIAN},
};

}  // namespace

Application::Application()
{
    s_sharedApplication = this;
}

Application::~Application()
{
    s_sharedApplication = nullptr;
}

Application* Application::getInstance()
{
    return s_sharedApplication;
}

int Application::millisecondsOf(int64_t ticks, int64_t frequency)
{
    const int64_t milliseconds = (ticks * 1000 + frequency - 1) / frequency;
    return int(std::min<int64_t>(milliseconds, std::numeric_limits<int>::max()));
}

int Application::run()
{
    m_lastPass = Clock::get()->counter();
    m_pacer.start(m_lastPass);
    initGLContextAttrs();
    if (!applicationDidFinishLaunching())
        return 1;

    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        log("The application launched without a main window");
        return 1;
    }
    view->retain();
    bool inputCame = false;
    // The windows' own descriptors ended the last wait.
    bool windowInput = false;
    while (!view->windowShouldClose()) {
        Clock* clock = Clock::get();
        Director* director = Director::getInstance();
        // Raised for what is already queued: the due time below sees it.
        os::WakeSignal::ofMainLoop().drain();
        const bool windowEvents = windowInput || director->eventsWaiting();
        const float due = inputCame || windowEvents ? 0 : director->secondsUntilDue();
        // With every window away nothing a pass does is seen: the quotes
        // and timers wait for the next of a few passes a second, while the
        // windows' own input (a restore) is taken at the frame rate.
        const bool away = !windowEvents && director->everyWindowAway();
        const int64_t frequency = clock->frequency();
        const int64_t frameWait = ticksUntilPass(clock->counter(), away);
        if (due == 0) {
            // Something to do in the next frame: asleep until it is due, as
            // waking every millisecond to ask would cost more than frames.
            if (frameWait > 0) {
                if (away)
                    windowInput = clock->waitForInput(director->windowDescriptors(),
                                                      millisecondsOf(frameWait, frequency));
                else
                    clock->sleepMilliseconds(millisecondsOf(frameWait, frequency));
                continue;
            }
        } else {
            // Nothing to do until then: asleep until input comes, another
            // thread hands over work, or the time is up; never earlier than
            // the next frame would be.
            const int64_t dueTicks = int64_t(double(due) * double(frequency));
            const bool forever = due == std::numeric_limits<float>::infinity();
            ++m_waits;
            inputCame = clock->waitForInput(director->eventDescriptors(),
                                            forever ? -1 : millisecondsOf(std::max(dueTicks, frameWait), frequency));
            if (inputCame && ticksUntilPass(clock->counter(), away) > 0)
                continue;
        }
        if (m_pacer.frameDue(clock->counter())) {
            inputCame = false;
            windowInput = false;
            m_lastPass = clock->counter();
            ++m_passes;
            director->mainLoop();
        }
    }
    // One last pass purges the Director while the window still exists.
    if (view->isOpenGLReady()) {
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop();
    }
    view->release();
    return 0;
}

int64_t Application::ticksUntilPass(int64_t now, bool away) const
{
    const int64_t frame = m_pacer.ticksUntilDue(now);
    if (!away)
        return frame;
    const int64_t awayInterval = FramePacer::intervalInTicks(Clock::get()->frequency(), kAwayPassSeconds);
    return std::max(frame, m_lastPass + awayInterval - now);
}

void Application::setAnimationInterval(float seconds)
{
    m_pacer.setInterval(FramePacer::intervalInTicks(Clock::get()->frequency(), seconds));
}

LanguageType Application::getCurrentLanguage()
{
    const std::string code = languageOfLocale(os::userLocaleName());
    for (const LanguageEntry& entry : kLanguages) {
        if (code == entry.code)
            return entry.type;
    }
    return LanguageType::ENGLISH;
}

const char* Application::getCurrentLanguageCode()
{
    static char code[3];
    std::strncpy(code, languageOfLocale(os::userLocaleName()).c_str(), 2);
    code[2] = '\0';
    return code;
}

ApplicationProtocol::Platform Application::getTargetPlatform()
{
    return Platform::DESKTOP;
}

std::string Application::getVersion()
{
    return QUORVAN_VERSION;
}

bool Application::openURL(const std::string& url)
{
    return os::openWebAddress(url);
}

void Application::applicationScreenSizeChanged(int /*width*/, int /*height*/) {}

}  // namespace engine
