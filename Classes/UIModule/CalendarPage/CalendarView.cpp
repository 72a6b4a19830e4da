/*
 * Shows the calendar page: a header with tabs, filter and month picker, a strip of days, and one
 * list each for data, events and holidays. The chosen day and tab live in CalendarData, shared by
 * all pages; a choice is written there first, then the matching show method draws what the store
 * holds and may ask CalendarNet for more. Replies come back through CalendarPages to
 * onRiliDataArrived, which redraws without asking again. While a request for the shown tab and day
 * runs, setLoading locks the page through m_busy, with a timer as a way out.
 */
#include "Classes/UIModule/CalendarPage/CalendarView.h"

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/MiniWindow.h"
#include "Classes/UIModule/CalendarPage/CalendarPages.h"
#include "Classes/UIModule/CalendarPage/CalendarAreaSelPanel.h"
#include "Classes/UIModule/CalendarPage/SelectWarringTimePanel.h"
#include "Classes/UIModule/CalendarPage/StatusSelectPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldScene.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/Calendar/CalendarDateScrollView.h"
#include "Classes/UIModule/Calendar/CalendarDateShowPanel.h"
#include "Classes/UIModule/Calendar/CalendarEventScrollView.h"
#include "Classes/UIModule/Calendar/CalendarHolidayScrollView.h"
#include "Classes/UIModule/Calendar/CalendarWidget.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "Classes/UIModule/GeneralModule/FitWidth.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/PopupLayer.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/Animate.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

float s() { return Quorvan::UIScale; }

const char* const kHoverSound = "res/audio/mouseHover.mp3";
// The index is the tab number used throughout: 0 data, 1 events, 2 holidays. It equals
// CalendarData's page and the kind of a CalendarNet reply, so the three must stay in step.
const char* const kTabKeys[3] = {"riliData", "riliEvent", "riliHoliday"};
const char* const kTabUsage[3] = {"open_data", "open_event", "open_holiday"};
// Tags the timeout that runs on the page itself, so setLoading can stop it without touching the
// page's other actions.
const int kLoadingAction = 7301;

// The point of a header child in the page's space.
Vec2 headerPoint(Node* header, Node* child, float headerHeight)
{
    // The header is anchored at its top, so its position less its height is its bottom, from which
    // the child's y counts. A header at 600, 100 high, with a child at 83 gives 583.
    return Vec2(child->getPositionX(), header->getPositionY() - headerHeight + child->getPositionY());
}

std::string monthText(int month)
{
    // Also used for the number on the events badge, not just for months.
    char text[8];
    std::snprintf(text, sizeof text, "%d", month);
    return text;
}

}  // namespace

CalendarView* CalendarView::create(const Color3B& colour, int width, int height, bool limitWidth)
{
    auto* page = new CalendarView();
    // A page that fails to build is deleted here, before the autorelease pool knows it; the
    // destructor therefore has to cope with a half-built page.
    if (!page->initPanel(colour, width, height, limitWidth)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

void CalendarView::install()
{
    // The mini window's page stands in another window: isInMainWindow
    // releases it from the main window's width there.
    WorldNeighbours::calendarPanel = [](const Color3B& colour, const Size& size) -> CalendarPage* {
        return create(colour, int(size.width), int(size.height), true);
    };
}

CalendarView::~CalendarView()
{
    CalendarPages::getInstance()->remove(this);
    // Both listeners capture this page, so they must be gone before it is. They are null if
    // initPanel stopped early or found no director services.
    if (DirectorServices* director = getDirectorServices()) {
        for (EventListenerCustom* listener : {m_updateListener, m_languageListener})
            if (listener != nullptr)
                director->getEventDispatcher()->removeEventListener(listener);
    }
}

// Builds the parts in order of need: the header and loading sign, the strip, the list of the
// current tab, then colours and layout. Registration with CalendarPages comes after all that,
// because a reply goes straight into the lists, the strip and the loading sign.
bool CalendarView::initPanel(const Color3B& colour, int width, int height, bool limitWidth)
{
    const float w = float(width);
    const float h = float(height);
    if (!initDockedPanel(colour, w, h, true))
        return false;
    // Named explicitly to leave out this class's own onHide, which would also hide the page and
    // switch parts that do not exist yet.
    CPanelBase::onHide();
    m_limitWidth = limitWidth;
    addOverlay();

    CountryFlagTable::getInstance();
    CalendarData::getInstance()->initStatusTexts();

    m_header = Node::create();
    m_header->setContentSize(Size(w, kHeaderHeight * s()));
    m_header->setAnchorPoint(Vec2(0, 1));
    addChild(m_header, 1);
    m_loading = Sprite::createWithSpriteFrameName("loading_00.png");
    // An empty sprite stands in when the frame is missing, since setLoading and layoutHeader use
    // m_loading without a check.
    if (m_loading == nullptr)
        m_loading = Sprite::create();
    m_loading->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(m_loading, 999, kLoadingTag);
    setLoading(false);

    initHeader();
    if (!createDateStrip(w, 46 * s()))
        return false;
    m_relayout = true;

    // The store outlives a page, so a new page opens on the tab last chosen. Only that tab's list
    // is built now; the others follow when first selected.
    CalendarData* store = CalendarData::getInstance();
    if (store->page == 1)
        showEventTab(true);
    else if (store->page == 2)
        showHolidayTab(true);
    else
        showDataTab(true);
    showTab(false);
    applySkin();
    // Comes after showTab because setPanelSize resizes only the list that is visible.
    setPanelSize(w, h);

    // The other window's page, when there is one, goes on hearing its replies.
    CalendarPages::getInstance()->add(this);
    if (DirectorServices* director = getDirectorServices()) {
        // Bound to this page's own view; onStatusClosed posts the event to all views so that a
        // page in another window hears it as well.
        m_updateListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "calendar_data_update", [this](EventCustom*) {
                if (m_dataList != nullptr)
                    m_dataList->updateDataStatusView();
            });
        // Captions follow the language through their own language widgets;
        // the tabs' new widths are fitted again, and the rows' texts, which
        // are the service's, are asked for in the new language.
        m_languageListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "setLanguage", [this](EventCustom*) {
                fitTabs();
                CalendarNet::getInstance()->followLanguage();
            });
    }
    return true;
}

