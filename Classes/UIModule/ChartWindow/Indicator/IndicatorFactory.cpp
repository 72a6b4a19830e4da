#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"

#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCCI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDMI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorKDJ.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorROC.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRS.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRSI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorVR.h"
#include "Classes/UIModule/ChartWindow/Indicator/PlainIndicator.h"

namespace {

using Creator = IndicatorBase* (*)(DrawingKLine* klineView, int width, int height, int type,
                                   const std::vector<IndicatorLineSetting>& settings);

// The create function of an indicator class, which knows its own type.
template <class Indicator>
IndicatorBase* createIndicator(DrawingKLine* klineView, int width, int height, int,
                               const std::vector<IndicatorLineSetting>& settings)
{
    return Indicator::create(klineView, width, height, settings);
}

// The create function of each type, by id.
Creator creatorOf(int type)
{
    if (findIndicatorType(type) == nullptr)
        return nullptr;
    switch (type) {
    case INDICATOR_KDJ:
        return &createIndicator<IndicatorKDJ>;
    case INDICATOR_CCI:
        return &createIndicator<IndicatorCCI>;
    case INDICATOR_RSI:
        return &createIndicator<IndicatorRSI>;
    case INDICATOR_RS:
        return &createIndicator<IndicatorRS>;
    case INDICATOR_DMI:
        return &createIndicator<IndicatorDMI>;
    case INDICATOR_ROC:
        return &createIndicator<IndicatorROC>;
    case INDICATOR_VR:
        return &createIndicator<IndicatorVR>;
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
