#pragma once

#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/UIModule/ChartWindow/BankOrderBook.h"
#include "Classes/UIModule/ChartWindow/BarStore.h"
#include "Classes/UIModule/ChartWindow/BarStoreClient.h"
#include "Classes/UIModule/ChartWindow/HistoryFileClient.h"
#include "Classes/UIModule/ChartWindow/HistoryFileLoader.h"
#include "Classes/UIModule/GeneralModule/ChartPane.h"
#include "Classes/UIModule/GeneralModule/SelectNode.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
}  // namespace engine
class ChartBottomPanel;
class ChartLeftPanel;
class ChartRightPanel;
class ChartTopPanel;
class DrawingKLine;
class KLineDecorations;
class KLineDrawingTools;
class EmptyPercentage;
class IndicatorPane;
class PanelButton;
class StockButton;
class StockInfo;
class SuperimCharWindow;
struct LayoutCell;
struct TickPanelList;

// One chart pane of the main window: one symbol at one chart period, its bar
// store and history files, its K-line view with the indicator sub-panes, side
// panels and the long/short gauge, the loading animation and the
// market-closed overlay; on top of its bars the indicators, up to two
// superimposed symbols, layout templates, the chart menu's commands and the
// jump to a time, drawings and their tip, favourites and the alert flash.
// Every pane made enters a process-wide registry with a 16-bit id counted
// from 0, by which history replies find it. The pane moves a K-line
// subscription of the quote gateway with each symbol and period change and
// follows the quote and order events. Main thread only.
class ChartWindow : public engine::Sprite,
                    public SkinNode,
                    public SelectNode,
                    public ChartPane,
                    public BarStoreClient,
                    public HistoryFileClient {
public:
    static constexpr int kMoveActionTag = 984210;
    static constexpr int kVerticalTweenTag = 15751;
    static constexpr float kMoveSeconds = 0.15f;
    static constexpr float kTimerSeconds = 2;
    static constexpr int kJumpAttempts = 4;
    static constexpr size_t kMaxIndicators = 10;
    // Points of interface scale 1.
    static constexpr float kRightPanelWidth = 150;
    static constexpr float kBottomHeight = 36;
    static constexpr float kLeftWidth = 46;
    static constexpr float kTopOffset = 105;
    static constexpr int kPanelZOrder = 50;
    // The TCPOINT indicator and the alert line.
    static constexpr int kAlertTool = 28;
    static constexpr const char* kBankExchange = "ICBCM";
    static constexpr const char* kClosedOverlayName = "closedOverlay";

    // Autoreleased; null when it cannot be made. The name is not used.
    static ChartWindow* create(const std::string& code, const std::string& name, const engine::Size& size);
    // Every pane alive (main and superimposed), in the order made.
    static const std::vector<ChartWindow*>& registry();

    // ---- layout

    // layoutViews, then layoutPanels.
    void layoutChildren(int width, int height);
    virtual void layoutViews(int width, int height);
    void layoutPanels();
    // The K-line view was resized: every superimposed pane follows it.
    virtual void syncSuperimposed(int width, int height);
    // Binds the pane to a cell (null unbinds); with a cell and animated it
    // moves there in 0.15 s, else it lays out at the cell's size at once.
    void setLayoutCell(LayoutCell* cell, bool animated);
    LayoutCell* getLayoutCell() const { return m_cell; }
    void storeLayoutCell(LayoutCell* cell) { m_cell = cell; }
    void animateTo(float seconds, const engine::Vec2& position, const engine::Size& size);
    bool isAnimating() const { return m_animating; }
    const engine::Size& getLaidOutSize() const { return m_laidOut; }

    // ---- lifecycle

    void showWindow() override;
    virtual void hideWindow();
    bool isShown() const override { return isVisible(); }
    bool isInUse() const { return m_inUse; }
    void setInUse(bool inUse);
    bool isInLayout() const { return m_inLayout; }
    void setInLayout(bool inLayout);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) override;
    bool isMaximized() const { return m_maximized; }
    void setMaximized(bool maximized);
    uint16_t getPaneId() const { return m_paneId; }
    StockButton* getStockButton() const { return m_button; }
    void setStockButton(StockButton* button) { m_button = button; }
    void setPanelsVisible(bool visible);
    void setRightPanelHidden(bool hidden);
    void setBackgroundVisible(bool visible);
    // The main scene shows the pane as the current one, unless it is.
    void activate();

    // ---- symbol and period

    virtual void setStock(StockInfo* symbol, bool request);
    StockInfo* getStockInfo() const { return m_symbol; }
    const std::string& getCode() const { return m_code; }
    const std::string& getExchange() const { return m_exchange; }
    const std::string& getSymbolCode() const { return m_symbolCode; }
    const std::string& getSymbolName() const { return m_symbolName; }
    // Moves the K-line subscription with request, then applies the period;
    // ids above 22 are ignored.
    void changePeriod(int period, bool request);
    // The period picker's choice: the drawings saved, the period applied to
    // the pane and its superimposed panes.
    void setChartPeriod(int period);
    // A news or calendar link: unless the pane shows the period already (0
    // stands for time-sharing), it switches full screen as its maximise
    // button does, then to the period. The value is not used.
    void showPeriod(int value, int period);
    int getChartPeriod() const { return m_chartPeriod; }
    int getDataPeriod() const { return m_store.dataPeriod(); }
    int getMinutesPerBar() const { return m_store.minutesPerBar(); }
    virtual void setTitle(const std::string& title);
    void setShowName(bool show);
    int getChartType() const { return m_chartType; }
    void setChartType(int type);

    // ---- bars and history

    BarStore& getStore() { return m_store; }
    HistoryFileLoader& getHistory() { return m_history; }
    void clearNodes();
    void resetView();
    void onKLineList(const std::vector<KLineBar>& bars);
    void onKLinePush(const KLineBar& bar);
    void onGetHistoryFileName(const std::vector<std::string>& names, bool allGot, uint64_t time, uint8_t mode);
    void requestHistoryFileOfTime(uint32_t time, uint8_t direction);
    void requestLatestHistoryFile();
    bool isHistoryComplete() const { return m_store.isHistoryComplete(); }
    bool isKLineListReceived() const { return m_store.isKLineListReceived(); }
    // The next 2-second tick looks for a missing history file in view.
    void setGapCheckArmed(bool armed) { m_history.setGapCheckArmed(armed); }
    uint8_t getHistoryMode() const { return m_history.historyMode(); }
    void setHistoryMode(uint8_t mode) { m_history.setHistoryMode(mode); }
    uint32_t getOldestAskedTime() const { return m_store.oldestAskedTime(); }
    KLineNode* findNode(uint32_t time) const { return m_store.findNode(time); }
    void showLoading(bool show);
    bool isLoadingShown() const;

    // ---- quotes, orders and trading

    void applyQuote(const QuoteRecord& quote, int kind);
    const QuoteRecord& getLastQuote() const { return m_quote; }
    const BankOrderBook& getOrderBook() const { return m_orderBook; }
    void setOrderBook(const BankOrderBook& book) { m_orderBook = book; }
    void refreshTradeState();
    bool isTradeable() const { return m_tradeable; }
    int getTradeKind() const { return m_tradeKind; }
    bool canShowGauge() const;
    bool isGaugeEnabled() const { return m_gaugeEnabled; }
    void setGaugeEnabled(bool enabled);
    void setLongShortRatio(uint32_t first, uint32_t second);
    void setColourSwapped(bool swapped);
    bool isColourSwapped() const { return m_store.isColourSwapped(); }
    void registerListeners();
    void unregisterListeners();

    // ---- parts

    DrawingKLine* getKLineView() const { return m_klineView; }
    // What the view shows around its bars; null without a view.
    KLineDecorations* getViewDecorations() const;
    KLineDrawingTools* getDrawingToolManager() const;
    ChartLeftPanel* getLeftPanel() const { return m_leftPanel; }
    ChartTopPanel* getTopPanel() const { return m_topPanel; }
    ChartBottomPanel* getBottomPanel() const { return m_bottomPanel; }
    ChartRightPanel* getRightPanel() const { return m_rightPanel; }
    EmptyPercentage* getGauge() const { return m_gauge; }
    bool wantsDrawingTools() const { return m_wantsDrawingTools; }
    void setWantsDrawingTools(bool wants) { m_wantsDrawingTools = wants; }
    bool wantsTickData() const;
    void setShowTickPanel(bool show);
    // The settings' front display option, taken at making and on each
    // change.
    bool isFrontEndShown() const { return m_frontEndShown; }
    void setShowFrontEnd(bool show) { m_frontEndShown = show; }
    void refreshTexts();
    float getInfoAnchorX() const { return m_infoAnchorX; }
    float getInfoAnchorY() const { return m_infoAnchorY; }
    void setInfoAnchor(float x, float y);
    bool isClipping() const { return m_clipping; }
    void setClipping(bool clipping) { m_clipping = clipping; }

    // ---- indicators

    // The time-sharing set (TIMESHARING, MACD, TRADING) in place of the
    // indicators, which come back with their heights and lines on leaving.
    void setTimeSharingMode(bool enter);
    // An indicator on top of the others; null when refused (with a
    // notification at the limits) or when none can be made. Ratio 0 gives a
    // sub-pane its share automatically.
    IndicatorPane* addIndicator(int type, const std::vector<IndicatorLineSetting>& lines, float heightRatio);
    void removeIndicator(int index);
    void removeIndicatorsOfType(int type);
    void removeAllIndicators();
    // After a sub-pane's border was dragged: each ratio from its height, the
    // K-line view's 1 minus their sum.
    void recomputeHeightRatios();
    IndicatorPane* indicatorAt(int index) const;
    int countIndicatorsOfType(int type) const;
    // Type, line settings and height ratio of each indicator, in order.
    std::vector<TemplateIndicator> indicatorRecords() const;
    const std::vector<IndicatorPane*>& getIndicators() const { return m_indicators; }

    // ---- superimposed symbols

    // At most two, never in the time-sharing chart nor the pane's own
    // symbol nor one already shown; refusals are notifications.
    void addSuperimCharWindow(StockInfo* symbol);
    void removeSuperimposed(const std::string& code);
    void clearSuperimposedCharts();
    // {code, this pane's data period} of each.
    void collectSuperimposedSubscriptions(std::vector<std::pair<std::string, uint16_t>>& list) const;
    const std::vector<SuperimCharWindow*>& getSuperimposed() const { return m_superimposed; }
    void placeSuperimposedLabels();

    // ---- layout templates

    void fillLayoutTemplate(ChartLayoutTemplate& record) override;
    // With applyPeriod the template's period (always requested with
    // forceRequest), then its chart type, zoom, indicators and colours.
    void applyLayoutTemplate(const ChartLayoutTemplate& record, bool applyPeriod, bool forceRequest);

    // ---- commands

    // The chart menu's commands: 2 order entry, 3 and 4 the alert line and
    // the market forecast, 10 automatic zoom, 12 candle colours, 13 the
    // jump to a time.
    void onContextCommand(int command);
    void onKey(int keyCode, int flags);
    // The view is re-centred on the time every 2 seconds, four times.
    void jumpToTime(uint32_t time);
    uint32_t getJumpTarget() const { return m_jumpTarget; }
    int getJumpAttempts() const { return m_jumpAttempts; }
    // The user moved the view: no jump pending.
    void cancelJump();

    // ---- drawings and the drawing tip

    // Only with bars; whether a tool started.
    bool startDrawingTool(int type);
    void startDrawingToolWithSound(int type);
    // Every drawing but the alert lines.
    void clearDrawingTools();
    void toggleDrawingToolsLocked();
    void toggleDrawingToolsVisible();
    bool areDrawingToolsLocked() const;
    bool areDrawingToolsVisible() const;
    PanelButton* getDrawingTip() const { return m_drawingTip; }
    // Shown with "end" (tag 1) out of sight until placed.
    void showDrawingTip();
    void hideDrawingTip();
    // The tag and the caption "buildKline".
    void setDrawingTipText(int tag);
    // Its centre at the point of the K-line view.
    void moveDrawingTip(const engine::Vec2& viewPoint);

    // ---- favourites, alerts, background, window buttons and ticks

    void addFavorites(bool add);
    bool isFavourite() const;
    // The alert sound and a frame flashing over the view for 10 s.
    void flashAlert();
    engine::Sprite* getAlertFlash() const { return m_alertFlash; }
    // The picture of the setting "BackGroundTag".
    void setBackgroundImage();
    bool areWindowButtonsAllowed() const { return m_windowButtonsAllowed; }
    void setWindowButtonsAllowed(bool allowed);
    // The pointer over the pane: the buttons show when allowed.
    void showWindowButtons(bool show);
    // The ticks reach the tick panel only when both lists are full and the
    // count is not 0.
    void updateTickPanel(const TickPanelList& first, const TickPanelList& second, uint32_t count);

    // ---- what the tab, the popup layer and the layout records ask

    std::string getPriceFormat() const override;
    bool isColorInverted() const override { return isColourSwapped(); }
    void registerStockButton(StockButton* button) override { m_button = button; }
    std::string getSymbolKey() const override { return m_code; }
    void saveDrawingTools() override;
    void resetDrawingState() override;
    void addIndicator(int type) override;
    bool isSelectedWindow() const override { return m_selected; }

    // ---- the store's and the history's calls

    void requestNewestHistory() override;
    void reapplyPeriod() override;
    void onBarsFinished(int addedCount, bool partial) override;
    void onBarPushed(KLineNode* node, bool appended) override;
    void onStoreReplaced(std::vector<KLineNode*>* nodes) override;
    void onHistoryNamesReceived(bool allGot) override;

    void applySkin() override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    ChartWindow();
    ~ChartWindow() override;
    using engine::Sprite::init;
    bool init(const std::string& code, const engine::Size& size);
    // A pane made without side panels, gauge, background or overlays of
    // its own shows its bars in a view of its choice (made for this pane).
    void adoptKLineView(DrawingKLine* view, int zOrder);
    // The full code by which the pane subscribes and asks for history.
    void storeCode(const std::string& code);
    // The record with its exchange, bare code and name; the full code stays.
    void storeSymbol(StockInfo* symbol);
    // Subscribes the pane's code at the period, also when the pane shows
    // that period already, as a pane that held no subscription.
    void subscribeAtPeriod(int period);
    void armTimer();