// Only creates the header's parts; layoutHeader places them and applySkin colours them. A button
// whose picture is missing stays null, which later code checks for.
void CalendarView::initHeader()
{
    m_calendarButton = PanelButton::create("rili_normal.png", "rili_selected.png");
    if (m_calendarButton != nullptr) {
        m_calendarButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The month on the button is that of the exchange's clock at server time, not that of the
        // machine.
        const LocalTime now = exchangeTimeFields(int64_t(getServerTime()));
        m_monthLabel = Label::create(monthText(now.month), Quorvan::MainFontFile, 14 * s());
        const Size button = m_calendarButton->getContentSize();
        // In the leaf's body: higher up it stood over the leaf's top edge.
        m_monthLabel->setPosition(button.width / 2, button.height * 0.55f);
        m_monthLabel->setName("dateStr");
        m_calendarButton->addChild(m_monthLabel, 1);
        m_calendarButton->clickCallback = [this](PanelButton*) { onCalendarButton(); };
        m_header->addChild(m_calendarButton, 9);
    }
    m_filterButton = PanelButton::create("filterIcon.png", "filterIcon.png");
    if (m_filterButton != nullptr) {
        m_filterButton->setAnchorPoint(Vec2(1, 0.5f));
        m_filterButton->setTipsInfo("riliSelect", true);
        m_filterButton->setTipsMode(4);
        m_filterButton->clickCallback = [this](PanelButton* sender) { onFilterButton(sender); };
        m_header->addChild(m_filterButton, 9);
    }
    const int page = CalendarData::getInstance()->page;
    // Whatever the order of creation, m_tabs is filled by tab number, and a tab that could not be
    // made leaves a null there.
    for (int tab : {1, 0, 2}) {
        LangLabelButton* button = LangLabelButton::create(kTabKeys[tab], 14 * s(), false, true);
        if (button == nullptr)
            continue;
        m_tabs[size_t(tab)] = button;
        button->setSelectedState(tab == page);
        button->clickCallback = [this, tab](LangLabelButton*) {
            if (tab == 0)
                onDataTab();
            else if (tab == 1)
                onEventTab();
            else
                onHolidayTab();
        };
        m_header->addChild(button, 9);
        if (tab == 1) {
            // A child of the events tab, so it moves along with it. It stays hidden until
            // updateEventBadge finds unseen events.
            m_eventBadge = Sprite::createWithSpriteFrameName("rili_event_tip.png");
            if (m_eventBadge != nullptr) {
                m_eventBadgeLabel = Label::create("  ", Quorvan::MainFontFile, 11 * s());
                const Size badge = m_eventBadge->getContentSize();
                m_eventBadgeLabel->setPosition(badge.width / 2, badge.height / 2);
                m_eventBadge->addChild(m_eventBadgeLabel);
                m_eventBadge->setVisible(false);
                button->addChild(m_eventBadge, 2);
            }
        }
    }
    for (Sprite*& line : m_lines) {
        line = Sprite::create();
        line->setAnchorPoint(Vec2::ZERO);
        addChild(line, 5);
    }
    // The filter belongs to the data tab; selectTab applies the same rule on each change.
    if (m_filterButton != nullptr)
        m_filterButton->setVisible(page == 0);
}

bool CalendarView::createDateStrip(float width, float height)
{
    // The strip is 10 narrower than the page, which leaves the margin of 5 on both sides that
    // layoutHeader uses. Its cells are squares: a height of 46 at scale 1 gives cells of 40.
    m_strip = CalendarDateScroll::create(Size(width - 10 * s(), height), unsigned(height - 6 * s()));
    if (m_strip == nullptr)
        return false;
    m_strip->setDirection(extension::ScrollView::Direction::HORIZONTAL);
    m_strip->setAnchorPoint(Vec2::ZERO);
    m_strip->setItemSize(Size(height - 6 * s(), height - 6 * s()));
    m_strip->setTouchEnabled(true);
    m_strip->setMouseEnabled(true);
    m_strip->setSelectCallback([this](const StripDate& date) { onDateSelected(date); });
    addChild(m_strip, 100);
    // One picture serves both arrows. For the left one the images inside the button are mirrored,
    // not the button, whose own scale stays as it is. A missing arrow fails the whole page, as
    // layoutHeader uses both unchecked.
    for (int tag : {kLeftArrowTag, kRightArrowTag}) {
        PanelButton* arrow = PanelButton::createWithSize("LeftArrow.png", "LeftArrow.png", Size(24 * s(), 46 * s()));
        if (arrow == nullptr)
            return false;
        arrow->setTag(tag);
        arrow->setAnchorPoint(Vec2(0.5f, 0.5f));
        if (tag == kLeftArrowTag) {
            for (Node* image : {arrow->getNormalImage(), arrow->getSelectedImage()})
                if (image != nullptr)
                    image->setScaleX(-1);
        }
        arrow->clickCallback = [this](PanelButton* sender) { onArrowClicked(sender); };
        addChild(arrow, 100);
        (tag == kLeftArrowTag ? m_leftArrow : m_rightArrow) = arrow;
    }
    m_strip->setDate(int64_t(getServerTime()));
    return true;
}

