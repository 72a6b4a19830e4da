#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"

#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCreate.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorEXPMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMACD.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorOSMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTimeSharing.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTrading.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/PlainIndicator.h"

namespace {

using Creator = IndicatorBase* (*)(DrawingKLine* klineView, int width, int height, int type,
                                   const std::vector<IndicatorLineSetting>& settings);

// The create function of each type, by id.
Creator creatorOf(int type)
{
    if (findIndicatorType(type) == nullptr)
        return nullptr;
    switch (type) {
    case INDICATOR_MA:
        return &createIndicator<IndicatorMA>;
    case INDICATOR_TRADING:
        return &createIndicator<IndicatorTrading>;
    case INDICATOR_MACD:
        return &createIndicator<IndicatorMACD>;
    case INDICATOR_OSMA:
        return &createIndicator<IndicatorOSMA>;
    case INDICATOR_EXPMA:
        return &createIndicator<IndicatorEXPMA>;
    case INDICATOR_TIMESHARING:
        return &createIndicator<IndicatorTimeSharing>;
    default:
        return &PlainIndicator::create;
    }
}

}  // namespace

IndicatorBase* IndicatorBase::createByType(DrawingKLine* klineView, int width, int height, int type,
                                           const std::vector<IndicatorLineSetting>& settings)
{
    const Creator create = creatorOf(type);
    IndicatorBase* indicator = create != nullptr ? create(klineView, width, height, type, settings) : nullptr;
    if (indicator == nullptr)
        return nullptr;
    const ChartWindow* pane = klineView != nullptr ? klineView->getChartWindow() : nullptr;
    SessionMgr::getInstance()->addIndicatorEvent(pane != nullptr ? pane->getCode() : "", indicator->getName());
    return indicator;
}

void IndicatorBase::install()
{
    ChartNeighbours::indicator = [](ChartWindow& pane, int type) -> IndicatorPane* {
        const engine::Size& size = pane.getContentSize();
        return createByType(pane.getKLineView(), int(size.width), int(size.height), type, {});
    };
}
