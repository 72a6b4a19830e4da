// The jump-to-time popup: the date, hour and minute it starts with, its drop
// lists, the date picker's choice and the moment OK jumps to.

#include "ChartFixture.h"

#include "Classes/DataBase/ServerClock.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/JumpToTimePanel.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/Touch.h"
#include "engine/window/GLView.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;

// 2024-03-05 20:15:40 UTC: 2024-03-06 04:15 in the default display zone
// (UTC+8).
constexpr int64_t kNow = 1709669740;
// Both are midnights in UTC, although the panel shows another zone. The panel keeps a picked day
// in this form and takes the zone into account when it jumps.
constexpr uint32_t kMarch5 = 1709596800;
constexpr uint32_t kMarch6 = kMarch5 + 86400;

// The calendar's date picker as a node that notes its size and showings.
class FakeDatePicker : public ChartDatePicker {
public:
    // Keeps the panel's callback, so that a test can pick a day by calling it.
    explicit FakeDatePicker(const Size& size, Chosen chosen) : chosen(std::move(chosen))
    {
        node = engine::Node::create();
        node->setContentSize(size);
    }
    engine::Node* getNode() override { return node; }
    void show() override { ++shows; }

    engine::Node* node;
    Chosen chosen;
    int shows = 0;
};

class JumpToTimePanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        setServerTime(kNow - 1);
        // The panel gets a plain pointer while the fixture owns the picker, so the pickers have to
        // outlive the panels that use them.
        ChartNeighbours::datePicker = [this](const Size& size, const ChartDatePicker::Chosen& chosen) {
            pickers.push_back(std::make_unique<FakeDatePicker>(size, chosen));
            return pickers.back().get();
        };
        layer = PopupLayer::getInstance();
        scene->addChild(layer);
        pane = newPane();
        pane->setStock(symbol("XAUUSD.GOODS"), false);
        pane->setInUse(true);
    }

    void TearDown() override
    {
        // The hook captures this fixture and would dangle in the next test if it stayed set.
        ChartNeighbours::datePicker = nullptr;
        resetServerTime();
        ChartTest::TearDown();
    }

    // A panel in the popup layer, bound to the pane unless told otherwise.
    JumpToTimePanel* open(bool bound = true)
    {
        JumpToTimePanel* panel = JumpToTimePanel::create();
        EXPECT_NE(panel, nullptr);
        // The panel joins the layer before it is bound or shown; the drop lists it opens later are
        // put into that same layer.
        layer->addChild(panel, PopupLayer::kPopupZOrder);
        if (bound)
            panel->setChartWindow(pane);
        else
            panel->showPanel();
        // Binding a pane also shows the panel, so showPanel is called directly just for an unbound
        // one.
        return panel;
    }

    static PanelButton* button(JumpToTimePanel* panel, int tag)
    {
        // Matches the type as well as the tag, since other kinds of children may carry the same
        // number. The result is null when there is no such button.
        for (engine::Node* child : panel->getChildren())
            if (auto* found = dynamic_cast<PanelButton*>(child); found != nullptr && found->getTag() == tag)
                return found;
        return nullptr;
    }

    static MyScrollView* listOf(JumpToTimePanel* panel)
    {
        // The open list is a container that holds the scroll view among its children. Null means
        // that no list is open.
        engine::Node* list = panel->getTimeButtons().list();
        if (list == nullptr)
            return nullptr;
        for (engine::Node* child : list->getChildren())
            if (auto* view = dynamic_cast<MyScrollView*>(child))
                return view;
        return nullptr;
    }

    static std::string rowText(ScrollViewItem* row)
    {
        for (engine::Node* child : row->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                return label->getString();
        return "";
    }

    std::vector<std::unique_ptr<FakeDatePicker>> pickers;
    PopupLayer* layer = nullptr;
    ChartWindow* pane = nullptr;
};

