// The chart-type and period pickers of a chart pane, made as the popup layer
// makes them and shown for a real pane.

#include "ChartFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/ChartBottomPanel.h"
#include "Classes/UIModule/ChartWindow/SelectChartTypePanel.h"
#include "Classes/UIModule/ChartWindow/SelectTimePanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

class ChartOptionPickersTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        pane = newPane();
        pane->setInUse(true);
    }

    SelectChartTypePanel* makeTypePicker()
    {
        SelectChartTypePanel* picker = SelectChartTypePanel::create(SkinDataBase::getCurColor(7), Size(420, 230));
        EXPECT_NE(picker, nullptr);
        scene->addChild(picker, 8881);
        return picker;
    }

    SelectTimePanel* makePeriodPicker()
    {
        SelectTimePanel* picker = SelectTimePanel::create(SkinDataBase::getCurColor(7), Size(300, 280));
        EXPECT_NE(picker, nullptr);
        scene->addChild(picker, 8881);
        return picker;
    }

    static std::vector<int> marked(const ChoicePanel* picker, bool (PanelButton::*look)() const)
    {
        std::vector<int> tags;
        for (PanelButton* button : picker->getChoiceButtons())
            if ((button->*look)())
                tags.push_back(button->getTag());
        return tags;
    }

    ChartWindow* pane = nullptr;
};

// ---- chart type

TEST_F(ChartOptionPickersTest, TheTypesStandDownTheLeftWithTheirSeparators)
{
    SelectChartTypePanel* picker = makeTypePicker();
    ASSERT_EQ(picker->getChoiceButtons().size(), 4u);
    const char* const labels[] = {"candlesticks", "line", "area", "bars"};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        PanelButton* button = picker->getChoiceButton(index + 1);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), Vec2(5, 230 - (index + 0.5f) * 50 - 30));
        EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(button->getContentSize(), Size(140, 40));
        EXPECT_TRUE(shows(button, ("chartType_sel_" + std::to_string(index) + ".png").c_str()));
        engine::Node* separator = picker->getChildByTag(SelectChartTypePanel::kFirstSeparatorTag + index);
        ASSERT_NE(separator, nullptr);
        EXPECT_EQ(separator->getPosition(), Vec2(0, 230 - index * 50 - 30));
        EXPECT_EQ(picker->getLabels()[size_t(index)]->getParent(), button);
        EXPECT_EQ(static_cast<LangLabelTTF*>(picker->getLabels()[size_t(index)])->getString(),
                  LanguageDataBase::getText(labels[index]));
    }
    EXPECT_EQ(picker->getTipLabel()->getPosition(), Vec2(165, 230 - 40));
    EXPECT_FALSE(picker->getTipLabel()->isVisible()) << "no tip without a pane";
}

struct TypeCase {
    int shown;
    int pressed;
    int after;
    bool logged;
};
void PrintTo(const TypeCase& c, std::ostream* out) { *out << "type " << c.shown << " then button " << c.pressed; }

class ChartTypeChoiceTest : public ChartOptionPickersTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(ChartTypeChoiceTest, AnotherTypeIsLoggedAndAppliedTheSameOneChangesNothingAndEitherCloses)
{
    const TypeCase& c = GetParam();
    AppLogCapture log;
    pane->setChartType(c.shown);
    SelectChartTypePanel* picker = makeTypePicker();
    picker->showFor(pane);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(marked(picker, &PanelButton::isHoverLocked), std::vector<int>{c.shown + 1});

    picker->getChoiceButton(c.pressed)->performClick();
    EXPECT_EQ(pane->getChartType(), c.after);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->getTarget(), nullptr);
    const std::string line = "change chart type:" + std::to_string(c.shown) + " -> " + std::to_string(c.pressed - 1);
    // Reading the log ends the capture.
    const std::string written = log.text();
    EXPECT_EQ(countOf(written, "change chart type:"), c.logged ? 1 : 0);
    EXPECT_EQ(countOf(written, line), c.logged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ShownAndPressed, ChartTypeChoiceTest,
                         testing::Values(TypeCase{0, 1, 0, false}, TypeCase{2, 3, 2, false}, TypeCase{0, 3, 2, true},
                                         TypeCase{3, 1, 0, true}));

