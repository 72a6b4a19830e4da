/*
 * Tests the popup that narrows the calendar page's list by release state and by area. A press on a
 * button writes to the shared calendar->filter at once. Only closing the popup copies that filter
 * to the settings, queues a usage event and makes the page's list follow. The popup takes its
 * ticks, widths and captions from the stored filter, the language and the UI scale, so each test
 * sets these before the popup is made. Some tests open it through the page's filter button, others
 * build it alone and press its buttons directly.
 */
#include "CalendarPageFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/CalendarPage/AreaSelectItem.h"
#include "Classes/UIModule/CalendarPage/CalendarAreaSelPanel.h"
#include "Classes/UIModule/CalendarPage/TouchPanelA.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <string>
#include <vector>

using engine::Size;
using engine::Vec2;

namespace {

// The language index, back to what it was when the guard goes.
class LanguageGuard {
public:
    // The member initializer of m_before runs before this body, so it reads the old index before
    // the new one is set. Reading it after the call would make the destructor restore the wrong
    // language.
    explicit LanguageGuard(int index) { LanguageDataBase::setCurLanguage(index); }
    ~LanguageGuard() { LanguageDataBase::setCurLanguage(m_before); }
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;

private:
    int m_before = LanguageDataBase::getCurLanguage();
};

// The ids come in the order of the popup's buttons, not in the order they were chosen, so expected
// lists are written in button order.
std::vector<int> selectedIds(const AreaSelectPanel* popup)
{
    std::vector<int> ids;
    for (AreaSelectItem* button : popup->getButtons())
        if (button->isSelected())
            ids.push_back(button->getItemId());
    return ids;
}

}  // namespace

// openFilter serves the tests in which screen places, touches or closing matter; buildAlone serves
// the tables of cases, which need a new popup for each case and no page.
class CalendarAreaFilterTest : public CalendarPageTest {
protected:
    // The page in a window of 1600 x 1000, 600 x 900 large, its filter open.
    CalendarAreaSelPanel* openFilter(CalendarView*& page)
    {
        // The page goes out through the reference and the popup through the return value. A page
        // that fails to open also gives a null popup, so a caller that asserts the popup may use
        // both.
        page = open();
        if (page == nullptr)
            return nullptr;
        director->setWinSizeForView(mainView, 1600, 1000);
        page->setPanelSize(600, 900);
        // The click goes through the page, so the page itself holds the popup and can be asked for
        // it. A filter set before this call is the one the popup shows.
        page->getFilterButton()->performClick();
        return page->getFilterPopup();
    }

    // A popup of its own at the scale, outside any page.
    static CalendarAreaSelPanel* buildAlone()
    {
        // Size first, then content: buildContent runs only on a popup whose initWithSize
        // succeeded. The size is worked out from Quorvan::UIScale as it stands now, so a test that
        // wants another scale sets it before calling.
        CalendarAreaSelPanel* popup = CalendarAreaSelPanel::create();
        if (!popup->initWithSize(SkinDataBase::getCurColor(7), Size(370, 630) * Quorvan::UIScale))
            return nullptr;
        popup->buildContent();
        return popup;
    }

    // The result holds pointers into the queue's events, not copies, so read them before anything
    // else is queued.
    static std::vector<const SessionEvent*> usage(int type)
    {
        std::vector<const SessionEvent*> found;
        for (const SessionEvent& event : SessionMgr::getInstance()->queuedEvents())
            if (event.type == type)
                found.push_back(&event);
        return found;
    }
};

