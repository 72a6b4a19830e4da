#pragma once

#include "Classes/NetModule/AlertViews.h"
#include "Classes/NetModule/QuoteNeighbours.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/UserDataViews.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/WorldNeighbours.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Vec2;
struct Color4F;
}  // namespace engine
class ChartWindow;
class KLineDrawingTools;
class StockInfo;
class WorldScene;
class WarnInfo;
struct DemoOrderReport;

// The owner of the main window's chart panes: a pool of nine made when the
// main scene starts, the panes shown in the current layout (in tab order)
// and the selected one. It opens and closes symbols in panes, and it is the
// hub through which the quote and trade messages, the user-data replies,
// the settings, the alerts and the main scene reach the panes. The panes
// belong to the scene graph; the manager only points at them. Main thread
// only.
class ChartWindowManager : public QuoteCharts,
                           public ChartPanes,
                           public DrawingReplies,
                           public AlertViews,
                           public ChartWindows,
                           public BankOrderMarkers {
public:
    static constexpr int kPoolSize = 9;
    static constexpr int kMaxShown = 9;
    static constexpr int kPaneZOrder = 2;
    static constexpr float kCopyFailedSeconds = 6;
    static constexpr float kCopiedSeconds = 5;
    // Chart periods from here on cannot be copied.
    static constexpr int kFirstUncopiablePeriod = 10;

    // Made on first use, destroyed at exit.
    static ChartWindowManager* getInstance();
    // Registers the manager with the gateways' handlers, the user-data and
    // alert replies and the main scene.
    static void install();
    // The main scene subscribes the price ticks of the panes' symbols.
    static void renewChartTicks();
    // A pane that goes leaves the manager's lists (nothing once the manager
    // itself has gone at exit).
    static void forgetWindow(ChartWindow* pane);

    ChartWindow* getSelectedWindow() const { return m_selected; }
    void setSelectedWindow(ChartWindow* pane) { m_selected = pane; }
    std::function<void()> getTradeStateCallback() const { return m_tradeStateCallback; }
    void setTradeStateCallback(const std::function<void()>& callback) { m_tradeStateCallback = callback; }
    // The callback's owner goes: no callback (nothing once the manager
    // itself has gone at exit).
    static void dropTradeStateCallback();

    // ---- the panes

    // Nine panes into the scene, hidden and out of use.
    void createWindowPool(WorldScene* scene) override;
    // Opens the symbol: in the target, else in a pooled pane with a new tab
    // (with nine shown in the first shown pane). Null for no symbol.
    ChartWindow* addStock(StockInfo* symbol, const engine::Vec2& tabPosition, bool show, ChartWindow* target,
                          bool request);
    // Closes the pane; false, with nothing changed, when it is the only one
    // shown.
    bool removeStock(ChartWindow* pane, bool maximiseLast);
    // The layout shows count panes; with fill, missing ones are opened from
    // the favourites, then the default symbols.
    void showLayoutWindows(int count, bool fill);
    void resetAllWindows() override;
    // Every pooled pane leaves the pool, in pool order.
    std::vector<ChartWindow*> takePooledWindows();
    void returnToPool(ChartWindow* pane);
    void sortPool() { sortByPaneId(m_pool); }
    // A pane taken from the pool shows the symbol of a saved layout: shown,
    // with a tab, its bars asked for with all the others.
    void openRestoredWindow(ChartWindow* pane, StockInfo* symbol);
    // The shown panes in the order of their tabs.
    void setShownWindows(const std::vector<ChartWindow*>& panes) { m_shown = panes; }
    void detachPooledWindows();
    void detachLayoutWindows();
    // Hides every other shown pane (local z-order 1) and every pooled one;
    // the number of shown panes hidden.
    int hideAllExcept(ChartWindow* pane);
    void hideWindowPanels() override;
    void showWindowPanels() override;
    void deselectAll();
    void setMaximizedAll(bool maximized);
    // The selected pane fills the chart area of the window.
    void layoutFullScreenWindow(float width, float height, float top);

    // ---- queries

    const std::vector<ChartWindow*>& getShownWindows() const { return m_shown; }
    int countShownWindows() const override { return int(m_shown.size()); }
    ChartPane* getShownWindow(int index) const override;
    const std::vector<ChartWindow*>& getPooledWindows() const { return m_pool; }
    // Shown panes first, then pooled ones; the count.
    int getAllWindows(std::vector<ChartWindow*>& panes) const;
    int countHiddenWindows() const;
    // The first shown pane in use with the code (and, unless -1, the chart
    // period); null when none.
    ChartWindow* findWindowByCode(const std::string& code, int period = -1) const;
    ChartWindow* selectWindowByCode(const std::string& code, int period);
    void collectWindowsByCode(std::vector<ChartWindow*>& panes, const std::string& code, int period) const;
    void collectGaugeCodes(std::vector<std::string>& codes) const;

    // ---- the quote gateway

    void onKLinePush(const std::string& code, const KLineBar& bar, uint32_t period) override;
    void onKLineList(const std::string& code, std::vector<KLineBar> bars, uint8_t period) override;
    // A reply for a code or data period that the pane no longer shows (it
    // was asked before a symbol or period change) is dropped.
    void onGetHistoryFileName(const std::string& code, uint8_t period, uint16_t paneId, uint64_t time, uint8_t marker,
                              const std::vector<std::string>& names, bool noFile) override;
    void collectKLineSubscriptions(std::vector<std::pair<std::string, uint16_t>>& panes) override;
    bool isShownElsewhere(int paneId, const std::string& code, uint16_t period) override;
    void requestAllLatestHistory() override;
    void collectPaneSymbols(std::vector<std::string>& codes) override;

    // ---- the trade gateway

    void sendOpenCodesToTradeServer() override;
    void setLongShortRatio(const std::string& key, uint32_t first, uint32_t second) override;
    void refreshTradeState() override;

    // ---- drawings

    // GET of the server copy of the drawings of the code at the period key.
    void downloadDrawings(const std::string& code, int periodKey);
    // The server copy's body for the tag's pane; then its drawings go up.
    void onDrawingDownloadReply(const std::string& tag, bool succeeded, const std::string& body);
    void uploadChangedDrawings(ChartWindow* pane);
    void onDrawingServerReply(int kind, const std::string& code, uint32_t periodKey, uint32_t version,
                              const std::map<uint64_t, std::string>& drawings) override;
    void onDrawingUploadReply(int result, uint64_t version, const std::string& code, uint32_t period) override;
    void onDrawingModifyReply(int result, uint64_t version, const std::string& code, uint32_t period) override;
    void onDrawingDeleteReply(int result, uint64_t version, const std::string& code, uint32_t period) override;
    void saveAllDrawingTools() override;
    void callOnAllDrawingToolManagers(const std::function<void(KLineDrawingTools&)>& call);

    // ---- alerts and orders

    void onWarnTriggered(const WarnInfo& alert) override;
    void updateWarnLines(const WarnInfo& alert) override;
    void removeWarnLines(const std::vector<uint32_t>& alertIds) override;
    void removeAllWarnLines();
    void initWarnLines() override;
    void refreshOrderMarkers() override;
    void refreshBankOrderMarkers() override;
    // A demo order report: the shown panes of its symbol mark it.
    void onOrderRecord(const DemoOrderReport& order);
    // Calendar or news releases arrived: every shown pane marks them again.
    void markDataReleaseOnCharts();

    // ---- settings, keys and the clipboard

    void callOnAllWindows(const std::function<void(ChartWindow&)>& call);
    void refreshWindowTexts();
    // The candle colour of the index on every shown pane (the last first),
    // then on every pooled one.
    void setCandleColor(const engine::Color4F& colour, int index);
    void setTrackingCross(bool on) override;
    void refreshAllWindows() override;
    // Digits start tools 1 to 10, letters and the five codes after them 11
    // to 41 (those above 30 name none).
    void onDrawingToolKey(int keyCode) override;
    void onKey(int keyCode, int flags) override;
    void onViewAction(int action) override;
    void captureSelectedWindow() override;
    // The selected pane's code, period and visible time range onto the
    // clipboard, for the periods that the server serves.
    void copyChartInfo() override;
    void exportSelectedCsv() override;

    // ---- what the main scene and the popup layer ask

    ChartPane* getCurrentChartWindow() override;
    void selectWindow(ChartPane* pane) override;
    void addStock(const std::string& code, ChartPane* pane) override;
    bool openStock(const std::string& code, const engine::Vec2& tabPosition) override;
    bool removeStock(ChartPane* pane, bool save) override;
    void getAllWindows(std::vector<ChartLayoutSource*>& windows) override;
    void updateTickPanels(const std::string& code, const TickPanelList& first, const TickPanelList& second,
                          uint32_t value) override;

private:
    // Every shown pane (of the bank's contracts only, or of all) reads its
    // order markers again.
    void reloadOrderMarkers(bool bankOnly);

    ChartWindowManager() = default;
    ~ChartWindowManager() override;

    // The pane with the code whose view's period key is the key, and which
    // has a drawing-tool manager.
    KLineDrawingTools* drawingsOf(const std::string& code, int periodKey) const;
    static void sortByPaneId(std::vector<ChartWindow*>& panes);
    // Where new symbol tabs start.
    float tabY() const;

    ChartWindow* m_selected = nullptr;
    std::function<void()> m_tradeStateCallback;
    std::vector<ChartWindow*> m_pool;
    std::vector<ChartWindow*> m_shown;
    WorldScene* m_scene = nullptr;
};
