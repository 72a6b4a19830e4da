#pragma once

#include "Classes/Common/DateTimeText.h"

#include <cstdint>

// The exchange's clock, China time (UTC+8 all year), computed from UTC
// whatever the machine's own zone is.

// The calendar fields of the instant on the exchange's clock.
LocalTime exchangeTimeFields(int64_t seconds);
// The instant of the exchange-clock date and time; fields out of range carry
// over (month 13 is January of the next year, day 0 the last of the month
// before).
int64_t exchangeTimeSeconds(int year, int month, int day, int hour, int minute, int second);
