#pragma once

#include "Classes/UIModule/ChartWindow/CoveredNodes.h"
#include "Classes/UIModule/ChartWindow/KLineAxisMarks.h"
#include "Classes/UIModule/GeneralModule/TradingRecordRow.h"
#include "engine/core/Color3B.h"
#include "engine/core/Color4F.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
class Label;
class LayerGradient;
class Mat4;
class Node;
class Sprite;
}  // namespace engine
class ChartWindow;
class DrawingKLine;
class EdgeFade;
class KLineNode;
class PanelButton;
class ShapeGathering;
class TipFrameLabel;
struct DataNewsItem;
struct DemoOrderReport;

// What a K-line view shows around its bars: the time and price grids with
// their axis labels, the cross-hair with its time box, price box and info
// line, the high and low tips, the last-price pointer with its tag (it
// blinks a few times when its price changes), the buy and sell previews of
// the quick order panel, the order, position and data-release marks, the
// jump line, the four view buttons, the add-alert button and the edge
// gradients. The view makes one at its init,
// adds the display children to itself and tells it of each layout pass;
// the pane, the manager, the capture tool and the quick order panel ask it
// directly. Without a pane there are no marks, no alerts and no edge
// gradients. Main thread only.
class KLineDecorations {
public:
    // Engine action tags.
    static constexpr int kPointerMoveTag = 14345;
    static constexpr int kButtonFadeTag = 98742;
    static constexpr int kMarkLinkTag = 34167;
    static constexpr uint8_t kPointerLit = 180;
    // The pointer's opacity in its blink at a time of the scheduler's clock:
    // lit at whole periods of 1.6 s, out half a period later, half lit a
    // step of 0.4 s between them.
    static uint8_t blinkOpacity(double time);
    // The alert-line drawing tool.
    static constexpr int kAlertTool = 28;
    // Times at or beyond this get no time label.
    static constexpr uint32_t kLastLabelTime = 2147483640u;

    // A grid line: x of a vertical line or y of a horizontal one; the time
    // of a major vertical line (0 otherwise); the price of a horizontal line
    // (-1 for vertical ones).
    struct GridLineRecord {
        float position = 0;
        int32_t time = 0;
        engine::Color4F color;
        float value = -1;
    };

    // One order or position shown: its open mark and, once closed, its
    // close mark (null when absent), with what the marks need of the record.
    struct OrderMarkEntry {
        PanelButton* openMark = nullptr;
        PanelButton* closeMark = nullptr;
        bool bank = false;
        // The record's own key: an entry per record.
        std::string id;
        std::string text;
        int64_t number = 0;
        // Seconds since 1970.
        int64_t openTime = 0;
        int64_t closeTime = 0;
        double openPrice = 0;
        double closePrice = 0;
    };

    // The calendar releases of one bar: the first release's time and key.
    struct DataReleaseMark {
        int64_t time = 0;
        std::string key;
        PanelButton* button = nullptr;
        std::vector<DataNewsItem> releases;
    };

    explicit KLineDecorations(DrawingKLine& view);
    ~KLineDecorations();
    KLineDecorations(const KLineDecorations&) = delete;
    KLineDecorations& operator=(const KLineDecorations&) = delete;

    // ---- what the view tells them

    void onViewSized(int width, int height);
    // After each pass that lays out the visible bars.
    void onLayoutPass();
    // After each vertical layout of the visible bars.
    void onVerticalLayout();
    // The pane's name and price were laid out again (a quote widened them,
    // another symbol, a new size): the high tip keeps clear of their box.
    void onHeadlineLaidOut();
    // The extreme bars of the visible range (null: none).
    void onPriceExtremes(KLineNode* high, KLineNode* low);
    // The bars moved sideways: the last-price pointer jumps to its place.
    void onOriginMoved();
    void update(float dt);
    // Whether update has a pointer move to start.
    bool hasPendingMove() const { return m_pointerTarget.x != -1 || m_pointerTarget.y != -1; }
    // Drawn before the bars (the grid) and after them (cross-hair, link,
    // price lines), in the view's coordinates, among the view's shapes.
    void drawUnderBars(ShapeGathering& shapes);
    void drawOverBars(ShapeGathering& shapes);
    void onBarsAdded();
    void onBarUpdated();
    // The pointer moved over the window, in view coordinates; inside tells
    // whether it is over the view.
    void onPointer(const engine::Vec2& point, bool inside);
    // The pointer left the view: the cross-hair, its boxes, the info line
    // and the buttons go.
    void onPointerLeft();
    // A click that did not drag: the price axis ends a vertical stretch,
    // elsewhere the cross-hair of every chart is toggled.
    void onClick(const engine::Vec2& point);
    // A right click or a long press at a point of the view.
    void openContextMenu(const engine::Vec2& point);
    void onShown(bool shown);
    // The store is about to be replaced; without keepLabels the axis labels go.
    void onCleared(bool keepLabels);
    void applySkin();

