#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTimeSharing.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/TimeSharingCalculator.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

constexpr int kLowestCycle = 5;
constexpr int kHighestCycle = 300;

}  // namespace

IndicatorTimeSharing::IndicatorTimeSharing() : IndicatorTimeSharing(std::make_unique<TimeSharingCalculator>()) {}

// The base is built before m_average, so it gets the calculator by reference while the parameter
// still owns it. Moving the pointer afterwards leaves the heap object where it is, so that
// reference stays good.
IndicatorTimeSharing::IndicatorTimeSharing(std::unique_ptr<TimeSharingCalculator> average)
    : LineOverlay(*average), m_average(std::move(average))
{
    // One list for the one line; computePoints indexes m_points[0] without a check.
    m_points.resize(1);
}

IndicatorTimeSharing::~IndicatorTimeSharing() = default;

bool IndicatorTimeSharing::init(DrawingKLine* klineView, int width, int height,
                                const std::vector<IndicatorLineSetting>& settings)
{
    if (!buildOverlay(klineView, width, height, INDICATOR_TIMESHARING))
        return false;
    return initSetting(settings) == 1;
}

int IndicatorTimeSharing::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    if (!loadLineSettings(settings, "IndicatorTimeSharing::initSetting"))
        return 0;
    m_cycle = clampCycle(0, kLowestCycle, kHighestCycle);
    colourValueLabels(1);
    char title[32];
    std::snprintf(title, sizeof title, "TIME(%d)", m_cycle);
    return applySettings(title, true);
}

void IndicatorTimeSharing::setViewSize(int width, int height)
{
    placeOverlay(width, height);
}

void IndicatorTimeSharing::computePoints(int mode, float progress)
{
    // A progress above 1 keeps the points of the last layout, since the return comes before the
    // clear.
    if (!hasVisibleNodes() || progress > 1)
        return;
    std::vector<Vec2>& points = m_points[0];
    points.clear();
    forEachPointBar([&](const KLineNode& node, float x) {
        points.emplace_back(x, valueToY(mode, double(m_values->getValue(0, node.index))));
    });
}

void IndicatorTimeSharing::updateValueLabels(KLineNode* node)
{
    showValueLabels(node, m_values->getBarCount(), [this](int label, int index) {
        // Only label 0 has a value; any other gets an empty text.
        if (label != 0)
            return std::string();
        return formatIndicatorValue(LanguageDataBase::getText("average"), double(m_values->getValue(0, index)));
    });
}
