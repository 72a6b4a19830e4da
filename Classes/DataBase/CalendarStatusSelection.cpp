/*
 * Holds the picked status ids to one list and at most two entries, and exchanges them with the
 * settings. Adding and removing change only the object, so a choice reaches the settings and the
 * usage events when it is saved.
 */
#include "Classes/DataBase/CalendarStatusSelection.h"

#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/CalendarUsage.h"
#include "Classes/DataBase/SettingData.h"

#include <algorithm>

CalendarStatusSelection::AddResult CalendarStatusSelection::add(int id, bool inFirstList)
{
    // Another list's id is refused as such even when two are chosen.
    if (!ids.empty() && firstList != inFirstList)
        return OtherList;
    if (ids.size() >= kMaxIds)
        return TwoAlready;
    // With nothing chosen either list is accepted, and the first id fixes the list until all are
    // removed.
    ids.push_back(id);
    firstList = inFirstList;
    return Added;
}

void CalendarStatusSelection::remove(int id)
{
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end())
        ids.erase(found);
}

void CalendarStatusSelection::load()
{
    firstList = SettingData::getInstance()->getCalendarTypes(ids);
    // Stored settings may hold more ids than allowed; the first two are kept.
    if (ids.size() > kMaxIds)
        ids.resize(kMaxIds);
    if (!firstList)
        secondListLoaded = true;
}

void CalendarStatusSelection::save()
{
    SettingData* settings = SettingData::getInstance();
    settings->setCalendarTypes(firstList, ids);
    settings->setTypesChanged(true);
    if (CalendarUsage* usage = CalendarData::getInstance()->getUsage())
        usage->addCalendarFilterEvent(firstList, ids.empty() ? -1 : ids[0], ids.size() < 2 ? -1 : ids[1]);
}
