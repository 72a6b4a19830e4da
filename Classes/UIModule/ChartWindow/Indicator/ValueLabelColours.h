#pragma once

#include "Classes/DataBase/IndicatorLineSetting.h"

#include <vector>

namespace engine {
class Label;
}

// Each value label takes the colour of the line setting of its place (each
// component × 255, truncated); labels beyond the settings keep theirs.
void colourValueLabels(const std::vector<engine::Label*>& labels, const std::vector<IndicatorLineSetting>& settings);
