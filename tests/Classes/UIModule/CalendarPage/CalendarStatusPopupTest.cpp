/*
 * Checks the popup in which the calendar page's statuses are ticked, from opening and placing it
 * to storing the choice. Presses on its rows change the shared calendar->statusSelection, which
 * the tests set before the popup opens and read back afterwards. A press against the rules leaves
 * the choice alone and puts a tip inside the popup. Hiding the popup stores the choice, but the
 * page lets go of it only after further scheduler updates.
 */
#include "CalendarPageFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/Calendar/CaImageButton.h"
#include "Classes/UIModule/CalendarPage/ShowTipPanel.h"
#include "Classes/UIModule/CalendarPage/StatusSelectPanel.h"
#include "Classes/UIModule/CalendarPage/StatusSelectScrollView.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <algorithm>
#include <string>
#include <vector>

using engine::Size;
using engine::Vec2;

class CalendarStatusPopupTest : public CalendarPageTest {
protected:
    // The page 600 x 900 in a window of 1600 x 1000, the status popup open
    // from a row's badge (any node of the page stands in for it).
    StatusSelectPanel* openStatus(CalendarView*& page)
    {
        page = open();
        if (page == nullptr)
            return nullptr;
        // The window is sized before the page, because the page's width is held within the window.
        director->setWinSizeForView(mainView, 1600, 1000);
        page->setPanelSize(600, 900);
        page->onStatusBadge(page->getFilterButton());
        return page->getStatusPopup();
    }

    static ShowTipPanel* tipOf(StatusSelectPanel* popup)
    {
        return dynamic_cast<ShowTipPanel*>(popup->getChildByName(ShowTipPanel::kName));
    }
    // A row counts as ticked only with both the ticked text and the check mark, so a half drawn
    // row fails; an id without a row is simply not ticked.
    static bool ticked(StatusSelectPanel* popup, int id)
    {
        ScrollViewItem* row = popup->getList()->rowOf(id);
        return row != nullptr && row->getText() == StatusSelectScrollView::kTickedText &&
               row->getChildByTag(StatusSelectScrollView::kCheckTag) != nullptr;
    }
    // The row is used as found, so the id must be one the popup lists.
    static void press(StatusSelectPanel* popup, int id) { popup->getList()->rowOf(id)->performClick(); }
};

TEST_F(CalendarStatusPopupTest, ThePopupListsTheStatusesWithTheStoredOnesTicked)
{
    calendar->statusSelection.ids = {2};
    CalendarView* page = nullptr;
    StatusSelectPanel* popup = openStatus(page);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getLocalZOrder(), CalendarView::kStatusZOrder);
    ASSERT_NE(popup->getTitleLabel(), nullptr);
    EXPECT_EQ(popup->getTitleLabel()->getString(), LanguageDataBase::getText("rili_status_setting"));
    std::vector<int> ids;
    for (ScrollViewItem* row : popup->getList()->getItems()) {
        ids.push_back(row->getTag());
        // Only the statuses under a header can be ticked.
        EXPECT_EQ(row->isClickable(), row->getTag() != 0 && row->getTag() != 100) << row->getTag();
        auto* label = dynamic_cast<engine::Label*>(row->getChildByTag(StatusSelectScrollView::kLabelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), calendar->getStatusText(row->getTag()));
    }
    // The statuses of the language table, no more.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 100, 101, 102}));
    EXPECT_TRUE(ticked(popup, 2));
    EXPECT_EQ(popup->getList()->getSelectedIds(), std::vector<int>{2});
    // The first row stands at the top of the list.
    ScrollViewItem* first = popup->getList()->getItems().front();
    // Both tops are taken in world space, since row and list each measure in their own; y grows
    // upward, so the top is at the full height.
    const float top = first->convertToWorldSpace(Vec2(0, first->getContentSize().height)).y;
    const float listTop = popup->getList()->convertToWorldSpace(Vec2(0, popup->getList()->getViewSize().height)).y;
    EXPECT_NEAR(top, listTop, 1.0f);

    // Headers take no press.
    for (int header : {0, 100}) {
        EXPECT_FALSE(popup->getList()->rowOf(header)->performClick());
        EXPECT_FALSE(ticked(popup, header));
    }
}

