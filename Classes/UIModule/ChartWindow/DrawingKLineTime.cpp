/*
 * Converts between places on the chart and times, in both directions. A point or x goes through
 * nodeAtX, which gives a node and a count of extra bars; the node's time plus the length of those
 * bars is the answer, or 0 without a node. timeAfterBars does the stepping for periods that whole
 * minutes cannot express, and barPositionOfTime goes the other way, from a time to a fractional
 * bar index.
 */
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"

#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>
#include <ctime>
#include <limits>

using namespace engine;

namespace {

constexpr int64_t kLatestTime = std::numeric_limits<int32_t>::max();
// The periods counted in months or years: 7 a month, 8 a quarter, 9 a year.
constexpr int kMonthPeriod = 7;
constexpr int kQuarterPeriod = 8;
constexpr int kYearPeriod = 9;
// Periods up to this one step beyond the store by whole minutes.
constexpr int kLastMinutePeriod = 6;

// Callers add up in 64 bits and narrow only here, so a sum below 0 becomes 0 instead of wrapping
// to a huge unsigned time.
uint32_t clampTime(int64_t time)
{
    return uint32_t(std::clamp<int64_t>(time, 0, kLatestTime));
}

// Seconds of a bar of the periods that have a fixed length; 0 for others.
int64_t periodSeconds(int period)
{
    switch (period) {
    case 1: return 60;
    case 2: return 300;
    case 3: return 1800;
    case 4: return 3600;
    case 5: return 86400;
    case 6: return 604800;
    case 10: return 120;
    case 11: return 180;
    case 12: return 240;
    case 13: return 600;
    case 14: return 900;
    case 15: return 1200;
    case 16: return 7200;
    case 17: return 10800;
    case 18: return 14400;
    case 19: return 21600;
    case 20: return 28800;
    case 21: return 43200;
    default: return 0;
    }
}

}  // namespace

uint32_t DrawingKLine::timeAndPriceAtPoint(const Vec2& point, float* price) const
{
    if (price != nullptr)
        *price = yToPrice(point.y);
    int extra = 0;
    const KLineNode* node = nodeAtX(point.x, &extra);
    if (node == nullptr)
        return 0;
    // A negative extra count adds nothing, so such a point gets the node's own time.
    return clampTime(int64_t(node->time) + int64_t(m_minutesPerBar) * std::max(0, extra) * 60);
}

uint32_t DrawingKLine::timeAtXExtended(float x) const
{
    int extra = 0;
    const KLineNode* node = nodeAtX(x, &extra);
    if (node == nullptr)
        return 0;
    if (extra == 0)
        return node->time;
    if (m_period <= kLastMinutePeriod)
        return clampTime(int64_t(node->time) + int64_t(extra) * m_minutesPerBar * 60);
    return timeAfterBars(node->time, m_period, extra);
}

// The calendar periods step on the displayed calendar (the chosen time
// zone's), and the result is on the same clock as the time given.
uint32_t DrawingKLine::timeAfterBars(uint32_t time, int period, int bars)
{
    const int64_t offset = getTimeZoneOffset();
    const int64_t shifted = int64_t(time) + offset;
    if (shifted <= 0)
        return clampTime(int64_t(getServerTime()));
    // A fixed length needs no calendar: period 16 and 3 bars add 3 * 7200 = 21600 seconds.
    if (const int64_t seconds = periodSeconds(period))
        return clampTime(int64_t(time) + seconds * bars);
    if (period != kMonthPeriod && period != kQuarterPeriod && period != kYearPeriod)
        return time;
    const time_t start = time_t(shifted);
    std::tm fields{};
    gmtime_r(&start, &fields);
    if (period == kYearPeriod) {
        fields.tm_year += bars;
        fields.tm_mon = 0;
        fields.tm_mday = 1;
        // A year step lands on 1 January, 00:00 of the displayed calendar, whatever the starting
        // day.
        fields.tm_hour = fields.tm_min = fields.tm_sec = 0;
    } else {
        const int months = period == kQuarterPeriod ? 3 * bars : bars;
        fields.tm_year += months / 12;
        // The month may leave 0..11 here and timegm carries it: November (10) plus 5 quarters is
        // 15 months, so one year and month 13, which is February of the year after that.
        fields.tm_mon += months % 12;
    }
    return clampTime(int64_t(timegm(&fields)) - offset);
}

float DrawingKLine::barPositionOfTime(uint32_t time) const
{
    if (m_nodes == nullptr || m_nodes->size() < 2)
        return 0;
    const std::vector<KLineNode*>& nodes = *m_nodes;
    const float barSeconds = float(std::max(1, m_minutesPerBar) * 60);
    const KLineNode* first = nodes.front();
    const KLineNode* newest = nodes.back();
    if (time < first->time)
        return -float(first->time - time) / barSeconds;
    if (time > newest->time)
        return float(time - newest->time) / barSeconds + float(nodes.size() - 1);
    // The nodes must be in ascending time. The two checks above keep time between the first and
    // newest node, so the search cannot give end(), and without an exact match i is at least 1.
    auto after = std::lower_bound(nodes.begin(), nodes.end(), time,
                                  [](const KLineNode* node, uint32_t t) { return node->time < t; });
    const size_t i = size_t(after - nodes.begin());
    if ((*after)->time == time)
        return float(i);
    const KLineNode* before = nodes[i - 1];
    // Interpolates between neighbours: with nodes 4 and 5 at 1000 and 1600, time 1150 gives 4 +
    // 150 / 600 = 4.25.
    return float(i - 1) + float(time - before->time) / float((*after)->time - before->time);
}
