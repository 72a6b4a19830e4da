#include "ShellFixture.h"
#include "WorldFakes.h"

#include "Classes/BottomPanel.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/ShortQuote.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TimeZoomPanel.h"
#include "engine/core/ChangeMark.h"
#include "engine/scene/Label.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/window/GLViewImpl.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"
#include "support/LanguageRecords.h"

#include <cmath>
#include <ctime>

namespace {

using engine::Size;
using engine::Vec2;

// 2026-03-14 23:59:59 UTC: 07:59:59 on the 15th at the exchange.
constexpr int64_t kEvening = 1773532799;

// The status bar over the main scene with the popup layer, 1000 x 30.
class BottomPanelTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadSheet("flags"));
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        SettingData::getInstance()->initItems();
        engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", false);
        MainScene* scene = MainScene::getInstance();
        director->pushScene(scene);
        director->drawScene();
        scene->addChild(PopupLayer::getInstance());
        setServerTime(kEvening - 1);
    }

    BottomPanel* makeBar(float width = 1000, float height = 30)
    {
        BottomPanel* bar = BottomPanel::create(SkinDataBase::getCurColor(8), width, height);
        EXPECT_NE(bar, nullptr);
        // As the main scene places it.
        bar->setAnchorPoint(Vec2(0, 0));
        MainScene::getInstance()->addChild(bar);
        bar->setPanelSize(width, height);
        return bar;
    }

    // A bar whose ticker the case steps by hand: its timer, on the
    // scheduler's whole seconds, would step it too.
    BottomPanel* makeHandSteppedBar(float width = 1000, float height = 30)
    {
        BottomPanel* bar = makeBar(width, height);
        bar->unschedule(engine::scheduleSelector(&BottomPanel::stepTicker));
        return bar;
    }

    static void loadSymbols()
    {
        const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
        ASSERT_TRUE(StockData::getInstance()->parseSymbleList(bytes.data(), bytes.size(), false) &&
                    StockData::getInstance()->installParsedList());
    }

    // The frame that the button shows.
    static bool shows(PanelButton* button, const char* frame)
    {
        auto* image = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        return image != nullptr &&
               image->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    WorldFakes later;
};

struct NetCase {
    bool quote;
    bool trade;
    bool visitor;
    const char* image;
    const char* tip;
    int colour;
};

TEST_F(BottomPanelTest, TheNetIconTellsWhichLinksAreUpAndAVisitorNeedsOnlyQuotes)
{
    BottomPanel* bar = makeBar();
    const NetCase cases[] = {
        {true, true, false, "trmNet.png", "trmNetAll", 5},
        {true, false, false, "trmNetOne.png", "trmNetNoTrade", 3},
        {false, true, false, "trmNetOne.png", "trmNetNoQuote", 3},
        {true, false, true, "trmNet.png", "trmNetAll", 5},
        {false, false, false, "trmNetNo.png", "trmNoNetWork", 1},
        {false, false, true, "trmNetNo.png", "trmNoNetWork", 1},
    };
    for (const NetCase& c : cases) {
        SCOPED_TRACE(std::string(c.image) + " " + c.tip + (c.visitor ? " visitor" : ""));
        engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", c.visitor);
        bar->setNetState(c.quote, c.trade);
        EXPECT_EQ(bar->getNetImage(), c.image);
        EXPECT_EQ(bar->getNetTip(), c.tip);
        EXPECT_TRUE(shows(bar->getNetButton(), c.image));
        EXPECT_EQ(bar->getNetButton()->getTipsString(), c.tip);
        EXPECT_EQ(bar->getNetButton()->getNormalImage()->getColor(), SkinDataBase::getCurColor(c.colour));
    }
}

TEST_F(BottomPanelTest, ButtonsStandFromTheRightAndTheTickerTakesTheRest)
{
    BottomPanel* bar = makeBar(1000);
    const struct {
        int tag;
        float x;
    } places[] = {{BottomPanel::kSettings, 975}, {BottomPanel::kSound, 935},     {BottomPanel::kCapture, 895},
                  {BottomPanel::kMiniWindow, 855}, {BottomPanel::kTimeZone, 725}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.tag);
        ASSERT_NE(bar->getButton(place.tag), nullptr);
        EXPECT_EQ(bar->getButton(place.tag)->getPosition(), Vec2(place.x, 13));
    }
    EXPECT_EQ(bar->getNetButton()->getPosition(), Vec2(595, 13));
    EXPECT_FLOAT_EQ(bar->getTicker()->getContentSize().width, 725 - 220);
    EXPECT_FALSE(bar->getButton(BottomPanel::kSupport)->isVisible());
}

