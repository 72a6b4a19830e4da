/*
 * Keeps the horizontal state of a bar chart and moves it by zoom, scroll, fling and new data. The
 * zoom gives the bar spacing, the spacing times the number of bars gives the total width, and the
 * origin is the x of bar 0. Changes mostly just raise m_needsLayout and m_needsRange, and update
 * serves them once a frame after it has stepped the fling and the scroll. A bar store comes in
 * through setNodes; clearView belongs before its replacement, because the view keeps raw node
 * pointers.
 */
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"

#include "Classes/Actions/EXDelayFuncF.h"
#include "Classes/Actions/EXDelayFuncI.h"
#include "Classes/Actions/ExScaleKLine.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/AreaChart.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/HistoryFileLoader.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/DrawLineNode.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/Hide.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Both limits are fractions of the view's width applied by setOriginX: at a width of 1000 the
// first bar stays at or left of 800, and the end of the bars at or right of 200.
constexpr float kFirstBarLimit = 0.8f;   // the first bar at most at 80 % of the width
constexpr float kRightEndLimit = 0.2f;   // the right end at least at 20 %
constexpr float kKeyScrollLimit = 0.25f; // the arrow key towards the newest bars
constexpr float kTimeSharingMinZoom = 1.3f;
constexpr float kZoomSeconds = 0.2f;
constexpr float kSpringBackDelay = 0.08f;
constexpr float kFlingDecay = 0.92f;
constexpr float kFlingStop = 12;
constexpr float kScrollFrames = 18;
constexpr float kKeyScrollStep = 100;
constexpr float kHistorySlideSeconds = 0.5f;

}  // namespace

DrawingKLine* DrawingKLine::create(ChartWindow* pane)
{
    auto* view = new DrawingKLine(pane, false);
    return autoreleasedIf(view, view->init());
}

DrawingKLine::DrawingKLine(ChartWindow* pane, bool superimposed) : m_pane(pane), m_superimposed(superimposed)
{
    m_isKLineView = true;
    // No zoom is running yet. With done false, isZoomAnimating would hold back the zoom actions,
    // and updateNode would not shift the view for a new bar.
    m_tween.done = true;
    m_originX = 50 * Quorvan::UIScale;
    m_wickWidth = int(Quorvan::UIScale);
}

bool DrawingKLine::init()
{
    if (!DrawingView::init())
        return false;
    setCandleColor(Color3B(232, 83, 74), 0);
    setCandleColor(Color3B(42, 171, 62), 1);
    setCandleColor(Color3B(102, 102, 102), 2);
    m_area = AreaChart::create("res/bg/lineTypeBg.png", this);
    if (m_area != nullptr) {
        m_area->setVisible(false);
        addChild(m_area, 0);
    }
    m_lineNode = DrawLineNode::create();
    m_lineNode->setVisible(false);
    if (m_area != nullptr)
        m_lineNode->addLine(&m_area->getLine());
    addChild(m_lineNode, 0);
    const float s = Quorvan::UIScale;
    m_loadingMarker = Sprite::create("res/bg/loadingLeft.png");
    if (m_loadingMarker != nullptr) {
        m_loadingMarker->setAnchorPoint(Vec2(1, 0));
        m_loadingMarker->setOpacity(130);
        m_loadingMarker->setScale(s);
        m_loadingMarker->setPosition(0, 22 * s);
        m_loadingMarker->setVisible(false);
        addChild(m_loadingMarker, 0);
    }
    // A band of the history's colour that sweeps from the loading marker to
    // the left edge when older bars arrive.
    m_historySlide = Sprite::create();
    m_historySlide->setTextureRect(Rect(0, 0, 500, 500));
    m_historySlide->setColor(SkinDataBase::getInstance()->getCurSkinColor()[6]);
    // Anchored at its right edge, the band covers what lies left of its x, so at x 0 it has left
    // the view entirely.
    m_historySlide->setAnchorPoint(Vec2(1, 0));
    m_historySlide->setPositionX(200);
    m_historySlide->setVisible(false);
    addChild(m_historySlide, 1);
    m_decorations = std::make_unique<KLineDecorations>(*this);
    setClickEventsWanted(true);
    // The tools exist only for a pane that wants them and once a maker is registered, so m_tools
    // can stay null for the view's whole life and its users test it.
    if (m_pane != nullptr && m_pane->wantsDrawingTools() && ChartNeighbours::drawingTools)
        m_tools.reset(ChartNeighbours::drawingTools(*this, *m_pane));
    return true;
}

