#pragma once

#include "Classes/DataBase/ExchangeTime.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

// The instant of a date and time on the exchange's clock (UTC+8).
inline uint32_t beijing(int year, int month, int day, int hour, int minute, int second = 0)
{
    return uint32_t(exchangeTimeSeconds(year, month, day, hour, minute, second));
}

// Tests that run under several machine time zones: the exchange's clock
// gives the same answers in all of them.
class InEveryZone : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { tzset(); }

private:
    ScopedEnv m_zone{"TZ", GetParam()};
};

#define ZONED_SUITE(suite) \
    INSTANTIATE_TEST_SUITE_P(Zones, suite, testing::Values("UTC", "America/New_York", "Asia/Shanghai"))
