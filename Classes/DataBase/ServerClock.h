#pragma once

#include <cstdint>

// The server's clock in seconds since 1970 (UTC), kept by the main thread:
// it starts at the local time of the program's start, is set from the
// server's replies and moves on by one each second of the main scene's clock.
// Every displayed time is this clock plus the display offset of the chosen
// time zone.

uint64_t getServerTime();
// The clock becomes seconds + 1, or the local time + 1 when seconds is not
// positive.
void setServerTime(int64_t seconds);
// The clock becomes the local time + 1.
void resetServerTime();
// Adds one second and gives the new clock.
uint64_t tickServerTime();