TEST_F(CalendarAreaFilterTest, TheFilterDropsUnderItsButtonShowingTheStoredChoice)
{
    // The choice is stored before the popup exists, since the buttons are ticked from the store as
    // it is built. Japan is button 302 and Euro Zone is 101, so the names are stored here in the
    // opposite order to the buttons.
    calendar->filter.isAllStatus = false;
    calendar->filter.statusId = 1;
    calendar->filter.isAllCountry = false;
    calendar->filter.countryId = 302;
    calendar->filter.country = "Japan|Euro Zone|";
    CalendarView* page = nullptr;
    CalendarAreaSelPanel* popup = openFilter(page);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->getTouchPanel()->isVisible());
    EXPECT_EQ(popup->getParent(), page);
    EXPECT_EQ(popup->getLocalZOrder(), CalendarView::kFilterZOrder);
    EXPECT_EQ(popup->getAnchorPoint(), Vec2(1, 1));
    const Vec2 button = inPage(page, page->getFilterButton());
    // With its anchor at the top right corner, the popup's position is that corner: 70 left of the
    // button's point and 25 below it.
    EXPECT_FLOAT_EQ(popup->getPositionX(), button.x - 70);
    EXPECT_FLOAT_EQ(popup->getPositionY(), button.y - 25);
    EXPECT_EQ(popup->getContentSize(), Size(370, 630));

    // Today-only shows as every state (its button is hidden); the areas
    // show in their places on screen, Europe first.
    EXPECT_EQ(selectedIds(popup), (std::vector<int>{0, 101, 302}));
    EXPECT_FALSE(popup->findButton(AreaSelectPanel::kTodayId)->isVisible());
    std::vector<int> areas;
    for (AreaSelectItem* area : popup->getSelectedAreas())
        areas.push_back(area->getItemId());
    EXPECT_EQ(areas, (std::vector<int>{101, 302}));
    // Every area has its flag; the buttons are those of the sheet.
    for (AreaSelectItem* item : popup->getButtons()) {
        // Ids above 100 are single areas. The state buttons and button 100, which stands for every
        // area, carry no flag.
        EXPECT_EQ(item->getChildByTag(AreaSelectPanel::kFlagTag) != nullptr, item->getItemId() > 100)
            << item->getItemId();
        EXPECT_EQ(item->getParent(), popup->getTouchPanel());
    }
    EXPECT_EQ(popup->getTouchPanel()->getItems(), popup->getButtons());
    // The page keeps this popup until it closes.
    page->getFilterButton()->performClick();
    EXPECT_EQ(page->getFilterPopup(), popup);
}

TEST_F(CalendarAreaFilterTest, EveryPressEditsTheStoresFilterAtOnce)
{
    // countryId follows the last area pressed, on or off, but the press that empties the list
    // leaves it alone, as does button 100. In 301, 101, 301, 101 the third press takes China off
    // and sets 301; the fourth takes off Euro Zone, the last one, so 301 stays while the list is
    // empty. statusId also keeps its old value when every state is chosen: 3, 2, 0 ends with 2.
    // Both ids therefore count only while their "all" flag is false.
    const struct {
        std::vector<int> presses;
        bool allStates;
        int statusId;
        bool allAreas;
        std::string country;
        int countryId;
        std::vector<int> selected;
        bool touched;
    } cases[] = {
        {{}, true, 0, true, "", 0, {0, 100}, false},
        // The order of choice, not that of the screen.
        {{301, 101}, true, 0, false, "China|Euro Zone|", 101, {0, 101, 301}, true},
        {{301, 101, 102, 101}, true, 0, false, "China|Germany|", 101, {0, 102, 301}, true},
        // The last area unpressed: every area again.
        {{301, 101, 301, 101}, true, 0, true, "", 301, {0, 100}, true},
        // Every area, then one: only that one.
        {{202, 100, 301}, true, 0, false, "China|", 301, {0, 301}, true},
        {{402, 100}, true, 0, true, "", 402, {0, 100}, true},
        {{2}, false, 2, true, "", 0, {2, 100}, true},
        {{3, 2, 0}, true, 2, true, "", 0, {0, 100}, true},
        // Pressing what is chosen already changes nothing.
        {{0, 100}, true, 0, true, "", 0, {0, 100}, false},
    };
    for (const auto& c : cases) {
        // A new filter before each popup: the choices of the previous case would otherwise be
        // ticked in the next one.
        calendar->filter = CalendarFilter();
        CalendarAreaSelPanel* popup = buildAlone();
        ASSERT_NE(popup, nullptr);
        for (int id : c.presses)
            popup->onItemClicked(popup->findButton(id));
        // A reference to the store's own filter, so the checks read what the presses wrote and not
        // a copy held by the popup.
        const CalendarFilter& filter = calendar->filter;
        const std::string name = ::testing::PrintToString(c.presses);
        EXPECT_EQ(filter.isAllStatus, c.allStates) << name;
        EXPECT_EQ(filter.statusId, c.statusId) << name;
        EXPECT_EQ(filter.isAllCountry, c.allAreas) << name;
        EXPECT_EQ(filter.country, c.country) << name;
        EXPECT_EQ(filter.countryId, c.countryId) << name;
        EXPECT_EQ(selectedIds(popup), c.selected) << name;
        EXPECT_EQ(filter.viewFlag, c.touched) << name;
        // Nothing is stored before the popup closes.
        EXPECT_TRUE(usage(16).empty()) << name;
    }
}

