/*
 * Fans out calendar replies, request notices and row refreshes to the registered CalendarView
 * pages. It holds plain pointers and owns no page, so a page must call remove before it goes, as
 * CalendarView does in its destructor. Registration with CalendarNet and FavoritesData follows the
 * list: set at each add, withdrawn when the list is empty.
 */
#include "Classes/UIModule/CalendarPage/CalendarPages.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/UIModule/CalendarPage/CalendarView.h"

#include <algorithm>

CalendarPages* CalendarPages::getInstance()
{
    static CalendarPages instance;
    return &instance;
}

void CalendarPages::add(CalendarView* page)
{
    // Adding a page twice keeps one entry, so it is not told the same thing twice.
    if (std::find(m_pages.begin(), m_pages.end(), page) == m_pages.end())
        m_pages.push_back(page);
    CalendarNet::getInstance()->setDelegate(this);
    FavoritesData::getInstance()->setCalendarRows(this);
}

void CalendarPages::remove(CalendarView* page)
{
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
    if (!m_pages.empty())
        return;
    // Withdrawn only where this object is still the one registered; a listener set by someone else
    // in the meantime stays.
    if (CalendarNet::getInstance()->getDelegate() == this)
        CalendarNet::getInstance()->setDelegate(nullptr);
    if (FavoritesData::getInstance()->getCalendarRows() == this)
        FavoritesData::getInstance()->setCalendarRows(nullptr);
}

// A copy of the list: a page may go while it is told.
void CalendarPages::onRiliDataArrived(int year, int month, int day, const std::string& dayKey, int kind)
{
    const std::vector<CalendarView*> pages = m_pages;
    for (CalendarView* page : pages)
        page->onRiliDataArrived(year, month, day, dayKey, kind);
}

void CalendarPages::onRiliRequestStarted(int year, int month, int day, const std::string& dayKey, int kind)
{
    const std::vector<CalendarView*> pages = m_pages;
    for (CalendarView* page : pages)
        page->onRiliRequestStarted(year, month, day, dayKey, kind);
}

void CalendarPages::refreshDataItem(int eventId)
{
    const std::vector<CalendarView*> pages = m_pages;
    for (CalendarView* page : pages)
        page->refreshDataItem(eventId);
}