DrawingKLine::~DrawingKLine()
{
    // Both were made with a reference to this view, so they go while its fields still exist, not
    // during the destruction of the members.
    m_decorations.reset();
    m_tools.reset();
}

void DrawingKLine::applySkin()
{
    m_decorations->applySkin();
}

// ---- showing and clearing

void DrawingKLine::showView()
{
    // A second call would schedule update again; m_shown pairs each scheduling with one hideView.
    if (m_shown)
        return;
    m_shown = true;
    // Its steps mostly find nothing to do; those that move or lay out the
    // view mark the change.
    getScheduler()->scheduleQuietPerFrame([this](float dt) { update(dt); }, this, 0, !isRunning(),
                                          [this] { return secondsUntilWork(); });
    setVisible(true);
    setEventsEnabled(true);
    if (m_tools != nullptr)
        m_tools->enablePropertyBar();
    m_decorations->onShown(true);
}

void DrawingKLine::hideView()
{
    if (!m_shown)
        return;
    m_shown = false;
    // Layout and range flags raised while hidden stay set, and the first update after the next
    // showView serves them.
    unscheduleUpdate();
    setVisible(false);
    setEventsEnabled(false);
    if (m_tools != nullptr)
        m_tools->disablePropertyBar();
    m_decorations->onShown(false);
}

void DrawingKLine::clearView(bool keepLabels)
{
    // The view drops its own copies of the node pointers, but m_nodes stays as it is until
    // setNodes replaces it.
    m_visibleNodes.clear();
    m_anchorNode = nullptr;
    if (m_area != nullptr) {
        m_area->getLine().points.clear();
    }
    // With m_userMoved false again, the next onBarsAdded puts the end of the bars at 80 % of the
    // width instead of keeping the place the user had chosen.
    m_touchActive = m_jumpShown = m_userMoved = false;
    if (m_pane != nullptr)
        m_pane->setHistoryMode(0);
    m_originX = 50 * Quorvan::UIScale;
    stopActionByTag(kHistorySlideTag);
    m_historySlide->setVisible(false);
    stretchVertically(-1);
    if (m_tools != nullptr)
        m_tools->resetState();
    m_touches.clear();
    m_pinching = false;
    stopActionByTag(kLongPressTag);
    m_risingLines.clear();
    m_fallingLines.clear();
    m_risingTriangles.clear();
    m_fallingTriangles.clear();
    m_decorations->onCleared(keepLabels);
}

bool DrawingKLine::isHistorySlideShown() const
{
    return m_historySlide->isVisible();
}

void DrawingKLine::slideHistory(float fromX)
{
    m_historySlide->setPositionX(fromX);
    m_historySlide->setVisible(true);
    FiniteTimeAction* move = MoveTo::create(kHistorySlideSeconds, Vec2(0, m_historySlide->getPositionY()));
    FiniteTimeAction* hide = Hide::create();
    if (move == nullptr || hide == nullptr)
        return;
    Action* slide = Sequence::createWithTwoActions(move, hide);
    slide->setTag(kHistorySlideTag);
    // A slide still running would go on moving the band along with the new one, so it is stopped
    // first.
    m_historySlide->stopActionByTag(kHistorySlideTag);
    m_historySlide->runAction(slide);
}

void DrawingKLine::setNodes(std::vector<KLineNode*>* nodes)
{
    m_nodes = nodes;
    // The visible list, the zoom's anchor bar and the marked price extremes can point at nodes of
    // the former store, so they are dropped together with it.
    m_visibleNodes.clear();
    m_anchorNode = nullptr;
    m_decorations->onPriceExtremes(nullptr, nullptr);
    updateTotalWidth();
    m_needsLayout = m_needsRange = true;
}