    // ---- what the pane asks of them

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isCrosshairEnabled() const { return m_crosshairEnabled; }
    void setCrosshairEnabled(bool enabled) { m_crosshairEnabled = enabled; }
    // The settings "flashP" (the last-price line), "cross" and "grid".
    void applyViewSettings(bool flashPrice, bool cross, bool grid);
    bool isGridShown() const { return m_gridShown; }
    void setGridShown(bool shown) { m_gridShown = shown; }
    bool isShowingAskBid() const { return m_askBidShown; }
    void setShowAskBid(bool shown);
    bool isLastPriceLineShown() const { return m_lastPriceLineShown; }
    void setLastPriceLineShown(bool shown) { m_lastPriceLineShown = shown; }
    bool isButtonsHidden() const { return m_buttonsHidden; }
    void setButtonsHidden(bool hidden);
    bool isColourSwapped() const { return m_colourSwapped; }
    void setColourSwapped(bool swapped);
    // The info line, while it shows no bar.
    void refreshAskBid();
    void updateLastPrice(float price, bool rising);
    // Pointer and tag leave the view, the tag emptied, until the next bars
    // bring their own price.
    void hideLastPrice();
    void setPointerVisible(bool visible);
    // Centres the view on the bar of the time; null when it has none.
    KLineNode* jumpToTime(uint32_t time);
    bool isShowingOrderMarks() const { return m_orderMarksShown; }
    void setShowOrderMarks(bool shown);
    void initMarOrderInfo();
    // One demo order's marks beside those shown, when marks are shown and
    // the order is one that marks show.
    void addDemoOrderMark(const DemoOrderReport& order);
    void loadInfoTemplates();
    void addDataReleaseMark();
    // After each load and push: the first time the favourites store has its
    // alerts, the drawing tools draw their lines.
    void initAlertsOnce();
    void setInfoLabelsVisible(bool visible);
    void setInfoLabelVisible(bool visible);

    // ---- what the quick order panel asks of them

    void showBuyPreview(const std::string& priceText);
    void showSellPreview(const std::string& priceText);
    void hideBuyPreview();
    void hideSellPreview();

    // ---- what the indicator panes ask of them

    const std::vector<GridLineRecord>& getVerticalLines() const { return m_verticalLines; }
    const std::vector<GridLineRecord>& getHorizontalLines() const { return m_horizontalLines; }
    const engine::Color4F& getMajorGridColor() const { return m_majorColour; }
    bool isCursorInside() const { return m_cursorInside; }
    float getCursorX() const { return m_cursorX; }
    // An indicator pane hands over its cursor x.
    void setCursorX(float x);
    // The bar at x into the time box, the info line and every indicator.
    void setCrosshairX(float x);
    void showBarInfo(KLineNode* node, uint32_t time);
    // An overlay's row of value labels, stacked in the view's top left.
    void addOverlayIndicator(engine::Node* labelRow);
    void removeOverlayIndicator(engine::Node* labelRow);
    const std::vector<engine::Node*>& getOverlayRows() const { return m_indicatorRows; }

    // ---- what the chart-capture tool asks of them

    // The drawings off the chart for the capture.
    void clearForCapture();
    // The view's own buttons hidden.
    void hideViewButtons();
    // The bar of the time selected and the pointer over it (actions
    // stopped, opacity 200, at the bar's x less half its width, 80 points
    // up).
    void markBar(uint32_t time);

    // ---- what they show (tests and the capture tool read them)

