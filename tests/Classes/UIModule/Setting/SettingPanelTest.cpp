// The settings dialog: its values and what they change, the clock, the
// scale and its restart, the language, the check rows, the tabs, the
// advert strip, and the quote requests that a new interval brings.

#include "SettingFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/GeneralModule/CheckPanelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/Setting/AdvertPagePanel.h"
#include "Classes/UIModule/Setting/SelectLanguagePanel.h"
#include "Classes/UIModule/Setting/SettingLeftBtnPl.h"
#include "Classes/UIModule/Setting/SettingSubScrollView.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/ui/Slider.h"
#include "engine/window/GLView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Reads the favourites file from disk on each call, so a test sees what was really saved and not a
// cached copy. If the file can't be opened the result is an empty string, and a search in it then
// fails the test.
std::string favoritesFile()
{
    std::ifstream file(FavoritesData::getFavoriteFilePath());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Takes the interval from the first four bytes of a request body, in the byte order of the
// machine. A body shorter than four bytes gives 0, which no expected interval here equals, and the
// size check keeps memcpy inside the string.
uint32_t intervalOf(const std::string& body)
{
    uint32_t interval = 0;
    if (body.size() >= 4)
        std::memcpy(&interval, body.data(), 4);
    return interval;
}

}  // namespace

TEST_F(SettingTest, TheDialogIsTheOneTheSettingsButtonOpensUnderTheTopBar)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    toggle();
    EXPECT_TRUE(panel->isShown());
    EXPECT_EQ(panel->getTabColumn()->getSelectedIndex(), 0);
    toggle();
    EXPECT_FALSE(panel->isShown());
    // The dialog is already hidden when this direct call comes. Whatever the call does, dialog()
    // must still hand back the panel that start() returned, because the other tests hold on to
    // that pointer across several toggles.
    world->toggleSettingPanel(false);
    EXPECT_EQ(dialog(), panel) << "made once";
}

TEST_F(SettingTest, TheClockShowsTheServerTimeInTheZoneWithTheMonthUnpadded)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int64_t serverTime;
        const char* shown;
    };
    // Zone 0 is the exchange's own clock (UTC+8).
    // The clock is set to one second after the time given.
    for (const Case& c : {Case{59, "1970-1-01 08:01:0"}, Case{40 * 86400 - 1, "1970-2-10 08:00:0"},
                          Case{1699999999, "2023-11-15 06:13:2"}}) {
        setServerTime(c.serverTime);
        panel->setTimeZone(0);
        // The seconds may have moved on by one.
        EXPECT_EQ(panel->getClockLabel()->getString().substr(0, std::strlen(c.shown)), c.shown) << c.serverTime;
    }
    // The valid zones run from 0 to 6. A number beyond them must change neither the panel nor the
    // stored setting, so both are still at the 0 set by the last pass of the loop.
    panel->setTimeZone(7);
    EXPECT_EQ(panel->getTimeZone(), 0) << "a zone above 6 is ignored";
    EXPECT_EQ(SettingData::getInstance()->tZone.get(), 0);
}

TEST_F(SettingTest, BrightnessAndContrastAreStoredShownAndMappedToTheSpriteShader)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int percent;
        float brightness;
        float contrast;
    };
    // Both mappings are straight lines over 0 to 100: brightness is 0.6 + 0.008 * percent and
    // contrast is 0.005 * percent. For 40 that gives 0.6 + 0.32 = 0.92 and 0.2. At 50 the
    // brightness is exactly 1.
    for (const Case& c : {Case{0, 0.6f, 0}, Case{40, 0.92f, 0.2f}, Case{50, 1.0f, 0.25f}, Case{100, 1.4f, 0.5f}}) {
        panel->setBrightness(c.percent);
        panel->setContrast(c.percent);
        EXPECT_NEAR(SettingPanel::brightnessOf(c.percent), c.brightness, 1e-5) << c.percent;
        EXPECT_NEAR(SettingPanel::contrastOf(c.percent), c.contrast, 1e-5) << c.percent;
        EXPECT_EQ(SettingData::getInstance()->vrightnessValue.get(), c.percent);
        EXPECT_EQ(SettingData::getInstance()->contrastValue.get(), c.percent);
        // The slider carries its figure as a child label found by name. The cast gives null both
        // for an absent child and for one of another type, so the assertion has to stand before
        // the text is read.
        auto* number = dynamic_cast<engine::Label*>(panel->getBrightnessSlider()->getChildByName("number"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(c.percent));
    }
}

