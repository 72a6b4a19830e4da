/*
 * Saves a pane's layout into a template record and applies such a record to a pane. Applying
 * settles the period first, then replaces the chart type, indicators, zoom and candle colours, and
 * lays the views out last, once the new indicators are in place.
 */
#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/DataBase/CandleColour.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"

using namespace engine;

namespace {

// Above every period id: the template's period is always requested.
constexpr int kForcedPeriod = 999;
constexpr int kFirstPeriod = 1;
constexpr int kCandleColours = 3;

}  // namespace

void ChartWindow::fillLayoutTemplate(ChartLayoutTemplate& record)
{
    record.code = m_code;
    record.chartT = m_chartType;
    record.timeT = m_chartPeriod;
    record.inUse = m_inUse;
    record.infoPosAnchX = m_infoAnchorX;
    record.infoPosAnchY = m_infoAnchorY;
    record.indicators = indicatorRecords();
    // Without a view, the record keeps whatever zoom and colours the caller put in it.
    if (m_klineView == nullptr)
        return;
    record.scaleX = m_klineView->getZoom();
    record.barup = m_klineView->getCandleColor(0);
    record.bardown = m_klineView->getCandleColor(1);
    record.forecast2 = m_klineView->getCandleColor(2);
}

void ChartWindow::applyLayoutTemplate(const ChartLayoutTemplate& record, bool applyPeriod, bool forceRequest)
{
    // A template for any period (-1), or a record without one, keeps the
    // pane's.
    if (applyPeriod && record.timeT >= kFirstPeriod && ChartPeriods::isValid(record.timeT)) {
        // applyPeriod sends no request when the period is unchanged; with 999 as the current one,
        // even a record holding the pane's own period counts as a change.
        if (forceRequest)
            m_chartPeriod = kForcedPeriod;
        changePeriod(record.timeT, true);
    }
    setChartType(record.chartT);
    removeAllIndicators();
    if (m_klineView != nullptr)
        m_klineView->setZoom(record.scaleX, m_klineView->getVerticalScale());
    for (const TemplateIndicator& indicator : record.indicators)
        addIndicator(indicator.type, indicator.lines, indicator.hPercent);
    if (m_klineView != nullptr) {
        // The order must match the indices read in fillLayoutTemplate: 0 barup, 1 bardown, 2
        // forecast2.
        const Color4F* colours[kCandleColours] = {&record.barup, &record.bardown, &record.forecast2};
        for (int i = 0; i < kCandleColours; ++i)
            m_klineView->setCandleColor(candleColourBytes(*colours[i]), i);
        m_klineView->setOriginX(m_klineView->getPlotOrigin().x + 1, false);
    }
    // Tested after the period step, so it holds for a period just applied as well as for one kept.
    if (m_chartPeriod == ChartPeriods::kTimeSharing)
        clearSuperimposedCharts();
    if (forceRequest)
        refreshTechnicalLevels();
    layoutViews(int(getContentSize().width), int(getContentSize().height));
}
