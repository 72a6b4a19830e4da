/*
 * Answers questions about a period from one table indexed by its id, and floors times to bar or
 * day starts by shifting them to exchange time, taking off the remainder and shifting back.
 */
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"

#include "Classes/Common/DateTimeText.h"
#include "Classes/DataBase/ServerClock.h"

namespace {

struct PeriodRow {
    int minutes;
    int dataPeriod;
};

// A row's position is the period id, so the order must stay.
constexpr PeriodRow kPeriods[ChartPeriods::kCount] = {
    {0, 0},      {1, 1},      {5, 2},      {30, 3},     {60, 4},     {1440, 5},  {10080, 6},  {43200, 7},
    {172800, 8}, {525600, 9}, {2, 1},      {3, 1},      {4, 1},      {10, 2},    {15, 2},     {20, 2},
    {120, 4},    {180, 4},    {240, 4},    {360, 4},    {480, 4},    {720, 4},   {1, 1},
};

constexpr uint32_t kOffset = uint32_t(kChinaTimeOffset);

} // namespace

bool ChartPeriods::isValid(int period)
{
    return period >= 0 && period < kCount;
}

int ChartPeriods::minutes(int period)
{
    return isValid(period) ? kPeriods[period].minutes : 0;
}

int ChartPeriods::dataPeriod(int period)
{
    return isValid(period) ? kPeriods[period].dataPeriod : -1;
}

bool ChartPeriods::isBuilt(int period)
{
    // Served periods carry their own id as data period; time sharing carries 1 and needs its own
    // exception.
    return isValid(period) && kPeriods[period].dataPeriod != period && period != kTimeSharing;
}

bool ChartPeriods::isDaily(int period)
{
    return period >= 5 && period <= 9;
}

uint32_t ChartPeriods::barKey(int period, uint32_t time)
{
    const uint32_t shifted = time + kOffset;
    if (shifted == 0)
        return uint32_t(getServerTime());
    // Hours and minutes of the built periods divide a day and an hour, so
    // flooring the exchange-clock seconds floors the calendar fields.
    uint32_t step = 60;
    // Period 18 has 240 minutes, a step of 14400: time 36000 shifts to 64800, floors to 57600 and
    // returns 28800.
    if (period >= 10 && period <= 21)
        step = uint32_t(minutes(period)) * 60;
    return shifted - shifted % step - kOffset;
}

uint32_t ChartPeriods::dayStart(uint32_t time)
{
    // In 64 bits the sum cannot wrap, unlike barKey's.
    const int64_t shifted = int64_t(time) + kChinaTimeOffset;
    return uint32_t(shifted - shifted % kDaySeconds - kChinaTimeOffset);
}