TEST_F(SettingTest, OnlyAScaleOtherThanTheOneInForceIsStoredAndOffersTheRestart)
{
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // winScale holds the scale in force and winNewScale the one chosen for the next start. With
    // both at 1 nothing is pending, so the dialog has to open without its reload button.
    defaults->setIntegerForKey("winScale", 1);
    defaults->setIntegerForKey("winNewScale", 1);
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    toggle();
    EXPECT_FALSE(panel->getReloadButton()->isVisible());

    panel->setInterfaceScale(2);
    EXPECT_EQ(defaults->getIntegerForKey("winNewScale", 0), 2);
    EXPECT_TRUE(panel->getReloadButton()->isVisible());

    // The 0 is put there as a marker. If choosing the scale in force wrote anything, the key would
    // read 1 afterwards, and the fallback of -1 tells an absent key apart from the marker.
    defaults->setIntegerForKey("winNewScale", 0);
    panel->setInterfaceScale(1);
    EXPECT_EQ(defaults->getIntegerForKey("winNewScale", -1), 0) << "the scale in force stores nothing";
    EXPECT_FALSE(panel->getReloadButton()->isVisible());

    // Leaves a choice pending and then closes and reopens the dialog. The stored choice and the
    // button part ways here: winNewScale keeps the 2, while the dialog goes back to showing
    // winScale, which is still 1.
    panel->setInterfaceScale(2);
    toggle();
    toggle();
    EXPECT_FALSE(panel->getReloadButton()->isVisible()) << "reopened, the dialog shows the scale in force";
    EXPECT_EQ(defaults->getIntegerForKey("winNewScale", 0), 2) << "the pending choice stays";
    EXPECT_EQ(defaults->getIntegerForKey("winScale", 0), 1);
}

TEST_F(SettingTest, ReloadSoonLeavesEverythingAndReloadRestartsAtTheNewScale)
{
    AppLogCapture log;
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    toggle();
    panel->setInterfaceScale(2);
    panel->onButtonClicked(panel->getReloadButton());
    MessagePanel* question = panel->getRestartQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->getParent(), PopupLayer::getInstance());

    // The left answer only closes the question. winScale must still read 0, the value it has in
    // this test before a restart is accepted, although the dialog has already taken the choice of
    // 2.
    press(question, MessagePanel::kLeftTag);
    EXPECT_FALSE(question->isVisible());
    EXPECT_FALSE(ProgramRestart::isRequested());
    EXPECT_EQ(defaults->getIntegerForKey("winScale", -1), 0);

    // One frame passes between the two answers. The second click on the reload button is then
    // answered on the same question object, so the pointer taken earlier has to stay valid after
    // the question was closed.
    scheduler()->update(0);
    panel->onButtonClicked(panel->getReloadButton());
    press(question, MessagePanel::kRightTag);
    EXPECT_EQ(defaults->getIntegerForKey("winScale", -1), 2);
    EXPECT_TRUE(ProgramRestart::isRequested()) << "the new copy starts once this one has ended";
    // The capture was opened before the first click and so covers both answers. A count of 1
    // therefore also shows that the left answer did not end the program.
    EXPECT_EQ(countOf(log.text(), "quorvan exit"), 1) << "only the second answer ends the program";
}

