#pragma once

#include "Classes/DataBase/IndicatorLineSetting.h"

#include <vector>

// The default line settings of every type, the one table that the
// indicators fall back to and the settings popups restore: each line of
// width 1 with its palette colour and cycle, in the indicator's line order.
// Empties the vector first; a type without lines (TRADING) or an id outside
// 1 to 30 leaves it empty.
void getIndicatorDefaultSettings(int type, std::vector<IndicatorLineSetting>& settings);

// The default lines of the technical-analysis levels overlay, which has no
// settings popup of its own.
void getTCPointDefaultSettings(std::vector<IndicatorLineSetting>& settings);
