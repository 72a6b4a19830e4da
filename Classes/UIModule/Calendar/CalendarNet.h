#pragma once

#include <cstdint>
#include <string>

// The economic calendar's web client. What exists of it so far is its
// reader of the servers' date-time texts, which the bank and order pages
// share.
class CalendarNet {
public:
    // The instant of "YYYY-MM-DD HH:MM:SS" in the exchange's time (UTC+8,
    // whatever the machine's zone), in seconds since 1970. The numbers are
    // read at the positions 0, 5, 8, 11, 14 and 17, each as far as its
    // digits go; the separators are not examined, and a position past the
    // end of a short text reads 0.
    static int64_t parsePubTime(const std::string& text);
};
