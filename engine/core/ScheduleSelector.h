#pragma once

#include "engine/core/Ref.h"

namespace engine {

// A member function of a timer's target that takes the elapsed seconds.
using ScheduleSelector = void (Ref::*)(float);

// The selector of a method of a class derived from Ref:
// scheduleSelector(&Clock::tick).
template <class T>
ScheduleSelector scheduleSelector(void (T::*method)(float))
{
    return static_cast<ScheduleSelector>(method);
}

}  // namespace engine
