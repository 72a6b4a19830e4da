// The indicator settings popups over a real chart pane with real
// indicators: the factory, the controls and the lines they serve, adding
// and editing, the cycle check, the special rules of some types and the
// popup's life.

#include "LineSettingsOf.h"

#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDefaults.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSettingBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/GeneralModule/CursorTextFieldNode.h"
#include "Classes/UIModule/GeneralModule/CursorTextFields.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/SelectColorNode.h"
#include "Classes/UIModule/GeneralModule/SelectLineWidthNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/IMEDispatcher.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Touch.h"
#include "support/QuietWidgetWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records whether the main scene takes input.
class InputWorld : public QuietWidgetWorld {
public:
    // Only notes the last value passed, so a test can read from sceneInput whether a popup has
    // blocked or released the main scene.
    void setSceneInputEnabled(bool enabled) override { sceneInput = enabled; }
    bool sceneInput = true;
};

std::vector<int> cyclesOf(const std::vector<IndicatorLineSetting>& lines)
{
    // Works on a bare list of lines, so a popup's settings and the type's defaults can be compared
    // cycle by cycle.
    return fieldOf<int>(lines, &IndicatorLineSetting::day);
}

std::vector<int> coloursOf(const IndicatorBase& indicator)
{
    // These are indices into the palette, the same numbers the colour choosers take, and not
    // colour values.
    return fieldOf<int>(indicator, &IndicatorLineSetting::colorIndex);
}

std::vector<float> widthsOf(const IndicatorBase& indicator)
{
    return fieldOf<float>(indicator, &IndicatorLineSetting::lineWidth);
}

// The text each line's cycle input shows.
std::vector<std::string> inputTexts(const IndicatorSettingBase& popup)
{
    // There is one text per line and not per widget: an input that serves several lines appears
    // once for each of them, so a MACD-like list can hold the same text twice.
    std::vector<std::string> texts;
    for (const CursorTextFieldNode* input : popup.getCycleInputs())
        texts.push_back(input->getText());
    return texts;
}

void press(PanelButton* button)
{
    // Runs the button's callback directly with the button as its sender. No touch is sent, so
    // neither the button's position nor its visibility plays a part.
    button->clickCallback(button);
}

void type(const std::string& text)
{
    // The text goes to the dispatcher and not to a named field, so the field meant to get it must
    // have its input method open first.
    engine::IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
}

// Sets up a chart pane with the indicator and text field hooks installed and a recording world in
// place of the usual one. Tests open a popup through open(), drive its controls and press its
// buttons, then read the result from the pane's indicators. Popup and indicators are real objects,
// so their lifetimes matter: tests that watch something disappear first empty the autorelease pool
// or hold a reference of their own.
class IndicatorSettingTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        IndicatorBase::install();
        CursorTextFields::install();
        // The former world is kept before the switch, because TearDown has to put it back.
        previousWorld = WidgetNeighbours::world();
        WidgetNeighbours::setWorld(&world);
        pane = newPane();
    }

    void TearDown() override
    {
        // The indicators made here go while their pane still is.
        if (pane != nullptr)
            pane->removeAllIndicators();
        // The pool is emptied while the recording world is still set, so that popups going now
        // still find it. The world is a member of this fixture, and the global pointer to it must
        // be replaced before the fixture ends.
        dropUnowned();
        WidgetNeighbours::setTextFields(nullptr);
        WidgetNeighbours::setWorld(previousWorld);
        ChartTest::TearDown();
    }

    // The popup of the type shown over the main scene: adding to the pane,
    // or editing the indicator when one is given.
    IndicatorSettingBase* open(int type, IndicatorBase* indicator = nullptr)
    {
        // The pane is passed only when there is no indicator, so the popup gets exactly one of the
        // two, and which one decides between adding and editing.
        IndicatorSettingBase* popup =
            IndicatorSettingBase::createForType(indicator != nullptr ? nullptr : pane, indicator, type);
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // and null goes back to the caller.
        EXPECT_NE(popup, nullptr) << type;
        if (popup != nullptr) {
            scene->addChild(popup, 100);
            popup->showPanel();
        }
        return popup;
    }

    // What this frame made and nothing keeps goes now, as it would at the
    // end of the frame.
    static void dropUnowned() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A real indicator of the type in the pane.
    IndicatorBase* addToPane(int type, const std::vector<IndicatorLineSetting>& lines)
    {
        // The pane hands back its general indicator type; the cast gives tests the lines and
        // labels of IndicatorBase, and a null result fails the expectation.
        auto* indicator = dynamic_cast<IndicatorBase*>(pane->addIndicator(type, lines, 0));
        EXPECT_NE(indicator, nullptr) << type;
        return indicator;
    }

    // The pane's indicators of the type, oldest first.
    std::vector<IndicatorBase*> indicatorsOf(int type) const
    {
        std::vector<IndicatorBase*> found;
        for (IndicatorPane* indicator : pane->getIndicators())
            if (indicator->getType() == type)
                found.push_back(dynamic_cast<IndicatorBase*>(indicator));
        return found;
    }

    InputWorld world;
    WidgetWorld* previousWorld = nullptr;
    // Owned by the scene graph and not by this pointer. A test that removes the pane must set this
    // to null, which TearDown checks before using it.
    ChartWindow* pane = nullptr;
};