void DrawingKLine::updateTotalWidth()
{
    // An empty store counts as one view width, so the bounds in setOriginX still have an extent to
    // work with.
    m_totalWidth = hasNodes() ? float(m_nodes->size()) * m_barSpacing : getContentSize().width;
}

void DrawingKLine::setMinutesPerBar(int minutes)
{
    m_minutesPerBar = minutes;
    if (m_tools != nullptr)
        m_tools->setPeriodKey(minutes);
}

float DrawingKLine::minZoom() const
{
    // Slightly below the resting minimum of springBack, as maxZoom is above its maximum. With a
    // ChartScale of 1 the zoom can reach 0.995 or 32 and then returns to 1 or 30.
    return 0.995f * Quorvan::ChartScale;
}

float DrawingKLine::maxZoom() const
{
    return 32 * Quorvan::ChartScale;
}

// ---- size and zoom

void DrawingKLine::setViewSize(int width, int height)
{
    if (m_pane != nullptr) {
        // Overlays are sized and placed before the test for an unchanged size, so they follow the
        // view's position even when its size stays the same.
        for (IndicatorPane* indicator : m_pane->getIndicators()) {
            if (indicator->isOverlay()) {
                indicator->setViewSize(Size{float(width), float(height)});
                indicator->getNode()->setPosition(getPosition());
            }
        }
    }
    const Size size{float(width), float(height)};
    if (size.equals(getContentSize()))
        return;
    DrawingView::setViewSize(width, height);
    // The price band takes the middle 60 % of the height: at 500 it is 300 high, from 100 at the
    // bottom to 400 at the top.
    m_plotSize = Size(size.width, 0.6f * size.height);
    m_plotBottom = 0.2f * size.height;
    m_plotTop = m_plotSize.height + m_plotBottom;
    m_historySlide->setTextureRect(Rect(0, 0, size.width, size.height));
    updateTotalWidth();
    m_lineNode->setContentSize(size);
    if (m_area != nullptr)
        m_area->setAreaSize(width, height, 0);
    m_originY = size.height / 2;
    m_needsLayout = m_needsRange = true;
    m_tween.done = true;
    if (m_tools != nullptr)
        m_tools->resize(width, height);
    m_decorations->onViewSized(width, height);
    if (m_pane != nullptr)
        m_pane->syncSuperimposed(width, height);
}

void DrawingKLine::applyZoom(KLineScaleTween* tween)
{
    const float s = Quorvan::UIScale;
    applyZoomSpacing(tween);
    const float half = m_zoom * s * 0.5f;
    // With a UIScale of 1, zoom 2 gives a half of 1 and a half-width of 1, while zoom 6 gives a
    // half of 3 and a half-width of 4.5.
    m_candleHalfWidth = half <= s ? s : 1.5f * half;
    if (hasNodes()) {
        if (tween != nullptr) {
            const int anchorIndex = m_anchorNode != nullptr ? m_anchorNode->index : 0;
            tween->step = m_barSpacing;
            // The origin is worked out again from the anchor bar at the new spacing, which keeps
            // that bar in place. The true keeps setOriginX from calling applyZoom again from
            // within itself.
            setOriginX(tween->offsetAt(float(anchorIndex + m_anchorExtraBars)), true);
        }
        m_needsLayout = true;
    }
    // While a zoom animation runs, done is false and the return to the resting range waits, so the
    // two do not compete for the zoom.
    if (m_tween.done)
        springBack();
}

