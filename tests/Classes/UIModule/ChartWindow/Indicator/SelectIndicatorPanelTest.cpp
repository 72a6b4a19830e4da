// The indicator picker and its lists: the choices, the pane's indicators with
// their buttons, adding, removing and the tips.

#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/PopupLayer.h"
#include "Classes/ShellFixture.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorScrollView.h"
#include "Classes/UIModule/ChartWindow/Indicator/SelectIndicatorPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;

// The type numbers the tests pass to addIndicator(). The picker lists its choices in type order
// starting from 1, so type t is row t - 1: MACD, type 3, is rows[2].
constexpr int kMA = 1;
constexpr int kTrading = 2;
constexpr int kMACD = 3;
constexpr int kKDJ = 4;
constexpr int kTCPoint = 26;
constexpr int kTimeSharing = 30;

// Puts the popup layer into the scene and takes one pane. A test adds indicators to the pane,
// opens a picker on it with showFor() and then calls the picker's handlers directly with a row or
// its button. The rows are built from the pane's indicators when the picker is shown, so add()
// comes before showFor().
class SelectIndicatorPanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        // The base runs first because the scene and goldPane() used below come from it.
        ChartTest::SetUp();
        layer = PopupLayer::getInstance();
        scene->addChild(layer);
        pane = goldPane();
    }

    // The default width of 460 gives rows of one line; a width of 400 gives rows of two. The
    // picker goes under the popup layer, which carries out its add requests.
    SelectIndicatorPanel* makePicker(float width = 460, float height = 430)
    {
        SelectIndicatorPanel* made = SelectIndicatorPanel::create(engine::Color3B(30, 30, 30), Size(width, height));
        // An ASSERT cannot stand in a function that returns a value, so a failed create is
        // recorded here, addChild() is skipped and the caller receives null.
        EXPECT_NE(made, nullptr);
        if (made != nullptr)
            layer->addChild(made, PopupLayer::kPopupZOrder);
        return made;
    }

    void add(std::initializer_list<int> types)
    {
        // A failed ASSERT leaves only this helper: the remaining types are not added, but the
        // calling test goes on.
        for (int type : types)
            ASSERT_NE(pane->addIndicator(type, {}, 0), nullptr) << type;
    }

    // The types in the pane's own order, duplicates included, so a comparison checks both what is
    // left and where it stands.
    std::vector<int> types() const
    {
        std::vector<int> list;
        for (const IndicatorPane* indicator : pane->getIndicators())
            list.push_back(indicator->getType());
        return list;
    }

    // Null both when the row has no child of that name and when the child is not a PanelButton;
    // the settings test relies on this to tell that a button is absent.
    static PanelButton* buttonOf(ScrollViewItem* row, const char* name)
    {
        return dynamic_cast<PanelButton*>(row->getChildByName(name));
    }

    // A missing label reads "(none)", so a comparison fails with a readable text instead of
    // dereferencing null.
    static std::string textOf(ScrollViewItem* row, const char* name)
    {
        auto* label = dynamic_cast<engine::Label*>(row->getChildByName(name));
        return label != nullptr ? label->getString() : "(none)";
    }

    PopupLayer* layer = nullptr;
    ChartWindow* pane = nullptr;
};

TEST_F(SelectIndicatorPanelTest, TheChoicesAreTheThirtyTypesWithTimeSharingHidden)
{
    SelectIndicatorPanel* picker = makePicker();
    const std::vector<ScrollViewItem*>& rows = picker->getIndicatorList()->getItems();
    // Fatal, since the loop below indexes thirty rows.
    ASSERT_EQ(rows.size(), 30u);
    for (int type = 1; type <= 30; ++type) {
        ScrollViewItem* row = rows[size_t(type - 1)];
        EXPECT_EQ(row->getTag(), type);
        // The time-sharing row is hidden rather than left out, which keeps row t - 1 true for
        // every type.
        EXPECT_EQ(row->isVisible(), type != kTimeSharing) << type;
        auto* name = dynamic_cast<LangLabelTTF*>(row->getChildByName("name"));
        ASSERT_NE(name, nullptr);
        EXPECT_NE(row->getChildByName("icon"), nullptr) << "index_icon_" << type;
        EXPECT_EQ(row->getContentSize(), Size(140, 40));
    }
    EXPECT_EQ(textOf(rows[kMACD - 1], "name"), "MACD");
    EXPECT_EQ(textOf(rows[kTrading - 1], "name"), "Volume");
}

