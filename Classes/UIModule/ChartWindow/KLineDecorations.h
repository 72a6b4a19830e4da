#pragma once

#include <cstdint>

namespace engine {
class Mat4;
class Vec2;
}  // namespace engine
class KLineNode;

// What a K-line view shows around its bars: grids and axis labels, the
// cross-hair with its boxes and info line, the high and low tips, the
// last-price pointer, the trade-price preview, order, position and
// data-release marks, the jump line, the four buttons and the context menu.
// The view makes one through ChartNeighbours::klineDecorations and owns it;
// without one the view shows its bars alone. Main thread only.
class KLineDecorations {
public:
    virtual ~KLineDecorations() = default;

    // ---- what the view tells them

    virtual void onViewSized(int width, int height) = 0;
    // After each pass that lays out the visible bars.
    virtual void onLayoutPass() = 0;
    // After each vertical layout of the visible bars.
    virtual void onVerticalLayout() = 0;
    // The extreme bars of the visible range (null: none).
    virtual void onPriceExtremes(KLineNode* high, KLineNode* low) = 0;
    // The bars moved sideways: the last-price pointer jumps to its place.
    virtual void onOriginMoved() = 0;
    virtual void update(float dt) = 0;
    // Drawn before the bars (the grid) and after them (cross-hair, link,
    // price lines), in the view's coordinates.
    virtual void drawUnderBars(const engine::Mat4& transform) = 0;
    virtual void drawOverBars(const engine::Mat4& transform) = 0;
    // A load or a live bar reached the view.
    virtual void onBarsAdded() = 0;
    virtual void onBarUpdated() = 0;
    // The pointer moved over the window, in view coordinates; inside tells
    // whether it is over the view.
    virtual void onPointer(const engine::Vec2& point, bool inside) = 0;
    // A right click or a long press at a point of the view.
    virtual void openContextMenu(const engine::Vec2& point) = 0;
    virtual void onShown(bool shown) = 0;
    // The store is about to be replaced; without keepLabels the axis labels go.
    virtual void onCleared(bool keepLabels) = 0;

    // ---- what the pane asks of them

    virtual void setSelected(bool selected) = 0;
    virtual void setCrosshairEnabled(bool enabled) = 0;
    // The settings "flashP", "cross" and "grid".
    virtual void applyViewSettings(bool flashPrice, bool cross, bool grid) = 0;
    virtual void setColourSwapped(bool swapped) = 0;
    // The info line, while it shows no bar.
    virtual void refreshAskBid() = 0;
    virtual void updateLastPrice(float price, bool rising) = 0;
    // Centres the view on the bar of the time; null when it has none.
    virtual KLineNode* jumpToTime(uint32_t time) = 0;
    virtual void initMarOrderInfo() = 0;
    virtual void loadInfoTemplates() = 0;
    virtual void addDataReleaseMark() = 0;

    // ---- what the chart-capture tool asks of them

    // The indicators and drawings off the chart for the capture.
    virtual void clearForCapture() = 0;
    // The view's own buttons hidden.
    virtual void hideViewButtons() = 0;
    // The bar of the time selected and its marker over it (actions stopped,
    // opacity 200, at the bar's x less half the marker's width, 80 points
    // up).
    virtual void markBar(uint32_t time) = 0;
};