TEST_F(SettingTest, ALanguageRetitlesTheWindowTellsTheWidgetsAndTheFloater)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int language;
        bool codeOrName;
        const char* name;
        const char* floaterLanguage;
        const char* city;
    };
    // Fixes the zone first, so that the city expected in each case is known: zone 0 reads 北京 in
    // Chinese and Beijing in English. The zone is not set again in the loop, so the city has to
    // change through setLanguage alone.
    panel->setTimeZone(0);
    for (const Case& c : {Case{LanguageDataBase::kChinese, true, "中文", "\"language\": 1", "北京"},
                          Case{LanguageDataBase::kEnglish, false, "English", "\"language\": 0", "Beijing"}}) {
        // The probe has to exist before the language is set in order to hear the event, and a new
        // one in each pass starts its count at 0. Exactly one event per call is required, not
        // merely at least one.
        EventProbe changed("setLanguage");
        panel->setLanguage(c.language);
        EXPECT_EQ(changed.count, 1) << c.language;
        EXPECT_EQ(LanguageDataBase::getCurLanguage(), c.language);
        EXPECT_EQ(SettingData::getInstance()->lang.get(), c.language);
        EXPECT_EQ(SettingData::getInstance()->codeOrName.get(), c.codeOrName);
        EXPECT_EQ(director->getOpenGLView()->getViewName(), LanguageDataBase::getTextByIndex("quorvan", c.language));
        EXPECT_EQ(panel->getLanguageName()->getString(), c.name);
        EXPECT_EQ(panel->getZoneName()->getString(), c.city) << "the zone's city follows the language";
        // The number is searched for as literal text, 1 for Chinese and 0 for English, because
        // another program reads this file. Changing the form of that entry breaks the test even if
        // the language constants stay the same.
        EXPECT_NE(favoritesFile().find(c.floaterLanguage), std::string::npos) << favoritesFile();
    }
    EventProbe changed("setLanguage");
    panel->setLanguage(2);
    EXPECT_EQ(changed.count, 0) << "a language above 1 is ignored";
    EXPECT_EQ(LanguageDataBase::getCurLanguage(), LanguageDataBase::kEnglish);
}

TEST_F(SettingTest, ThePickerListsBothLanguagesInTheirOwnNamesAndAPickSetsIt)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    toggle();
    panel->onButtonClicked(panel->getLanguageButton());
    SelectLanguagePanel* picker = panel->getLanguagePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    const std::vector<ScrollViewItem*>& rows = picker->getLanguageList()->getItems();
    ASSERT_EQ(rows.size(), 2u);
    const LangData* names = LanguageDataBase::getLangData("language", false);
    ASSERT_NE(names, nullptr);
    // The tag of a row is its language index, and the same index picks the expected name from the
    // language table. The label is not a direct child of the row: it hangs under the node named
    // Icon, with tag 1001.
    for (ScrollViewItem* row : rows)
        EXPECT_EQ(dynamic_cast<engine::Label*>(row->getChildByName("Icon")->getChildByTag(1001))->getString(),
                  names->getTextByIndex(row->getTag()));

    // The language in force, picked again, is applied again.
    EventProbe changed("setLanguage");
    // The rows are indexed by the language constants, so the list has to keep the languages in
    // that order. The callback is called directly with the row, as a pick would do. It applies the
    // language and hides the picker, which is why the button is clicked again before the second
    // pick.
    panel->setLanguageCallback(rows[size_t(LanguageDataBase::kEnglish)]);
    EXPECT_EQ(changed.count, 1);
    EXPECT_FALSE(picker->isVisible());
    panel->onButtonClicked(panel->getLanguageButton());
    panel->setLanguageCallback(rows[size_t(LanguageDataBase::kChinese)]);
    EXPECT_EQ(LanguageDataBase::getCurLanguage(), LanguageDataBase::kChinese);
    EXPECT_EQ(changed.count, 2);
}

