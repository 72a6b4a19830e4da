#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Size;
class Vec2;
struct Color3B;
}  // namespace engine
class ChartLayoutSource;
class ChartPane;
class LeftPanelBase;
class StockButton;
class PopuPanelBase;
class WorldScene;
struct TickPanelList;

// What the world scene and the popup layer ask of the classes that come
// later: the frame panels, the docked panels and the quote wall, the pane
// pool, and the popups and requests the scene opens. Each registers itself
// here (WorldNeighbours::set...) when it exists: a made-once object as the
// object, the others as the function that makes one, which the scene calls
// where it builds that part. Until then the scene goes without it.
//
// Made panels are nodes: getNode gives the node that the scene adds,
// places and shows; the panel lives as long as that node.

// ---- the frame

// The top bar (TopPanel) with the symbol tabs.
class TopBar {
public:
    virtual ~TopBar() = default;
    virtual engine::Node* getNode() = 0;
    // Lays the bar out for a new size.
    virtual void setPanelSize(float width, float height) = 0;
    // The signed-out look of the user area.
    virtual void resetUserArea() = 0;
    // The balance text, shown as "$" followed by it.
    virtual void setBalance(const std::string& text) = 0;
    virtual void clearSymbolTabs() = 0;
    // The symbol tabs open the add-symbol popup at their add button.
    virtual void showAddSymbolPanel() = 0;
};

// A panel of the dock at the left: news, calendar, favourites or trading
// area.
class DockedPanel {
public:
    virtual ~DockedPanel() = default;
    // The panel that the dock holds.
    virtual LeftPanelBase* getPanel() = 0;
};

// The news flash (NewsPanel).
class NewsFlash : public DockedPanel {
public:
    // A live news item as JSON text.
    virtual void recvNews(const std::string& json) = 0;
    // Times are shown again in the display time zone.
    virtual void refresh() = 0;
    // The list back at its newest item.
    virtual void scrollToTop() = 0;
};

// The economic calendar (CalendarView).
class CalendarPage : public DockedPanel {
public:
    virtual void refresh() = 0;
    // A release of the news flash (its sixteen texts) updates the release
    // the calendar shows.
    virtual void updateDataItemFromNews(const std::vector<std::string>& fields) = 0;
};

// The watch-list (FavoritePanel).
class WatchList : public DockedPanel {
public:
    // Empties its lists and fills them again from the favourites store.
    virtual void clearList() = 0;
    // Appends the symbols it shows.
    virtual void collectSymbols(std::vector<std::string>& codes) = 0;
};

// The trading area (TransactionMaster).
class TradingArea : public DockedPanel {
public:
    // Rises and falls with their colours exchanged, or not, on every page.
    virtual void setColorsInverted(bool inverted) = 0;
    // Appends the symbols of its pages.
    virtual void collectSymbols(std::vector<std::string>& codes) = 0;
    // Its pages learn that they now live in the main window (true) or the
    // mini window.
    virtual void notifyPanels(bool inMainWindow) = 0;
    // The user signed out: its pages start again from empty stores.
    virtual void resetPages() = 0;
};

// The quote wall (QuoteWallLayer), a popup over the chart area.
class QuoteWall {
public:
    virtual ~QuoteWall() = default;
    virtual PopuPanelBase* getPanel() = 0;
    // Appends the full keys of the tiles it shows, for their price ticks
    // (asked whenever the wall exists, shown or not).
    virtual void collectShownCodes(std::vector<std::string>& codes) = 0;
    // Appends the codes of its list's and search's rows on view, for their
    // full quotes (asked while the wall shows).
    virtual void onQuotes(std::vector<std::string>& codes) = 0;
    // Lays the wall out for the size of the window that holds it (0 x 0:
    // the main window's).
    virtual void relayout(float width, float height) = 0;
    // Prepares the wall for the main window (true) or the mini window.
    virtual void attachToWindow(bool inMainWindow) = 0;
};

// ---- the chart panes

