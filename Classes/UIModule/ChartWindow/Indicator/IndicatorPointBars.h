#pragma once

#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Whether the i-th visible bar gives a point of an indicator's lines: the
// first and the last always, the others when their start time is a multiple
// of the K-line view's point step.
inline bool isPointBar(const std::vector<KLineNode*>& visible, size_t i, int step)
{
    return i == 0 || i + 1 == visible.size() || step <= 1 || visible[i]->time % uint32_t(step) == 0;
}
