#pragma once

#include "Classes/Actions/KLineScaleTween.h"
#include "Classes/UIModule/ChartWindow/ShapeGathering.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "engine/core/Color3B.h"
#include "engine/core/Color4F.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class EventListenerMouse;
class EventListenerTouchAllAtOnce;
class EventMouse;
class Sprite;
}  // namespace engine
class AreaChart;
class ChartWindow;
class DrawLineNode;
class KLineDrawingTools;
class IndicatorPane;
class KLineDecorations;
class KLineNode;

// The K-line view of a chart pane: lays the pane's bars out horizontally
// (index x spacing + origin x) and vertically (price x scale against a
// price band of 60 % of its height), draws them as candles, bars, a line or
// an area, and lets the user zoom and scroll with the wheel, drags and the
// view actions. Scrolling is bounded in one place (setOriginX); layout and
// price range run at most once a frame, from flags, in update. Every
// geometry operation is a no-op on an empty store. Main thread only.
class DrawingKLine : public DrawingView {
public:
    // Engine action tags: a running animation of a tag is stopped before a
    // new one of that tag starts.
    static constexpr int kZoomTag = 84373;
    static constexpr int kRangeTag = 15751;
    static constexpr int kWheelTag = 943583;
    static constexpr int kLongPressTag = 32374;
    static constexpr int kHistorySlideTag = 123;
    // Chart types.
    enum ChartType { kCandles = 0, kLine = 1, kArea = 2, kBars = 3 };
    enum VerticalMode { kAnchoredBottom = 0, kFree = 1, kAnchoredTop = 2 };
    static constexpr int kTimeSharingPeriod = 22;

    // Null when it cannot be made. The pane may be null: a view of its own,
    // fed with setNodes, setPeriod, setMinutesPerBar and onBarsAdded, that
    // asks for no history and makes no drawing tools.
    static DrawingKLine* create(ChartWindow* pane);

    ChartWindow* getChartWindow() const { return m_pane; }
    // Drawn over another pane's view: its bars only, with no grids, axis
    // labels, bar info or marks of its own.
    bool isSuperimposed() const { return m_superimposed; }
    // What it shows around its bars; made with the view.
    KLineDecorations& getDecorations() const { return *m_decorations; }
    // Null until their part registers a maker.
    KLineDrawingTools* getToolManager() const { return m_tools.get(); }
    std::vector<KLineNode*>* getNodeStore() const { return m_nodes; }
    // Scheduled every frame, visible and taking events while shown.
    void showView();
    void hideView();
    // Before the store is replaced: nothing of the old bars is kept.
    void clearView(bool keepLabels);
    bool isShown() const { return m_shown; }
    // The topmost indicator sub-pane of the pane, null when none.
    IndicatorPane* getTopIndicator() const { return m_topIndicator; }
    void setTopIndicator(IndicatorPane* indicator) { m_topIndicator = indicator; }
    engine::Sprite* getLoadingMarker() const { return m_loadingMarker; }
    bool isHistorySlideShown() const;

    // ---- geometry

    void setViewSize(int width, int height) override;
    void update(float dt) override;
    // Seconds until update has something to do: 0 while the view moves or
    // waits to be laid out, else until its drawings are due to go out.
    float secondsUntilWork() const;
    virtual void applyZoom(KLineScaleTween* tween);
    virtual void applyVerticalScale(float scale, float factor);
    virtual void updatePriceRange();
    // Returns whether the bounds clamped x.
    virtual bool setOriginX(float x, bool keepZoom);
    virtual int getChartType() const { return m_chartType; }
    virtual void setChartType(int type);
    // Smoothed lines of wide candles and of bars (the setting "antiAliased").
    bool isAntiAliased() const { return m_antiAliased; }
    void setAntiAliased(bool antiAliased) { m_antiAliased = antiAliased; }
    float getZoom() const { return m_zoom; }
    float getVerticalScale() const { return m_verticalScale; }
    // The bar zoom and the price axis stretch; not the node's own scale.
    void setZoom(float zoom, float verticalScale);

    void setNodes(std::vector<KLineNode*>* nodes);
    void setPeriod(int period);
    int getPeriod() const { return m_period; }
    void setMinutesPerBar(int minutes);
    int getMinutesPerBar() const { return m_minutesPerBar; }
    void setPinned(bool pinned) { m_pinned = pinned; }
    bool isPinned() const { return m_pinned; }
    void onPeriodChanged();
    void resetView();
    // Animated over 0.2 s with the bar under the cursor kept in place.
    void zoomTo(float target);
    // 0 narrower bars, 1 towards the oldest, 2 towards the newest, 3 wider.
    void onViewAction(int action, bool animated);
    // The bars end at the fraction of the width.
    void scrollToFraction(float fraction);
    // A load of count bars; returns the x of the loading marker when the
    // view slid from it, else 0.
    float onBarsAdded(int count, bool moveView);
    void updateNode(KLineNode* node, bool isNew);
    int layoutVisibleBars();
    void setNeedsRedraw();
    bool isShowingLatestBar() const;
    // The cursor, in view coordinates: the anchor of a zoom.
    void setCursor(float x, float y);
    // Ends the free vertical mode for a factor of -1, else stretches the
    // price scale by it.
    void stretchVertically(float factor);

