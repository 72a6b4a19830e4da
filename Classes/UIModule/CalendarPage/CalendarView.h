#pragma once

#include "Classes/DataBase/FavoritesNeighbours.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "Classes/UIModule/News/NewsPanel.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Label;
class Node;
class Sprite;
}  // namespace engine
class CalendarAreaSelPanel;
class CalendarDateScroll;
class CalendarDateScrollView;
class CalendarDateShowPanel;
class CalendarEventScrollView;
class CalendarHolidayScrollView;
class LangLabelButton;
class PanelButton;
class ScrollViewItem;
class StatusSelectPanel;
struct StripDate;

// The economic calendar of the left column (and of the mini window): a
// header with the month picker's button and the three
// tabs (releases, events, holidays), the strip of days with its arrows and
// the list of the current tab. It asks the calendar client for the selected
// day, shows the loading turn while the current tab's request runs (and
// takes no input meanwhile), opens the reminder picker of a row and passes live releases of the news flash to its
// release list. It hears the client's replies and the reminders' redraws
// through CalendarPages, with the other window's page. The store
// (CalendarData) keeps every state but the widgets and the busy flag. Main
// thread only.
class CalendarView : public NewsPanel, public CalendarNetDelegate, public CalendarPage, public CalendarRows {
public:
    static constexpr int kPanelType = 2;
    static constexpr float kHeaderHeight = 90;
    static constexpr float kMinWidth = 380;
    static constexpr int kLoadingTag = 55;
    static constexpr int kLeftArrowTag = 10;
    static constexpr int kRightArrowTag = 11;
    static constexpr int kReminderTag = 512487;
    static constexpr const char* kWidthSetting = "calendarPanelWidth";
    static constexpr int kFilterZOrder = 990;
    static constexpr int kStatusZOrder = 1000;
    static constexpr const char* kStatusPopupName = "StatusSelectPanel";

    // Autoreleased; null when it cannot be made. limitWidth: the page keeps
    // within the main window's width.
    static CalendarView* create(const engine::Color3B& colour, int width, int height, bool limitWidth);
    // The scenes make their calendar pages with this page.
    static void install();

    using NewsPanel::initPanel;
    virtual bool initPanel(const engine::Color3B& colour, int width, int height, bool limitWidth);

    void refreshDataItem(int id) override;
    void refreshEventItem(int id);
    void refreshTimeLabels();

    // CalendarPage
    LeftPanelBase* getPanel() override { return this; }
    void refresh() override { refreshTimeLabels(); }
    void updateDataItemFromNews(const std::vector<std::string>& fields) override;

    // CalendarNetDelegate
    void onRiliDataArrived(int year, int month, int day, const std::string& dayKey, int kind) override;
    void onRiliRequestStarted(int year, int month, int day, const std::string& dayKey, int kind) override;

    void setPanelSize(float width, float height) override;
    void onShow() override;
    void onHide() override;
    void onDockResized() override { saveWidth(); }
    void applySkin() override;

    void showDataTab(bool request);
    void showEventTab(bool request);
    void showHolidayTab(bool request);
    void showTab(bool hideAll);
    void onCalendarButton();
    void onDataTab();
    void onEventTab();
    void onHolidayTab();
    void onArrowClicked(engine::Node* sender);
    void onDateSelected(const StripDate& date);
    void onMonthPicked();
    // The filter button: the area filter drops down under it.
    void onFilterButton(engine::Node* sender);
    // The filter closed: the page drops it a frame later.
    void closeFilterPopup();
    // The filter closed after a change: the list follows.
    void onFilterClosed();
    // A row's status badge: the status popup beside the page.
    void onStatusBadge(engine::Node* sender);
    // A status ticked or unticked: the badges follow.
    void onStatusClosed(ScrollViewItem* row);
    // Input of the strip, arrows and buttons on or off with the page.
    void setActive(bool active);
    // A row's reminder button: the reminder picker for its release or event.
    void btnSetWarringCallback(engine::Node* button);
    void btnSetEvenCallback(engine::Node* button);
    void updateEventBadge(int year, int month, int day);
    // busy for the given seconds (-1: ten), the loading turn showing.
    void setLoading(bool show, float timeout = -1);
    bool isBusy() const { return m_busy; }

    engine::Node* getHeader() const { return m_header; }
    engine::Sprite* getLoadingSprite() const { return m_loading; }
    PanelButton* getCalendarButton() const { return m_calendarButton; }
    PanelButton* getFilterButton() const { return m_filterButton; }
    LangLabelButton* getTab(int page) const { return m_tabs[size_t(page)]; }
    engine::Sprite* getEventBadge() const { return m_eventBadge; }
    engine::Label* getEventBadgeLabel() const { return m_eventBadgeLabel; }
    PanelButton* getArrow(bool right) const { return right ? m_rightArrow : m_leftArrow; }
    CalendarDateScroll* getDateStrip() const { return m_strip; }
    CalendarDateScrollView* getDataList() const { return m_dataList; }
    CalendarEventScrollView* getEventList() const { return m_eventList; }
    CalendarHolidayScrollView* getHolidayList() const { return m_holidayList; }
    CalendarDateShowPanel* getMonthPicker() const { return m_picker; }
    engine::Label* getMonthLabel() const { return m_monthLabel; }
    CalendarAreaSelPanel* getFilterPopup() const { return m_filterPopup; }
    StatusSelectPanel* getStatusPopup() const;

protected:
    CalendarView() = default;
    ~CalendarView() override;

private:
    void initHeader();
    bool createDateStrip(float width, float height);
    void layoutHeader(float width, float height);
    // The left end of a tab (0 data, 1 events, 2 holidays) as laid out.
    float tabX(int tab) const;
    void fitTabs();
    void saveWidth();
    void selectTab(int page);
    void openReminder(int id, int64_t time, const std::string& title);

    bool m_limitWidth = true;
    bool m_busy = false;
    bool m_relayout = true;
    engine::Node* m_header = nullptr;
    engine::Sprite* m_loading = nullptr;
    PanelButton* m_calendarButton = nullptr;
    engine::Label* m_monthLabel = nullptr;
    PanelButton* m_filterButton = nullptr;
    std::array<LangLabelButton*, 3> m_tabs{};
    engine::Sprite* m_eventBadge = nullptr;
    engine::Label* m_eventBadgeLabel = nullptr;
    PanelButton* m_leftArrow = nullptr;
    PanelButton* m_rightArrow = nullptr;
    std::array<engine::Sprite*, 4> m_lines{};
    CalendarDateScroll* m_strip = nullptr;
    CalendarDateScrollView* m_dataList = nullptr;
    CalendarEventScrollView* m_eventList = nullptr;
    CalendarHolidayScrollView* m_holidayList = nullptr;
    CalendarDateShowPanel* m_picker = nullptr;
    CalendarAreaSelPanel* m_filterPopup = nullptr;
    engine::EventListenerCustom* m_updateListener = nullptr;
    engine::EventListenerCustom* m_languageListener = nullptr;
};
