#pragma once

#include <string>

// The status and area filter of the calendar's data list; the settings keep
// a copy as "selStatus".
struct CalendarFilter {
    // The largest main-window size seen.
    int height = 0;
    int width = 0;
    bool isAllStatus = true;
    int statusId = 0;
    bool isAllCountry = true;
    int countryId = 0;
    std::string country; // area names joined by "|"
    // Kept with the filter but not stored in the settings document.
    bool viewFlag = false; // set and tested by the calendar page
    bool statusOneApplied = false;

    // The settings' copy.
    void load();
    // Stores a copy in the settings, to be sent with the next change set, and
    // reports the choice as a usage event.
    void save();
    // Height and width become the larger of the stored values and the main
    // window's size; when either grew the filter is saved and true returned.
    bool growToWindow();
    // What loading the settings makes of a filter: no status chosen means
    // every status, no area chosen means every area.
    void normalise();
};
