/*
 * Runs the common pane steps for a type without supplying line values. create() builds the pane
 * and init() passes the stored type on to the base class. Settings then shape the title, while
 * computePoints and onDraw work on point lists made from no values.
 */
#include "Classes/UIModule/ChartWindow/Indicator/PlainIndicator.h"

#include "engine/core/Ref.h"

using namespace engine;

IndicatorBase* PlainIndicator::create(DrawingKLine* klineView, int width, int height, int type,
                                      const std::vector<IndicatorLineSetting>& settings)
{
    auto* indicator = new PlainIndicator(type);
    return autoreleasedIf(indicator, indicator->init(klineView, width, height, settings));
}

bool PlainIndicator::init(DrawingKLine* klineView, int width, int height,
                          const std::vector<IndicatorLineSetting>& settings)
{
    return initPane(klineView, width, height, m_plainType, settings);
}

int PlainIndicator::initSetting(const std::vector<IndicatorLineSetting>& settings)
{
    // Loading comes first because getParamText() below counts the loaded line settings; a failed
    // load returns 0.
    if (!loadLineSettings(settings, "PlainIndicator::initSetting"))
        return 0;
    return applySettings(getName() + getParamText(), true);
}

void PlainIndicator::computePoints(int mode, float progress)
{
    makePoints(mode, progress, {}, m_points);
}

void PlainIndicator::onDraw(const Mat4& transform, uint32_t)
{
    drawLines(transform, m_points);
}

std::string PlainIndicator::getParamText() const
{
    return lineCyclesText(int(m_lineSettings.size()));
}