// The pool of chart panes and the panes shown (ChartWindowManager).
class ChartWindows {
public:
    virtual ~ChartWindows() = default;
    // Makes the panes, into the scene.
    virtual void createWindowPool(WorldScene* scene) = 0;
    // The selected pane; null when none.
    virtual ChartPane* getCurrentChartWindow() = 0;
    virtual void selectWindow(ChartPane* pane) = 0;
    // Shows the symbol in the pane (null: the selected one).
    virtual void addStock(const std::string& code, ChartPane* pane) = 0;
    // Opens the symbol in a pane of its own with a new symbol tab that
    // starts from the point (world space); false when it could not.
    virtual bool openStock(const std::string& code, const engine::Vec2& tabPosition) = 0;
    // Takes the symbol out of the pane; false when it refuses (at least one
    // pane stays).
    virtual bool removeStock(ChartPane* pane, bool save) = 0;
    // Every pane, the shown ones first, then the pooled ones.
    virtual void getAllWindows(std::vector<ChartLayoutSource*>& windows) = 0;
    virtual void saveAllDrawingTools() = 0;
    // Every pane back to the pool.
    virtual void resetAllWindows() = 0;
    virtual void refreshOrderMarkers() = 0;
    // The panes' side panels back, or away while the quote wall shows.
    virtual void showWindowPanels() = 0;
    virtual void hideWindowPanels() = 0;
    // The tracking cross-hair of every pane's K-line view.
    virtual void setTrackingCross(bool on) = 0;
    // Every pane draws its times again.
    virtual void refreshAllWindows() = 0;
    // Every pane asks again for its newest history file.
    virtual void requestAllLatestHistory() = 0;
    // Appends the code of every pane in use that shows a symbol.
    virtual void collectPaneSymbols(std::vector<std::string>& codes) = 0;
    // The tick panels of the shown panes in use that show the symbol.
    virtual void updateTickPanels(const std::string& code, const TickPanelList& first, const TickPanelList& second,
                                  uint32_t value) = 0;

    // ---- the main scene's keys, on the selected pane
    // Digits start drawing tools 1 to 10, letters and the codes after them
    // 11 to 41.
    virtual void onDrawingToolKey(int keyCode) = 0;
    // The selected pane's own key handling.
    virtual void onKey(int keyCode, int flags) = 0;
    // The selected pane's K-line view moves: 0 down, 1 left, 2 right, 3 up.
    virtual void onViewAction(int action) = 0;
    // The selected pane's code, period and shown time range onto the
    // clipboard.
    virtual void copyChartInfo() = 0;
    // The selected pane as a screenshot.
    virtual void captureSelectedWindow() = 0;
    // The selected pane's shown bars with its RSI values into a CSV file.
    virtual void exportSelectedCsv() = 0;
    virtual int countShownWindows() const = 0;
    // The shown pane of the symbol tab at the index (tab order); null
    // outside them.
    virtual ChartPane* getShownWindow(int index) const = 0;
};

// The chart layouts of the main scene (ChartLayoutBinder): the panes of the
// manager bound to the cells of the current layout.
class ChartLayouts {
public:
    virtual ~ChartLayouts() = default;
    // Applies the layout (0 to 22); with createWindows as many panes as it
    // has cells are shown first, and the result is saved. Nothing while a
    // layout is being applied.
    virtual void setLayout(int id, bool createWindows) = 0;
    // The cells computed again and the panes bound to them: rebuild binds
    // every pane afresh, else the bound panes only move; save stores the
    // layout. The busy flag clears busyDelay + 0.1 s later.
    virtual void layoutChartWindows(bool rebuild, float busyDelay, bool save) = 0;
    // Makes the pane the selected one and brings it into view; false during
    // a full-screen switch or for no pane.
    virtual bool showChartWindow(ChartPane* pane, bool placeIfHidden) = 0;
    // The pane fills the chart area, or leaves it when it does.
    virtual void setFullScreenWindow(ChartPane* pane) = 0;
    // The panes bound again in the order of the tabs.
    virtual void reorderChartWindows(const std::vector<StockButton*>& tabs, ChartPane* current) = 0;
    // The saved panes, layout and full-screen pane back from the settings.
    virtual void restoreLayout() = 0;
    // The full-screen pane fills the chart area of the window's size.
    virtual void layoutFullScreenWindow(float width, float height, float top) = 0;
    // The full-screen pane moves to fill the present chart area in the time.
    virtual void fitFullScreenWindow(float seconds) = 0;
    virtual bool hasShownWindows() const = 0;
};

