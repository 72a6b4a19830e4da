#pragma once

#include <cstddef>
#include <vector>

// The release statuses the user picked for the calendar: at most two ids,
// all from one list (the first list ids 0 to 9, the second 100 to 102).
struct CalendarStatusSelection {
    enum AddResult { Added = 0, TwoAlready = 1, OtherList = 2 };
    static constexpr size_t kMaxIds = 2;

    std::vector<int> ids;
    bool firstList = true;
    bool changed = true; // the status panel sets it, the page clears it
    bool secondListLoaded = false;

    AddResult add(int id, bool inFirstList);
    void remove(int id);
    // Ids and list from the settings ("calenderType", "calenderTypeS").
    void load();
    // Writes them into the settings, to be sent with the next change set,
    // and reports the choice as a usage event.
    void save();
};