TEST_F(CalendarAreaFilterTest, ResetChoosesEveryStateAndEveryArea)
{
    // Here touched is about the reset alone: it is true where the reset had something to undo.
    const struct {
        std::vector<int> presses;
        bool touched;
    } cases[] = {{{}, false}, {{3}, true}, {{202}, true}, {{2, 305, 401}, true}};
    for (const auto& c : cases) {
        calendar->filter = CalendarFilter();
        CalendarAreaSelPanel* popup = buildAlone();
        ASSERT_NE(popup, nullptr);
        for (int id : c.presses)
            popup->onItemClicked(popup->findButton(id));
        // The presses have set the flag already. Clearing it here lets the check below see whether
        // the reset sets it again: after 3 it does, with no presses it stays false.
        calendar->filter.viewFlag = false;
        popup->getResetButton()->performClick();
        const std::string name = ::testing::PrintToString(c.presses);
        EXPECT_TRUE(calendar->filter.isAllStatus) << name;
        EXPECT_TRUE(calendar->filter.isAllCountry) << name;
        EXPECT_EQ(calendar->filter.country, "") << name;
        EXPECT_EQ(selectedIds(popup), (std::vector<int>{0, 100})) << name;
        EXPECT_TRUE(popup->getSelectedAreas().empty()) << name;
        EXPECT_EQ(calendar->filter.viewFlag, c.touched) << name;
    }
}

TEST_F(CalendarAreaFilterTest, TheOceaniaButtonsWidenForChineseNames)
{
    // Set before the popups are built, as the expected sizes include it: 130 becomes 195 wide, 110
    // becomes 165, and a height of 30 becomes 45.
    Quorvan::UIScale = 1.5f;
    const struct {
        int language;
        float oceania;
    } cases[] = {{LanguageDataBase::kChinese, 130}, {LanguageDataBase::kEnglish, 110}};
    for (const auto& c : cases) {
        // The guard comes before the popup because the widths are chosen while it is built. It
        // ends with each round of the loop, so the next case starts from the language of before
        // the test.
        LanguageGuard language(c.language);
        CalendarAreaSelPanel* popup = buildAlone();
        ASSERT_NE(popup, nullptr);
        for (int id : {401, 402})
            EXPECT_EQ(popup->findButton(id)->getContentSize(), Size(c.oceania * 1.5f, 45)) << c.language;
        // A button outside Oceania keeps the common width of 110, or 165 at this scale, in both
        // languages.
        EXPECT_EQ(popup->findButton(307)->getContentSize(), Size(165, 45)) << c.language;
        // The English name, whatever the language shown.
        EXPECT_EQ(popup->findButton(401)->getEnglishName(), "Australia");
    }
}

// Each area's name stands right of its flag and inside its button, by the
// widths the names measure in each language and scale: long English names
// (United Kingdom, New Zealand) ran over their flags.
TEST_F(CalendarAreaFilterTest, EveryAreasNameStandsBesideItsFlagInsideItsButton)
{
    const struct {
        int language;
        float scale;
    } cases[] = {{LanguageDataBase::kEnglish, 1},
                 {LanguageDataBase::kEnglish, 1.5f},
                 {LanguageDataBase::kChinese, 1},
                 {LanguageDataBase::kChinese, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", scale " << c.scale);
        LanguageGuard language(c.language);
        Quorvan::UIScale = c.scale;
        CalendarAreaSelPanel* popup = buildAlone();
        ASSERT_NE(popup, nullptr);
        int areas = 0;
        for (AreaSelectItem* button : popup->getButtons()) {
            // The flag tells areas from the other buttons; those without one are skipped.
            engine::Node* flag = button->getChildByTag(AreaSelectPanel::kFlagTag);
            if (flag == nullptr)
                continue;
            ++areas;
            // The caption's box is compared with the flag's box and with the button's width, so
            // caption and flag both have to be direct children of the button, measured from its
            // left edge.
            const engine::Rect caption = button->getCaption()->getBoundingBox();
            // An empty caption has next to no width and could pass both limits below, so it is
            // checked on its own.
            EXPECT_FALSE(button->getCaption()->getString().empty()) << button->getItemId();
            EXPECT_GE(caption.origin.x, flag->getBoundingBox().getMaxX()) << button->getEnglishName();
            EXPECT_LE(caption.getMaxX(), button->getContentSize().width) << button->getEnglishName();
        }
        // Without this count the loop would pass having checked nothing if the flags lost their
        // tag.
        EXPECT_EQ(areas, 18);
    }
}