TEST_F(ChartOptionPickersTest, TheTipFollowsTheHoverAndFallsBackToTheCurrentType)
{
    pane->setChartType(1);
    SelectChartTypePanel* picker = makeTypePicker();
    picker->showFor(pane);
    engine::Label* tip = picker->getTipLabel();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getString(), LanguageDataBase::getText("lineInfo"));

    PanelButton* bars = picker->getChoiceButton(4);
    bars->onMouseEnter();
    EXPECT_EQ(tip->getString(), LanguageDataBase::getText("barsInfo"));
    bars->onMouseLeave();
    EXPECT_EQ(tip->getString(), LanguageDataBase::getText("lineInfo"));
    EXPECT_EQ(marked(picker, &PanelButton::isHoverLocked), std::vector<int>{2}) << "the current one keeps its look";

    picker->hidePanel();
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(ChartOptionPickersTest, ATipKeyWithoutTextShowsTheDefaultText)
{
    EXPECT_EQ(SelectChartTypePanel::tipText("noSuchTipKey"), LanguageDataBase::getText(LanguageDataBase::kDefaultKey));
    EXPECT_EQ(SelectChartTypePanel::tipText("areaInfo"), LanguageDataBase::getText("areaInfo"));
    EXPECT_NE(LanguageDataBase::getText("areaInfo"), LanguageDataBase::getText(LanguageDataBase::kDefaultKey));
}

TEST_F(ChartOptionPickersTest, ThePaneIsHeldOnlyWhileThePickerShowsAndAPressWithoutOneOnlySounds)
{
    SelectChartTypePanel* picker = makeTypePicker();
    const unsigned before = pane->getReferenceCount();
    picker->showFor(pane);
    EXPECT_EQ(picker->getTarget(), pane);
    EXPECT_EQ(pane->getReferenceCount(), before + 1);
    picker->hidePanel();
    EXPECT_EQ(pane->getReferenceCount(), before);

    // Shown without a pane: a press changes nothing and leaves it open.
    picker->showPanel();
    picker->getChoiceButton(3)->performClick();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(pane->getChartType(), 0);
}

// ---- period

TEST_F(ChartOptionPickersTest, ThePeriodsOfferedAreThoseTheBottomRowLacksInThreeColumns)
{
    SelectTimePanel* picker = makePeriodPicker();
    std::vector<int> offered;
    for (PanelButton* button : picker->getChoiceButtons())
        offered.push_back(button->getTag());
    EXPECT_EQ(offered, (std::vector<int>{3, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20, 21})) << "sorted by id";
    for (int missing : {0, 1, 2, 4, 5, 14, 18, 22})
        EXPECT_EQ(picker->getChoiceButton(missing), nullptr) << missing;

    const struct {
        int period;
        int column;
        int row;
    } places[] = {{10, 0, 0}, {3, 0, 5}, {16, 1, 0}, {21, 1, 4}, {6, 2, 0}, {9, 2, 3}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.period);
        PanelButton* button = picker->getChoiceButton(place.period);
        EXPECT_EQ(button->getPosition(), Vec2((place.column + 0.5f) * 100, 280 - 30 - (place.row + 0.5f) * 40));
        EXPECT_EQ(button->getContentSize(), Size(90, 36));
        auto* caption = dynamic_cast<LangLabelTTF*>(button->getChildByTag(SelectTimePanel::kCaptionTag));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), LanguageDataBase::getText("timeType" + std::to_string(place.period)));
    }
}

TEST_F(ChartOptionPickersTest, ThePanesPeriodIsFramedAndOneNotOfferedFramesNone)
{
    SelectTimePanel* picker = makePeriodPicker();
    pane->setChartPeriod(16);
    picker->showFor(pane);
    EXPECT_EQ(marked(picker, &PanelButton::isCaptionShown), std::vector<int>{16});
    picker->hidePanel();

    pane->setChartPeriod(5);
    picker->showFor(pane);
    EXPECT_TRUE(marked(picker, &PanelButton::isCaptionShown).empty());
}

TEST_F(ChartOptionPickersTest, AChosenPeriodIsAppliedNamedOnTheBottomRowAndClosesThePicker)
{
    SelectTimePanel* picker = makePeriodPicker();
    picker->showFor(pane);
    picker->getChoiceButton(20)->performClick();
    EXPECT_EQ(pane->getChartPeriod(), 20);
    const std::vector<PanelButton*>& row = pane->getBottomPanel()->getButtons();
    EXPECT_EQ(ChartBottomPanel::captionOf(row.back())->getString(), LanguageDataBase::getText("timeType20"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->getTarget(), nullptr);
}

TEST_F(ChartOptionPickersTest, AWindowResizeClosesAnOpenPeriodPicker)
{
    SelectTimePanel* picker = makePeriodPicker();
    const int period = pane->getChartPeriod();
    picker->showFor(pane);
    PopuPanelBase::centerAllInWindow(mainView, 1200, 800);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->getTarget(), nullptr);
    EXPECT_EQ(pane->getChartPeriod(), period) << "nothing chosen";
}

}  // namespace
