#include "Classes/UIModule/ChartWindow/Indicator/PlainIndicator.h"

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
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
    const IndicatorTypeInfo* info = findIndicatorType(m_type);
    const int count = IndicatorBase::initSetting(checkedSettings(settings, "PlainIndicator::initSetting"));
    if (info == nullptr || count != info->lineCount) {
        APPLOG(applog::LOG_LEVEL_INFO, "ma init form setting failed!");
        return 0;
    }
    setTitle(getName() + getParamText());
    computeAll();
    setViewSize(int(getContentSize().width), int(getContentSize().height));
    return count;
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
    if (m_lineSettings.empty())
        return "";
    std::string text = "(";
    for (size_t i = 0; i < m_lineSettings.size(); ++i) {
        if (i > 0)
            text += ",";
        text += std::to_string(m_lineSettings[i].day);
    }
    return text + ")";
}
