#pragma once

#include "Classes/DataBase/IndicatorLineSetting.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"

#include <initializer_list>
#include <vector>

// Line settings of the cycles, in palette colours 0, 1, 2 and so on.
inline std::vector<IndicatorLineSetting> linesOf(std::initializer_list<int> cycles)
{
    std::vector<IndicatorLineSetting> lines;
    int colour = 0;
    for (int cycle : cycles)
        lines.emplace_back(colour++, cycle);
    return lines;
}

// One field of every line, as an int or a float.
template <class Value, class Field>
std::vector<Value> fieldOf(const std::vector<IndicatorLineSetting>& lines, Field IndicatorLineSetting::*field)
{
    std::vector<Value> values;
    for (const IndicatorLineSetting& line : lines)
        values.push_back(Value(line.*field));
    return values;
}

template <class Value, class Field>
std::vector<Value> fieldOf(const IndicatorBase& pane, Field IndicatorLineSetting::*field)
{
    std::vector<IndicatorLineSetting> lines;
    pane.getLineSettings(lines);
    return fieldOf<Value>(lines, field);
}

// The cycles of a pane's line settings.
inline std::vector<int> cyclesOf(const IndicatorBase& pane)
{
    return fieldOf<int>(pane, &IndicatorLineSetting::day);
}