// Each row of the picker shows its flag and then its name, side by side and
// inside the row, at every scale.
TEST_F(SettingTest, ThePickersNamesStandClearOfTheirFlags)
{
    // The scale is a global that later tests read too. Resetting it in a destructor also covers
    // the ASSERT lines below, which leave the function early and would skip a plain reset at the
    // end.
    struct ScaleGuard {
        ~ScaleGuard() { Quorvan::UIScale = 1; }
    } guard;
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        Quorvan::UIScale = scale;
        SelectLanguagePanel* picker = SelectLanguagePanel::create(
            SkinDataBase::getCurColor(7), engine::Size(200 * scale, 90 * scale), [](ScrollViewItem*) {});
        ASSERT_NE(picker, nullptr);
        const std::vector<ScrollViewItem*>& rows = picker->getLanguageList()->getItems();
        ASSERT_EQ(rows.size(), 2u);
        for (ScrollViewItem* row : rows) {
            SCOPED_TRACE(::testing::Message() << "row " << row->getTag());
            engine::Node* flag = row->getChildByName("Icon");
            ASSERT_NE(flag, nullptr);
            engine::Node* name = flag->getChildByTag(1001);
            ASSERT_NE(name, nullptr);
            // The name's box in the flag's space, the flag's in the row's.
            const engine::Rect text = name->getBoundingBox();
            // The two boxes are in different spaces, so the name's edges are added to the flag's
            // origin to get them in the row's space. With a flag at x 10 and a name ending at 60
            // within it, the name ends at 70 in the row, and that must not pass the row's width.
            const engine::Rect picture = flag->getBoundingBox();
            EXPECT_GT(text.size.width, 0);
            EXPECT_GE(text.origin.x, flag->getContentSize().width) << "the name starts over the flag";
            EXPECT_GE(picture.origin.x, 0);
            EXPECT_LE(picture.origin.x + text.getMaxX(), row->getContentSize().width) << "the name leaves its row";
            EXPECT_GE(picture.origin.y + text.origin.y, 0);
            EXPECT_LE(picture.origin.y + text.getMaxY(), row->getContentSize().height);
        }
    }
}

TEST_F(SettingTest, TheBackgroundHidesTheChartPictureOnlyForTheLastChoice)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    SettingData* settings = SettingData::getInstance();
    struct Case {
        int chosen;
        int stored;
        bool shown;
    };
    // Choices 0 to 2 show the picture and 3 hides it. The 3 appears twice with shown choices after
    // it, so the flag is seen going both ways. The 7 is out of range and is stored as 0, which
    // shows the picture again.
    for (const Case& c : {Case{3, 3, false}, Case{0, 0, true}, Case{2, 2, true}, Case{3, 3, false}, Case{7, 0, true},
                          Case{1, 1, true}}) {
        panel->setBackground(c.chosen);
        EXPECT_EQ(settings->backGroundTag.get(), c.stored) << c.chosen;
        EXPECT_EQ(settings->winBg.get(), c.shown) << c.chosen;
    }
}

TEST_F(SettingTest, ACheckBoxAlwaysFlipsTheStoredValue)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    toggle();
    SettingData* settings = SettingData::getInstance();
    struct Case {
        int tag;
        // A pointer to member lets one loop reach each of the five settings. It is applied to the
        // shared settings object as settings->*c.item, so a further check row needs just one more
        // line in the table.
        SettingItem<bool> SettingData::*item;
    };
    for (const Case& c : {Case{SettingPanel::kFlashPointTag, &SettingData::flashP},
                          Case{SettingPanel::kGridTag, &SettingData::grid},
                          Case{SettingPanel::kInverseTag, &SettingData::inverColor},
                          Case{SettingPanel::kTickPanelTag, &SettingData::showTickPanel},
                          Case{SettingPanel::kSelectBorderTag, &SettingData::showSelectBorder}}) {
        CheckPanelButton* box = panel->getCheckBox(c.tag);
        ASSERT_NE(box, nullptr) << c.tag;
        const bool shown = box->isChecked();
        // The store changed behind the dialog's back.
        (settings->*c.item).set(!shown);
        // With the box showing true and the store set to false, the click flips the store to true
        // and the box then follows it. Had the click stored the opposite of what the box showed,
        // the result would be false, and this is what tells the two ways apart.
        panel->onButtonClicked(box);
        EXPECT_EQ((settings->*c.item).get(), shown) << c.tag;
        EXPECT_EQ(box->isChecked(), shown) << c.tag;
        panel->onButtonClicked(box);
        EXPECT_EQ((settings->*c.item).get(), !shown) << c.tag;
    }
    // The border row is the last in the table, and its two clicks leave the option switched off.
    // The static flag of SelectNode has to have followed it there.
    EXPECT_FALSE(SelectNode::areFramesShown()) << "the selection frames follow their row";
}