TEST_F(CalendarStatusPopupTest, PressesFollowTheStoresRulesAndABreachShowsOneTip)
{
    // The chosen ids keep the order of the presses and at most two fit. In the last case 2 and 3
    // are ticked, the second press of 2 takes it out and leaves {3}, and 1 joins behind it as {3,
    // 1}.
    const struct {
        std::vector<int> presses;
        std::vector<int> selected;
        const char* tip;
    } cases[] = {
        {{1, 2}, {1, 2}, nullptr},
        {{1, 2, 3}, {1, 2}, "rili_show_tip_full_type"},
        {{1, 101}, {1}, "rili_show_tip_diff_type"},
        // Two of one list and one of the other: the other list is the
        // reason.
        {{1, 2, 101}, {1, 2}, "rili_show_tip_diff_type"},
        {{101, 102, 1}, {101, 102}, "rili_show_tip_diff_type"},
        // The only one unticked: the other list is open.
        {{1, 1, 101}, {101}, nullptr},
        {{2, 3, 2, 1}, {3, 1}, nullptr},
    };
    CalendarView* page = nullptr;
    ASSERT_NE(openStatus(page), nullptr);
    for (const auto& c : cases) {
        calendar->statusSelection = CalendarStatusSelection();
        calendar->statusSelection.ids.clear();
        page->onStatusBadge(page->getFilterButton());
        StatusSelectPanel* popup = page->getStatusPopup();
        ASSERT_NE(popup, nullptr);
        int changes = 0;
        // The callback runs for refused presses as well: {1, 2, 3} keeps two ids but counts three
        // calls.
        popup->setCallback([&](ScrollViewItem*) { ++changes; });
        for (int id : c.presses)
            press(popup, id);
        const std::string name = ::testing::PrintToString(c.presses);
        EXPECT_EQ(calendar->statusSelection.ids, c.selected) << name;
        EXPECT_EQ(popup->getList()->getSelectedIds(), c.selected) << name;
        EXPECT_EQ(changes, int(c.presses.size())) << name;
        for (int id : {1, 2, 3, 101, 102}) {
            const bool chosen = std::find(c.selected.begin(), c.selected.end(), id) != c.selected.end();
            EXPECT_EQ(ticked(popup, id), chosen) << name << " " << id;
        }
        // The flag tells which list the choice came from; the empty test comes first because the
        // first id is read only when there is one.
        EXPECT_EQ(calendar->statusSelection.secondListLoaded, !c.selected.empty() && c.selected[0] >= 100) << name;
        ShowTipPanel* tip = tipOf(popup);
        ASSERT_EQ(tip != nullptr, c.tip != nullptr) << name;
        if (tip != nullptr) {
            EXPECT_EQ(tip->getMessage(), LanguageDataBase::getText(c.tip)) << name;
            EXPECT_EQ(tip->getContentSize(), Size(150, 95)) << name;
            // The middle of the popup, which is 120 x 490 for this page: 120 / 2 = 60 and 490 / 2
            // = 245.
            EXPECT_EQ(tip->getPosition(), Vec2(60, 245)) << name;
        }
        // The callback refers to this round's counter, so the popup is hidden and dropped by the
        // page before the counter goes out of scope.
        popup->hidePanel();
        scheduler()->update(0);
        scheduler()->update(0);
    }
}

TEST_F(CalendarStatusPopupTest, ASecondBreachWhileTheTipShowsOpensNoOtherAndOkTakesItAway)
{
    calendar->statusSelection.ids.clear();
    CalendarView* page = nullptr;
    StatusSelectPanel* popup = openStatus(page);
    ASSERT_NE(popup, nullptr);
    press(popup, 1);
    press(popup, 101);
    ShowTipPanel* tip = tipOf(popup);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    press(popup, 102);
    int tips = 0;
    // The children are counted by type, because a search by name would return one tip even if two
    // were there.
    for (engine::Node* child : popup->getChildren())
        tips += dynamic_cast<ShowTipPanel*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(tip->getMessage(), LanguageDataBase::getText("rili_show_tip_diff_type"));

    // A tap on the tip's OK: it hides and goes 0.05 s later.
    tap(tip->getOkButton());
    EXPECT_FALSE(tip->isVisible());
    EXPECT_NE(tipOf(popup), nullptr);
    scheduler()->update(0);
    scheduler()->update(0.06f);
    EXPECT_EQ(tipOf(popup), nullptr);
    // Nothing changed in the choice; another breach shows a tip again.
    EXPECT_EQ(calendar->statusSelection.ids, std::vector<int>{1});
    press(popup, 102);
    EXPECT_NE(tipOf(popup), nullptr);
}

