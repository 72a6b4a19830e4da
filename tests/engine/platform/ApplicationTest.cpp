/*
 * Checks frame timing arithmetic and the application object built on it. The pacing tests feed a
 * FramePacer hand-picked tick values, so no real time passes and a boundary can be hit to the
 * exact tick. The application tests build a small concrete subclass in local scope, because the
 * registered instance has to be gone again when a test ends. The language is steered through
 * environment variables alone.
 */
#include "engine/platform/Application.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using engine::Application;
using engine::FrameClock;
using engine::FramePacer;
using engine::LanguageType;

// A counter that reads what the test sets and never sleeps.
class FakeClock : public FrameClock {
public:
    int64_t frequency() const override { return 10000000; }
    int64_t counter() override { return now; }
    void sleepOneMillisecond() override { ++sleeps; }

    int64_t now = 0;
    int sleeps = 0;
};

class TestApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(FramePacer, IntervalOfAThirtiethSecondAtTenMillionTicks)
{
    // 10000000 / 30 is 333333.33 ticks; the fraction is dropped.
    EXPECT_EQ(FramePacer::intervalInTicks(10000000, 1 / 30.0f), 333333);
    EXPECT_EQ(FramePacer::intervalInTicks(10000000, 0.25f), 2500000);

    FakeClock clock;
    TestApplication application;
    application.setFrameClock(&clock);
    // The same interval again through the application, where the ticks must come from the
    // frequency of the clock set just before.
    application.setAnimationInterval(1 / 30.0f);
    EXPECT_EQ(application.getAnimationIntervalTicks(), 333333);
}

TEST(FramePacer, FrameIsDueOnlyOnceMoreThanAnIntervalHasPassed)
{
    FramePacer pacer;
    pacer.setInterval(100);
    pacer.start(1000);
    EXPECT_FALSE(pacer.frameDue(1099));
    // Exactly one interval is not enough: 1100 - 1000 = 100 is not more than 100.
    EXPECT_FALSE(pacer.frameDue(1100));
    EXPECT_TRUE(pacer.frameDue(1101));
    // The last frame becomes the grid point 1100, not the 1101 of the call, so small delays do not
    // add up over many frames.
    EXPECT_EQ(pacer.getLastFrame(), 1100);
}

TEST(FramePacer, LatePassDrawsOneFrameAndTheGridHolds)
{
    FramePacer pacer;
    pacer.setInterval(100);
    pacer.start(1000);
    // Two and a half intervals late: one frame, counted from the last grid
    // point, not three to catch up.
    EXPECT_TRUE(pacer.frameDue(1250));
    EXPECT_EQ(pacer.getLastFrame(), 1200);
    // The next frame counts from 1200, so it is due after 1300 and not after 1350, an interval
    // from the late pass.
    EXPECT_FALSE(pacer.frameDue(1251));
    EXPECT_FALSE(pacer.frameDue(1300));
    EXPECT_TRUE(pacer.frameDue(1301));
    EXPECT_EQ(pacer.getLastFrame(), 1300);
}

TEST(FramePacer, WithoutAnIntervalEveryNewTickDraws)
{
    FramePacer pacer;
    pacer.start(5);
    // No interval was set, yet a pass at the starting tick itself draws nothing; the tick has to
    // advance.
    EXPECT_FALSE(pacer.frameDue(5));
    EXPECT_TRUE(pacer.frameDue(6));
    EXPECT_TRUE(pacer.frameDue(7));
}

TEST(Application, SingleInstanceLivesWithTheObject)
{
    // Holds only while no application from an earlier test is still alive in this process.
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApplication application;
        EXPECT_EQ(Application::getInstance(), &application);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(Application, LanguageComesFromTheUsersLocale)
{
    struct Case {
        const char* locale;
        LanguageType language;
        const char* code;
    };
    // Encoding and modifier suffixes do not change the result. Language and code can differ:
    // "sv_SE.UTF-8" falls back to ENGLISH but keeps the code "sv". The three letters of "fil_PH"
    // give "en", not a code cut down to "fi".
    const Case cases[] = {
        {"en_US.UTF-8", LanguageType::ENGLISH, "en"},   {"zh_CN.UTF-8", LanguageType::CHINESE, "zh"},
        {"zh_TW.Big5", LanguageType::CHINESE, "zh"},    {"fr_FR", LanguageType::FRENCH, "fr"},
        {"it_IT", LanguageType::ITALIAN, "it"},         {"de_DE@euro", LanguageType::GERMAN, "de"},
        {"es_ES", LanguageType::SPANISH, "es"},         {"nl_NL", LanguageType::DUTCH, "nl"},
        {"ru_RU.KOI8-R", LanguageType::RUSSIAN, "ru"},  {"ko_KR", LanguageType::KOREAN, "ko"},
        {"ja_JP.eucJP", LanguageType::JAPANESE, "ja"},  {"hu_HU", LanguageType::HUNGARIAN, "hu"},
        {"pt_BR", LanguageType::PORTUGUESE, "pt"},      {"ar_EG", LanguageType::ARABIC, "ar"},
        {"nb_NO", LanguageType::NORWEGIAN, "nb"},       {"nn_NO", LanguageType::NORWEGIAN, "nn"},
        {"pl_PL", LanguageType::POLISH, "pl"},          {"tr_TR", LanguageType::TURKISH, "tr"},
        {"uk_UA", LanguageType::UKRAINIAN, "uk"},       {"ro_RO", LanguageType::ROMANIAN, "ro"},
        {"bg_BG", LanguageType::BULGARIAN, "bg"},       {"sv_SE.UTF-8", LanguageType::ENGLISH, "sv"},
        {"C", LanguageType::ENGLISH, "en"},             {"C.UTF-8", LanguageType::ENGLISH, "en"},
        {"POSIX", LanguageType::ENGLISH, "en"},         {"fil_PH", LanguageType::ENGLISH, "en"},
    };
    TestApplication application;
    // LC_ALL and LC_MESSAGES outrank LANG in the POSIX lookup, so a value from the machine running
    // the test would hide the one set in the loop.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        ScopedEnv lang("LANG", c.locale);
        EXPECT_EQ(application.getCurrentLanguage(), c.language) << c.locale;
        EXPECT_STREQ(application.getCurrentLanguageCode(), c.code) << c.locale;
    }
}

TEST(Application, VersionComesFromTheBuild)
{
    TestApplication application;
    // The match must cover the whole string: four numbers with dots between, so "1.2.3" or a
    // trailing suffix fails.
    EXPECT_TRUE(std::regex_match(application.getVersion(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+")))
        << application.getVersion();
}

TEST(Application, OnlyWebAddressesAreOpened)
{
    TestApplication application;
    // A local file address and a text without a scheme are both refused.
    EXPECT_FALSE(application.openURL("file:///etc/passwd"));
    EXPECT_FALSE(application.openURL("QuorvanFloater"));
}

}  // namespace