TEST_F(SelectIndicatorPanelTest, VolumeAndTechnicalLevelsHaveNoSettingsButton)
{
    SelectIndicatorPanel* picker = makePicker();
    parts->overlayTypes.insert(kMA);
    add({kMA, kTrading, kMACD, kTCPoint});
    picker->showFor(pane);
    const std::vector<ScrollViewItem*>& rows = picker->getChartIndicatorList()->getItems();
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        int type;
        bool settings;
    } expected[] = {{kMA, true}, {kTrading, false}, {kMACD, true}, {kTCPoint, false}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].type);
        EXPECT_EQ(buttonOf(rows[i], "btnSetting") != nullptr, expected[i].settings);
        EXPECT_NE(buttonOf(rows[i], "btnDel"), nullptr);
        EXPECT_NE(rows[i]->getChildByName("icon"), nullptr);
        EXPECT_NE(rows[i]->getChildByName("cycle"), nullptr);
        // The user value is the row's place in the pane, not its type; the remove button goes by
        // it.
        EXPECT_EQ(rows[i]->getUserValue(), int(i));
        EXPECT_FALSE(rows[i]->isClickable());
    }
}

TEST_F(SelectIndicatorPanelTest, ARowShowsTheIndicatorsParameters)
{
    // Must run before add(), because the cast below needs the pane's indicators to be
    // IndicatorBase objects.
    IndicatorBase::install();
    SelectIndicatorPanel* picker = makePicker();
    add({kMACD, kKDJ});
    picker->showFor(pane);
    const std::vector<ScrollViewItem*>& rows = picker->getChartIndicatorList()->getItems();
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* indicator = dynamic_cast<IndicatorBase*>(pane->indicatorAt(int(i)));
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(textOf(rows[i], "cycle"), indicator->getParamText());
        // The parameters follow the name.
        const engine::Node* name = rows[i]->getChildByName("name");
        // The gap is measured from the name's real width: a name at x 40 that is 50 wide puts the
        // parameters at 96.
        EXPECT_FLOAT_EQ(rows[i]->getChildByName("cycle")->getPositionX(),
                        name->getPositionX() + name->getContentSize().width + 6);
    }
    EXPECT_EQ(textOf(rows[0], "name"), "MACD");
}

TEST_F(SelectIndicatorPanelTest, NarrowPickersLayTheRowsOutOnTwoLines)
{
    // 400 wide: the pane's list is 230 wide with rows of 80.
    SelectIndicatorPanel* picker = makePicker(400, 430);
    IndicatorScrollView* list = picker->getChartIndicatorList();
    EXPECT_TRUE(list->isTwoLineRows());
    EXPECT_EQ(list->getRowHeight(), 80u);
    add({kMACD});
    picker->showFor(pane);
    ScrollViewItem* row = list->getItems().at(0);
    EXPECT_EQ(row->getChildByName("name")->getPositionY(), 60) << "1.5 of a line of 40";
    EXPECT_EQ(row->getChildByName("icon")->getPosition(), Vec2(20, 60));
    // On two lines of 40 the name and icon are centred on the upper one, at y 60, and the buttons
    // on the lower one, at y 20. The buttons are 40 wide and 40 apart, so they touch without
    // overlapping.
    EXPECT_EQ(buttonOf(row, "btnSetting")->getPosition(), Vec2(100, 20));
    EXPECT_EQ(buttonOf(row, "btnDel")->getPosition(), Vec2(140, 20));
    EXPECT_EQ(buttonOf(row, "btnDel")->getContentSize(), Size(40, 40));

    // A second picker on the same pane, whose MACD is still there, shows the same row on one line:
    // name and buttons now share y 20.
    SelectIndicatorPanel* wide = makePicker();
    EXPECT_FALSE(wide->getChartIndicatorList()->isTwoLineRows());
    wide->showFor(pane);
    ScrollViewItem* oneLine = wide->getChartIndicatorList()->getItems().at(0);
    EXPECT_EQ(buttonOf(oneLine, "btnSetting")->getPosition(), Vec2(220, 20));
    EXPECT_EQ(buttonOf(oneLine, "btnDel")->getPosition(), Vec2(260, 20));
    EXPECT_EQ(oneLine->getChildByName("name")->getPositionY(), 20);
}

