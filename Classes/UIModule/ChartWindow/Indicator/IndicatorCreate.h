#pragma once

#include "Classes/DataBase/IndicatorLineSetting.h"
#include "engine/core/Ref.h"

#include <vector>

class DrawingKLine;
class IndicatorBase;

// The create function of an indicator class made with its plain
// constructor, as the factory calls it: a new indicator initialised for the
// K-line view with the settings, autoreleased; null (and the object gone)
// when it cannot be initialised.
template <class Indicator>
IndicatorBase* makeIndicator(DrawingKLine* klineView, int width, int height, int /*type*/,
                               const std::vector<IndicatorLineSetting>& settings)
{
    auto* indicator = new Indicator();
    return engine::autoreleasedIf<IndicatorBase>(indicator, indicator->init(klineView, width, height, settings));
}
