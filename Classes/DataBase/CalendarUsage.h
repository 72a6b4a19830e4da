#pragma once

#include <cstdint>
#include <string>

// The usage events of the calendar, queued by the usage reports, which
// register themselves with the calendar store (CalendarData::setUsage).
class CalendarUsage {
public:
    virtual ~CalendarUsage() = default;
    // Event 16: the filter was saved; state 0 for every status, else the
    // status id; "all" or the chosen areas.
    virtual void addCalendarStateEvent(int state, const std::string& countryOrRegion) = 0;
    // Event 17: a reminder was set ("Data=" or "Event=" and the id).
    virtual void addRemindEvent(const std::string& remind, int64_t addTime) = 0;
    // Event 18: the status selection was saved; -1 for an id not chosen.
    virtual void addCalendarFilterEvent(bool firstList, int type1, int type2) = 0;
};