void CalendarView::setPanelSize(float width, float height)
{
    // The limit holds in the main window only; a page in another window takes the width it is
    // given.
    if (m_limitWidth && isInMainWindow()) {
        const float window = Director::getInstance()->getWinSizeForView(getGLView()).width - 60 * s();
        const float least = kMinWidth * s();
        // std::clamp needs its lower bound not above the upper one, hence the min and max. With a
        // least width of 400 and a window leaving room for 940, the width is held between 400 and
        // 940; with room for just 300, between 300 and 400.
        width = std::clamp(width, std::min(least, window), std::max(least, window));
    }
    setTextureRect(Rect(0, 0, width, height));
    LeftPanelBase::setPanelSize(width, height);
    layoutHeader(width, height);
    // The lists fill everything below the header. Hidden lists are left out here and catch up in
    // showTab when their tab is next shown.
    const Size list(width, height - kHeaderHeight * s());
    if (m_dataList != nullptr && m_dataList->isVisible())
        m_dataList->resize(list.width, list.height);
    if (m_eventList != nullptr && m_eventList->isVisible())
        m_eventList->resize(list.width, list.height);
    if (m_holidayList != nullptr && m_holidayList->isVisible())
        m_holidayList->resize(list.width, list.height);
}

// Header children are worked out from the page's top and then shifted by base: with a scale of 1
// the calendar button's y comes to the header height less 17, whatever h is. The lines, strip and
// arrows are children of the page and take no shift.
void CalendarView::layoutHeader(float w, float h)
{
    const float header = kHeaderHeight * s();
    m_header->setContentSize(Size(w, header));
    m_header->setPosition(0, h);
    m_loading->setPosition(w * 0.5f, h * 0.22f);
    // Header children stand in the header's space, whose bottom is at
    // h - header.
    const float base = h - header;
    float calendarWidth = 0;
    if (m_calendarButton != nullptr) {
        calendarWidth = m_calendarButton->getContentSize().width;
        m_calendarButton->setPosition(w - 30 * s(), h - 17 * s() - base);
    }
    if (m_filterButton != nullptr)
        m_filterButton->setPosition(w - 35 * s() - calendarWidth, h - 17 * s() - base);
    for (int tab = 0; tab < 3; ++tab)
        if (LangLabelButton* button = m_tabs[size_t(tab)])
            button->setPosition(tabX(tab), h - 25 * s() - base);
    // Runs after the filter button and the tabs have been placed, because it measures the room
    // between them.
    fitTabs();
    m_lines[0]->setTextureRect(Rect(0, 0, w, 1 * s()));
    m_lines[0]->setPosition(0, h - 35 * s());
    m_lines[1]->setTextureRect(Rect(0, 0, w, 1 * s()));
    m_lines[1]->setPosition(0, h - header);
    m_lines[2]->setPosition(84 * s(), h - 5 * s());
    m_lines[3]->setPosition(144 * s(), h - 5 * s());
    // The strip stands 5 above the header's bottom and is 46 high, so adding 23 puts the arrows at
    // its middle.
    const float stripY = h - header + 5 * s();
    m_strip->setPosition(5 * s(), stripY);
    m_strip->setViewSize(int(w - 10 * s()), int(46 * s()));
    m_leftArrow->setPosition(18 * s(), stripY + 23 * s());
    m_rightArrow->setPosition(w - 18 * s(), stripY + 23 * s());
}

float CalendarView::tabX(int tab) const
{
    // At scale 1 the tabs start at 30, 100 and 170; fitTabs may push the last one farther right.
    return (30 + 70 * float(tab)) * s();
}

void CalendarView::fitTabs()
{
    // A caption wider than the room before the next tab (the English
    // "Economic data") or the filter button is drawn smaller.
    const float gap = 6 * s();
    // The events badge stands right of its caption (on it, it hid the last
    // letters), also after the caption changed its language: the holidays
    // tab keeps clear of it, farther right than its own place where a
    // caption is long (the Chinese one).
    if (m_eventBadge != nullptr && m_tabs[1] != nullptr) {
        const Size tab = m_tabs[1]->getContentSize();
        const float badge = m_eventBadge->getContentSize().width;
        m_eventBadge->setPosition(tab.width + badge / 2, tab.height - 5 * s());
        // The third tab must be moved before the loop measures, since its position is the right
        // limit of the second. An events tab at 100, 70 wide, with a badge of 20 and the gap of 6
        // puts it at 196 instead of 170.
        if (m_tabs[2] != nullptr)
            m_tabs[2]->setPositionX(std::max(tabX(2), m_tabs[1]->getPositionX() + tab.width + badge + gap));
    }
    for (int tab = 0; tab < 3; ++tab) {
        LangLabelButton* button = m_tabs[size_t(tab)];
        if (button == nullptr)
            continue;
        // The last tab ends at the filter button, whose place stays reserved even while it is
        // hidden; without that button it ends at the header's edge.
        float end = m_filterButton != nullptr ? m_filterButton->getBoundingBox().origin.x
                                              : m_header->getContentSize().width;
        // Each earlier tab ends where the next begins: from 30 to a neighbour at 100, less the gap
        // of 6, leaves 64 for the caption. A missing neighbour leaves the limit set above.
        if (tab < 2 && m_tabs[size_t(tab + 1)] != nullptr)
            end = m_tabs[size_t(tab + 1)]->getPositionX();
        fitWidth(button, end - gap - button->getPositionX());
    }
}