private:
    void buildOverlays(const engine::Size& size);
    void buildLoadingOverlay(const engine::Size& size);
    void buildDrawingTip();
    // The K-line view, the gauge and the four side panels; false when a
    // panel cannot be made.
    bool buildParts(const engine::Size& size);
    void addPart(engine::Node* node, int zOrder);
    // Applies the period; with request the K-line subscription moves from
    // the old code and data period to the pane's code at the new one.
    void applyPeriod(int period, bool request, const std::string& oldCode, int oldDataPeriod);
    void onTimer(float elapsed);
    void stopTimer();
    // Hides the pane, forgets its symbol and shows the closed overlay.
    void takeOutOfUse();
    void onUpdateAdvance(engine::EventCustom* event);
    void onUpdateOrder(engine::EventCustom* event);
    void onUpdateBOrder(engine::EventCustom* event);
    // The tab shows the symbol's price.
    void showTabQuote();
    void fillBankOrderBook(const QuoteRecord& quote);
    void setLoadingMarkerColour(const engine::Color3B& colour);
    // The gauge enabled as canShowGauge says, and shown accordingly.
    void refreshGauge();
    void showLastPrice();
    // The technical-analysis levels go when they do not serve the symbol,
    // else they are asked for again.
    void refreshTechnicalLevels();
    // A new indicator's share of the height; the others may give up some.
    float automaticHeightRatio();
    // The indicator leaves the list and the pane on the next frame.
    void detachIndicator(size_t index);
    // Every indicator out of the list and the pane at once, nothing laid out.
    void dropIndicators();
    void renumberIndicators();
    // Runs the command of the order-entry key.
    void openOrderEntry();
    // The pane on the screen, and the view it draws in.
    engine::Rect screenRect() const;
    engine::GLView* clipView() const;
    void onBeginClip();
    void onEndClip();

    bool m_selected = false;
    int m_chartType = -1;
    bool m_maximized = false;
    bool m_inUse = true;
    const uint16_t m_paneId;
    bool m_wantsDrawingTools = true;
    bool m_inLayout = false;
    bool m_frontEndShown = false;
    StockButton* m_button = nullptr;
    LayoutCell* m_cell = nullptr;
    DrawingKLine* m_klineView = nullptr;
    std::string m_code;
    std::string m_exchange;
    std::string m_symbolCode;
    std::string m_symbolName;
    PanelButton* m_drawingTip = nullptr;
    int m_tradeKind = 2;
    bool m_tradeable = false;
    bool m_animating = false;
    float m_infoAnchorX = -1;
    float m_infoAnchorY = -1;
    bool m_gaugeEnabled = true;
    StockInfo* m_symbol = nullptr;
    uint32_t m_jumpTarget = 0;
    int m_jumpAttempts = 0;
    ChartLeftPanel* m_leftPanel = nullptr;
    ChartTopPanel* m_topPanel = nullptr;
    ChartBottomPanel* m_bottomPanel = nullptr;
    ChartRightPanel* m_rightPanel = nullptr;
    BankOrderBook m_orderBook;
    bool m_clipping = true;
    // The scissor box in force when the pane began to draw, and whether to
    // put it back.
    engine::Rect m_outerScissor;
    bool m_restoreScissor = false;
    engine::CustomCommand m_beginClip;
    engine::CustomCommand m_endClip;
    std::vector<IndicatorPane*> m_indicators;
    BarStore m_store;
    HistoryFileLoader m_history;
    engine::Node* m_closedOverlay = nullptr;
    engine::Sprite* m_closedBackground = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_loading = nullptr;
    engine::Label* m_loadingLabel = nullptr;
    engine::Sprite* m_loadingAnim = nullptr;
    QuoteRecord m_quote;
    bool m_showName = false;
    EmptyPercentage* m_gauge = nullptr;
    int m_chartPeriod = 14;
    bool m_windowButtonsAllowed = true;
    engine::EventListenerCustom* m_advanceListener = nullptr;
    engine::EventListenerCustom* m_orderListener = nullptr;
    engine::EventListenerCustom* m_bankOrderListener = nullptr;
    bool m_periodApplied = false;
    engine::Size m_laidOut;
    std::vector<SuperimCharWindow*> m_superimposed;
    // The indicators of the pane before it entered the time-sharing set.
    std::vector<TemplateIndicator> m_savedIndicators;
    engine::Sprite* m_alertFlash = nullptr;
    bool m_timerArmed = false;
};
