/*
 * Keeps the clock in one function-local static that is set from the program's start time on first
 * use.
 */
#include "Classes/DataBase/ServerClock.h"

#include "Classes/Common/GlobalTables.h"

#include <ctime>

namespace {

uint64_t& serverClock()
{
    static uint64_t clock = uint64_t(Quorvan::ProgramStartTime);
    return clock;
}

} // namespace

uint64_t getServerTime()
{
    return serverClock();
}

void setServerTime(int64_t seconds)
{
    // setServerTime(100) gives 101; 0 or -1 takes the local time and adds the same second.
    serverClock() = uint64_t(seconds > 0 ? seconds : int64_t(time(nullptr))) + 1;
}

void resetServerTime()
{
    setServerTime(0);
}

uint64_t tickServerTime()
{
    return ++serverClock();
}
