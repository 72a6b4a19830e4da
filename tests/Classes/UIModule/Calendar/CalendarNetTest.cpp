#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

struct PubTimeCase {
    const char* text;
    int64_t seconds;
};

} // namespace

// Exchange time (UTC+8) whatever the machine's zone; the separators are not
// read, and a short text reads 0 where it ends.
TEST(CalendarNet, ParsePubTimeReadsExchangeTime)
{
    const PubTimeCase cases[] = {
        {"2024-03-05 10:30:15", 1709605815},
        {"2024-03-05 10.30.15", 1709605815},
        {"2024-03-05 00:00:00", 1709568000},
        {"2024-03-05", 1709568000},
        {"2024-03-05 10", 1709604000},
        {"2020-01-05 09:31:02", 1578187862},
    };
    for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai"}) {
        ZoneGuard scope(zone);
        for (const PubTimeCase& entry : cases)
            EXPECT_EQ(CalendarNet::parsePubTime(entry.text), entry.seconds) << zone << " " << entry.text;
    }
}

// A text cut anywhere reads no byte past its end.
TEST(CalendarNet, ParsePubTimeOnCutTexts)
{
    const std::string whole = "2024-03-05 10:30:15";
    for (size_t length = 0; length <= whole.size(); ++length) {
        const std::string cut = whole.substr(0, length);
        CalendarNet::parsePubTime(cut);
    }
    EXPECT_EQ(CalendarNet::parsePubTime("2024-03-05 10:30:1"), 1709605801);
}