TEST_F(BottomPanelTest, TheClockShowsTheChosenZoneAndANewDayIsAnnouncedOnce)
{
    EventProbe newDay(BottomPanel::kNewDayEvent);
    BottomPanel* bar = makeBar();
    // Beijing: the exchange's own clock.
    EXPECT_EQ(bar->getClockLabel()->getString(), "2026-03-15 07:59:59");
    EXPECT_EQ(newDay.count, 1) << "the first tick announces the day";
    setServerTime(kEvening);
    bar->tickClock(0.5f);
    EXPECT_EQ(newDay.count, 1);

    // New York is 12 or 13 hours behind: still the 14th there.
    bar->setTimeZone(1);
    EXPECT_EQ(SettingData::getInstance()->tZone.get(), 1);
    EXPECT_EQ(bar->getClockLabel()->getString().substr(0, 10), "2026-03-14");
    EXPECT_EQ(newDay.count, 2) << "the zone's day changed";

    bar->setTimeZone(6);
    EXPECT_EQ(bar->getFlag()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Hongkong.png"));
    const std::string shown = bar->getClockLabel()->getString();
    bar->setTimeZone(7);
    EXPECT_EQ(bar->getTimeZoneIndex(), 6) << "no such zone";
    EXPECT_EQ(bar->getClockLabel()->getString(), shown);
    EXPECT_EQ(SettingData::getInstance()->tZone.get(), 6);
}

// The clock shows the server clock, which moves once a second on the main
// scene's tick: the frame loop, stepping only when something is due, wakes
// once a second for both, and each wake-up shows the new second at once.
TEST_F(BottomPanelTest, TheClockWakesTheLoopOnceASecondWithTheServerClock)
{
    // The ticker moves on its own (once a symbol list an earlier case left
    // is there): only the clock is looked at here.
    BottomPanel* bar = makeHandSteppedBar();
    engine::Scheduler* scheduler = director->getScheduler();
    scheduler->update(0);
    scheduler->update(0);
    const uint64_t start = getServerTime();
    std::string shown = bar->getClockLabel()->getString();
    int wakeUps = 0;
    while (getServerTime() - start < 10) {
        ASSERT_LT(wakeUps, 20);
        const float due = scheduler->secondsUntilDue();
        ASSERT_GT(due, 0.0f);
        scheduler->update(std::ceil(due * 1000) / 1000);
        ++wakeUps;
        const time_t beijing = time_t(getServerTime() + 8 * 3600);
        struct tm fields {};
        gmtime_r(&beijing, &fields);
        char expected[32];
        std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &fields);
        EXPECT_EQ(bar->getClockLabel()->getString(), expected) << "wake-up " << wakeUps;
        EXPECT_NE(bar->getClockLabel()->getString(), shown) << "a wake-up that showed nothing new";
        shown = bar->getClockLabel()->getString();
    }
    EXPECT_EQ(wakeUps, 10);
}

TEST_F(BottomPanelTest, TheTimeZonePickerIsMadeOnceAboveItsButtonAndItsChoiceApplies)
{
    BottomPanel* bar = makeBar();
    PanelButton* zone = bar->getTimeZoneButton();
    zone->clickCallback(zone);
    TimeZoomPanel* picker = bar->getTimeZonePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isAnimateFromTop());
    EXPECT_EQ(picker->getParent(), PopupLayer::getInstance());
    EXPECT_EQ(picker->getLocalZOrder(), 8890);
    EXPECT_EQ(picker->getContentSize(), Size(290, 225));
    EXPECT_EQ(picker->getAnchorPoint(), Vec2(0.5f, 0));
    // Its bottom at the top of the button.
    EXPECT_EQ(picker->getParent()->convertToWorldSpace(picker->getPosition()), Vec2(725, 13 + 15));
    EXPECT_TRUE(picker->isVisible());

    // Each zone's row shows its time.
    auto* beijingTime = dynamic_cast<engine::Label*>(
        picker->getZoneList()->getItems().front()->getChildByTag(RowTag::TimeLabel));
    ASSERT_NE(beijingTime, nullptr);
    EXPECT_FALSE(beijingTime->getString().empty());

    ScrollViewItem* tokyo = picker->getZoneList()->getItems()[3];
    EXPECT_TRUE(tokyo->performClick());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(bar->getTimeZoneIndex(), 3);
    EXPECT_EQ(bar->getFlag()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Tokyo.png"));
    zone->clickCallback(zone);
    EXPECT_EQ(bar->getTimeZonePicker(), picker) << "made once";
    EXPECT_TRUE(picker->isVisible());
}