void DrawingKLine::applyZoomSpacing(const KLineScaleTween* tween)
{
    const float s = Quorvan::UIScale;
    if (tween != nullptr)
        m_zoom = tween->current;
    m_zoom = std::clamp(m_zoom, minZoom(), maxZoom());
    // The spacing has three pieces. With a UIScale of 1, zoom 1 gives d = 2.5 and a spacing of
    // 1.75 * 2.5 - 3.375 = 1, zoom 1.8 gives 4.5 by the second and the third piece alike, so
    // nothing jumps there, and zoom 6 gives 15.
    const float d = m_zoom * 2.5f * s;
    if (d < 0.8f * s)
        m_barSpacing = 0.8f * s;
    else if (d <= 4.5f * s)
        m_barSpacing = 1.75f * d - 3.375f * s;
    else
        m_barSpacing = d;
    m_wickWidth = int((m_zoom >= 14 ? 2 : 1) * s);
    updateTotalWidth();
}

void DrawingKLine::springBack()
{
    const float base = Quorvan::ChartScale;
    float target = 0;
    if (m_zoom < base)
        target = base;
    else if (m_zoom > 30 * base)
        target = 30 * base;
    else
        return;
    // Each call replaces the delay still pending, so a run of zoom changes springs back only after
    // the last of them.
    stopActionByTag(kZoomTag);
    if (Action* delay = EXDelayFuncF::create(kSpringBackDelay, &DrawingKLine::zoomTo, target)) {
        delay->setTag(kZoomTag);
        runAction(delay);
    }
}

void DrawingKLine::zoomTo(float target)
{
    if (!hasNodes())
        return;
    // The time-sharing period has a higher lower bound, so a spring back to a smaller target ends
    // at 1.3 there.
    if (m_period == kTimeSharingPeriod && target < kTimeSharingMinZoom)
        target = kTimeSharingMinZoom;
    // The record is filled before the action is made, since the action steps m_tween from these
    // values.
    anchorZoomAtCursor(kZoomSeconds, target);
    if (target != m_zoom) {
        stopActionByTag(kZoomTag);
        if (Action* action = ExScaleKLine::create(&m_tween, [this](KLineScaleTween* tween) { applyZoom(tween); })) {
            action->setTag(kZoomTag);
            runAction(action);
        }
        return;
    }
    // anchorZoomAtCursor has just marked the tween as running. As no action starts when the zoom
    // is already at its target, it is closed here, or isZoomAnimating would stay true.
    m_tween.done = true;
    applyZoom(nullptr);
}

void DrawingKLine::anchorZoomAtCursor(float seconds, float target)
{
    float snapped = m_cursorX;
    barIndexAtX(m_cursorX, &snapped);
    m_anchorNode = nodeAtX(m_cursorX, &m_anchorExtraBars);
    m_tween.duration = seconds;
    m_tween.from = m_zoom;
    m_tween.to = target;
    m_tween.done = false;
    m_tween.current = m_zoom;
    // The record holds the x of the bar under the cursor and its distance from the origin: a bar
    // at 350 with the origin at 50 gives 300.
    m_tween.basePosition = snapped;
    m_tween.viewValue = snapped - m_originX;
    m_targetZoom = target;
}

bool DrawingKLine::isZoomAnimating() const
{
    return !m_tween.done;
}

void DrawingKLine::setZoom(float zoom, float verticalScale)
{
    m_zoom = zoom;
    m_verticalScale = verticalScale;
    // The bar spacing, the candles and both grids follow the zoom: a stored
    // zoom set before the bars arrive would otherwise keep the spacing of the
    // last reset, and the grids' steps (chosen by zoom, measured in spacings)
    // could grow taller than the pane.
    applyZoom(nullptr);
}

void DrawingKLine::setPeriod(int period)
{
    m_period = period;
    // Only the zoom is raised here; the spacing and candle widths follow at the next applyZoom,
    // such as the one in resetView or setZoom.
    if (period == kTimeSharingPeriod && m_zoom < kTimeSharingMinZoom)
        m_zoom = kTimeSharingMinZoom;
}

void DrawingKLine::onPeriodChanged()
{
    // A view that has not been sized yet has width 0, and the bounds would work on that, so the
    // origin is left alone.
    if (getContentSize().width > 0)
        setOriginX(kFirstBarLimit * getContentSize().width, true);
    m_visibleLow = m_rangeLow = 0;
    m_visibleHigh = m_rangeHigh = 1;
    m_decorations->hideLastPrice();
    if (m_tools != nullptr) {
        m_tools->setPeriodKey(m_minutesPerBar);
        m_tools->beginLoad();
    }
}

