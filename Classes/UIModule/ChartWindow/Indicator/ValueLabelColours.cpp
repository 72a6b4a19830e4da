/*
 * Colours value labels from the line settings, paired by position.
 */
#include "Classes/UIModule/ChartWindow/Indicator/ValueLabelColours.h"

#include "engine/scene/Label.h"

using namespace engine;

void colourValueLabels(const std::vector<Label*>& labels, const std::vector<IndicatorLineSetting>& settings)
{
    for (size_t i = 0; i < labels.size() && i < settings.size(); ++i) {
        const Color4F& c = settings[i].color;
        // A null label still uses up its setting, so later pairs stay aligned; a component of 0.5
        // becomes 127.
        if (labels[i] != nullptr)
            labels[i]->setColor(Color3B(uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255)));
    }
}