TEST_F(BottomPanelTest, SoundAndMiniWindowButtonsSwitchTheirSettings)
{
    BottomPanel* bar = makeBar();
    SettingData* settings = SettingData::getInstance();
    settings->sound.set(true);
    PanelButton* sound = bar->getButton(BottomPanel::kSound);
    sound->clickCallback(sound);
    EXPECT_FALSE(settings->sound.get());
    EXPECT_TRUE(shows(sound, "bottom_mute.png"));
    sound->clickCallback(sound);
    EXPECT_TRUE(shows(sound, "bottom_sound.png"));

    PanelButton* mini = bar->getButton(BottomPanel::kMiniWindow);
    settings->miniWindowOpen.set(false);
    ASSERT_TRUE(allowFurtherWindows());
    EXPECT_FALSE(MiniWindow::exists());
    mini->clickCallback(mini);
    // The first press makes the mini window, which takes the mode; no older
    // system holds it back.
    ASSERT_TRUE(MiniWindow::exists());
    EXPECT_TRUE(settings->miniWindowOpen.get());
    EXPECT_TRUE(shows(mini, "bottom_openMiniWindow.png"));
}

TEST_F(BottomPanelTest, TheTickerShowsARowOfThreeAtATimeAndCutOffItemsTakeNoClicks)
{
    const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
    ASSERT_TRUE(StockData::getInstance()->parseSymbleList(bytes.data(), bytes.size(), false) &&
                StockData::getInstance()->installParsedList());
    BottomPanel* bar = makeHandSteppedBar(1000);
    const std::vector<PanelButton*>& items = bar->getTickerItems();
    ASSERT_EQ(items.size(), 9u) << "a symbol missing from the store still has its item";
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->getName(), BottomPanel::kTickerSymbols[i]);
        EXPECT_EQ(items[i]->getPosition(), Vec2(float(i % 3) * 168, 15 - 30 * float(i / 3)));
        EXPECT_EQ(items[i]->isTouchListening(), i < 3);
    }
    auto step = [&] {
        bar->stepTicker(4);
        scheduler()->update(0);
        scheduler()->update(0.6f);
    };
    step();
    EXPECT_EQ(items[0]->getPosition(), Vec2(0, 45)) << "the shown row moves out at the top";
    EXPECT_EQ(items[3]->getPosition(), Vec2(0, 15));
    EXPECT_TRUE(items[3]->isTouchListening());
    EXPECT_FALSE(items[0]->isTouchListening());
    step();
    EXPECT_EQ(items[0]->getPosition(), Vec2(0, -15)) << "and comes back from below";
    EXPECT_EQ(items[6]->getPosition(), Vec2(0, 15));

    // 505 wide: three items of 168. A band that has not been laid out again
    // yet (400 wide) cuts the third item of a row, which takes no clicks.
    EXPECT_EQ(items[7]->getPositionX(), 168);
    bar->getTicker()->setViewSize(400, 30);
    fakes.charts.calls.clear();
    items[8]->clickCallback(items[8]);
    EXPECT_TRUE(fakes.charts.calls.empty());
    items[7]->clickCallback(items[7]);
    EXPECT_EQ(fakes.charts.calls, std::vector<std::string>{std::string("addStock ") + BottomPanel::kTickerSymbols[7]});
}