void CalendarView::saveWidth()
{
    // Stored without the UI scale, so the value stays right if the scale changes: 450 at a scale
    // of 1.5 is saved as 300.
    SettingData::getInstance()->calendarPanelWidth.set(int(getContentSize().width / s()));
}

// Draws the stored records of the selected day, and with request set also asks for fresh ones. A
// reply calls this with request false; otherwise each answer would set off the next question.
void CalendarView::showDataTab(bool request)
{
    CalendarData* store = CalendarData::getInstance();
    const CalendarDate day = store->selectedDate;
    // Updated before the list is touched, so the badge is right even if the list cannot be made.
    updateEventBadge(day.year, day.month, day.day);
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    if (m_dataList == nullptr) {
        // Made on first use and kept. The height given here is provisional; showTab or
        // setPanelSize sets the real one.
        m_dataList = CalendarDateScrollView::create(Size(w, h - 200 * s()), unsigned(100 * s()));
        if (m_dataList == nullptr)
            return;
        m_dataList->setDirection(MyScrollView::Direction::VERTICAL);
        m_dataList->setPosition(0, 0);
        m_dataList->createScrollBar("slider.png", Size(4 * s(), 35 * s()));
        m_dataList->setItemSize(Size(w, 100 * s()));
        m_dataList->setFirstCallback([this](Node* badge) { onStatusBadge(badge); });
        m_dataList->setSecondRowCallback([this](Node* button) { btnSetWarringCallback(button); });
        addChild(m_dataList, 1);
    }
    // What the store already holds appears at once, without waiting for the reply.
    m_dataList->reload();
    if (!request)
        return;
    // When requestData returns false the page is unlocked here rather than left to the timeout.
    if (!CalendarNet::getInstance()->requestData(day.year, day.month, day.day, false, true))
        setLoading(false);
    // The data tab needs the day's events too, for the number on the badge, and asks for them when
    // the store has no entry for the day.
    if (!store->getEventsOfDay(day.text).second)
        CalendarNet::getInstance()->requestEvent(day.year, day.month, day.day);
}

// Works like showDataTab with event rows, but leaves the badge alone: on a reply,
// onRiliDataArrived brings it up to date.
void CalendarView::showEventTab(bool request)
{
    CalendarData* store = CalendarData::getInstance();
    const CalendarDate day = store->selectedDate;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    if (m_eventList == nullptr) {
        m_eventList = CalendarEventScrollView::create(Size(w, h - 200 * s()), unsigned(80 * s()));
        if (m_eventList == nullptr)
            return;
        m_eventList->setDirection(MyScrollView::Direction::VERTICAL);
        m_eventList->setPosition(0, 0);
        m_eventList->createScrollBar("slider.png", Size(4 * s(), 35 * s()));
        m_eventList->setItemSize(Size(w, 80 * s()));
        m_eventList->setFirstCallback([this](Node* badge) { onStatusBadge(badge); });
        m_eventList->setSecondRowCallback([this](Node* button) { btnSetEvenCallback(button); });
        addChild(m_eventList, 1);
    }
    // Reloads from the store first, so earlier events of the day stay readable while a request
    // runs.
    m_eventList->reload();
    if (request)
        CalendarNet::getInstance()->requestEvent(day.year, day.month, day.day);
}

void CalendarView::showHolidayTab(bool request)
{
    CalendarData* store = CalendarData::getInstance();
    const CalendarDate day = store->selectedDate;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    if (m_holidayList == nullptr) {
        m_holidayList = CalendarHolidayScrollView::create(Size(w, h - 160 * s()), unsigned(100 * s()));
        if (m_holidayList == nullptr)
            return;
        m_holidayList->setDirection(MyScrollView::Direction::VERTICAL);
        m_holidayList->setPosition(0, 0);
        m_holidayList->createScrollBar("slider.png", Size(4 * s(), 35 * s()));
        m_holidayList->setItemSize(Size(w, 100 * s()));
        addChild(m_holidayList, 1);
    }
    // The holidays are one list over several days, so any day held is enough to draw it, starting
    // from its minimum offset without animation. Only an empty store leads to a request, and only
    // when the caller asked for one.
    if (store->getHolidaysOfDay(day.text).second || store->holidayDayCount() > 0) {
        m_holidayList->reloadAll();
        m_holidayList->setContentOffset(Vec2(0, m_holidayList->minContainerOffset().y), false);
    } else if (request) {
        CalendarNet::getInstance()->requestHoliday(day.year, day.month, day.day);
    }
}