TEST_F(SelectIndicatorPanelTest, RemovingARowRenumbersTheOthersAndKeepsThePickerOpen)
{
    SelectIndicatorPanel* picker = makePicker();
    add({kMA, kMACD, kKDJ});
    picker->showFor(pane);
    IndicatorScrollView* list = picker->getChartIndicatorList();
    ScrollViewItem* first = list->getItems().at(0);
    picker->onRemoveIndicator(buttonOf(first, "btnDel"));
    // MA at place 0 is gone, so MACD moves from 1 to 0 and KDJ from 2 to 1.
    EXPECT_EQ(types(), (std::vector<int>{kMACD, kKDJ}));
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItems()[0]->getUserValue(), 0);
    EXPECT_EQ(list->getItems()[1]->getUserValue(), 1);
    // The removed row is hidden at once but stays a child of the list until the next frame.
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(picker->isVisible());

    // The remaining rows' buttons address their new places.
    picker->onRemoveIndicator(buttonOf(list->getItems()[1], "btnDel"));
    // KDJ went by its new place 1. With its old place 2 the row would have pointed past the two
    // indicators left.
    EXPECT_EQ(types(), (std::vector<int>{kMACD}));
    advance(0);
    EXPECT_EQ(first->getParent(), nullptr) << "gone from the list on the next frame";
}