void DrawingKLine::resetView()
{
    m_visibleLow = m_rangeLow = 0;
    // The range of 0 to 1 stands in until prices are known and keeps the span from being zero.
    m_visibleHigh = m_rangeHigh = 1;
    m_midPrice = 0;
    m_flingVelocity = 0;
    m_scrollStep = 0;
    m_targetZoom = 10;
    m_dragging = m_flinging = m_needsRange = m_userMoved = false;
    m_wheelCount = 0;
    m_needsLayout = true;
    m_touches.clear();
    m_pinching = false;
    m_decorations->hideLastPrice();
    m_decorations->loadInfoTemplates();
    // The zoom stays: the bar spacing and the candle widths are the zoom's
    // (both grids step by the spacing).
    applyZoom(nullptr);
}

// ---- horizontal origin

bool DrawingKLine::setOriginX(float x, bool keepZoom)
{
    const float width = getContentSize().width;
    const bool movedRight = x > m_originX;
    m_originX = x;
    const float forecast = m_tools != nullptr ? float(m_tools->getForecastBarCount()) * m_barSpacing : 0;
    const float extent = m_totalWidth + forecast;
    bool clamped = false;
    bool movedRightAfter = movedRight;
    // The cases exclude one another and the first that fits wins. With a width of 1000, 3000 of
    // bars and no forecast, x = 900 becomes 800 and x = -2900 becomes -2800; forecast bars
    // lengthen the extent and let the view go further left.
    if (m_pinned && m_originX > 0) {
        m_originX = 0;
        clamped = true;
    } else if (m_originX > kFirstBarLimit * width) {
        m_originX = kFirstBarLimit * width;
        clamped = true;
    } else if (kRightEndLimit * width > m_originX + extent) {
        m_originX = kRightEndLimit * width - extent;
        clamped = true;
        if (m_period == kTimeSharingPeriod)
            movedRightAfter = true;
    }
    // In the time-sharing period a move to the right that leaves a gap before the first bar ends
    // at the fixed margin. Too few bars count as such a move: at a width of 1000 and an extent of
    // 100, the case above gives 100, which then becomes 50 at a UIScale of 1.
    if (m_period == kTimeSharingPeriod && m_originX > 0 && movedRightAfter) {
        m_originX = 50 * Quorvan::UIScale;
        clamped = true;
    }
    placeLoadingMarker();
    if (!keepZoom && hasNodes())
        applyZoom(nullptr);
    m_needsLayout = m_needsRange = true;
    // A fling that has met a bound would only push against it in each further frame.
    if (clamped)
        m_flinging = false;
    // A pinned view is laid out at once instead of waiting for the next update.
    if (m_pinned)
        layoutVisibleBars();
    m_decorations->onOriginMoved();
    return clamped;
}

void DrawingKLine::placeLoadingMarker()
{
    // A positive origin means empty space left of the first bar, which is where older bars are
    // missing; that is also what triggers the request for them below.
    m_loadingShown = m_originX > 0;
    if (m_loadingShown) {
        if (m_loadingMarker != nullptr) {
            m_loadingMarker->setPosition(m_originX, 0);
            m_loadingMarker->setVisible(true);
        }
        if (hasNodes() && m_pane != nullptr && !m_pane->isHistoryComplete())
            m_pane->requestHistoryFileOfTime(m_pane->getOldestAskedTime(), HistoryFileLoader::kBackward);
        return;
    }
    if (m_loadingMarker != nullptr) {
        m_loadingMarker->setPosition(0, 0);
        m_loadingMarker->setVisible(false);
    }
}

void DrawingKLine::scrollToFraction(float fraction)
{
    // The origin is written directly, without the bounds and the loading marker of setOriginX. At
    // a width of 1000 with 3000 of bars, 0.8 gives 800 - 3000 = -2200.
    if (hasNodes())
        m_originX = fraction * getContentSize().width - m_totalWidth;
    m_needsLayout = m_needsRange = true;
}