// Makes the tab buttons and lists agree with the store's page. With hideAll the shown index is -1,
// which matches no tab, so every list is hidden and the tab buttons stop reacting.
void CalendarView::showTab(bool hideAll)
{
    const int shown = hideAll ? -1 : CalendarData::getInstance()->page;
    const Size size = getContentSize();
    const Size listSize(size.width, size.height - kHeaderHeight * s());
    CalendarBaseScrollView* lists[3] = {m_dataList, m_eventList, m_holidayList};
    for (int tab = 0; tab < 3; ++tab) {
        if (LangLabelButton* button = m_tabs[size_t(tab)]) {
            button->setEventsEnabled(!hideAll);
            button->setSelectedState(tab == shown);
        }
        CalendarBaseScrollView* list = lists[tab];
        if (list == nullptr)
            continue;
        const bool isShown = tab == shown;
        list->setVisible(isShown);
        // Visibility and input are switched together, so a hidden list does not take the touches
        // or wheel turns meant for the shown one.
        list->setTouchEnabled(isShown);
        list->setMouseEnabled(isShown);
        if (!isShown)
            continue;
        // Brings a list up to size that was hidden during the last setPanelSize. The data list is
        // passed over while m_relayout is false, which holds while onShow brings the page back.
        if (list->getViewSize().equals(listSize) == false && (tab != 0 || m_relayout)) {
            if (tab == 0)
                m_dataList->resize(listSize.width, listSize.height);
            else if (tab == 1)
                m_eventList->resize(listSize.width, listSize.height);
            else
                m_holidayList->resize(listSize.width, listSize.height);
        }
        // Reached for the shown tab only, so each showing is counted once, including the one from
        // onShow.
        SessionMgr::getInstance()->addCalendarEvent(kTabUsage[tab]);
        list->playPopIn();
    }
}

void CalendarView::selectTab(int page)
{
    playEffectIfEnabled(kHoverSound);
    // The click is heard even while a request runs, but the tab does not change until the page is
    // free.
    if (m_busy)
        return;
    for (int tab = 0; tab < 3; ++tab)
        if (tab != page && m_tabs[size_t(tab)] != nullptr)
            m_tabs[size_t(tab)]->setSelectedState(false);
    if (m_filterButton != nullptr)
        m_filterButton->setVisible(page == 0);
    // Set before the show methods run, because updateEventBadge and the reply handling read it.
    // showTab comes last, when the list it has to reveal exists.
    CalendarData::getInstance()->page = page;
    if (page == 0)
        showDataTab(true);
    else if (page == 1)
        showEventTab(true);
    else
        showHolidayTab(true);
    showTab(false);
}

void CalendarView::onDataTab() { selectTab(0); }
void CalendarView::onEventTab() { selectTab(1); }
void CalendarView::onHolidayTab() { selectTab(2); }

// A day picked on the strip becomes the store's selected day, then the current tab is drawn for
// it. Picks made while the page is busy are dropped.
void CalendarView::onDateSelected(const StripDate& date)
{
    if (m_busy)
        return;
    CalendarData* store = CalendarData::getInstance();
    store->selectedDate.year = date.year;
    store->selectedDate.month = date.month;
    store->selectedDate.day = date.day;
    // The text is derived from the three numbers and is the key under which the store finds a
    // day's records, so it must be renewed before any lookup.
    store->selectedDate.updateText();
    const std::string month = monthText(date.month);
    if (m_monthLabel != nullptr)
        m_monthLabel->setString(month);
    // Listeners get a pointer to the local month text, which is valid only during this call; one
    // that wants to keep it must copy it.
    if (DirectorServices* director = getDirectorServices())
        director->getEventDispatcher()->dispatchCustomEvent(director->getOpenGLView(), "phoneCalenderSelectDate",
                                                            const_cast<std::string*>(&month));
    const bool isToday = store->selectedDate.text == store->today.text;
    // The status filter 1 goes with today alone. On another day it is lifted to all states, so the
    // list is not held to a filter that does not fit the day.
    if (!isToday && !store->filter.isAllStatus && store->filter.statusId == 1) {
        store->filter.isAllStatus = true;
        store->filter.statusId = 0;
    }
    if (store->page == 1) {
        showEventTab(true);
    } else if (store->page == 2) {
        showHolidayTab(true);
    } else {
        showDataTab(true);
        if (isToday) {
            int published = 0;
            // Fills published as well as answering; the count is kept in the store even when
            // nothing is due. Only a due answer leads to this further request for today's data.
            const bool due = store->isTodayPending(published);
            store->publishedToday = published;
            if (due && !CalendarNet::getInstance()->requestData(store->today.year, store->today.month,
                                                                store->today.day, false, true))
                setLoading(false);
        }
    }
}

// Moves the strip by the arrow's tag; any other sender is ignored.
void CalendarView::onArrowClicked(Node* sender)
{
    if (m_busy || sender == nullptr)
        return;
    if (sender->getTag() == kLeftArrowTag)
        m_strip->jumpToLeft();
    else if (sender->getTag() == kRightArrowTag)
        m_strip->jumpToRight();
}

void CalendarView::onCalendarButton()
{
    playEffectIfEnabled(kHoverSound);
    if (m_busy || m_calendarButton == nullptr)
        return;
    // Made at the first press and then reused; only its position is worked out anew, as the page
    // may have been resized.
    if (m_picker == nullptr) {
        m_picker = CalendarDateShowPanel::create(SkinDataBase::getCurColor(7), Size(380 * s(), 390 * s()));
        if (m_picker == nullptr)
            return;
        addChild(m_picker, PopupLayer::kPopupZOrder + 10);
        m_picker->addShadowFrame();
        m_picker->setTarget([this](DateShowPanel*) { onMonthPicked(); });
    }
    // Anchored at its top right corner: flush with the page's right edge and 25 below the middle
    // of the calendar button, whose y is converted from the header's space to the page's.
    m_picker->setAnchorPoint(Vec2(1, 1));
    m_picker->setPosition(getContentSize().width,
                          m_header->getPositionY() - kHeaderHeight * s() + m_calendarButton->getPositionY() -
                              25 * s());
    m_picker->showPanel();
}

// The picker hands over no date; the day is read from the store's selectedDate and passed to the
// strip.
void CalendarView::onMonthPicked()
{
    if (m_busy)
        return;
    // The picked day is a day of the exchange's clock, as the strip's are,
    // whatever the machine's zone.
    const CalendarDate& day = CalendarData::getInstance()->selectedDate;
    m_strip->setDate(exchangeTimeSeconds(day.year, day.month, day.day, 0, 0, 0));
}

