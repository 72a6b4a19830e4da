/*
 * Copies the calendar's filter to and from the settings and reports each save as a usage event.
 * Growing to the window goes through the same save, so it too marks the filter as changed and is
 * reported. Normalising alters only the object and stores nothing.
 */
#include "Classes/DataBase/CalendarFilter.h"

#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/CalendarUsage.h"
#include "Classes/DataBase/SettingData.h"
#include "engine/core/DirectorServices.h"

void CalendarFilter::load()
{
    *this = SettingData::getInstance()->getCalendarFilter();
}

void CalendarFilter::save()
{
    SettingData* settings = SettingData::getInstance();
    settings->setCalendarFilter(*this);
    settings->setFilterChanged(true);
    if (CalendarUsage* usage = CalendarData::getInstance()->getUsage())
        usage->addCalendarStateEvent(isAllStatus ? 0 : statusId, isAllCountry ? "all" : country);
}

bool CalendarFilter::growToWindow()
{
    engine::DirectorServices* director = engine::getDirectorServices();
    engine::Size window = director ? director->getWinSizeForView(nullptr) : engine::Size();
    bool grew = false;
    if (int(window.height) > height) {
        height = int(window.height);
        grew = true;
    }
    if (int(window.width) > width) {
        width = int(window.width);
        grew = true;
    }
    if (grew)
        save();
    return grew;
}

void CalendarFilter::normalise()
{
    if (!isAllStatus && statusId < 1) {
        isAllStatus = true;
        statusId = 0;
    }
    // Area ids up to 100 count as no choice: 100 turns into every area, 101 stays. The id itself
    // keeps its value.
    if (!isAllCountry && countryId <= 100) {
        isAllCountry = true;
        country.clear();
    }
}