    const std::vector<engine::Label*>& getTimeLabels() const { return m_timeLabels; }
    const std::vector<engine::Label*>& getPriceLabels() const { return m_priceLabels; }
    float getPriceAxisWidth() const { return m_priceAxisWidth; }
    engine::Sprite* getTimeBox() const { return m_timeBox; }
    engine::Label* getTimeLabel() const { return m_timeLabel; }
    engine::Sprite* getPriceBox() const { return m_priceBox; }
    engine::Label* getPriceLabel() const { return m_priceLabel; }
    engine::Label* getInfoLabel() const { return m_infoLabel; }
    bool isInfoShowingBar() const { return m_infoShowsBar; }
    engine::Sprite* getLastPricePointer() const { return m_pointer; }
    bool isPointerBlinking() const { return m_blinking; }
    engine::Sprite* getLastPriceTag() const { return m_lastTag; }
    engine::Label* getLastPriceLabel() const { return m_lastTagLabel; }
    const engine::Color4F& getLastPriceLineColor() const { return m_lastLineColour; }
    engine::Sprite* getTradePriceTag() const { return m_tradeTag; }
    engine::Label* getTradePriceLabel() const { return m_tradeTagLabel; }
    engine::LayerGradient* getTradeGradient() const { return m_tradeGradient; }
    engine::Sprite* getBuyArrow() const { return m_buyArrow; }
    engine::Sprite* getSellArrow() const { return m_sellArrow; }
    const engine::Color3B& getTradePriceColor() const { return m_tradeColour; }
    TipFrameLabel* getHighTip() const { return m_highTip; }
    TipFrameLabel* getLowTip() const { return m_lowTip; }
    PanelButton* getButton(int tag) const { return m_buttons[tag]; }
    PanelButton* getAddAlertButton() const { return m_addAlert; }
    const std::vector<OrderMarkEntry>& getOrderMarks() const { return m_marks; }
    // The entry whose two marks are linked by a line, -1 when none.
    int getLinkedMark() const { return m_linked; }
    const std::vector<DataReleaseMark>& getReleaseMarks() const { return m_releaseMarks; }
    // The key text of an entry: the record's text and its number.
    static std::string markText(const OrderMarkEntry& entry);
    // An axis label's text: the date alone for the daily periods, the hour
    // for the hour periods, else hour and minute; withDate puts the month and
    // day in front. In the chosen display zone.
    static std::string formatTimeLabel(uint32_t time, int period, bool withDate);
    float getTimeAxisHeight() const { return m_timeAxisHeight; }
    void setTimeAxisHeight(float height) { m_timeAxisHeight = height; }

private:
    // The tag off the view and emptied until a price comes.
    void hideLastPriceTag();
    // A label of the main face at the size times the interface scale.
    static engine::Label* makeLabel(const std::string& text, float size);
    void buildChildren();
    void buildPriceBox();
    void buildPreview();
    void buildPointer();
    // The pointer blinks from now on, until a bar is marked with it.
    void startBlink();
    void stopBlink();
    void buildEdges();
    std::string priceFormat(const char* fallback) const;

    // Grids and labels.
    void buildTimeGrid();
    void buildPriceGrid();
    void placeTimeLabel(size_t index, uint32_t time, float x, int& lastDay);
    float placePriceLabel(size_t index, float price, float y);
    // What a box stands over hides while it does: a figure or a text half
    // under another reads as neither. Any label of the pane under the
    // cross-hair's boxes (time box, price box, the bar's readout): an axis
    // figure, a tip or a tag whole with its plate, a legend row whole, a
    // label of the pane's panels; and an axis figure under a price tag or a
    // tip. Each run starts from what the owners show.
    void keepLabelsClear();
    void coverLabelsUnder(engine::Node* node, const std::vector<engine::Rect>& boxes,
                          const std::vector<const engine::Node*>& units);
    // The node of the view that the label goes with: the tip, tag or legend
    // row it stands in, else the label itself.
    engine::Node* unitOf(engine::Label* label, const std::vector<const engine::Node*>& units) const;
    // An owner's say on one of its nodes that a box may have hidden.
    void setShown(engine::Node* node, bool shown);
    void drawGrid(ShapeGathering& shapes);

    // Cross-hair and info line.
    void setInfoText(KLineNode* node);
    void showButtons(bool show);
    void onViewButton(PanelButton* button);
    void onAddAlert(PanelButton* button);

    // The pane's name and price over the view's top, in window coordinates;
    // empty for a superimposed view or a pane without its top panel.
    engine::Rect headlineBox() const;
    // The pane's column of buttons over the view's left edge, in window
    // coordinates; empty for a superimposed view.
    engine::Rect leftButtonsBox() const;
    // The high tip over its wick, clear of the pane's buttons; where it
    // would lie over the name and price it moves past them sideways, or,
    // without room there, under the wick (and under them).
    void placeHighTip(const engine::Rect& buttons);
    // A tip whose frame would pass the view's top or foot (a short pane: the
    // pane's edge or the sub-pane under it would cut it) points at its wick
    // from the other side instead.
    void keepTipInside(TipFrameLabel* tip, int otherSide, const engine::Rect& buttons);