TEST_F(JumpToTimePanelTest, ItStartsAtTheDisplayedDayAndOkJumpsFromItsStart)
{
    JumpToTimePanel* panel = open();
    EXPECT_EQ(panel->getDateLabel()->getString(), "2024/03/06 ");
    // The server time is late on 5 March in UTC but already 04:15 on 6 March in the display zone,
    // and the displayed day counts.
    EXPECT_EQ(panel->getDate(), kMarch6) << "the day's 00:00, as the date picker gives it";
    EXPECT_EQ(panel->getTimeButtons().label(HourMinuteButtons::kHour)->getString(), "04");
    EXPECT_EQ(panel->getTimeButtons().label(HourMinuteButtons::kMinute)->getString(), "15");
    ASSERT_NE(button(panel, JumpToTimePanel::kOk), nullptr);
    // From the day's midnight, 4 h 15 min are added and the zone's 8 h taken off, which gives
    // 20:15:00 UTC on 5 March. That is 40 seconds before kNow, since the panel has no seconds.
    panel->onButton(button(panel, JumpToTimePanel::kOk));
    // Not the current time plus four hours: the minute the user sees.
    EXPECT_EQ(pane->getJumpTarget(), uint32_t(kNow - 40));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(JumpToTimePanelTest, APickedDateHourAndMinuteInTheDisplayZoneJumpToTheirUtcMoment)
{
    JumpToTimePanel* panel = open();
    ASSERT_EQ(pickers.size(), 1u);
    // Plays the user's pick through the stored callback; the month counts from 1.
    pickers[0]->chosen(2024, 3, 5);
    EXPECT_EQ(panel->getDateLabel()->getString(), "2024/03/05 ");
    panel->getTimeButtons().choose(HourMinuteButtons::kHour, 9);
    panel->getTimeButtons().choose(HourMinuteButtons::kMinute, 30);
    EXPECT_EQ(panel->getTimeButtons().label(HourMinuteButtons::kHour)->getString(), "09");
    EXPECT_EQ(panel->getTimeButtons().label(HourMinuteButtons::kMinute)->getString(), "30");
    panel->onButton(button(panel, JumpToTimePanel::kOk));
    // 09:30 in UTC+8 is 01:30 UTC on the same day, so the target is 5400 seconds after kMarch5.
    EXPECT_EQ(pane->getJumpTarget(), kMarch5 + 3600 + 30 * 60) << "2024/03/05 01:30 UTC";
}

TEST_F(JumpToTimePanelTest, TheDatePickerSitsInThePanelAndShowsWithIt)
{
    JumpToTimePanel* panel = open();
    ASSERT_EQ(pickers.size(), 1u);
    EXPECT_EQ(pickers[0]->node->getParent(), panel);
    EXPECT_EQ(pickers[0]->node->getContentSize(), Size(300, 280));
    EXPECT_EQ(pickers[0]->node->getPosition(), Vec2(160, 190));
    // Binding the pane was enough to show the picker, exactly once.
    EXPECT_EQ(pickers[0]->shows, 1);
    EXPECT_EQ(panel->getContentSize(), Size(320, 420));
}

TEST_F(JumpToTimePanelTest, TheDropListsOfferEveryHourAndMinute)
{
    JumpToTimePanel* panel = open();
    struct Case {
        int tag;
        size_t rows;
        int picked;
        engine::Label* label;
    };
    const Case cases[] = {
        {JumpToTimePanel::kHour, 24, 7, panel->getTimeButtons().label(HourMinuteButtons::kHour)},
        {JumpToTimePanel::kMinute, 60, 59, panel->getTimeButtons().label(HourMinuteButtons::kMinute)},
    };
    for (const Case& c : cases) {
        panel->onButton(button(panel, c.tag));
        MyScrollView* list = listOf(panel);
        ASSERT_NE(list, nullptr) << c.tag;
        // The list hangs in the popup layer and not in the panel, so code looking for it among the
        // panel's children finds nothing.
        EXPECT_EQ(panel->getTimeButtons().list()->getParent(), layer);
        ASSERT_EQ(list->getItems().size(), c.rows) << c.tag;
        // Rows pad a single digit with a space, while the label of the chosen value pads it with a
        // zero, as checked below.
        EXPECT_EQ(rowText(list->getItems().front()), " 0");
        EXPECT_EQ(rowText(list->getItems().back()), std::to_string(c.rows - 1));
        // The pointer is kept because the panel forgets the list during the click, while the node
        // stays in the layer until the next frame. The click comes from a row inside that node.
        engine::Node* shown = panel->getTimeButtons().list();
        list->getItems()[size_t(c.picked)]->performClick();
        EXPECT_EQ(panel->getTimeButtons().list(), nullptr) << c.tag;
        // The label's tag carries the chosen number, apart from its padded text.
        EXPECT_EQ(c.label->getTag(), c.picked);
        EXPECT_EQ(c.label->getString(), c.picked < 10 ? "0" + std::to_string(c.picked) : std::to_string(c.picked));
        // A frame of no length is enough to carry out the removal.
        advance(0);
        EXPECT_EQ(shown->getParent(), nullptr) << "gone on the next frame";
    }
}

TEST_F(JumpToTimePanelTest, APressOutsideTheOpenListClosesIt)
{
    JumpToTimePanel* panel = open();
    panel->onButton(button(panel, JumpToTimePanel::kHour));
    engine::Node* list = panel->getTimeButtons().list();
    ASSERT_NE(list, nullptr);
    advance(0.3f);
    // Touches are read in the window's resolution.
    mainView->setDesignResolutionSize(800, 600, engine::ResolutionPolicy::FitStretch);
    const Vec2 onList = list->getParent()->convertToWorldSpace(list->getBoundingBox().origin + Vec2(20, 20));
    engine::Touch touch(mainView);
    // Touch positions count from the top of the window and world positions from the bottom, hence
    // 600 minus y, with 600 the height set above.
    touch.setTouchInfo(0, onList.x, 600 - onList.y);
    EXPECT_FALSE(panel->onTouchBegan(&touch, nullptr)) << "the list's own press";
    EXPECT_EQ(panel->getTimeButtons().list(), list);
    const Vec2 onPanel = panel->convertToWorldSpace(Vec2(20, 200));
    touch.setTouchInfo(0, onPanel.x, 600 - onPanel.y);
    // A press on the panel itself counts as outside the list. Here the list goes within the call,
    // not a frame later as after picking a row.
    panel->onTouchBegan(&touch, nullptr);
    EXPECT_EQ(panel->getTimeButtons().list(), nullptr);
    EXPECT_EQ(list->getParent(), nullptr) << "removed at once";
}

TEST_F(JumpToTimePanelTest, WithoutAPaneOkOnlyHidesAndEveryPanelRemovesItself)
{
    JumpToTimePanel* panel = open(false);
    // The panel takes itself out of the layer, which may hold the last reference. The extra one
    // keeps it alive for the getParent check and is given back at the end.
    panel->retain();
    panel->onButton(button(panel, JumpToTimePanel::kOk));
    EXPECT_FALSE(panel->isVisible());
    // The fixture's pane exists but was not handed to this panel, so its target has to stay at 0.
    EXPECT_EQ(pane->getJumpTarget(), 0u);
    // Hiding is immediate, but the removal needs a little time to pass.
    advance(0.05f);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
}

}  // namespace
