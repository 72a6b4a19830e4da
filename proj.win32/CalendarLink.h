#pragma once

#include "Classes/WorldNeighbours.h"

// The calendar client as the main scene's calendar requests; its published
// releases mark the chart panes of the main scene.
class CalendarLink : public CalendarRequests {
public:
    static void install();

    void requestData(int year, int month, int day, bool force, bool notify) override;
    void requestEvent(int year, int month, int day) override;
    void requestHoliday(int year, int month, int day) override;
};