    // Last price and previews.
    void placeLastPricePointer(bool now);
    // Where the last price tag goes for the pointer's height: there, or
    // under the pane's name and price where it would lie over them.
    float lastTagY(float pointerY) const;
    void showPreview(const std::string& priceText, bool buy);
    void hidePreview(bool buy);
    void drawPriceLine(ShapeGathering& shapes, float y, float tagWidth, const engine::Color4F& colour);

    // Order, position and release marks.
    void removeOrderMarks();
    PanelButton* makeMark(const char* image, const engine::Color3B& colour, int z);
    void addOrderEntry(OrderMarkEntry entry, bool buy, bool closed);
    static OrderMarkEntry demoEntry(const DemoOrderReport& order);
    void groupOrderMarks();
    void placeOrderMarks();
    void onOrderMark(PanelButton* mark);
    void removeReleaseMarks();
    void placeReleaseMarks();
    void onReleaseMark(PanelButton* mark);
    int64_t barSeconds() const;
    void setMarksEnabled(bool enabled);
    void placeIndicatorRows();

    DrawingKLine& m_view;
    ChartWindow* m_pane;

    engine::Sprite* m_timeBox = nullptr;
    engine::Label* m_timeLabel = nullptr;
    uint32_t m_timeLabelTime = 0;
    PanelButton* m_buttons[4] = {};
    bool m_buttonsShown = false;
    engine::Sprite* m_priceBox = nullptr;
    engine::Label* m_priceLabel = nullptr;
    PanelButton* m_addAlert = nullptr;
    engine::Sprite* m_tradeTag = nullptr;
    engine::Label* m_tradeTagLabel = nullptr;
    engine::LayerGradient* m_tradeGradient = nullptr;
    engine::Sprite* m_buyArrow = nullptr;
    engine::Sprite* m_sellArrow = nullptr;
    engine::Sprite* m_pointer = nullptr;
    engine::Sprite* m_pointerCore = nullptr;
    bool m_blinking = false;
    engine::Sprite* m_lastTag = nullptr;
    engine::Label* m_lastTagLabel = nullptr;
    bool m_pointerVisible = true;
    bool m_rising = true;
    // Whether the last-price tag's label holds a price: without one the tag
    // would show as an empty box at the price axis.
    bool m_tagPriced = false;
    // The scene's change count when the tag was last placed.
    uint64_t m_tagPlacedAt = std::numeric_limits<uint64_t>::max();
    // The price the pointer shows; NaN before the first.
    float m_lastPrice = std::numeric_limits<float>::quiet_NaN();
    TipFrameLabel* m_highTip = nullptr;
    TipFrameLabel* m_lowTip = nullptr;
    // The headline box that the high tip was last placed against.
    engine::Rect m_tipHeadline;
    KLineNode* m_highNode = nullptr;
    KLineNode* m_lowNode = nullptr;
    engine::Label* m_infoLabel = nullptr;
    uint32_t m_infoTime = 0;
    EdgeFade* m_leftEdge = nullptr;
    EdgeFade* m_topEdge = nullptr;

    bool m_selected = false;
    bool m_buttonsHidden = false;
    bool m_orderMarksShown = true;
    bool m_askBidShown = true;
    bool m_gridShown = false;
    bool m_lastPriceLineShown = false;
    bool m_crosshairEnabled = false;
    bool m_colourSwapped = false;
    bool m_infoShowsBar = false;
    bool m_cursorInside = false;
    bool m_alertsInited = false;
    float m_cursorX = 0;
    float m_cursorY = 0;
    engine::Color3B m_tradeColour;
    float m_priceAxisWidth = 0;
    engine::Vec2 m_pointerTarget{-1, -1};
    int m_linked = -1;
    std::string m_barTemplate;
    std::string m_askBidTemplate;
    engine::Color4F m_lastLineColour;
    engine::Color4F m_crossColour;
    engine::Color4F m_majorColour;
    engine::Color4F m_minorColour;

    std::vector<GridLineRecord> m_verticalLines;
    std::vector<GridLineRecord> m_horizontalLines;
    std::vector<engine::Label*> m_timeLabels;
    // Per time label its time shifted up one bit, the low bit set when it
    // shows the date.
    std::vector<uint64_t> m_timeLabelKeys;
    std::vector<engine::Label*> m_priceLabels;
    // What keepLabelsClear hid.
    CoveredNodes m_covered;
    std::vector<OrderMarkEntry> m_marks;
    std::vector<DataReleaseMark> m_releaseMarks;
    std::vector<engine::Node*> m_indicatorRows;
    // The rows of the last mark tooltip, kept while it may show them.
    std::vector<PositionRecordRow> m_tipPositions;
    std::vector<OrderRecordRow> m_tipOrders;
    float m_timeAxisHeight = 0;
};