// ---- the factory

TEST_F(IndicatorSettingTest, EveryTypeWithParametersHasAPopupOfItsLinesShowingItsDefaults)
{
    // Types without a popup, and numbers that are no type at all, give null and not an empty form.
    for (int type : {0, INDICATOR_TRADING, INDICATOR_TCPOINT, 31, -1})
        EXPECT_EQ(IndicatorSettingBase::createForType(pane, nullptr, type), nullptr) << type;
    const struct {
        int type;
        float height;
        // The title is the key of the language entry and not the text shown, so the check does not
        // depend on the language.
        const char* title;
    } cases[] = {
        {1, 360, "maSetting"},    {3, 360, "MacdSetting"},  {4, 360, "KDJSetting"},   {5, 410, "bollSetting"},
        {6, 280, "cciSetting"},   {7, 420, "rsiSetting"},   {8, 280, "rsSetting"},    {9, 280, "mmvSetting"},
        {10, 200, "sarSetting"},  {11, 360, "bbiSetting"},  {12, 480, "pbxSetting"},  {13, 200, "obvSetting"},
        {14, 360, "abvSetting"},  {15, 280, "dkxSetting"},  {16, 360, "dmaSetting"},  {17, 420, "dmiSetting"},
        {18, 280, "asiSetting"},  {19, 280, "rocSetting"},  {20, 280, "trixSetting"}, {21, 200, "siSetting"},
        {22, 280, "vrSetting"},   {23, 420, "wmaSetting"},  {24, 200, "osmaSetting"}, {25, 420, "expmaSetting"},
        {27, 360, "dkbySetting"}, {28, 360, "railSetting"}, {29, 420, "smmaSetting"}, {30, 200, "timeSharingSetting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        IndicatorSettingBase* popup = IndicatorSettingBase::createForType(pane, nullptr, c.type);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getIndicatorType(), c.type);
        // The expected count comes from the type table, so popup and table cannot drift apart
        // unnoticed.
        EXPECT_EQ(popup->getLineCount(), findIndicatorType(c.type)->lineCount);
        EXPECT_EQ(popup->getContentSize().width, 460);
        EXPECT_EQ(popup->getContentSize().height, c.height);
        ASSERT_NE(popup->getTitleLabel(), nullptr);
        ASSERT_NE(popup->getTitleLabel()->getLangEntry(), nullptr);
        EXPECT_EQ(popup->getTitleLabel()->getLangEntry()->getKey(), c.title);
        std::vector<IndicatorLineSetting> defaults;
        getIndicatorDefaultSettings(c.type, defaults);
        EXPECT_EQ(cyclesOf(popup->getSettings()), cyclesOf(defaults));
        // Every line has its three controls.
        EXPECT_EQ(popup->getColorChoices().size(), size_t(popup->getLineCount()));
        // The lists are indexed by line. Where one control serves several lines its pointer is
        // repeated, so the size equals the line count even with fewer widgets.
        EXPECT_EQ(popup->getWidthChoices().size(), size_t(popup->getLineCount()));
        EXPECT_EQ(popup->getCycleInputs().size(), size_t(popup->getLineCount()));
        // Centred in the 800 x 600 window; a popup that fits is not shrunk.
        EXPECT_EQ(popup->getPosition(), engine::Vec2(400, 300));
        EXPECT_EQ(popup->getBaseScale(), 1.0f);
    }
}

TEST_F(IndicatorSettingTest, APopupLargerThanTheWindowShrinksToFitIt)
{
    director->setWinSizeForView(mainView, 1000, 400);
    // The PBX popup is 460 by 480: a window 400 high gives 400 / 480, about 0.83. The MA popup,
    // 360 high, fits the same window and keeps scale 1.
    EXPECT_FLOAT_EQ(IndicatorSettingBase::createForType(pane, nullptr, INDICATOR_PBX)->getBaseScale(), 400.0f / 480);
    EXPECT_EQ(IndicatorSettingBase::createForType(pane, nullptr, INDICATOR_MA)->getBaseScale(), 1.0f);
    director->setWinSizeForView(mainView, 400, 1000);
    // Here the width is the limit: 400 / 460, about 0.87, although the height would fit with room
    // to spare.
    EXPECT_FLOAT_EQ(IndicatorSettingBase::createForType(pane, nullptr, INDICATOR_MA)->getBaseScale(), 400.0f / 460);
}

// ---- adding and editing

TEST_F(IndicatorSettingTest, OkInAddModeAddsTheIndicatorWithTheFormsLines)
{
    IndicatorSettingBase* popup = open(INDICATOR_MACD);
    // Nothing was edited, so the lines that arrive in the pane are the defaults as they come back
    // out of the controls.
    press(popup->getOkButton());
    const std::vector<IndicatorBase*> added = indicatorsOf(INDICATOR_MACD);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(cyclesOf(*added[0]), (std::vector<int>{12, 26, 9}));
    EXPECT_EQ(coloursOf(*added[0]), (std::vector<int>{0, 5, 5}));
    EXPECT_EQ(widthsOf(*added[0]), (std::vector<float>{1, 1, 1}));
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(IndicatorSettingTest, CancelAndCloseAddNothing)
{
    press(open(INDICATOR_MACD)->getCancelButton());
    // The close button must act like cancel, so both are pressed on a fresh popup before the pane
    // is checked.
    press(open(INDICATOR_MACD)->getCloseButton());
    EXPECT_TRUE(indicatorsOf(INDICATOR_MACD).empty());
}

TEST_F(IndicatorSettingTest, EditModeStartsFromTheIndicatorAndOkHandsTheEditsBack)
{
    // The three lines differ from the MA defaults of 5, 10 and 20, so the form can only show 7, 8
    // and 9 by reading the indicator.
    IndicatorBase* ma = addToPane(INDICATOR_MA, linesOf({7, 8, 9}));
    IndicatorSettingBase* popup = open(INDICATOR_MA, ma);
    EXPECT_EQ(inputTexts(*popup), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(popup->getColorChoices()[2]->getColorIndex(), 2);
    popup->getCycleInputs()[1]->setText("30");
    // The chooser counts from 0 while the line's width counts from 1: choice 2 becomes width 3
    // below.
    popup->getWidthChoices()[0]->setLineWidth(2);
    press(popup->getOkButton());
    EXPECT_EQ(cyclesOf(*ma), (std::vector<int>{7, 30, 9}));
    EXPECT_EQ(widthsOf(*ma), (std::vector<float>{3, 1, 1}));
    // Editing changes the indicator in place; a second MA here would mean that ok had added one.
    EXPECT_EQ(indicatorsOf(INDICATOR_MA).size(), 1u);
}

TEST_F(IndicatorSettingTest, ResetChangesTheFormOnlyAndCancelKeepsTheIndicator)
{
    IndicatorBase* ma = addToPane(INDICATOR_MA, linesOf({7, 8, 9}));
    IndicatorSettingBase* popup = open(INDICATOR_MA, ma);
    // Reset writes the defaults into the controls and leaves the popup open. The indicator keeps
    // 7, 8 and 9 until ok is pressed, and cancel drops the defaults again.
    press(popup->getResetButton());
    EXPECT_EQ(inputTexts(*popup), (std::vector<std::string>{"5", "10", "20"}));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(cyclesOf(*ma), (std::vector<int>{7, 8, 9}));
    press(popup->getCancelButton());
    EXPECT_EQ(cyclesOf(*ma), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(coloursOf(*ma), (std::vector<int>{0, 1, 2}));
}

TEST_F(IndicatorSettingTest, AnEmptiedInputGivesCycleZeroWhichTheIndicatorClamps)
{
    IndicatorBase* ma = addToPane(INDICATOR_MA, linesOf({7, 8, 9}));
    IndicatorSettingBase* popup = open(INDICATOR_MA, ma);
    popup->getCycleInputs()[0]->setText("");
    press(popup->getOkButton());
    // The form passes the zero on as it is; raising it to 1 is the indicator's work. The two
    // checks keep that division visible.
    EXPECT_EQ(popup->getSettings()[0].day, 0);
    EXPECT_EQ(cyclesOf(*ma)[0], 1);
}

TEST_F(IndicatorSettingTest, AnIndicatorOfAnotherLineCountLeavesTheDefaultsAndOkStillGivesWholeLines)
{
    IndicatorBase* macd = addToPane(INDICATOR_MACD, {});
    // A MACD's three lines in the popup of a four-line type.
    IndicatorSettingBase* popup = open(INDICATOR_WMA, macd);
    EXPECT_EQ(inputTexts(*popup), (std::vector<std::string>{"14", "14", "14", "14"}));
    // Reading the form has to yield four lines, one for each control, and not the three that the
    // indicator brought along.
    popup->readForm();
    EXPECT_EQ(cyclesOf(popup->getSettings()), (std::vector<int>{14, 14, 14, 14}));
}

// ---- controls that serve several lines

TEST_F(IndicatorSettingTest, SharedControlsShowOneLineAndWriteEveryLineTheyServe)
{
    // MACD: the second colour chooser serves lines 2 and 3, the first width
    // chooser lines 1 and 3.
    IndicatorSettingBase* macd = open(INDICATOR_MACD);
    // Comparing the pointers proves that it is one control, and not two that happen to show the
    // same value.
    EXPECT_EQ(macd->getColorChoices()[1], macd->getColorChoices()[2]);
    EXPECT_EQ(macd->getWidthChoices()[0], macd->getWidthChoices()[2]);
    macd->getColorChoices()[1]->setColorIndex(9);
    macd->getWidthChoices()[0]->setLineWidth(1);
    press(macd->getOkButton());
    ASSERT_EQ(indicatorsOf(INDICATOR_MACD).size(), 1u);
    EXPECT_EQ(coloursOf(*indicatorsOf(INDICATOR_MACD)[0]), (std::vector<int>{0, 9, 9}));
    EXPECT_EQ(widthsOf(*indicatorsOf(INDICATOR_MACD)[0]), (std::vector<float>{2, 1, 2}));

    // KDJ: line 1 takes the bottom choosers but the top input.
    IndicatorSettingBase* kdj = open(INDICATOR_KDJ);
    // Heights count upward from the bottom of the popup, so 100 lies below 260. A line's choosers
    // and its input need not share a row, and code must look them up by line and not by position.
    EXPECT_EQ(kdj->getColorChoices()[0]->getPositionY(), 100);
    EXPECT_EQ(kdj->getWidthChoices()[0]->getPositionY(), 100);
    EXPECT_EQ(kdj->getCycleInputs()[0]->getPositionY(), 260);

    // PBX: line 1 is the bottom row, line 6 the top one.
    IndicatorSettingBase* pbx = open(INDICATOR_PBX);
    EXPECT_EQ(pbx->getCycleInputs()[0]->getPositionY(), 95);
    EXPECT_EQ(pbx->getCycleInputs()[0]->getText(), "4");
    EXPECT_EQ(pbx->getCycleInputs()[5]->getPositionY(), 405);
    EXPECT_EQ(pbx->getCycleInputs()[5]->getText(), "24");
}

TEST_F(IndicatorSettingTest, OkWithoutEditsKeepsTheCyclesTheIndicatorReads)
{
    // A shared input can show only one of its lines, and ok writes that text to all of them. For
    // each type it must show the line the indicator reads, or pressing ok without an edit would
    // change the chart. DMI shows this: lines of 6, 6, 14, 14 become four sixes, yet the title
    // stays DMI(6,6).
    const struct {
        const char* name;
        int type;
        std::vector<IndicatorLineSetting> lines;
        std::vector<std::string> shown;
        std::vector<int> afterOk;
        const char* title;
    } cases[] = {
        // The input of lines 1 and 3 shows line 3, which the indicator
        // reads; it sets line 1 back to 1 itself.
        {"ABV", INDICATOR_ABV, linesOf({1, 26, 12}), {"12", "26", "12"}, {1, 26, 12}, "ABV(12,26)"},
        // The input of lines 1, 3 and 4 shows N of line 1.
        {"DMI", INDICATOR_DMI, linesOf({6, 6, 14, 14}), {"6", "6", "6", "6"}, {6, 6, 6, 6}, "DMI(6,6)"},
        {"RAIL", INDICATOR_RAIL, linesOf({30, 28, 28}), {"30", "30", "30"}, {30, 30, 30}, "RAIL(30)"},
        // SAR reads the third line.
        {"SAR", INDICATOR_SAR, linesOf({10, 10, 12}), {"12", "12", "12"}, {12, 12, 12}, "SAR(12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IndicatorBase* indicator = addToPane(c.type, c.lines);
        ASSERT_NE(indicator, nullptr);
        IndicatorSettingBase* popup = open(c.type, indicator);
        EXPECT_EQ(inputTexts(*popup), c.shown);
        press(popup->getOkButton());
        EXPECT_EQ(cyclesOf(*indicator), c.afterOk);
        // The title is built from the cycles in use, so it tells whether the overwritten lines
        // mattered.
        EXPECT_EQ(indicator->getTitleLabel()->getString(), c.title);
    }
}

// ---- the rules of single types

TEST_F(IndicatorSettingTest, DkbyRefusesAWeightNotBelowTheMultipleOrAboveTheSpacing)
{
    // The third text must be below the first and no greater than the second. Equality decides two
    // cases: 8 against a second text of 8 passes, while 13 against a first text of 13 is refused;
    // 8 against 7 breaks the second rule.
    const struct {
        const char* texts[3];
        bool accepted;
    } cases[] = {
        {{"13", "21", "8"}, true},
        {{"13", "8", "8"}, true},
        {{"13", "21", "13"}, false},
        {{"13", "7", "8"}, false},
    };
    // Indicators stay in the pane from case to case, so the expected number is a running total: 1,
    // 2, 2, 2.
    size_t added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.texts[0]) + "," + c.texts[1] + "," + c.texts[2]);
        IndicatorSettingBase* popup = open(INDICATOR_DKBY);
        for (int i = 0; i < 3; ++i)
            popup->getCycleInputs()[size_t(i)]->setText(c.texts[i]);
        // Notices also pile up over the cases, so an accepted form is checked against the count
        // before its ok and not against zero.
        const size_t noticesBefore = notices().size();
        press(popup->getOkButton());
        if (c.accepted)
            ++added;
        EXPECT_EQ(indicatorsOf(INDICATOR_DKBY).size(), added);
        EXPECT_EQ(popup->isVisible(), !c.accepted);
        const std::vector<std::string> shown = notices();
        if (c.accepted) {
            EXPECT_EQ(shown.size(), noticesBefore);
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), "cycleNotBeLess");
            // Notices are addressed by position and the newest is last, hence size minus one; it
            // has its full ten seconds left.
            EXPECT_FLOAT_EQ(RemindManagerPanel::getInstance()->getRemainingSeconds(shown.size() - 1), 10);
            // A refused popup stays open for correction, so it has to be closed by hand before the
            // next case opens its own.
            press(popup->getCancelButton());
        }
    }
}