// The ticker's rows stay inside the status bar at both interface scales and
// any window width: three whole items a row within the band (never over the
// net icon or the time-zone flag), no label running into the next item, and
// a step that comes while the last move still runs (slow frames) leaves
// every row whole on the bar, not half a row off.
TEST_F(BottomPanelTest, TheTickerRowsStayWholeInsideTheBandAtBothScales)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    for (const float scale : {1.0f, 1.5f}) {
        for (const float width : {1600.0f, 1000.0f}) {
            SCOPED_TRACE(std::to_string(scale) + " x " + std::to_string(width));
            Quorvan::UIScale = scale;
            const float height = 30 * scale;
            BottomPanel* bar = makeHandSteppedBar(width, height);
            const std::vector<PanelButton*>& items = bar->getTickerItems();
            ASSERT_EQ(items.size(), 9u);
            DrawingView* ticker = bar->getTicker();
            const float band = ticker->getContentSize().width;
            const float bandEnd = ticker->getPositionX() + band;
            EXPECT_LT(bandEnd, bar->getNetButton()->getBoundingBox().origin.x);
            EXPECT_LT(bandEnd, bar->getTimeZoneButton()->getBoundingBox().origin.x);
            const auto checkRows = [&](const char* when) {
                SCOPED_TRACE(when);
                int shown = 0;
                for (size_t i = 0; i < items.size(); ++i) {
                    SCOPED_TRACE(i);
                    const PanelButton* item = items[i];
                    EXPECT_LE(item->getPositionX() + item->getContentSize().width, band + 0.01f);
                    for (int tag = 0; tag < 3; ++tag) {
                        const engine::Node* label = item->getChildByTag(tag);
                        // A gap stays before the next item's name.
                        if (label != nullptr && label->isVisible()) {
                            EXPECT_LE(label->getPositionX() + label->getContentSize().width,
                                      item->getContentSize().width - 10 * scale + 0.01f);
                        }
                    }
                    // Positions stand on whole pixels.
                    const float y = item->getPositionY();
                    const auto at = [&](float row) { return std::abs(y - row * scale) <= 0.5f; };
                    const bool onBar = at(15);
                    EXPECT_TRUE(onBar || at(-15) || at(45) || at(-45)) << y;
                    EXPECT_EQ(item->isTouchListening(), onBar);
                    shown += onBar ? 1 : 0;
                }
                EXPECT_EQ(shown, 3);
            };
            checkRows("built");
            for (int round = 0; round < 4; ++round) {
                // Half a move, then the next step.
                bar->stepTicker(4);
                scheduler()->update(0);
                scheduler()->update(0.25f);
                bar->stepTicker(4);
                scheduler()->update(0);
                scheduler()->update(0.6f);
                checkRows("stepped");
            }
            bar->removeFromParent();
        }
    }
}

// A quote that lengthens a figure past its item's end (the band holds three
// narrower items at 150 %) hides it at once, not at the ticker's next step,
// and a shorter one shows it again: no figure runs into the next item's
// name.
TEST_F(BottomPanelTest, AQuoteThatLengthensAFigurePastItsItemHidesIt)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    Quorvan::UIScale = 1.5f;
    BottomPanel* bar = makeBar(1600, 45);
    const std::vector<PanelButton*>& items = bar->getTickerItems();
    ASSERT_EQ(items.size(), 9u);
    PanelButton* item = items[4];
    StockInfo* symbol = StockData::getInstance()->getStockInfo(item->getName());
    ASSERT_NE(symbol, nullptr);
    const engine::Node* change = item->getChildByTag(2);
    ASSERT_NE(change, nullptr);
    const float room = item->getContentSize().width - change->getPositionX();
    // The store outlives the case: a later ticker must not start with this
    // case's quote (its first binding would flash).
    const ShortQuote before = symbol->shortQuote;
    struct Case {
        int64_t last;
        bool fits;
    };
    for (const Case c : {Case{1010, true}, Case{1000000000, false}, Case{1020, true}}) {
        symbol->applyShortQuote(ShortQuote::make(item->getName(), 1, c.last, 1000));
        SCOPED_TRACE(static_cast<const engine::Label*>(change)->getString());
        EXPECT_EQ(change->getContentSize().width <= room, c.fits) << "the case's figure";
        EXPECT_EQ(change->isVisible(), c.fits);
    }
    bar->removeFromParent();
    symbol->shortQuote = before;
}

