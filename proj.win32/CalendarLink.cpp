/*
 * Connects the main scene to the calendar client: requests are forwarded to it unchanged, and its
 * release marker leads back to the charts.
 */
#include "proj.win32/CalendarLink.h"

#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/WorldScene.h"

void CalendarLink::install()
{
    // Static, so the registered pointer stays valid after install returns.
    static CalendarLink link;
    WorldNeighbours::setCalendar(&link);
    CalendarNet::getInstance()->setReleaseMarker([] {
        // Checked at each release, so one that arrives without a main scene marks nothing.
        if (WorldScene::exists())
            ChartWindowManager::getInstance()->markDataReleaseOnCharts();
    });
}

void CalendarLink::requestData(int year, int month, int day, bool force, bool notify)
{
    CalendarNet::getInstance()->requestData(year, month, day, force, notify);
}

void CalendarLink::requestEvent(int year, int month, int day)
{
    CalendarNet::getInstance()->requestEvent(year, month, day);
}

void CalendarLink::requestHoliday(int year, int month, int day)
{
    CalendarNet::getInstance()->requestHoliday(year, month, day);
}