TEST_F(IndicatorSettingTest, ANewRailHasWideLinesUntilReset)
{
    press(open(INDICATOR_RAIL)->getOkButton());
    // The second popup is reset before ok. The width of 2 belongs to a newly opened form, while
    // reset brings back the plain default of 1, so the two rails differ.
    IndicatorSettingBase* reset = open(INDICATOR_RAIL);
    press(reset->getResetButton());
    press(reset->getOkButton());
    const std::vector<IndicatorBase*> rails = indicatorsOf(INDICATOR_RAIL);
    ASSERT_EQ(rails.size(), 2u);
    EXPECT_EQ(widthsOf(*rails[0]), (std::vector<float>{2, 2, 2}));
    EXPECT_EQ(widthsOf(*rails[1]), (std::vector<float>{1, 1, 1}));
}

TEST_F(IndicatorSettingTest, ExpmaInputsTakeALeadingZeroAndMaInputsRefuseIt)
{
    // Keys arrive one at a time and each is judged against the text so far. For MA the 0 of "07"
    // is refused in the empty field and the 7 is then taken, which leaves "7"; EXPMA keeps both.
    const struct {
        int type;
        const char* typed;
        const char* shown;
    } cases[] = {{INDICATOR_EXPMA, "0", "0"}, {INDICATOR_EXPMA, "07", "07"}, {INDICATOR_MA, "0", ""},
                 {INDICATOR_MA, "07", "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.typed);
        IndicatorSettingBase* popup = open(c.type);
        CursorTextFieldNode* input = popup->getCycleInputs()[0];
        // The field starts with the default cycle; unless it is emptied, the typed zero would not
        // be a leading one.
        input->setText("");
        // The dispatcher delivers typed text to the field whose input method is open, so this has
        // to come before the keys.
        input->getTextField()->openIME();
        for (char key : std::string(c.typed))
            type(std::string(1, key));
        input->getTextField()->closeIME();
        EXPECT_EQ(input->getText(), c.shown);
        press(popup->getCancelButton());
    }
}

TEST_F(IndicatorSettingTest, HiddenControlsKeepTheirLinesThroughOk)
{
    // OBV and SI show no cycle input; their line keeps cycle 1.
    for (int type : {INDICATOR_OBV, INDICATOR_SI}) {
        SCOPED_TRACE(type);
        IndicatorSettingBase* popup = open(type);
        // A hidden input still exists and is still indexed by line, so code that walks the inputs
        // needs no special case for these types.
        EXPECT_FALSE(popup->getCycleInputs()[0]->isVisible());
        EXPECT_TRUE(popup->getColorChoices()[0]->isVisible());
        // A change to the visible chooser shows that ok writes the line, while the cycle of the
        // hidden input passes through unchanged.
        popup->getColorChoices()[0]->setColorIndex(3);
        press(popup->getOkButton());
        ASSERT_EQ(indicatorsOf(type).size(), 1u);
        EXPECT_EQ(cyclesOf(*indicatorsOf(type)[0]), std::vector<int>{1});
        EXPECT_EQ(coloursOf(*indicatorsOf(type)[0]), std::vector<int>{3});
    }
    // OSMA shows its three cycle inputs only; SAR no width chooser.
    IndicatorSettingBase* osma = open(INDICATOR_OSMA);
    for (int line = 0; line < 3; ++line) {
        EXPECT_TRUE(osma->getCycleInputs()[size_t(line)]->isVisible());
        EXPECT_FALSE(osma->getColorChoices()[size_t(line)]->isVisible());
        EXPECT_FALSE(osma->getWidthChoices()[size_t(line)]->isVisible());
    }
    IndicatorSettingBase* sar = open(INDICATOR_SAR);
    EXPECT_FALSE(sar->getWidthChoices()[0]->isVisible());
    EXPECT_TRUE(sar->getColorChoices()[1]->isVisible());
}

// ---- the popup's life

TEST_F(IndicatorSettingTest, EscAndPressesOutsideLeaveThePopupOpen)
{
    IndicatorSettingBase* popup = open(INDICATOR_MA);
    // Showing the popup takes the input away from the main scene, and it must stay away for as
    // long as the popup is open.
    EXPECT_FALSE(world.sceneInput);
    engine::EventKeyboard escape(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
    director->getEventDispatcher()->dispatchEvent(&escape, mainView);
    auto* outside = new engine::Touch(mainView);
    // The popup is 460 by 360 and centred in 800 by 600, so it spans 170 to 630 across and 120 to
    // 480 in height; a touch at 5, 5 is well outside.
    outside->setTouchInfo(0, 5, 5);
    PopuPanelBase::closeOpenPopups(outside, true);
    outside->release();
    // A closing popup goes only after a delay, so time has to pass before it can be said to have
    // stayed.
    advance(1);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(PopuPanelBase::isPopupGone(popup));
    EXPECT_FALSE(world.sceneInput);
}

TEST_F(IndicatorSettingTest, ClosingGivesTheSceneItsInputBackAndThePopupGoesATenthOfASecondLater)
{
    IndicatorSettingBase* popup = open(INDICATOR_MA);
    // Drops the pool's reference, so that the scene alone keeps the popup and its removal really
    // destroys it.
    dropUnowned();
    press(popup->getCancelButton());
    EXPECT_TRUE(world.sceneInput);
    // The update of zero lets the delay begin. After 0.05 seconds the popup is still there;
    // another 0.06 makes 0.11, past the tenth of a second.
    scheduler()->update(0);
    scheduler()->update(0.05f);
    EXPECT_FALSE(PopuPanelBase::isPopupGone(popup));
    scheduler()->update(0.06f);
    EXPECT_TRUE(PopuPanelBase::isPopupGone(popup));
}

TEST_F(IndicatorSettingTest, APopupWhoseIndicatorGoesClosesWithoutApplying)
{
    IndicatorBase* ma = addToPane(INDICATOR_MA, linesOf({7, 8, 9}));
    IndicatorSettingBase* popup = open(INDICATOR_MA, ma);
    // Keeps the popup object alive after it closes, so that its state can still be read; the
    // release at the end gives the reference back.
    popup->retain();
    pane->removeIndicator(0);
    // The popup finds out on the next scheduler update and not inside removeIndicator.
    scheduler()->update(0);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getIndicator(), nullptr);
    // A late ok reaches nothing.
    popup->applySettings();
    // A popup that has lost its indicator must not turn into one that adds: the pane stays empty.
    EXPECT_TRUE(pane->getIndicators().empty());
    popup->release();
}

TEST_F(IndicatorSettingTest, APopupWhoseChartWindowGoesClosesWithoutAdding)
{
    IndicatorSettingBase* popup = open(INDICATOR_MA);
    // The pane object lives on here; being out of use is enough for the popup to let go of it.
    pane->setInUse(false);
    scheduler()->update(0);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getChartWindow(), nullptr);
    // Back in use, the pane can serve the second half, where it is destroyed and not merely set
    // aside.
    pane->setInUse(true);

    IndicatorSettingBase* second = open(INDICATOR_MA);
    second->retain();
    // The pane must have no reference left in the pool, or removing it from its parent would not
    // end its life. The popup survives through the retain above.
    dropUnowned();
    pane->removeFromParent();
    // The pointer no longer leads to a pane, and TearDown would otherwise call removeAllIndicators
    // on it.
    pane = nullptr;
    scheduler()->update(0);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->getChartWindow(), nullptr);
    second->release();
}

}  // namespace