TEST_F(CalendarAreaFilterTest, APressThatSlidesSidewaysClicksNothing)
{
    CalendarView* page = nullptr;
    CalendarAreaSelPanel* popup = openFilter(page);
    ASSERT_NE(popup, nullptr);
    AreaSelectItem* germany = popup->findButton(102);
    // The point lies 20 in from the button's left edge, so a slide of 6 either way still ends on
    // the button. It is the length of the slide that cancels the click, not leaving the button.
    const Vec2 at = germany->convertToWorldSpace(Vec2(20, 15));
    const struct {
        float slide;
        bool clicks;
    } cases[] = {{6, false}, {-6, false}, {4, true}, {-4, true}};
    for (const auto& c : cases) {
        // The state is compared with the one just before the touch, because each click toggles the
        // button.
        const bool before = germany->isSelected();
        touch(at, at + Vec2(c.slide, 0));
        EXPECT_EQ(germany->isSelected() != before, c.clicks) << c.slide;
    }
    // The two clicks cancel out: the slide of 4 chose Germany and the slide of -4 took it off
    // again, which brings back every area.
    EXPECT_TRUE(calendar->filter.isAllCountry);
    // A tap on a state button; the hidden one takes no room and no press:
    // the button shown in its place takes it.
    tap(popup->findButton(3));
    EXPECT_EQ(calendar->filter.statusId, 3);
    tap(popup->findButton(AreaSelectPanel::kTodayId));
    EXPECT_EQ(calendar->filter.statusId, 2);
    EXPECT_FALSE(popup->findButton(AreaSelectPanel::kTodayId)->isSelected());
}

TEST_F(CalendarAreaFilterTest, ClosingStoresTheFilterAndTheListFollowsIt)
{
    CalendarView* page = nullptr;
    CalendarAreaSelPanel* popup = openFilter(page);
    ASSERT_NE(popup, nullptr);
    tap(popup->findButton(301));
    ASSERT_EQ(calendar->filter.country, "China|");
    // The list still shows every release until the popup closes. A row
    // that the list's pop-in hides until its turn (the service's answer to
    // the new filter may come at once) counts as shown.
    auto chinaOnly = [&] {
        // Rows that are hidden with no action running, or whose tag finds no release, are left out
        // of the count.
        int shown = 0;
        for (ScrollViewItem* row : page->getDataList()->getItems()) {
            const CalendarDataItem* item = calendar->findDataItem(row->getTag());
            if ((!row->isVisible() && row->getNumberOfRunningActions() == 0) || item == nullptr)
                continue;
            ++shown;
            if (item->areaFilter.find("China") == std::string::npos)
                return false;
        }
        // An empty list does not count as China only; at least one row has to be shown.
        return shown > 0;
    };
    EXPECT_FALSE(chinaOnly());
    // OK does everything in this one call: it hides the popup and its touch panel, makes the page
    // forget it, stores the filter and refilters the list. The node itself stays a child of the
    // page for now, which is why the popup can still be used below.
    popup->getOkButton()->performClick();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->getTouchPanel()->isVisible());
    EXPECT_EQ(page->getFilterPopup(), nullptr);
    EXPECT_EQ(SettingData::getInstance()->getCalendarFilter().country, "China|");
    EXPECT_TRUE(SettingData::getInstance()->isFilterChanged());
    // Esc after OK stores nothing more.
    popup->hidePanel();
    const std::vector<const SessionEvent*> events = usage(16);
    // An assertion, because the next line reads the first element. One event, not two, shows that
    // the second hidePanel added nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0]->json.find("China|"), std::string::npos) << events[0]->json;
    // Only China's releases stay.
    EXPECT_TRUE(chinaOnly());

    // The popup goes a frame later; the next press makes a new one.
    ASSERT_NE(popup->getParent(), nullptr);
    // These updates let the delayed removal run without moving time on. The popup may be freed by
    // then, so its pointer is not used after them; the loop looks for a child of its type instead.
    scheduler()->update(0);
    scheduler()->update(0);
    for (engine::Node* child : page->getChildren())
        EXPECT_EQ(dynamic_cast<CalendarAreaSelPanel*>(child), nullptr);
    page->getFilterButton()->performClick();
    ASSERT_NE(page->getFilterPopup(), nullptr);
    // The new popup is ticked from the filter that the closed one left: every state, and China
    // alone.
    EXPECT_EQ(selectedIds(page->getFilterPopup()), (std::vector<int>{0, 301}));
}

