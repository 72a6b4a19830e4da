#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
class Size;
struct Color3B;
struct Color4F;
}  // namespace engine
class ChartWindow;
class KLineNode;
struct ChartLayoutTemplate;
class StockButton;
class StockInfo;
struct BankOrderBook;
struct QuoteRecord;
struct TickPanelList;
class WarnInfo;

// What a chart pane and the chart-window manager ask of the parts that come
// later: the pane's K-line view, side panels, gauge, indicator panes and
// features, the drawing-tool manager of its view, the symbol tabs and the
// layout records. Each part registers its maker or itself here
// (ChartNeighbours::...) when it exists; until then a pane goes without it.
//
// A made part is a node: getNode gives the node that the pane adds as its
// child; the part lives as long as that node.

class DrawingToolManager;
class IndicatorBase;

// The K-line view of a pane.
class DrawingKLine {
public:
    virtual ~DrawingKLine() = default;
    virtual engine::Node* getNode() = 0;
    virtual void setViewSize(const engine::Size& size) = 0;
    // The pane's bar store; the view holds the vector until the next one.
    virtual void setNodes(std::vector<KLineNode*>* nodes) = 0;
    virtual void resetView() = 0;
    virtual void setMinutesPerBar(int minutes) = 0;
    // Also the period key of the pane's drawings.
    virtual int getMinutesPerBar() const = 0;
    virtual void setChartPeriod(int period) = 0;
    virtual int getChartPeriod() const = 0;
    virtual void onPeriodChanged() = 0;
    virtual void setChartType(int type) = 0;
    virtual void setLoadingMarkerColour(const engine::Color3B& colour) = 0;
    virtual void setCrosshairEnabled(bool enabled) = 0;
    // The settings "flashP", "cross" and "grid".
    virtual void applyViewSettings(bool flashPrice, bool cross, bool grid) = 0;
    virtual void setColourSwapped(bool swapped) = 0;
    // The colour of the candle part of the index.
    virtual void setCandleColor(const engine::Color4F& colour, int index) = 0;
    virtual void setSelected(bool selected) = 0;
    virtual void setEventsEnabled(bool enabled) = 0;
    virtual void showView() = 0;
    virtual void hideView() = 0;
    virtual bool isShowingLatestBar() const = 0;
    // Scrolls so that the bars end at the fraction of the view's width.
    virtual void scrollToFraction(float fraction) = 0;
    // The info label, while the view shows no bar.
    virtual void refreshAskBid() = 0;
    virtual void updateLastPrice(float price, bool rising) = 0;
    // The bars in view, oldest first.
    virtual const std::vector<KLineNode*>& getVisibleNodes() const = 0;
    // A load or a push reached the store.
    virtual void onBarsAdded(int addedCount, bool partial) = 0;
    virtual void onBarPushed(KLineNode* node, bool appended) = 0;
    // Centres the view on the bar of the time; false when it has none.
    virtual bool jumpToTime(uint32_t time) = 0;
    // The topmost indicator sub-pane, null when none.
    virtual void setTopIndicator(IndicatorBase* indicator) = 0;
    virtual void initMarOrderInfo() = 0;
    virtual void loadInfoTemplates() = 0;
    virtual void refreshCalendarNews() = 0;
    virtual void onKey(int keyCode, int flags) = 0;
    // A click on the drawing tip: the tool of the tag.
    virtual void onToolBarButton(int tag) = 0;
    // Null when the pane wants no drawing tools.
    virtual DrawingToolManager* getDrawingToolManager() = 0;
};

// The drawing-tool manager of a K-line view.
class DrawingToolManager {
public:
    virtual ~DrawingToolManager() = default;
    // Stores the drawings of the symbol and period, also on the server when
    // alsoServer is set.
    virtual void saveDrawingTools(bool alsoServer) = 0;
    virtual void startDrawing(int type) = 0;
    // The server copy of the drawings.
    virtual void onServerFileResponse(const std::string& body) = 0;
    // The changed drawings as records; the number written.
    virtual int writeTools(std::string& stream) = 0;
    virtual void loadServerList(uint32_t version, const std::map<uint64_t, std::string>& entries) = 0;
    virtual void loadLocalFile() = 0;
    virtual void onUploadReply(uint64_t version) = 0;
    virtual void onModifyDone(uint64_t version) = 0;
    virtual void onDeleteReply(uint64_t version) = 0;
    virtual void triggerWarn(const WarnInfo& alert) = 0;
    virtual void updateWarn(const WarnInfo& alert) = 0;
    virtual void removeWarn(uint32_t alertId) = 0;
    virtual void initWarn() = 0;
    virtual void removeDrawToolByType(int type) = 0;
};

// An indicator sub-pane of a pane.
class IndicatorBase {
public:
    virtual ~IndicatorBase() = default;
    virtual engine::Node* getNode() = 0;
    // Draws on the K-line view and takes no room of its own.
    virtual bool isOverlay() const = 0;
    virtual float getHeightRatio() const = 0;
    virtual void setViewSize(const engine::Size& size) = 0;
    // The nearest sub-panes below and above it; above is null under the
    // K-line view.
    virtual void setNeighbours(IndicatorBase* below, IndicatorBase* above) = 0;
    virtual void onShow() = 0;
    virtual void onHide() = 0;
};