// ---- frame update

void DrawingKLine::update(float dt)
{
    // A step that moves the view or lays it out changes what shows.
    const bool animating = m_pane != nullptr && m_pane->isAnimating();
    // The change is marked first because the steps below clear the state tested here. Fling and
    // scroll then run before the layout, so the origin they set shows in the same frame; during a
    // pane animation the layout flags simply stay pending.
    if (m_flinging || m_scrollStep != 0 || (!animating && (m_needsLayout || m_needsRange)))
        ChangeMark::mark();
    stepFling(kFlingDecay, kFlingStop);
    stepScroll();
    if (m_pane == nullptr || !m_pane->isAnimating())
        runPendingLayout();
    if (m_tools != nullptr)
        m_tools->update(dt);
    m_decorations->update(dt);
}

float DrawingKLine::secondsUntilWork() const
{
    const bool animating = m_pane != nullptr && m_pane->isAnimating();
    // This repeats the test in update and adds the decorations' pending move. A new reason for
    // work in update belongs here too, or the scheduler would not learn of it; infinity means that
    // nothing is due.
    if (m_flinging || m_scrollStep != 0 || (!animating && (m_needsLayout || m_needsRange)) ||
        m_decorations->hasPendingMove())
        return 0;
    return m_tools != nullptr ? m_tools->secondsUntilWork() : std::numeric_limits<float>::infinity();
}

void DrawingKLine::runPendingLayout()
{
    if (m_needsLayout)
        layoutVisibleBars();
    if (m_needsRange)
        updatePriceRange();
}

void DrawingKLine::stepFling(float decay, float stopSpeed)
{
    if (!m_flinging)
        return;
    // A drag takes over from the fling, otherwise both would move the origin.
    if (m_dragging) {
        m_flinging = false;
        return;
    }
    // The speed falls before it is used: 100 moves the view by 92, then 84.64, and the 26th step
    // finds it below 12 and ends the fling without a move.
    m_flingVelocity *= decay;
    if (std::fabs(m_flingVelocity) <= stopSpeed) {
        m_flinging = false;
        return;
    }
    setOriginX(m_originX + m_flingVelocity, false);
}

void DrawingKLine::stepScroll()
{
    if (m_scrollStep == 0)
        return;
    const float width = getContentSize().width;
    m_scrollRemaining -= std::fabs(m_scrollStep);
    float next = m_originX + m_scrollStep;
    bool last = m_scrollRemaining <= 0;
    if (m_scrollStep > 0 && next >= kFirstBarLimit * width) {
        next = kFirstBarLimit * width;
        last = true;
    } else if (m_scrollStep < 0) {
        // The two scrolls towards the newest bars end at different places: with a width of 1000
        // and 3000 of bars, the animated one stops at an origin of -2200 and the key's at -2750.
        const float line = (m_scrollAnimated ? kFirstBarLimit : kKeyScrollLimit) * width;
        if (next + m_totalWidth <= line) {
            next = line - m_totalWidth;
            last = true;
        }
    }
    setOriginX(next, false);
    if (last) {
        m_scrollStep = 0;
        m_needsLayout = m_needsRange = true;
    }
}

// ---- actions and input

void DrawingKLine::userMoved()
{
    // From here on onBarsAdded keeps the user's place. A jump under way is cancelled and the
    // history mode reset, so neither moves the view against the user.
    m_userMoved = true;
    if (m_pane != nullptr) {
        m_pane->cancelJump();
        m_pane->setHistoryMode(0);
    }
}