// ---- popups


// The sign-in layer (LoginPanel) and the full-window sign-in view
// (LoginView).
class LoginPopup {
public:
    virtual ~LoginPopup() = default;
    // The layer, made when none exists; a new one has no parent yet.
    virtual engine::Node* getNode() = 0;
    virtual void show() = 0;
    // Removes the layer with everything in it.
    virtual void close() = 0;
    // The one view, made on first use; null when it cannot be made.
    virtual PopuPanelBase* getLoginView() = 0;
    virtual bool hasLoginView() const = 0;
};

// The popup that binds a phone or third-party account (BindAccountPanel).
class BindAccountPopup {
public:
    virtual ~BindAccountPopup() = default;
    virtual PopuPanelBase* getPanel() = 0;
    virtual void refresh() = 0;
    virtual void bindSuccess() = 0;
};

// The candle colour popup (SetKLineColorPanel).
class CandleColourPopup {
public:
    virtual ~CandleColourPopup() = default;
    virtual PopuPanelBase* getPanel() = 0;
    // Binds the popup to the pane's K-line view and shows it.
    virtual void openFor(ChartPane* pane) = 0;
};

// The settings dialog (SettingPanel).
class SettingsPopup {
public:
    virtual ~SettingsPopup() = default;
    virtual PopuPanelBase* getPanel() = 0;
    // Reads every value from the settings again.
    virtual void refreshValues() = 0;
    // Hides without the work of a hide (freshly loaded settings applied).
    virtual void hideQuietly() = 0;
    // Sizes and places the dialog for the main window's new size.
    virtual void initLayout(float width, float height) = 0;
};

// The enlarged picture of a news item (NewsImagePanel).
class NewsImagePopup {
public:
    virtual ~NewsImagePopup() = default;
    virtual PopuPanelBase* getPanel() = 0;
    virtual void setLinkUrl(const std::string& link) = 0;
    virtual void addImage(const std::string& imageUrl) = 0;
};

// An open demo ticket whose stop prices the demo order entry changes.
struct DemoTicket {
    std::string id;
    // Code, a point, exchange.
    std::string key;
    std::string handsText;
    bool isBuy = true;
    double stopLoss = 0;
    double takeProfit = 0;
};

// The demo order entry (SimulatedTransaction). One kept in the main window
// stays there in mini-window mode.
class DemoOrderEntry {
public:
    // A new order at market or at a limit, or a ticket's stop prices.
    static constexpr int kMarketMode = 0;
    static constexpr int kLimitMode = 1;
    static constexpr int kStopMode = 2;

    virtual ~DemoOrderEntry() = default;
    virtual PopuPanelBase* getPanel() = 0;
    virtual bool isOnMainWindow() const = 0;
    virtual int getMode() const = 0;
    // The ticket's hands, stops and side; run the callback (may be empty)
    // each time the panel hides.
    virtual void fillTicket(const DemoTicket& ticket, const std::function<void()>& onHide) = 0;
    // The symbol's full code and the hands text to start with.
    virtual void setSymbol(const std::string& code, const std::string& hands) = 0;
    virtual void resetInputs() = 0;
    // Appends its symbol.
    virtual void collectSymbols(std::vector<std::string>& codes) = 0;
};

// The bank order entry (BusinessTransaction).
class BankOrderEntry {
public:
    virtual ~BankOrderEntry() = default;
    virtual PopuPanelBase* getPanel() = 0;
    virtual bool isOnMainWindow() const = 0;
    // The contract and the bank symbols of its order book.
    virtual void setContract(const std::vector<std::string>& symbols, const std::string& code) = 0;
    // Appends its symbol.
    virtual void collectSymbols(std::vector<std::string>& codes) = 0;
};