    // ---- coordinates

    engine::Vec2 pointOfBar(float barPosition, float price) const;
    float priceToY(float price) const;
    float yToPrice(float y) const;
    int barIndexAtX(float x, float* snappedX) const;
    KLineNode* nodeAtX(float x, int* extraBars) const;
    uint32_t timeAtX(float x) const;
    // As timeAtX with no time before the first bar; 2,147,483,647 at most.
    uint32_t timeAndPriceAtPoint(const engine::Vec2& point, float* price) const;
    // Beyond the store, the calendar steps of the period.
    uint32_t timeAtXExtended(float x) const;
    // The bar position of a time, fractional between bars and outside them.
    float barPositionOfTime(uint32_t time) const;
    // The time n bars of the period after t.
    static uint32_t timeAfterBars(uint32_t time, int period, int bars);
    float getCenterPrice() const;
    int getPointStep() const;
    engine::Vec2 getPlotOrigin() const { return engine::Vec2(m_originX, m_originY); }
    float getBarSpacing() const { return m_barSpacing; }
    float getCandleHalfWidth() const { return m_candleHalfWidth; }
    float getTotalWidth() const { return m_totalWidth; }
    const std::vector<KLineNode*>& getVisibleNodes() const { return m_visibleNodes; }
    float getVisibleHigh() const { return m_visibleHigh; }
    float getVisibleLow() const { return m_visibleLow; }
    int getVerticalMode() const { return m_verticalMode; }
    // The price band the candles are placed against: its low sits at the
    // plot bottom in the anchored-bottom mode, its high at the plot top in
    // the anchored-top mode (the free mode uses the origin and the centre
    // price).
    float getRangeLow() const { return m_rangeLow; }
    float getRangeHigh() const { return m_rangeHigh; }
    float getPlotBottomY() const { return m_plotBottom; }
    float getPlotTopY() const { return m_plotTop; }
    bool isZoomAnimating() const;
    // The zoom record that the zoom animation steps.
    const KLineScaleTween& getZoomRecord() const { return m_tween; }
    bool isScrolling() const { return m_scrollStep != 0; }
    bool isLoadingMarkerShown() const { return m_loadingShown; }
    bool isDragging() const { return m_dragging; }
    bool isFlinging() const { return m_flinging; }
    bool isFreeVertical() const { return m_freeVertical; }
    bool isUserMoved() const { return m_userMoved; }
    bool isPriceAxisDragDisabled() const { return m_priceAxisDragDisabled; }
    void setPriceAxisDragDisabled(bool disabled) { m_priceAxisDragDisabled = disabled; }
    bool isLongPressPending() const;
    // A press on the view is in progress.
    bool isTouchActive() const { return m_touchActive; }
    void setJumpShown(bool shown) { m_jumpShown = shown; }
    bool hitsView(const engine::Vec2& local) const;

    // ---- the bars of a forecast drawing

    void layoutCandlesX(const std::vector<KLineNode*>& nodes) const;
    void layoutCandlesY(const std::vector<KLineNode*>& nodes) const;
    void updateDrawingToolsGeometry();
    // In the third colour; inside onDraw of the tools.
    void drawCandlesOf(const std::vector<KLineNode*>& nodes) const;
    // A drawing-tool button: tags 1 and 2 are the tools' two actions.
    void onToolBarButton(int tag);
    void onToolKey(int keyCode);

    // Index 0 rising, 1 falling, 2 the forecast bars; higher ones are ignored.
    void setCandleColor(const engine::Color3B& colour, int index);
    void setCandleColor(const engine::Color4F& colour, int index);
    // Index 0 rising, 1 falling, any other the forecast bars' colour.
    const engine::Color4F& getCandleColor(int index) const;
    // The four vertex lists of the candles: wick lines and body triangles of
    // the rising and the falling bars.
    const std::vector<engine::Vec2>& risingLines() const { return m_risingLines; }
    const std::vector<engine::Vec2>& fallingLines() const { return m_fallingLines; }
    const std::vector<engine::Vec2>& risingTriangles() const { return m_risingTriangles; }
    const std::vector<engine::Vec2>& fallingTriangles() const { return m_fallingTriangles; }
    AreaChart* getAreaChart() const { return m_area; }

    // ---- input and drawing

    bool onScrollAt(int scrollX, int scrollY, int x, int y) override;
    bool onMouseMoveAt(float x, float y) override;
    void onMouseLeave() override;
    // A double-click: the price axis ends a stretch, elsewhere the
    // cross-hair of every chart is toggled.
    void onClickAt(int x, int y) override;
    void applySkin() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Two fingers pinch to zoom; one arms the long press.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches);
    void setEventsEnabled(bool enable) override;
    void onDraw(const engine::Mat4& transform, uint32_t flags) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