void DrawingKLine::onViewAction(int action, bool animated)
{
    const float width = getContentSize().width;
    switch (action) {
    case 0:
    case 3: {
        if (isZoomAnimating())
            break;
        // The step grows with the zoom: 0.1 below 6, 1 from 6 to 10 and 2 above, so zoom 8 widens
        // to 9 and zoom 12 to 14.
        const float step = m_zoom > 10 ? 2 : (m_zoom < 6 ? 0.1f : 1);
        zoomTo(std::clamp(m_zoom + (action == 3 ? step : -step), minZoom(), maxZoom()));
        break;
    }
    case 1:
        m_jumpShown = false;
        if (animated) {
            m_scrollRemaining = m_totalWidth;
            // With 3000 of bars and the origin at -2200 the step is 5200 / 18, about 289, so at a
            // width of 1000 the limit of 800 is met in the eleventh frame.
            m_scrollStep = (m_totalWidth - m_originX) / kScrollFrames;
        } else {
            m_scrollStep = kKeyScrollStep;
            m_scrollRemaining = width;
        }
        break;
    case 2:
        m_jumpShown = false;
        if (animated) {
            // The bounds turn this into the right-most view, and the step is taken from the
            // clamped origin. With a width of 1000, 3000 of bars and no forecast it lands at
            // -2800, and the next stepScroll sets -2200, where the bars end at 80 %.
            setOriginX(-m_totalWidth, false);
            m_scrollRemaining = m_totalWidth;
            m_scrollStep = -(m_totalWidth - m_originX) / kScrollFrames;
        } else {
            m_scrollStep = -kKeyScrollStep;
            m_scrollRemaining = width;
        }
        break;
    default:
        return;
    }
    m_scrollAnimated = animated;
    userMoved();
}

// ---- new data

float DrawingKLine::onBarsAdded(int count, bool moveView)
{
    m_decorations->onBarsAdded();
    m_touches.clear();
    m_pinching = false;
    m_flinging = false;
    float slidFrom = 0;
    // The marker has a positive x only while a gap shows before the first bar; a band already
    // sweeping is not started again.
    if (m_loadingMarker != nullptr && m_loadingMarker->getPositionX() > 0 && !m_historySlide->isVisible()) {
        slidFrom = m_loadingMarker->getPositionX();
        slideHistory(slidFrom);
    }
    updateTotalWidth();
    // Bars that a forward history request brought come after the ones in
    // view: nothing on the screen moves.
    const bool forward = m_pane != nullptr && m_pane->getHistoryMode() == 1;
    // Older bars go in front and raise the index of those in view by count, so the origin moves
    // left to match: 100 bars at a spacing of 15 shift it by 1500. The mode is read before the
    // reset below.
    if (!m_jumpShown && moveView)
        m_originX -= m_barSpacing * float(count) * (forward ? 0.0f : 1.0f);
    if (m_pane != nullptr)
        m_pane->setHistoryMode(0);
    if (m_tools != nullptr)
        m_tools->rebindToBars(count);
    // This overrides the shift above: until the user has moved the view, it follows the newest
    // bar.
    if (!m_userMoved)
        m_originX = kFirstBarLimit * getContentSize().width - m_totalWidth;
    m_needsLayout = m_needsRange = true;
    return slidFrom;
}

void DrawingKLine::updateNode(KLineNode* node, bool isNew)
{
    if (node == nullptr)
        return;
    // The bar is placed with the origin as it stands now; for a new one the origin may still shift
    // below, and the layout flag then has the bars placed again.
    node->setCandleX(int(float(node->index) * m_barSpacing + m_originX), m_candleHalfWidth);
    node->setCandleY(m_verticalScale, m_plotBottom, m_rangeLow);
    if (isNew) {
        updateTotalWidth();
        // The newest bar keeps its place on the screen.
        if (!isZoomAnimating() && !m_dragging)
            m_originX -= m_barSpacing;
        if (m_tools != nullptr)
            updateDrawingToolsGeometry();
        m_needsLayout = true;
    }
    m_needsRange = true;
    m_decorations->onBarUpdated();
}

void DrawingKLine::setNeedsRedraw()
{
    m_needsLayout = m_needsRange = true;
}

bool DrawingKLine::isShowingLatestBar() const
{
    // The answer reflects the last layout, so after setNodes it is false until the bars have been
    // laid out. hasNodes comes first because back() needs a store that is neither null nor empty.
    return hasNodes() && !m_visibleNodes.empty() && m_visibleNodes.back() == m_nodes->back();
}
