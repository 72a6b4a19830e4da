/*
 * Maps indicator type ids to create functions and connects them to the chart. createByType looks
 * an id up, has the matching class built and initialised, and reports the new indicator to the
 * session. install fills two function slots of ChartNeighbours: one sizes an indicator for a pane
 * and goes through createByType, the other copies RSI values out of a pane's indicators. A class
 * that is to be created by id needs both its include and its row in the table.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"

#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorABV.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorASI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBBI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBOLL.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCCI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCreate.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDKBY.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDKX.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDMI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorEXPMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorKDJ.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMACD.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMMV.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorOBV.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorOSMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorPBX.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRAIL.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorROC.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRS.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRSI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSAR.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSMMA.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSI.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTCPOINT.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTRIX.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTimeSharing.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTrading.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorVR.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorWMA.h"

#include <algorithm>
#include <utility>

namespace {

using Creator = IndicatorBase* (*)(DrawingKLine* klineView, int width, int height, int type,
                                   const std::vector<IndicatorLineSetting>& settings);

// The create function of every type.
const std::pair<int, Creator> kCreators[] = {
    {INDICATOR_KDJ, &makeIndicator<IndicatorKDJ>},
    {INDICATOR_CCI, &makeIndicator<IndicatorCCI>},
    {INDICATOR_RSI, &makeIndicator<IndicatorRSI>},
    {INDICATOR_RS, &makeIndicator<IndicatorRS>},
    {INDICATOR_DMI, &makeIndicator<IndicatorDMI>},
    {INDICATOR_ROC, &makeIndicator<IndicatorROC>},
    {INDICATOR_VR, &makeIndicator<IndicatorVR>},
    {INDICATOR_MA, &makeIndicator<IndicatorMA>},
    {INDICATOR_TRADING, &makeIndicator<IndicatorTrading>},
    {INDICATOR_MACD, &makeIndicator<IndicatorMACD>},
    {INDICATOR_OSMA, &makeIndicator<IndicatorOSMA>},
    {INDICATOR_EXPMA, &makeIndicator<IndicatorEXPMA>},
    {INDICATOR_TIMESHARING, &makeIndicator<IndicatorTimeSharing>},
    {INDICATOR_ABV, &makeIndicator<IndicatorABV>},
    {INDICATOR_OBV, &makeIndicator<IndicatorOBV>},
    {INDICATOR_ASI, &makeIndicator<IndicatorASI>},
    {INDICATOR_SI, &makeIndicator<IndicatorSI>},
    {INDICATOR_TRIX, &makeIndicator<IndicatorTRIX>},
    {INDICATOR_BBI, &makeIndicator<IndicatorBBI>},
    {INDICATOR_DKX, &makeIndicator<IndicatorDKX>},
    {INDICATOR_DKBY, &makeIndicator<IndicatorDKBY>},
    {INDICATOR_DMA, &makeIndicator<IndicatorDMA>},
    {INDICATOR_MMV, &makeIndicator<IndicatorMMV>},
    {INDICATOR_BOLL, &makeIndicator<IndicatorBOLL>},
    {INDICATOR_PBX, &makeIndicator<IndicatorPBX>},
    {INDICATOR_RAIL, &makeIndicator<IndicatorRAIL>},
    {INDICATOR_SMMA, &makeIndicator<IndicatorSMMA>},
    {INDICATOR_WMA, &makeIndicator<IndicatorWMA>},
    {INDICATOR_SAR, &makeIndicator<IndicatorSAR>},
    {INDICATOR_TCPOINT, &makeIndicator<IndicatorTCPOINT>},
};

// The create function of each type, by id; null for an id outside the
// table.
Creator creatorOf(int type)
{
    // The table is searched from the top, so its rows may stand in any order; were an id listed
    // twice, the first row would win.
    for (const auto& [id, create] : kCreators)
        if (id == type)
            return create;
    return nullptr;
}

} // namespace

// Returns null both for a type without a create function and for an indicator whose init fails, so
// callers cannot tell the two apart. A new indicator comes back autoreleased: a caller that means
// to keep it must retain it, for instance by adding it to a parent, before the pool is next
// drained.
IndicatorBase* IndicatorBase::createByType(DrawingKLine* klineView, int width, int height, int type,
                                           const std::vector<IndicatorLineSetting>& settings)
{
    const Creator create = creatorOf(type);
    IndicatorBase* indicator = create != nullptr ? create(klineView, width, height, type, settings) : nullptr;
    // Leaving here keeps failed creations out of the session's events and guards the getName call
    // below.
    if (indicator == nullptr)
        return nullptr;
    // View and pane may each be null: the pane is looked up only through a view, and its code is
    // read only through a pane.
    const ChartWindow* pane = klineView != nullptr ? klineView->getChartWindow() : nullptr;
    SessionMgr::getInstance()->addIndicatorEvent(pane != nullptr ? pane->getCode() : "", indicator->getName());
    return indicator;
}

// Must run before a chart creates indicators or reads RSI values through these slots. Neither
// lambda captures anything, so the slots depend on no object staying alive.
void IndicatorBase::install()
{
    ChartNeighbours::indicator = [](ChartWindow& pane, int type,
                                    const std::vector<IndicatorLineSetting>& lines) -> IndicatorPane* {
        DrawingKLine* view = pane.getKLineView();
        // The view's size is preferred, the pane's own serves when there is no view. The
        // conversion to int below drops the fraction, so a width of 320.7 becomes 320.
        const engine::Size size = view != nullptr ? view->getContentSize() : pane.getContentSize();
        return createByType(view, int(size.width), int(size.height), type, lines);
    };
    // The CSV export of a chart takes the first line of its first RSI pane.
    ChartNeighbours::rsiValues = [](ChartWindow& pane, std::vector<float>& values) {
        for (IndicatorPane* indicator : pane.getIndicators()) {
            // The cast gives null for an indicator of another class, and the search goes on to the
            // next one.
            const auto* rsi = dynamic_cast<const IndicatorRSI*>(indicator);
            if (rsi == nullptr)
                continue;
            const RSICalculator& calculator = rsi->getCalculator();
            const std::vector<float>& line = calculator.getLine(0);
            // The length is the smaller of the line's size and the number of computed bars, so the
            // end iterator cannot pass the end of the line. With 200 values and 150 computed bars,
            // the first 150 are copied. The assignment replaces what the caller's vector held.
            values.assign(line.begin(), line.begin() + long(std::min(line.size(), size_t(calculator.getBarCount()))));
            // Finding the pane is what counts: with no bars computed the result is still true,
            // with an empty vector.
            return true;
        }
        // Without an RSI pane the caller's vector is left as it was.
        return false;
    };
}
