#pragma once

#include "Classes/DataBase/FavoritesNeighbours.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"

#include <string>
#include <vector>

class CalendarView;

// Every calendar page alive at once (the main window's and, once it was
// opened, the mini window's). The calendar client and the reminders speak
// to one listener; this one passes each word to every page, so that no page
// takes the others' replies away. The pages share the store's selected day
// and tab, and each shows what arrives for them. Main thread only.
class CalendarPages : public CalendarNetDelegate, public CalendarRows {
public:
    static CalendarPages* getInstance();

    // The first page makes this the client's delegate and the reminders'
    // rows; when the last goes, neither is left pointing at it.
    void add(CalendarView* page);
    void remove(CalendarView* page);
    const std::vector<CalendarView*>& pages() const { return m_pages; }

    void onRiliDataArrived(int year, int month, int day, const std::string& dayKey, int kind) override;
    void onRiliRequestStarted(int year, int month, int day, const std::string& dayKey, int kind) override;
    void refreshDataItem(int eventId) override;

private:
    CalendarPages() = default;

    std::vector<CalendarView*> m_pages;
};