TEST_F(CalendarStatusPopupTest, ClosingStoresTheChoiceOnceAndTheNextOpeningShowsIt)
{
    calendar->statusSelection.ids.clear();
    CalendarView* page = nullptr;
    StatusSelectPanel* popup = openStatus(page);
    ASSERT_NE(popup, nullptr);
    press(popup, 101);
    press(popup, 102);
    // A press outside closes it.
    touch(Vec2(1500, 50), Vec2(1500, 50));
    EXPECT_FALSE(popup->isVisible());
    // The list is gone as soon as the popup hides, though the popup itself still stands, so its
    // rows cannot be asked after this.
    EXPECT_EQ(popup->getList(), nullptr);
    // A second hide must not store again; the count of stored events below would become 2.
    popup->hidePanel();
    std::vector<int> types;
    EXPECT_FALSE(SettingData::getInstance()->getCalendarTypes(types));
    EXPECT_EQ(types, (std::vector<int>{101, 102}));
    int stored = 0;
    for (const SessionEvent& event : SessionMgr::getInstance()->queuedEvents()) {
        if (event.type != 18)
            continue;
        ++stored;
        EXPECT_NE(event.json.find("102"), std::string::npos) << event.json;
    }
    EXPECT_EQ(stored, 1);
    scheduler()->update(0);
    scheduler()->update(0);
    EXPECT_EQ(page->getStatusPopup(), nullptr);

    page->onStatusBadge(page->getFilterButton());
    popup = page->getStatusPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ticked(popup, 101));
    EXPECT_TRUE(ticked(popup, 102));
    EXPECT_FALSE(ticked(popup, 1));
}

TEST_F(CalendarStatusPopupTest, ThePopupStandsBesideThePageOrLeftOfTheBadge)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    const float pageX = page->convertToWorldSpace(Vec2::ZERO).x;
    // The popup is 120 x 490 times the scale, with its height held to nine tenths of the page: at
    // scale 2 that is 810 instead of 980, and for a page of 500 it is 450. The last window is one
    // unit short of the page's 600, the gap of 2 and the popup's 120, so the popup moves to the
    // left.
    const struct {
        float scale;
        float height;
        float window;
        Size size;
        bool right;
    } cases[] = {
        {2, 900, 1600, {240, 810}, true},
        {1, 900, 1600, {120, 490}, true},
        {1, 500, 1600, {120, 450}, true},
        {1, 900, pageX + 600 + 2 + 119, {120, 490}, false},
    };
    for (const auto& c : cases) {
        // The page is sized at scale 1 and the case's scale set only afterwards, so that the scale
        // acts on the popup and the page stays 600 wide.
        Quorvan::UIScale = 1;
        director->setWinSizeForView(mainView, c.window, 1000);
        page->setPanelSize(600, c.height);
        Quorvan::UIScale = c.scale;
        engine::Node* badge = page->getFilterButton();
        page->onStatusBadge(badge);
        StatusSelectPanel* popup = page->getStatusPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getContentSize(), c.size) << c.scale << " " << c.height;
        if (c.right) {
            // Anchored at its left middle, the popup starts past the page's right edge by a gap
            // that grows with the scale, at 604 for scale 2.
            EXPECT_EQ(popup->getAnchorPoint(), Vec2(0, 0.5f));
            EXPECT_EQ(popup->getPosition(), Vec2(600 + 2 * c.scale, c.height / 2));
        } else {
            EXPECT_EQ(popup->getAnchorPoint(), Vec2(1, 0.5f));
            EXPECT_FLOAT_EQ(popup->getPositionX(), inPage(page, badge).x - 92);
        }
        popup->hidePanel();
        scheduler()->update(0);
        scheduler()->update(0);
    }
}

TEST_F(CalendarStatusPopupTest, AChangedChoiceRedrawsTheBadgesAndIsPosted)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    EventProbe posted("calendar_data_update");
    // The handler is called directly with the flag set by hand, so no popup or press is needed.
    calendar->statusSelection.changed = true;
    page->onStatusClosed(nullptr);
    EXPECT_FALSE(calendar->statusSelection.changed);
    EXPECT_EQ(posted.count, 1);
    // While busy nothing happens.
    calendar->statusSelection.changed = true;
    page->setLoading(true, 5);
    page->onStatusClosed(nullptr);
    // The flag stays set, so the change is not lost, only left unhandled while the page is busy.
    EXPECT_TRUE(calendar->statusSelection.changed);
    EXPECT_EQ(posted.count, 1);
    page->setLoading(false);
}