void CalendarView::updateEventBadge(int year, int month, int day)
{
    if (m_eventBadge == nullptr)
        return;
    CalendarData* store = CalendarData::getInstance();
    // The first field packs the date into one number: 5 March 2024 is 20240305.
    CalendarDayKey key{year * 10000 + month * 100 + day, year, month, day};
    const std::string text = formatDate(year, month, day);
    // On the events tab the user is looking at the events, so the day is marked as seen and the
    // badge goes. It then stays away for that day on the other tabs too.
    if (store->page == 1) {
        if (m_eventBadge->isVisible()) {
            m_eventBadge->setVisible(false);
            store->markEventsSeen(key);
        }
        if (store->getEventCountOfDay(text) > 0)
            store->markEventsSeen(key);
        return;
    }
    const int count = store->getEventCountOfDay(text);
    // No badge for a day already looked at, and none showing a zero.
    if (store->isEventsSeen(key) || count == 0) {
        m_eventBadge->setVisible(false);
        return;
    }
    m_eventBadgeLabel->setString(monthText(count));
    m_eventBadge->setVisible(true);
}

void CalendarView::setLoading(bool show, float timeout)
{
    // m_busy is what the press handlers check, and the strip is locked along with it, so the
    // selected day and tab stay put while a reply is awaited.
    m_busy = show;
    if (m_strip != nullptr)
        m_strip->setLocked(show);
    // The old animation and the old timer are both stopped first; a leftover timer from an earlier
    // request would otherwise end the new wait too soon.
    m_loading->stopAllActions();
    stopActionByTag(kLoadingAction);
    m_loading->setVisible(show);
    if (!show)
        return;
    m_loading->setColor(SkinDataBase::getCurColor(5));
    if (Animate* animate = AnimationMgr::getAnimate("loading"))
        m_loading->runAction(RepeatForever::create(animate));
    // Guarantees that the page comes free even if no reply arrives: after the given seconds, or
    // after 10 when the timeout is negative.
    Action* end = Sequence::create(DelayTime::create(timeout < 0 ? 10.0f : timeout),
                                   CallFunc::create([this] { setLoading(false); }), nullptr);
    end->setTag(kLoadingAction);
    runAction(end);
}

void CalendarView::onRiliRequestStarted(int year, int month, int day, const std::string& /*dayKey*/, int kind)
{
    const CalendarData* store = CalendarData::getInstance();
    const CalendarDate& selected = store->selectedDate;
    // Only a request for the day and tab on view locks the page. One sent in the background, such
    // as the events fetched for the badge, leaves it usable. The wait is at most 1 second.
    if (selected.year == year && selected.month == month && selected.day == day && kind == store->page)
        setLoading(true, 1);
}

void CalendarView::onRiliDataArrived(int year, int month, int day, const std::string& /*dayKey*/, int kind)
{
    const CalendarData* store = CalendarData::getInstance();
    // A copy, so the day compared here and passed on to the badge stays the same through the
    // redraws below.
    const CalendarDate selected = store->selectedDate;
    if (selected.year == year && selected.month == month && selected.day == day && kind == store->page) {
        if (kind == 0)
            showDataTab(false);
        else if (kind == 1)
            showEventTab(false);
        else
            showHolidayTab(false);
        setLoading(false);
    } else if (kind != store->page || kind == 2) {
        // A list on another tab (or the holidays, which a reply adds to)
        // still points into the records the reply replaced: it reads them
        // again before anything redraws it.
        CalendarBaseScrollView* lists[] = {m_dataList, m_eventList, m_holidayList};
        // The kind is checked before it serves as an index, and a list not yet built needs no
        // rereading.
        if (kind >= 0 && kind < 3 && lists[kind] != nullptr)
            lists[kind]->reloadRows(false);
    }
    // Runs for an events reply on any tab, since the badge shows while the user is elsewhere. The
    // count is that of the selected day, even if the reply was for another.
    if (kind == 1)
        updateEventBadge(selected.year, selected.month, selected.day);
}

void CalendarView::btnSetWarringCallback(Node* button)
{
    auto* pressed = dynamic_cast<PanelButton*>(button);
    if (m_busy || pressed == nullptr)
        return;
    // The button carries the record's id, not a pointer. The record is looked up at the press
    // because a reply may have replaced it since the row was drawn; if it is gone, a tip is shown
    // instead.
    const int id = pressed->getUserValue();
    APPLOG(applog::LOG_LEVEL_INFO, "set warring:%d,%s", id, pressed->getTipsText().c_str());
    if (const CalendarDataItem* item = CalendarData::getInstance()->findDataItem(id)) {
        APPLOG(applog::LOG_LEVEL_INFO, "item->iPubTime = %d", item->iPubTime);
        openReminder(item->dataId, item->iPubTime, item->title);
    } else if (RemindManagerPanel::exists()) {
        RemindManagerPanel::getInstance()->showTip("unknowErr", 5);
    }
}

// The events counterpart of btnSetWarringCallback: the reminder takes the event's own time, and
// its content serves as the title.
void CalendarView::btnSetEvenCallback(Node* button)
{
    auto* pressed = dynamic_cast<PanelButton*>(button);
    if (m_busy || pressed == nullptr)
        return;
    const int id = pressed->getUserValue();
    APPLOG(applog::LOG_LEVEL_INFO, "set warring:%d,%s", id, pressed->getTipsText().c_str());
    if (const CalendarEventItem* item = CalendarData::getInstance()->findEventItem(id))
        openReminder(item->id, item->eventTime, item->content);
    else if (RemindManagerPanel::exists())
        RemindManagerPanel::getInstance()->showTip("unknowErr", 5);
}