// The front display option reaches every chart window as it is switched,
// and a window made later takes the stored value.
TEST_F(SettingTest, TheFrontDisplayOptionReachesEveryChartWindow)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    toggle();
    // The panes live in a node of the scene while the case runs.
    engine::Node* holder = engine::Node::create();
    MainScene::getInstance()->addChild(holder);
    // Makes a pane with empty names and hangs it under the holder, so that it is part of the scene
    // when the option is switched. A failed creation is returned as null for the caller to assert
    // on.
    const auto makePane = [holder] {
        ChartWindow* pane = ChartWindow::create("", "", engine::Size(400, 300));
        if (pane != nullptr)
            holder->addChild(pane);
        return pane;
    };
    const std::vector<ChartWindow*> panes = {makePane(), makePane()};
    ASSERT_NE(panes[0], nullptr);
    ASSERT_NE(panes[1], nullptr);
    CheckPanelButton* box = panel->getCheckBox(SettingPanel::kFrontEndTag);
    ASSERT_NE(box, nullptr);
    // Both values are worked out before the first click. For a box that starts checked the loop
    // runs with false and then true, so each click is compared with the state it should lead to,
    // and the option ends where it began.
    for (const bool on : {!box->isChecked(), box->isChecked()}) {
        panel->onButtonClicked(box);
        EXPECT_EQ(SettingData::getInstance()->showFrontEnd.get(), on);
        for (ChartWindow* pane : panes)
            EXPECT_EQ(pane->isFrontEndShown(), on);
        ChartWindow* later = makePane();
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(later->isFrontEndShown(), on);
    }
    // Takes the panes out of the main scene together with their holder, including the ones made
    // inside the loop. The scene goes on being used, so they must not stay behind in it.
    holder->removeFromParent();
}

TEST_F(SettingTest, ASkinThatLoadedSettingsPutInForceIsAppliedToEveryNodeOnce)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(SkinDataBase::getInstance()->getCurSkin(), 0);
    // Taken while skin 0 is in force, because getCurColor looks the colour up in the skin that is
    // current at the time of the call. After the switch the old colour could no longer be read
    // this way.
    const engine::Color3B darkTitle = SkinDataBase::getCurColor(5);
    // A settings document switched the skin: the store knows, the nodes not yet.
    SettingData::getInstance()->skin.set(1);
    SkinDataBase::getInstance()->setCurSkin(1);
    SettingData::getInstance()->setSkinReapplyPending(true);
    // The reload finds the pending flag, recolours the nodes and clears the flag, so that a later
    // reload does not do the work again. The store and the skin database have to name the new skin
    // before this call.
    world->reloadSettings();
    EXPECT_FALSE(SettingData::getInstance()->isSkinReapplyPending());
    EXPECT_EQ(panel->getSectionTitles().front()->getColor(), SkinDataBase::getCurColor(5));
    EXPECT_NE(SkinDataBase::getCurColor(5), darkTitle) << "the skins differ in colour 5";
    EXPECT_FALSE(panel->isVisible()) << "freshly loaded settings hide the dialog quietly";
}

