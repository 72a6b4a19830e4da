/*
 * Lays out and zooms an overlay's bars without the host view's input handling or clamping. The
 * owning pane sets zoom and origin from outside; setOriginX flags the layout as pending, and
 * update or an immediate layout call carries it out. Moving the origin right of zero also makes
 * the pane ask for more history.
 */
#include "Classes/UIModule/ChartWindow/SuperimDrawinKLine.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/BarStore.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/HistoryFileLoader.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

// With this many bars or fewer the newest history files are asked for.
constexpr size_t kFewBars = 10;

}  // namespace

SuperimDrawinKLine* SuperimDrawinKLine::create(ChartWindow* overlay)
{
    auto* view = new SuperimDrawinKLine(overlay);
    return autoreleasedIf(view, view->init());
}

SuperimDrawinKLine::SuperimDrawinKLine(ChartWindow* overlay) : DrawingKLine(overlay, true)
{
}

void SuperimDrawinKLine::onEnter()
{
    // Called in place of DrawingKLine::onEnter, whose listeners are not wanted here.
    DrawingView::onEnter();
}

void SuperimDrawinKLine::update(float dt)
{
    ChartWindow* overlay = getChartWindow();
    if (overlay != nullptr && overlay->isAnimating())
        return;
    // The flags are tested before runPendingLayout does the work they stand for, so the frame is
    // marked as changed whenever there is something to lay out.
    if (m_needsLayout || m_needsRange)
        ChangeMark::mark();
    runPendingLayout();
    m_decorations->update(dt);
}

void SuperimDrawinKLine::applyZoom(KLineScaleTween* record)
{
    const float s = Quorvan::UIScale;
    applyZoomSpacing(record);
    const float half = m_zoom * s * 0.5f;
    // Half widths at scale 1: zoom 1 gives half = 0.5 and the minimum 0.5; zoom 4 gives half = 2
    // and a candle half width of 3.
    m_candleHalfWidth = 0.5f * s >= half ? 0.5f * s : half * 1.5f;
    if (record != nullptr && record->done)
        springBack();
}

bool SuperimDrawinKLine::setOriginX(float x, bool keepZoom)
{
    m_originX = x;
    ChartWindow* overlay = getChartWindow();
    // A positive origin leaves empty room before the first bar, which older bars could fill.
    if (x > 0) {
        if (m_loadingMarker != nullptr) {
            m_loadingMarker->setPositionX(x);
            m_loadingMarker->setVisible(false);
        }
        const std::vector<KLineNode*>* nodes = getNodeStore();
        if (overlay != nullptr) {
            const bool fewBars = nodes == nullptr || nodes->size() <= kFewBars;
            // With ten bars or fewer the search starts from the newest time; otherwise it
            // continues backward from the oldest time already asked for.
            const uint32_t time = fewBars ? BarStore::kNewestTime : overlay->getOldestAskedTime();
            // The host lines this view up every frame: only a query that can
            // bring something new goes, not the same one again and again.
            if (overlay->getHistory().wouldRequest(time))
                overlay->requestHistoryFileOfTime(time, HistoryFileLoader::kBackward);
        }
    } else if (m_loadingMarker != nullptr) {
        m_loadingMarker->setVisible(false);
        m_loadingMarker->setPositionX(0);
    }
    if (!keepZoom && hasNodes())
        applyZoom(nullptr);
    m_needsLayout = m_needsRange = true;
    // A pinned view is laid out at once; others wait for the next update.
    if (m_pinned)
        layoutVisibleBars();
    m_decorations->onOriginMoved();
    return false;
}