void CalendarView::openReminder(int id, int64_t time, const std::string& title)
{
    SelectWarringTimePanel* picker = SelectWarringTimePanel::create();
    if (picker == nullptr)
        return;
    // The picker goes into the open mini window if there is one, else into the main scene. On
    // Windows XP, or when neither exists, it gets no parent here and is opened all the same.
    Node* parent = nullptr;
    if (!Director::getInstance()->isWindowsXP()) {
        if (SettingData::getInstance()->miniWindowOpen.get() && MiniWindow::exists())
            parent = MiniWindow::getInstance()->getRootLayer();
        else if (WorldScene::exists())
            parent = WorldScene::getInstance();
    }
    if (parent != nullptr) {
        // One picker at a time.
        if (Node* earlier = parent->getChildByTag(kReminderTag))
            earlier->removeFromParent();
        parent->addChild(picker, PopupLayer::kPopupZOrder, kReminderTag);
    }
    picker->open(id, time, title);
}

void CalendarView::refreshDataItem(int id)
{
    // Acts on this page's own list only; CalendarPages calls it for each page. An unknown id or a
    // list not yet built is passed over.
    if (CalendarDataItem* item = CalendarData::getInstance()->findDataItem(id))
        if (m_dataList != nullptr)
            m_dataList->refreshRowOf(*item);
}

// Like refreshDataItem, for a row of the events list.
void CalendarView::refreshEventItem(int id)
{
    if (CalendarEventItem* item = CalendarData::getInstance()->findEventItem(id))
        if (m_eventList != nullptr)
            m_eventList->refreshRowOf(*item);
}

void CalendarView::refreshTimeLabels()
{
    // Reminder texts are the display zone's too.
    CalendarData* store = CalendarData::getInstance();
    const FavoritesData* favourites = FavoritesData::getInstance();
    const std::string& day = store->selectedDate.text;
    // Reminder texts are written into the stored records first and the rows drawn from them after.
    // Only the data rows that pass the filter are gone through; the events are all updated and
    // then redrawn in one go.
    for (CalendarDataItem* item : store->filteredDataOfDay(day)) {
        item->remindTime = favourites->getCalenderWarringTime(item->dataId);
        if (m_dataList != nullptr)
            m_dataList->refreshRowOf(*item);
    }
    for (CalendarEventItem* item : store->eventsOfDay(day))
        item->remindTime = favourites->getCalenderWarringTime(item->id);
    if (m_eventList != nullptr)
        m_eventList->refreshTimes();
}

void CalendarView::updateDataItemFromNews(const std::vector<std::string>& fields)
{
    // The news flash tells the scene's page; the other window's shows the
    // release as well.
    for (CalendarView* page : CalendarPages::getInstance()->pages())
        if (page->m_dataList != nullptr)
            page->m_dataList->updateDataItemFromNews(fields);
}

void CalendarView::onShow()
{
    LeftPanelBase::onShow();
    // Keeps showTab, reached through setActive, from resizing the data list on this showing;
    // setActive sets the flag back at its end.
    m_relayout = false;
    setActive(true);
    SessionMgr::getInstance()->addFuncEvent("rili");
}

void CalendarView::onHide()
{
    setVisible(false);
    CPanelBase::onHide();
    // Switches off the strip, buttons, tabs and lists, so the hidden page takes no input. The
    // store's page is untouched, and onShow comes back to the same tab.
    setActive(false);
}

void CalendarView::setActive(bool active)
{
    if (m_strip != nullptr) {
        m_strip->setTouchEnabled(active);
        m_strip->setMouseEnabled(active);
    }
    for (PanelButton* button : {m_calendarButton, m_filterButton})
        if (button != nullptr)
            button->setMouseEnabled(active);
    // An inactive page shows no tab at all, hence the inverted argument.
    showTab(!active);
    m_relayout = true;
}

void CalendarView::onFilterButton(Node* sender)
{
    playEffectIfEnabled(kHoverSound);
    if (m_busy || sender == nullptr)
        return;
    // closeFilterPopup clears the pointer, so each opening builds a popup that reflects the filter
    // as it stands.
    if (m_filterPopup == nullptr) {
        CalendarAreaSelPanel* popup = CalendarAreaSelPanel::create();
        popup->setOwner(this);
        popup->setColorA(SkinDataBase::getCurColor(7));
        popup->setColorB(SkinDataBase::getCurColor(7));
        // Must come before buildContent, which lays out by the size set here. A popup that fails
        // is left to the autorelease pool, and m_filterPopup stays null for the next press.
        if (!popup->initWithSize(SkinDataBase::getCurColor(7), Size(370 * s(), 630 * s())))
            return;
        popup->buildContent();
        popup->setChangeCallback([this] { onFilterClosed(); });
        addChild(popup, kFilterZOrder);
        m_filterPopup = popup;
    }
    m_filterPopup->setAnchorPoint(Vec2(1, 1));
    // The button's position counts from the header's bottom and has to be converted before the
    // popup, a child of the page, can use it.
    const Vec2 button = headerPoint(m_header, sender, kHeaderHeight * s());
    m_filterPopup->setPositionInWindow(Vec2(button.x - 70 * s(), button.y - 25 * s()));
    m_filterPopup->showPanel();
}