// Laid out for the window (the smallest at scale 1, a large one at scales
// 1 and 2): the dialog lies inside the window, the tabs left of the list,
// and the list shows its sections at their whole width, inside the dialog.
TEST_F(SettingTest, TheSectionsShowWholeInsideTheDialogAtEveryScale)
{
    struct ScaleGuard {
        ~ScaleGuard() { Quorvan::UIScale = 1; }
    } guard;
    const struct {
        float scale;
        engine::Size window;
    } cases[] = {
        {1, engine::Size(940, 520)},
        {1, engine::Size(1600, 1000)},
        {2, engine::Size(1600, 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", window " << c.window.width);
        Quorvan::UIScale = c.scale;
        SettingPanel* panel =
            SettingPanel::create(SkinDataBase::getCurColor(7), engine::Size(570 * c.scale, 560 * c.scale));
        ASSERT_NE(panel, nullptr);
        // Anchored at its top right corner, the panel reaches left and down from its position. Its
        // left edge is thus the one at risk in a narrow window, and the first check on the box
        // below is about that edge.
        panel->setAnchorPoint(engine::Vec2(1, 1));
        panel->initLayout(c.window.width, c.window.height);
        const engine::Rect box = panel->getBoundingBox();
        EXPECT_GE(box.origin.x, 0);
        EXPECT_LE(box.getMaxX(), c.window.width);
        MyScrollView* list = panel->getScrollView();
        const float sectionWidth = panel->getSectionTitles().front()->getParent()->getContentSize().width;
        EXPECT_GE(list->getViewSize().width, sectionWidth);
        EXPECT_LE(list->getPositionX() + list->getViewSize().width, panel->getContentSize().width);
        SettingLeftBtnPl* tabs = panel->getTabColumn();
        EXPECT_GE(tabs->getPositionX(), 0);
        // The tab column is counted as 180 wide at scale 1. At scale 2 it takes 360, so the list
        // may start no sooner than 360 to the right of where the tabs start.
        EXPECT_LE(tabs->getPositionX() + 180 * c.scale, list->getPositionX());
    }
}

TEST_F(SettingTest, TheTabsScrollToTheirSectionsAndShowingSelectsTheFirst)
{
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    toggle();
    MyScrollView* list = panel->getScrollView();
    SettingLeftBtnPl* tabs = panel->getTabColumn();
    // The least offset is the one at which the top of the list is in view. The offset grows as the
    // list moves on to lower sections, so a value above it means that the list has left its top.
    const float top = list->minContainerOffset().y;
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top);
    tabs->onTabClicked(tabs->getTabButtons()[2]);
    EXPECT_EQ(tabs->getSelectedIndex(), 2);
    frames();
    EXPECT_GT(list->getContentOffset().y, top) << "the cache section comes up";
    tabs->onTabClicked(tabs->getTabButtons()[2]);
    EXPECT_EQ(tabs->getSelectedIndex(), 2) << "the selected tab again";
    // Selecting without scroll moves the mark to the first tab but leaves the list at the third
    // section. This sets up the next step: reopening has to bring both the mark and the list back
    // to the start.
    tabs->selectTab(0, false);
    frames();
    EXPECT_GT(list->getContentOffset().y, top) << "without scroll the list stays";
    toggle();
    toggle();
    EXPECT_EQ(tabs->getSelectedIndex(), 0);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top);
}