TEST_F(SelectIndicatorPanelTest, RemovingOutsideTheListChangesNothing)
{
    SelectIndicatorPanel* picker = makePicker();
    add({kMA, kMACD, kKDJ});
    picker->showFor(pane);
    IndicatorScrollView* list = picker->getChartIndicatorList();
    // The nearest places outside the valid 0 to 2, one on each side.
    for (int index : {-1, 3})
        list->removeRowAt(index);
    ASSERT_EQ(list->getItems().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(list->getItems()[size_t(i)]->isVisible());
}

TEST_F(SelectIndicatorPanelTest, AddingAsksThePopupLayerUnderTenAndIsRefusedAtTen)
{
    SelectIndicatorPanel* picker = makePicker();
    ScrollViewItem* volume = picker->getIndicatorList()->getItems().at(kTrading - 1);
    picker->showFor(pane);
    // The volume bars need no settings: the popup layer adds them at once.
    picker->onAddIndicator(volume);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(types(), (std::vector<int>{kTrading}));

    // One volume and nine MACD make ten; the same type may be added repeatedly.
    for (int i = 0; i < 9; ++i)
        add({kMACD});
    picker->showFor(pane);
    picker->onAddIndicator(volume);
    // The eleventh is refused with a notice, and the picker closes just as after a successful add.
    EXPECT_EQ(pane->getIndicators().size(), 10u);
    EXPECT_EQ(notices(), (std::vector<std::string>{"tooManyIndex"}));
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(SelectIndicatorPanelTest, DeleteAllEmptiesThePaneButATimeSharingChartKeepsItsLine)
{
    SelectIndicatorPanel* picker = makePicker();
    add({kMA, kMACD});
    picker->showFor(pane);
    picker->onDeleteAll(picker->getDeleteAllButton());
    EXPECT_TRUE(types().empty());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(picker->getChartIndicatorList()->getItems().empty()) << "hiding clears the pane's rows";

    pane->changePeriod(22, false);
    // Fatal, because on any other period the expectation at the end would not concern a
    // time-sharing chart.
    ASSERT_EQ(pane->getChartPeriod(), 22);
    add({kMACD});
    picker->showFor(pane);
    picker->onDeleteAll(picker->getDeleteAllButton());
    // The test itself added only MACD here, so the time-sharing line that remains is the pane's
    // own.
    EXPECT_EQ(types(), (std::vector<int>{kTimeSharing}));
}

TEST_F(SelectIndicatorPanelTest, ATimeSharingLineGetsAHiddenRow)
{
    SelectIndicatorPanel* picker = makePicker();
    add({kTimeSharing, kMACD});
    picker->showFor(pane);
    const std::vector<ScrollViewItem*>& rows = picker->getChartIndicatorList()->getItems();
    ASSERT_EQ(rows.size(), 2u);
    // Hidden, so it offers the user nothing to remove, yet it still counts as place 0. Without it
    // the MACD row would be place 0 and its button would remove the line instead.
    EXPECT_FALSE(rows[0]->isVisible());
    EXPECT_TRUE(rows[1]->isVisible());
    // Its row keeps the place: the MACD row still removes the MACD.
    picker->onRemoveIndicator(buttonOf(rows[1], "btnDel"));
    EXPECT_EQ(types(), (std::vector<int>{kTimeSharing}));
}

TEST_F(SelectIndicatorPanelTest, HoveringAChoiceShowsItsTipOrTheDefaultText)
{
    // Only MACD has a text of its own here, so MA has to fall back to the "default" entry.
    ASSERT_TRUE(loadTexts({{"default", "--"}, {"macdInfo", "Two averages apart"}}));
    SelectIndicatorPanel* picker = makePicker();
    picker->showFor(pane);
    const std::vector<ScrollViewItem*>& rows = picker->getIndicatorList()->getItems();
    const struct {
        int type;
        const char* tip;
    } cases[] = {{kMACD, "Two averages apart"}, {kMA, "--"}};
    for (const auto& hover : cases) {
        SCOPED_TRACE(hover.type);
        ScrollViewItem* row = rows[size_t(hover.type - 1)];
        row->onMouseEnter();
        EXPECT_TRUE(picker->getTipArea()->isVisible());
        EXPECT_EQ(picker->getTipLabel()->getString(), hover.tip);
        row->onMouseLeave();
        EXPECT_FALSE(picker->getTipArea()->isVisible());
    }
}

TEST_F(SelectIndicatorPanelTest, WithoutAPaneTheButtonsDoNothing)
{
    SelectIndicatorPanel* picker = makePicker();
    picker->showFor(nullptr);
    picker->onAddIndicator(picker->getIndicatorList()->getItems().at(kTrading - 1));
    picker->onDeleteAll(picker->getDeleteAllButton());
    // With a pane both handlers close the picker, so its staying open shows that they stopped
    // early.
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(notices().empty());
}

TEST_F(SelectIndicatorPanelTest, APaneThatWentAwayIsNotUsed)
{
    SelectIndicatorPanel* picker = makePicker();
    // A pane of its own, since this test destroys it and the fixture's pane must stay intact.
    ChartWindow* gone = newPane();
    picker->showFor(gone);
    picker->hidePanel();
    gone->removeFromParent();
    // The frame's autoreleased objects go: the pane with them.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    // Read only after the pool is cleared: until then the pane may still be alive and the check
    // would prove nothing.
    EXPECT_EQ(picker->getWindow(), nullptr);
    // No expectation follows; the call passes by returning without touching the destroyed pane.
    picker->onDeleteAll(picker->getDeleteAllButton());
}

}  // namespace