// The panel at the left of a pane: chart type, period value, maximise.
class ChartLeftPanel {
public:
    virtual ~ChartLeftPanel() = default;
    virtual engine::Node* getNode() = 0;
    virtual void layout(float width, float height) = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual void setChartType(int type) = 0;
    virtual void setValue(int value) = 0;
};

// The panel at the top of a pane: the symbol and its quote.
class ChartTopPanel {
public:
    virtual ~ChartTopPanel() = default;
    virtual engine::Node* getNode() = 0;
    virtual void layout(float width, float height) = 0;
    virtual void setStock(StockInfo* symbol) = 0;
    virtual void updateQuote(const QuoteRecord& quote, int kind) = 0;
    virtual void refresh() = 0;
    virtual void refreshStock() = 0;
    virtual void clear() = 0;
};

// The panel at the bottom of a pane: the title and the period buttons.
class ChartBottomPanel {
public:
    virtual ~ChartBottomPanel() = default;
    virtual engine::Node* getNode() = 0;
    virtual void layout(float width, float height) = 0;
    virtual void setTitle(const std::string& title) = 0;
};

// The panel at the right of a pane: quick order and tick panels.
class ChartRightPanel {
public:
    virtual ~ChartRightPanel() = default;
    virtual engine::Node* getNode() = 0;
    virtual void resize(const engine::Size& size) = 0;
    virtual void setStock(StockInfo* symbol) = 0;
    // The quick order panel's preview line follows the quote.
    virtual void onAdvanceQuote() = 0;
    virtual bool isTickPanelShown() const = 0;
    virtual void setShowTickPanel(bool show) = 0;
    virtual void setColourSwapped(bool swapped) = 0;
    // The tick panel takes the ticks of its symbol.
    virtual void updateTicks(const TickPanelList& first, const TickPanelList& second, uint32_t value) = 0;
    virtual void clear() = 0;
};

// The long/short gauge of a pane.
class EmptyPercentage {
public:
    virtual ~EmptyPercentage() = default;
    virtual engine::Node* getNode() = 0;
    virtual void layout(float width, float height) = 0;
    virtual void setTradeable(bool tradeable) = 0;
    virtual void setLongShortRatio(uint32_t first, uint32_t second) = 0;
    virtual void setColourSwapped(bool swapped) = 0;
    virtual void setEventsEnabled(bool enabled) = 0;
    virtual void refresh() = 0;
    virtual void applySkin() = 0;
};

// The features of a pane beyond its bars: indicators of the time-sharing
// mode, the TCPOINT indicator, superimposed labels, the alert flash and the
// bank order entry.
class ChartPaneFeatures {
public:
    virtual ~ChartPaneFeatures() = default;
    virtual void setTimeSharingMode(bool on) = 0;
    // A new symbol: an indicator that does not serve the bare code goes.
    virtual void onSymbolChanged(const std::string& bareCode) = 0;
    virtual void placeSuperimposedLabels() = 0;
    virtual void flashAlert() = 0;
    virtual void setBankOrderBook(const BankOrderBook& book) = 0;
    virtual void setWindowButtonsAllowed(bool allowed) = 0;
};

// The row of symbol tabs of the main scene.
class StockButtonPanel {
public:
    virtual ~StockButtonPanel() = default;
    // A new tab for the pane at the position; null when none was made.
    virtual StockButton* addWindowButton(ChartWindow* pane, const std::string& name, float x, float y) = 0;
    virtual void removeWindowButton(StockButton* button) = 0;
    virtual void selectButton(StockButton* button) = 0;
};

// The registry. Owners register on the main thread and unregister (null or
// an empty function) before they go.
class ChartNeighbours {
public:
    template <class Part>
    using Maker = std::function<Part*(ChartWindow& pane)>;

    // The parts of each pane, made by its construction.
    static inline Maker<DrawingKLine> klineView;
    static inline Maker<ChartLeftPanel> leftPanel;
    static inline Maker<ChartTopPanel> topPanel;
    static inline Maker<ChartBottomPanel> bottomPanel;
    static inline Maker<ChartRightPanel> rightPanel;
    static inline Maker<EmptyPercentage> gauge;
    static inline Maker<ChartPaneFeatures> features;
    // An indicator sub-pane of the type for the pane; null when none.
    static inline std::function<IndicatorBase*(ChartWindow& pane, int type)> indicator;
    // A saved layout record applied to a pane: its period, chart type,
    // indicators and colours.
    static inline std::function<void(ChartWindow& pane, const ChartLayoutTemplate& record, bool withPeriod,
                                      bool asTemplate)>
        applyLayoutTemplate;

    static StockButtonPanel* tabs() { return s_tabs; }
    static void setTabs(StockButtonPanel* tabs) { s_tabs = tabs; }

private:
    static inline StockButtonPanel* s_tabs = nullptr;
};
