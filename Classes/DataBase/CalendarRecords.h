#pragma once

#include <cstdint>
#include <string>

// The records of the economic calendar store. The calendar page's reply
// handlers fill them field by field; the store keeps them per day.

// A day, with its text "YYYY-MM-DD", the key of every per-day map.
struct CalendarDate {
    int year = 0;  // full year
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    std::string text;

    // Rebuilds the text from the numbers.
    void updateText();
};

// "%04d-%02d-%02d" of the date.
std::string formatDate(int year, int month, int day);

// One economic-data release.
struct CalendarDataItem {
    int indicatorId = 0;
    int dataId = 0; // the key of findDataItem and of data reminders
    // 0 not published yet; 1 actual above the reference, 2 below, 3 equal.
    int result = 0;
    int affect = 0;
    int position = 0;       // index in the reply
    std::string remindTime; // "%H:%M" of the reminder, empty when none
    int star = 0;           // importance; above 2 is important
    bool hasPrevious = true;
    std::string previous;
    bool hasConsensus = true;
    std::string consensus;
    bool hasActual = false;
    std::string actual;
    std::string unit;
    std::string area;       // shown
    std::string areaFilter; // searched by the area filter
    std::string title;
    std::string timeText;
    std::string pubTimeText;
    int iPubTime = 0; // seconds since 1970
};

// One financial event.
struct CalendarEventItem {
    int id = 0; // the key of findEventItem and of event reminders
    std::string timeText;
    std::string area;
    std::string areaFilter;
    std::string region;
    int star = 0;
    std::string content;
    std::string flagUrl;
    std::string remindTime;
    int eventTime = 0;
};

// One exchange holiday.
struct CalendarHolidayItem {
    int id = 0;
    std::string date;
    std::string area;
    std::string areaFilter;
    std::string heading;
    std::string note;
    std::string exchange;
    bool isToday = false;
    bool isPlaceholder = false;
    bool repeatsDate = false;
};

// One release status the status filter offers.
struct CalendarStatusEntry {
    int id = 0;
    std::string text;
    bool selectable = false;
};

// A day for the events-seen marks; the store writes the key.
struct CalendarDayKey {
    int key = 0; // year x 10000 + month x 100 + day
    int year = 0;
    int month = 0;
    int day = 0;
};