TEST_F(CalendarAreaFilterTest, TodayOnlyTakesTheStripBackToToday)
{
    CalendarView* page = nullptr;
    CalendarAreaSelPanel* popup = openFilter(page);
    ASSERT_NE(popup, nullptr);
    // Moves the selected day to the 5th, away from today. The text is kept apart from the day, so
    // it has to be renewed by hand.
    calendar->selectedDate.day = 5;
    calendar->selectedDate.updateText();
    // The today button is hidden and a tap at its place would reach another button, so the press
    // is handed straight to the popup.
    popup->onItemClicked(popup->findButton(AreaSelectPanel::kTodayId));
    popup->getOkButton()->performClick();
    EXPECT_EQ(calendar->selectedDate.text, kToday);
    EXPECT_FALSE(calendar->filter.isAllStatus);
    EXPECT_EQ(calendar->filter.statusId, 1);
}

TEST_F(CalendarAreaFilterTest, ABusyPageOpensNeitherPopup)
{
    CalendarView* page = open();
    ASSERT_NE(page, nullptr);
    page->setLoading(true, 5);
    page->getFilterButton()->performClick();
    // The filter button is passed where a row's badge would be; on a busy page no status popup
    // comes of it.
    page->onStatusBadge(page->getFilterButton());
    EXPECT_EQ(page->getFilterPopup(), nullptr);
    EXPECT_EQ(page->getStatusPopup(), nullptr);
    page->setLoading(false);
}

TEST_F(CalendarAreaFilterTest, ThePointerLightsTheButtonUnderItUntilItLeavesThePopup)
{
    CalendarView* page = nullptr;
    CalendarAreaSelPanel* popup = openFilter(page);
    ASSERT_NE(popup, nullptr);
    AreaSelectItem* france = popup->findButton(104);
    AreaSelectItem* all = popup->findButton(AreaSelectPanel::kAllAreasId);
    ASSERT_TRUE(all->isSelected());
    const Vec2 onFrance = france->convertToWorldSpace(Vec2(30, 15));
    // Inside the popup, which is 370 wide, but near its right edge and clear of the France button.
    // The next point, at -50, is beyond its left edge.
    const Vec2 inside = popup->convertToWorldSpace(Vec2(360, 100));
    const Vec2 outside = popup->convertToWorldSpace(Vec2(-50, 100));
    popup->onMouseMoveAt(onFrance.x, onFrance.y);
    EXPECT_TRUE(france->isHovering());
    // Hovering and being selected show the same background, so when the pointer leaves, it has to
    // go from a button that was only hovered and stay on one that is selected.
    EXPECT_TRUE(france->getSelectedBackground()->isVisible());
    // Off the button, still in the popup: the look goes; off the popup the
    // selected button keeps its own.
    popup->onMouseMoveAt(inside.x, inside.y);
    EXPECT_FALSE(france->isHovering());
    EXPECT_FALSE(france->getSelectedBackground()->isVisible());
    popup->onMouseMoveAt(onFrance.x, onFrance.y);
    // This time the pointer goes from the button straight out of the popup, with no move over
    // empty popup space between to end the hover.
    popup->onMouseMoveAt(outside.x, outside.y);
    EXPECT_FALSE(france->getSelectedBackground()->isVisible());
    EXPECT_TRUE(all->getSelectedBackground()->isVisible());
    EXPECT_FALSE(france->isSelected());
}