// With nothing new in a whole round (the exchange stopped) the ticker stands
// still and costs no frames; a changed text sets it going again; while the
// window does not show it never moves.
TEST_F(BottomPanelTest, TheTickerStandsStillAfterARoundWithoutNewsAndWhileTheWindowIsHidden)
{
    const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
    ASSERT_TRUE(StockData::getInstance()->parseSymbleList(bytes.data(), bytes.size(), false) &&
                StockData::getInstance()->installParsedList());
    BottomPanel* bar = makeHandSteppedBar(1000);
    const std::vector<PanelButton*>& items = bar->getTickerItems();
    ASSERT_EQ(items.size(), 9u);
    auto step = [&] {
        const Vec2 before = items[0]->getPosition();
        bar->stepTicker(4);
        scheduler()->update(0);
        scheduler()->update(0.6f);
        return items[0]->getPosition() != before;
    };
    auto news = [&](const char* text) {
        auto* price = dynamic_cast<engine::Label*>(items[4]->getChildByTag(1));
        ASSERT_NE(price, nullptr);
        price->setString(text);
    };
    // Three rows: the round shows each once.
    EXPECT_TRUE(step());
    EXPECT_TRUE(step());
    EXPECT_TRUE(step());
    EXPECT_FALSE(step());
    EXPECT_FALSE(step());
    EXPECT_EQ(items[0]->getNumberOfRunningActions(), 0);
    news("1.2345");
    EXPECT_TRUE(step());

    fakeView(0)->showing = false;
    news("1.2346");
    EXPECT_FALSE(step());
    fakeView(0)->showing = true;
    EXPECT_TRUE(step());
}

// Left to its timer, the ticker shows each row once and then stands still;
// standing still, its steps mark no change, so the frame loop neither visits
// nor draws the window for them. (The clock is stopped: its second would.)
TEST_F(BottomPanelTest, TheTickersStepsMarkNoChangeOnceItStandsStill)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    BottomPanel* bar = makeBar(1000);
    bar->unschedule(engine::scheduleSelector(&BottomPanel::tickClock));
    const std::vector<PanelButton*>& items = bar->getTickerItems();
    ASSERT_EQ(items.size(), 9u);
    const Vec2 built = items[0]->getPosition();
    bool moved = false;
    for (int second = 0; second < 20; ++second) {
        scheduler()->update(1);
        moved = moved || items[0]->getPosition() != built;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(items[0]->getPosition(), built) << "the round ends where it began";
    const uint64_t marks = engine::ChangeMark::count();
    for (int second = 0; second < 9; ++second)
        scheduler()->update(1);
    EXPECT_EQ(engine::ChangeMark::count(), marks);
    EXPECT_EQ(items[0]->getPosition(), built);
}

// The indices are named in the language in force (the language table holds
// their English names); a language change renames them, and the price and
// change move with the name's width.
TEST_F(BottomPanelTest, TheTickerNamesItsIndicesInTheLanguageInForce)
{
    const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
    ASSERT_TRUE(StockData::getInstance()->parseSymbleList(bytes.data(), bytes.size(), false) &&
                StockData::getInstance()->installParsedList());
    // The table's names of three indices, beside what the fixture loaded.
    ASSERT_TRUE(loadLanguageTable({{"listName_道琼斯", "", "道琼斯", "Dow Jones"},
                                   {"listName_恒生指数", "", "恒生指数", "Hang Seng"},
                                   {"listName_标普500", "", "标普500", "S&P 500"}},
                                  false));
    BottomPanel* bar = makeBar(1000);
    const std::vector<PanelButton*>& items = bar->getTickerItems();
    ASSERT_EQ(items.size(), 9u);
    struct Case {
        int language;
        int item;
        const char* name;
    };
    const Case cases[] = {
        {LanguageDataBase::kEnglish, 0, "Dow Jones"}, {LanguageDataBase::kEnglish, 8, "Hang Seng"},
        {LanguageDataBase::kChinese, 0, "道琼斯"},    {LanguageDataBase::kChinese, 2, "标普500"},
        {LanguageDataBase::kEnglish, 2, "S&P 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // As a language change ends: the event after the new index.
        LanguageDataBase::setCurLanguage(c.language);
        postCustomEventToAllViews("setLanguage");
        auto* name = dynamic_cast<engine::Label*>(items[size_t(c.item)]->getChildByTag(0));
        auto* price = dynamic_cast<engine::Label*>(items[size_t(c.item)]->getChildByTag(1));
        auto* change = dynamic_cast<engine::Label*>(items[size_t(c.item)]->getChildByTag(2));
        ASSERT_TRUE(name != nullptr && price != nullptr && change != nullptr);
        EXPECT_EQ(name->getString(), c.name);
        EXPECT_FLOAT_EQ(price->getPositionX(), name->getContentSize().width + 10);
        EXPECT_FLOAT_EQ(change->getPositionX(), price->getPositionX() + 80);
    }
}

}  // namespace