// ---- requests

// The calendar service (CalendarNet).
class CalendarRequests {
public:
    virtual ~CalendarRequests() = default;
    virtual void requestData(int year, int month, int day, bool force, bool notify) = 0;
    virtual void requestEvent(int year, int month, int day) = 0;
    virtual void requestHoliday(int year, int month, int day) = 0;
};

// The news history of the news flash (NewsNetManager).
class NewsHistory {
public:
    virtual ~NewsHistory() = default;
    // The history again from its first page.
    virtual void reloadFirstPage() = 0;
};

// The registry. Owners register on the main thread and unregister (null or
// an empty function) before they go.
class WorldNeighbours {
public:
    template <class Panel>
    using Maker = std::function<Panel*(const engine::Color3B& colour, const engine::Size& size)>;

    // The frame, made by the scene at its start.
    static inline Maker<TopBar> topBar;
    // The docked panels, made by the scene into its dock.
    static inline Maker<NewsFlash> newsPanel;
    static inline Maker<CalendarPage> calendarPanel;
    static inline Maker<WatchList> favoritePanel;
    static inline Maker<TradingArea> tradingArea;
    // Popups, made by the scene's openers.
    static inline Maker<BindAccountPopup> bindAccount;
    // The gateway's answer to a binding whose popup has closed meanwhile
    // (bound: accepted).
    static inline std::function<void(bool bound)> bindAnsweredAfterClose;
    static inline Maker<SettingsPopup> settings;
    static inline std::function<CandleColourPopup*()> candleColours;
    static inline std::function<NewsImagePopup*(const engine::Size& window)> newsImage;
    static inline std::function<DemoOrderEntry*(const engine::Color3B& colour, const engine::Size& size,
                                                bool onMainWindow, int mode, const std::string& key)>
        demoOrderEntry;
    static inline std::function<BankOrderEntry*(bool onMainWindow)> bankOrderEntry;
    // The drawing tools learn whether Shift is held.
    static inline std::function<void(bool down)> shiftKeyDown;
    // The colour (an index of the drawing palette) that new drawings take.
    static inline std::function<void(int index)> drawingColourIndex;
    // That colour back to the current skin's own (after a skin change).
    static inline std::function<void()> resetDrawingColour;
    // The visitor notice, which the scene asks for after it restored its
    // layout (it shows itself only for a visitor, once per run).
    static inline std::function<void()> visitorTips;

    // Made-once objects. The quote wall is made on the first ask, once a
    // window exists, by its maker when none was set.
    static inline std::function<QuoteWall*()> quoteWallMaker;
    static QuoteWall* quoteWall()
    {
        if (s_quoteWall == nullptr && quoteWallMaker)
            s_quoteWall = quoteWallMaker();
        return s_quoteWall;
    }
    static void setQuoteWall(QuoteWall* wall) { s_quoteWall = wall; }
    static ChartWindows* charts() { return s_charts; }
    static void setCharts(ChartWindows* charts) { s_charts = charts; }
    static ChartLayouts* layouts() { return s_layouts; }
    static void setLayouts(ChartLayouts* layouts) { s_layouts = layouts; }
    static LoginPopup* login() { return s_login; }
    static void setLogin(LoginPopup* login) { s_login = login; }
    static CalendarRequests* calendar() { return s_calendar; }
    static void setCalendar(CalendarRequests* calendar) { s_calendar = calendar; }
    static NewsHistory* newsHistory() { return s_newsHistory; }
    static void setNewsHistory(NewsHistory* history) { s_newsHistory = history; }

private:
    static inline QuoteWall* s_quoteWall = nullptr;
    static inline ChartWindows* s_charts = nullptr;
    static inline ChartLayouts* s_layouts = nullptr;
    static inline LoginPopup* s_login = nullptr;
    static inline CalendarRequests* s_calendar = nullptr;
    static inline NewsHistory* s_newsHistory = nullptr;
};