TEST_F(SettingTest, TheAdvertStripTurnsOnItsNinthSecondAndOnlyTheShownPageAnswers)
{
    ASSERT_TRUE(overrideConfig("showAD", "1"));
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    AdvertPagePanel* strip = panel->getAdvertPage();
    ASSERT_NE(strip, nullptr);
    toggle();
    const std::vector<PanelButton*>& buttons = strip->getPageButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // The pages lie side by side, and the first is shown when the content is at x 0. The tolerance
    // of 1 absorbs what is left over from the page animation.
    const auto firstShown = [strip] { return std::abs(strip->getPageView()->getContentOffset().x) < 1; };
    for (int second = 1; second <= 8; ++second)
        strip->onTick(1);
    EXPECT_TRUE(firstShown());
    EXPECT_TRUE(buttons[0]->isTouchListening());
    EXPECT_FALSE(buttons[1]->isTouchListening());
    strip->onTick(1);
    frames();
    EXPECT_FALSE(firstShown()) << "the ninth second turns the page";
    EXPECT_FALSE(buttons[0]->isTouchListening());
    EXPECT_TRUE(buttons[1]->isTouchListening());
    // The count starts over when a page turns, so it again takes nine ticks and not one. With two
    // pages the next turn leads from the second back to the first.
    for (int second = 1; second <= 9; ++second)
        strip->onTick(1);
    frames();
    EXPECT_TRUE(firstShown()) << "and back";
    toggle();
    EXPECT_FALSE(strip->isShown());
}

TEST_F(SettingTest, AnAdvertOpensOnlyAWebPage)
{
    ASSERT_TRUE(overrideConfig("showAD", "1"));
    ASSERT_TRUE(overrideConfig("quorvanAppUrl", "file:///etc/passwd"));
    AppLogCapture log;
    SettingPanel* panel = start();
    ASSERT_NE(panel, nullptr);
    // The second page button goes to the address in quorvanAppUrl, which is now a file: address.
    // The click has to end in one refusal in the log.
    panel->onButtonClicked(panel->getAdvertPage()->getPageButtons()[1]);
    EXPECT_EQ(countOf(log.text(), "advert address refused"), 1);
    ASSERT_TRUE(overrideConfig("quorvanAppUrl", ""));
}

TEST_F(SettingGatewayTest, ANewIntervalRequestsTheQuotesAgainOnceWhenTheDialogHides)
{
    SettingData* settings = SettingData::getInstance();
    settings->quoteInterval.set(3000);
    SettingPanel* panel = signIn();
    ASSERT_NE(panel, nullptr);
    const auto sent = [this](const char* opcode) { return m_peer.script().requests(opcode); };
    // Signing in may send quote requests of its own, so the counts are taken afterwards and later
    // checks are made against them, not against zero.
    const size_t klines = sent("quote/10002").size();
    const size_t advanced = sent("quote/10003").size();
    // Loads the stored 3000 into the dialog, which is the value a later choice is compared with on
    // hiding. Opening and closing without a choice must then send nothing.
    panel->loadValues();
    toggle();
    toggle();
    scheduler()->update(0.1f);
    EXPECT_EQ(sent("quote/10002").size(), klines) << "no change, no request";

    toggle();
    // Entry 3 of the interval list is 5000. Choosing it sends nothing by itself: the requests go
    // out when the dialog hides, one for each of the two opcodes, and each carries the 5000 at the
    // front of its body.
    panel->onQuoteIntervalSelected(3);
    toggle();
    ASSERT_TRUE(framesUntil([&] {
        return sent("quote/10002").size() == klines + 1 && sent("quote/10003").size() == advanced + 1;
    }));
    EXPECT_EQ(intervalOf(sent("quote/10002").back().body), 5000u);
    EXPECT_EQ(intervalOf(sent("quote/10003").back().body), 5000u);
    EXPECT_EQ(settings->quoteInterval.get(), 5000);

    // After a reading of 0 nothing is requested again.
    settings->quoteInterval.set(0);
    panel->loadValues();
    toggle();
    panel->onQuoteIntervalSelected(4);
    toggle();
    // Twenty frames of 0.05 make one second, time enough for an unwanted request to reach the
    // peer. The totals are compared with the earlier baseline, so they would also show a late
    // second request from the change to 5000.
    for (int frame = 0; frame < 20; ++frame)
        scheduler()->update(0.05f);
    EXPECT_EQ(sent("quote/10002").size(), klines + 1);
    EXPECT_EQ(sent("quote/10003").size(), advanced + 1);
}