protected:
    DrawingKLine(ChartWindow* pane, bool superimposed);
    ~DrawingKLine() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool hasNodes() const { return m_nodes != nullptr && !m_nodes->empty(); }
    float minZoom() const;
    float maxZoom() const;
    void springBack();
    // A running fling slows by the factor each frame and stops at the speed.
    void stepFling(float decay, float stopSpeed);
    // The layout of the visible bars and the price range, when pending.
    void runPendingLayout();
    void updateTotalWidth();
    // The zoom of the tween (or the current one), clamped; the bar spacing,
    // the wick width and the total width follow it.
    void applyZoomSpacing(const KLineScaleTween* tween);

    float m_candleHalfWidth = 5;
    float m_zoom = 6;
    int m_wickWidth = 1;
    float m_originX = 0;
    float m_barSpacing = 35;
    bool m_needsLayout = false;
    bool m_needsRange = false;
    bool m_pinned = false;
    bool m_antiAliased = true;
    std::unique_ptr<KLineDecorations> m_decorations;
    engine::Sprite* m_loadingMarker = nullptr;

private:
    void onWheelTimer(int count);
    void stepScroll();
    void userMoved();
    void placeLoadingMarker();
    void slideHistory(float fromX);
    // Inches of a move on the screen, for the fling and the long press.
    float inches(float points) const;
    void onLongPress(int unused);
    void onRightClick(engine::EventMouse* event);
    // Every pointer move in the window, before any node can take it.
    void watchPointer(engine::EventMouse* event);
    void startPinch();
    // The zoom record starts at the bar under the cursor.
    void anchorZoomAtCursor(float seconds, float target);
    void movePinch();
    void buildCandleVertices();
    // Every indicator of the pane takes the zoom and the candle half-width.
    void scaleIndicators();
    void drawCandles();
    void drawBars();

    ChartWindow* m_pane;
    const bool m_superimposed;
    int m_chartType = kCandles;
    int m_period = 1;
    float m_verticalScale = 1;
    float m_visibleHigh = 1;
    float m_visibleLow = 0;
    float m_rangeHigh = 1;
    float m_rangeLow = 0;
    int m_verticalMode = kAnchoredBottom;
    float m_plotTop = 0;
    float m_plotBottom = 0;
    float m_targetVerticalScale = 1;
    std::vector<KLineNode*>* m_nodes = nullptr;
    std::vector<KLineNode*> m_visibleNodes;
    KLineScaleTween m_tween;
    // The zoom animation's anchor bar: a node, and bars beyond the store.
    KLineNode* m_anchorNode = nullptr;
    int m_anchorExtraBars = 0;
    float m_originY = 0;
    float m_totalWidth = 0;
    engine::Size m_plotSize;
    float m_cursorX = 0;
    float m_cursorY = 0;
    float m_midPrice = 0;
    float m_verticalFactor = 1;
    int m_minutesPerBar = 1;
    int m_wheelCount = 0;
    float m_targetZoom = 0;
    float m_scrollStep = 0;
    float m_scrollRemaining = 0;
    float m_flingVelocity = 0;
    bool m_userMoved = false;
    bool m_dragging = false;
    bool m_flinging = false;
    bool m_freeVertical = false;
    bool m_priceAxisDrag = false;
    bool m_scrollAnimated = false;
    bool m_jumpShown = false;
    bool m_loadingShown = false;
    bool m_priceAxisDragDisabled = false;
    // Scheduled and taking events (showView until hideView).
    bool m_shown = false;
    // The press point and start y of a price-axis drag, in view coordinates.
    float m_axisDragStartY = 0;
    float m_axisDragLastY = 0;
    bool m_axisDragMoved = false;
    float m_lastDragDx = 0;
    bool m_touchActive = false;
    // The pointer was over the view at its last move.
    bool m_pointerInside = false;
    // Touches by id, and the pinch between the first two.
    std::map<int, engine::Vec2> m_touches;
    bool m_pinching = false;
    float m_pinchDistance = 0;
    engine::Vec2 m_longPressAt;
    engine::EventListenerTouchAllAtOnce* m_multiTouch = nullptr;
    // A right click opens the pane's context menu.
    engine::EventListenerMouse* m_rightClick = nullptr;
    engine::EventListenerMouse* m_pointerWatch = nullptr;
    IndicatorPane* m_topIndicator = nullptr;
    std::unique_ptr<KLineDrawingTools> m_tools;
    // The grid, bars, drawings and price lines of a draw pass, drawn
    // together at its end.
    ShapeGathering m_shapes;
    engine::Sprite* m_historySlide = nullptr;

    engine::Color4F m_risingColour;
    engine::Color4F m_fallingColour;
    engine::Color4F m_forecastColour;
    std::vector<engine::Vec2> m_risingLines;
    std::vector<engine::Vec2> m_fallingLines;
    std::vector<engine::Vec2> m_risingTriangles;
    std::vector<engine::Vec2> m_fallingTriangles;

    DrawLineNode* m_lineNode = nullptr;
    AreaChart* m_area = nullptr;
};
