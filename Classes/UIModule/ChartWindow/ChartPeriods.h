#pragma once

#include <cstdint>

// The 23 chart periods of a pane (ids 0 to 22): minutes per bar, the data
// period that the pane subscribes to and asks history for, and whether the
// server serves the bars or the pane builds them from data-period bars.
// Clock arithmetic is on the exchange's clock (UTC+8), whatever the
// machine's zone.
class ChartPeriods {
public:
    static constexpr int kCount = 23;
    // The intraday line of one day, made of served 1-minute bars.
    static constexpr int kTimeSharing = 22;
    static constexpr uint32_t kDaySeconds = 86400;

    // Whether the id names a period (0 to 22).
    static bool isValid(int period);
    // Minutes per bar; 0 for period 0 and for an id out of range. Quarterly
    // keeps 172,800: it is the key under which the drawings are stored.
    static int minutes(int period);
    // The period asked of the server: 0-9 themselves, 10-12 1, 13-15 2,
    // 16-21 4, 22 1; -1 for an id out of range.
    static int dataPeriod(int period);
    // Built on the client (10 to 21) rather than served.
    static bool isBuilt(int period);
    // Daily, weekly, monthly, quarterly and yearly bars (5 to 9).
    static bool isDaily(int period);
    // Daily and longer bars are never filtered by trading session.
    static bool skipsSessionFilter(int period) { return isDaily(period); }

    // The start of the built bar that a source bar starting at `time` belongs
    // to: the exchange-clock time floored to the period's multiple of minutes
    // (10-15) or hours (16-21), seconds always cleared; the arithmetic wraps
    // at 32 bits. The current server time when the exchange-clock time wraps
    // to exactly 0.
    static uint32_t barKey(int period, uint32_t time);
    // Midnight on the exchange's clock of the day that holds the time.
    static uint32_t dayStart(uint32_t time);
};