void CalendarView::closeFilterPopup()
{
    CalendarAreaSelPanel* popup = m_filterPopup;
    if (popup == nullptr)
        return;
    // Cleared at once, while the node itself goes later: the popup is still inside its own
    // hidePanel when it calls this, and removing it now could destroy it under the running code. A
    // press on the filter button meanwhile gets a new popup.
    m_filterPopup = nullptr;
    popup->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([popup] { popup->removeFromParent(); }),
                                      nullptr));
}

void CalendarView::onFilterClosed()
{
    playEffectIfEnabled(kHoverSound);
    CalendarData* store = CalendarData::getInstance();
    // viewFlag is raised by the popup when a press edits the filter; without it, closing reloads
    // nothing.
    if (m_busy || !store->filter.viewFlag)
        return;
    // Status 1 means today, so the selected day and the strip go to today instead of just
    // filtering the day on view.
    if (!store->filter.isAllStatus && store->filter.statusId == 1) {
        store->selectedDate = store->today;
        m_strip->setDate(int64_t(getServerTime()));
    } else if (store->page == 0) {
        // The filter works on records already held, so the list is redrawn without a request.
        showDataTab(false);
    } else if (store->page == 1) {
        showEventTab(false);
    } else {
        showHolidayTab(false);
    }
}

StatusSelectPanel* CalendarView::getStatusPopup() const
{
    // Found by name among the children instead of through a kept pointer, so a popup that has gone
    // simply yields null.
    return dynamic_cast<StatusSelectPanel*>(getChildByName(kStatusPopupName));
}

void CalendarView::onStatusBadge(Node* sender)
{
    if (m_busy || sender == nullptr)
        return;
    const Size page = getContentSize();
    // At most 490 high at scale 1, and at most nine tenths of the page: a page of 500 gives 450,
    // one of 600 gives 490.
    const Size size(120 * s(), std::min(page.height * 0.9f, 490 * s()));
    StatusSelectPanel* popup = StatusSelectPanel::create(SkinDataBase::getCurColor(7), size);
    if (popup == nullptr)
        return;
    // One at a time: the one before goes, a frame later.
    if (StatusSelectPanel* earlier = getStatusPopup()) {
        earlier->hidePanel();
        // Loses its name so that getStatusPopup finds the new popup and not the one still on its
        // way out.
        earlier->setName("");
    }
    popup->setCallback([this](ScrollViewItem* row) { onStatusClosed(row); });
    const float window = Director::getInstance()->getWinSizeForView(getGLView()).width;
    // The popup stands right of the page if the window has room, else over the page, left of the
    // pressed badge. A page 400 wide at the window's left needs 400 + 2 + 120 = 522 at scale 1: a
    // window of 1000 has it, one of 500 has not.
    const float right = convertToWorldSpace(Vec2(page.width + 2 * s(), 0)).x + size.width;
    if (right <= window) {
        popup->setAnchorPoint(Vec2(0, 0.5f));
        popup->setPosition(page.width + 2 * s(), page.height / 2);
    } else {
        popup->setAnchorPoint(Vec2(1, 0.5f));
        popup->setPosition(convertToNodeSpace(sender->getParent()->convertToWorldSpace(sender->getPosition())).x -
                               92 * s(),
                           page.height / 2);
    }
    addChild(popup, kStatusZOrder, kStatusPopupName);
    popup->showPanel();
}

void CalendarView::onStatusClosed(ScrollViewItem* /*row*/)
{
    if (m_busy)
        return;
    CalendarStatusSelection& selection = CalendarData::getInstance()->statusSelection;
    // The flag is taken down as it is read, so one change leads to one delayed update of the list.
    if (selection.changed) {
        selection.changed = false;
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                       if (m_dataList != nullptr)
                                           m_dataList->updateDataStatusView();
                                   }),
                                   nullptr));
    }
    // Posted whether or not the selection changed; it also reaches this page through
    // m_updateListener, as well as any page in another window.
    postCustomEventToAllViews("calendar_data_update");
}

// Called during initPanel and again on a skin change. Parts that could not be made are null and
// passed over.
void CalendarView::applySkin()
{
    LeftPanelBase::applySkin();
    setColor(SkinDataBase::getCurColor(7));
    if (m_calendarButton != nullptr)
        m_calendarButton->setImageColor(SkinDataBase::getCurColor(3));
    if (m_monthLabel != nullptr)
        m_monthLabel->setColor(SkinDataBase::getCurColor(5));
    if (m_filterButton != nullptr) {
        m_filterButton->setNormalImageColor(SkinDataBase::getCurColor(10));
        m_filterButton->setSelectedImageColor(SkinDataBase::getCurColor(5));
    }
    for (LangLabelButton* tab : m_tabs) {
        if (tab == nullptr)
            continue;
        // The selected caption in the skin's selection colour: colour 4 is
        // as dark as the selected tab's own background.
        tab->setTextColor(SkinDataBase::getCurColor(3), SkinDataBase::getCurColor(0));
        tab->setCaptionColor(SkinDataBase::getCurColor(8));
    }
    // White in every skin, as the number stands on the badge's own picture and not on a skin
    // colour.
    if (m_eventBadgeLabel != nullptr)
        m_eventBadgeLabel->setColor(Color3B::WHITE);
    for (PanelButton* arrow : {m_leftArrow, m_rightArrow})
        if (arrow != nullptr)
            arrow->setImageColor(SkinDataBase::getCurColor(5));
    for (Sprite* line : m_lines)
        if (line != nullptr)
            line->setColor(SkinDataBase::getCurColor(11));
}
