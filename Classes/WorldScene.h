#pragma once

#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/SettingsNeighbours.h"
#include "Classes/LayoutCell.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Layer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BankOrderEntry;
class BottomPaneMaster;
class BottomPanel;
class CalendarPage;
class DemoOrderEntry;
struct DemoTicket;
class DockedPanel;
class InputDrawingTextPanel;
class LeftPanel;
class LeftPanelMaster;
class NewsFlash;
class StockButton;
class PopuPanelBase;
class QuoteWall;
class RemindManagerPanel;
class SettingsPopup;
class TipFrameLabel;
class TopBar;
class TradingArea;
class WatchList;
struct DataNewsItem;
struct OrderRequest;
struct TradingRecordPair;
namespace engine {
struct CopyDataRecord;
class EventListenerCustom;
class EventListenerTouchOneByOne;
}  // namespace engine

// The layer that fills the main window for the whole run: the frame of top
// bar, left column with its dock, status bar and bottom panes around the
// chart panes, three tooltip labels, the main window's cursor, the two
// gates of its keys, the user's settings (saved, uploaded, applied again,
// cleared at a sign-out), the popups it opens, and what the gateway
// messages, the settings store and the widget kit ask of the main scene.
// One per process, made on first use; the connecting stage puts it into the
// main scene. Main thread only.
class WorldScene : public engine::Layer,
                   public ReSizeNode,
                   public SkinNode,
                   public GatewayScene,
                   public SettingsScene,
                   public WidgetWorld {
public:
    // z-orders in the scene. The quote wall covers the chart panes (z 2),
    // as it does when it comes back from the mini window.
    static constexpr int kQuoteWallZOrder = 3;
    static constexpr int kFrameZOrder = 3;
    static constexpr int kLeftColumnZOrder = 5;
    static constexpr int kDockZOrder = 8879;
    static constexpr int kPanelZOrder = 8880;
    // In the running scene.
    static constexpr int kTipZOrder = 9990;
    static constexpr int kDialogZOrder = 9999;
    static constexpr int kTopZOrder = 10001;
    // In mini-window mode the dock and the quote wall come from the mini
    // window, under the frame.
    static constexpr int kMiniDockZOrder = 4;
    static constexpr int kMiniQuoteWallZOrder = 1;

    // Frame sizes in points of interface scale 1.
    static constexpr float kTopBarHeight = 60 + 25;
    static constexpr float kLeftColumnWidth = 60;
    static constexpr float kStatusBarHeight = 30;

    static constexpr int kArrowCursor = 0x36001;
    static constexpr int kTouchPriority = -999;
    static constexpr int kFirstSerial = 10000;
    static constexpr int kBindAccountTag = 1354;
    // The scene's child that re-skins like the exit dialog.
    static constexpr int kSkinnedChildTag = 1004;

    static constexpr float kSettingsUploadInterval = 300;
    static constexpr float kStartupCalendarDelay = 0.3f;
    static constexpr float kReminderInterval = 1;
    // How long a member's exit waits for the settings upload.
    static constexpr float kExitUploadWait = 5;

    // Engine key codes.
    static constexpr int kEscapeKey = 6;
    static constexpr int kLeftShiftKey = 12;
    static constexpr int kRightShiftKey = 13;
    static constexpr int kLeftCtrlKey = 14;
    static constexpr int kRightCtrlKey = 15;
    static constexpr int kLeftArrowKey = 26;
    static constexpr int kRightArrowKey = 27;
    static constexpr int kUpArrowKey = 28;
    static constexpr int kDownArrowKey = 29;
    static constexpr int kF12Key = 58;
    static constexpr int kDigit0Key = 76;
    static constexpr int kDigit9Key = 85;
    static constexpr int kKeyA = 124;
    static constexpr int kKeyC = 126;
    static constexpr int kKeyP = 139;
    static constexpr int kKeyS = 142;
    static constexpr int kNoKey = -1;

    // Data words of the floating quote window's requests.
    static constexpr uint32_t COPYDATA_OPEN_SYMBOL = 66;
    static constexpr uint32_t COPYDATA_OPEN_NEWS = 67;
    static constexpr uint32_t COPYDATA_FLOATER_CLOSED = 68;
    // The start requests are looked at this long after the layout is back.
    static constexpr float kStartupTargetsDelay = 1.0f;
    // The panes follow a dock that appears or goes in this time.
    static constexpr float kDockFollowSeconds = 0.15f;

    // Posted after every advanced quote, with an AdvanceUpdate.
    static constexpr const char* kAdvanceEvent = "updateAdvance";
    // Posted after every short quote, with the symbol's full key (a
    // std::string).
    static constexpr const char* kShortQuoteEvent = "updateShortQuote";
    static constexpr const char* kAddUserNewsEvent = "onAddUserNews";
    static constexpr const char* kRemoveUserNewsEvent = "onRemoveUserNews";
    using AdvanceUpdate = ::AdvanceUpdate;

    // Docked panel types.
    enum PanelType { kFavorites = 0, kNews = 1, kCalendar = 2, kQuoteWallPanel = 3, kTrading = 4 };

    // Made and initialised on first use; null (and tried again next time)
    // when it cannot be made.
    static WorldScene* getInstance();
    static bool exists();
    // Releases the instance (the program's end and tests).
    static void destroyInstance();

    bool init() override;
    void onExit() override;
    void onWindowResized(float width, float height) override;
    void applySkin() override;

    // ---- the frame

    float getTopBarHeight() const { return m_topBarHeight; }
    TopBar* getTopBar() const { return m_topBar; }
    // The left column and, outside mini-window mode, the dock when it shows
    // a panel.
    float leftColumnWidth() const;
    // Mini-window mode: the setting is on and the main window is not shown
    // in its normal form.
    static bool isMiniWindowMode();
    // Toggles a docked panel; with save the setting of its type follows.
    // A dock that appears or goes moves the panes and stores the layout.
    void switchLeftPanel(int type, bool save);

    LeftPanel* getLeftPanel() const { return m_leftColumn; }
    BottomPanel* getBottomPanel() const { return m_bottomBar; }
    LeftPanelMaster* getLeftPanelMaster() const { return m_dockMaster; }
    BottomPaneMaster* getBottomPaneMaster() const { return m_bottomPaneMaster; }
    NewsFlash* getNewsPanel() const { return m_newsPanel; }
    WatchList* getFavoritePanel() const { return m_favoritePanel; }
    CalendarPage* getCalendarPanel() const { return m_calendarPanel; }
    QuoteWall* getQuoteWallLayer() const { return m_quoteWall; }
    TradingArea* getTradingArea() const { return m_tradingPanel; }

    // ---- input and cursor

    bool isInputEnabled() const { return m_inputEnabled; }
    void setSceneInputEnabled(bool enabled) override { m_inputEnabled = enabled; }
    void setKeysEnabled(bool enabled) override { m_keysEnabled = enabled; }
    // Keys reach the charts only while both gates are open.
    bool acceptsKeys() const { return m_inputEnabled && m_keysEnabled; }
    void setCursor(int shape, engine::Node* node) override;
    engine::Node* getHoveredNode() const;
    // Hidden while a popup covers the whole window.
    void setHidden(bool hidden);
    bool isHidden() const { return m_hidden; }

    // ---- state

    int getLayoutId() const override { return m_layoutId; }
    void setLayoutId(int id) { m_layoutId = id; }
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    bool isGatewayLoggedIn() const { return m_gatewayLoggedIn; }
    void setGatewayLoggedIn(bool loggedIn) override { m_gatewayLoggedIn = loggedIn; }
    bool isConnectFinished() const { return m_connectFinished; }
    bool isUserSettingsReady() const override { return m_userSettingsReady; }
    void setUserSettingsReady(bool ready) override { m_userSettingsReady = ready; }
    bool isLayoutBusy() const { return m_layoutBusy; }
    void setLayoutBusy(bool busy) { m_layoutBusy = busy; }
    bool isFullScreenSwitching() const { return m_fullScreenSwitching; }
    void setFullScreenSwitching(bool switching) { m_fullScreenSwitching = switching; }
    // The cells of the current layout; bound panes point at them.
    std::vector<std::unique_ptr<LayoutCell>>& getLayoutCells() { return m_cells; }
    int getConnectCount() const { return m_connectCount; }
    bool isLoginPanelOpen() const override { return m_loginPanelOpen; }
    void setLoginPanelOpen(bool open) { m_loginPanelOpen = open; }
    void setLogoutDialogOpen(bool open) { m_logoutDialogOpen = open; }
    bool isLogoutDialogOpen() const { return m_logoutDialogOpen; }
    // The demo requests' serial numbers: 10001, 10002, ... The scene lives
    // for the whole run, so they never repeat within it.
    int nextSerial() override;

    // ---- the user's settings

    // Stores the panes' drawings and the layout; a member's settings go to
    // the user-data service when upload is set, anyone else's into
    // "setting.conf".
    void saveSettings(bool upload, bool changeFlag);
    void saveSettingsNow() override { saveSettings(true, false); }
    // The settings dialog reads the settings again (the layout stays as it
    // is meanwhile); the mini window takes its stored size.
    void reloadSettings() override;
    // The sign-out: settings saved, the user's panels, stores and panes
    // cleared; no layout, settings not ready, no completed connect.
    void clearUserState();
    void signOut();
    void signOutAndRefresh();
    // Leaving: the settings saved (a member's uploaded), then the end.
    void refreshView();
    void froceShutDown(int code) override;
    void applyChartSetting(bool value);
    void applyInverseColor(bool inverse);
    // After a time-zone change.
    void refreshNewsCalendarCharts() override;
    void updateBottomBar() override;
    // The time-zone index to the status bar.
    void forwardToBottomBar(int value);
    void getAllChartWindows(std::vector<ChartLayoutSource*>& windows) override;

    // ---- the gateways and the connect sequence

    bool isConnectedFinisded() override;
    void refreshNetState() override;
    void SetKlineSocketConnectEvent(int state) override;
    void showLoginPanel() override;
    void closeLoginPanel() override;
    // The full-window sign-in view, made on first use; null without one.
    PopuPanelBase* getLoginView();
    bool hasLoginView() const;
    void showKickOff() override;
    void showDisconnectDialog(int code) override;
    void showServerMessage(const std::string& text) override;
    void recvNews(const std::string& json) override;
    // The user-news manager takes the message, then "onAddUserNews" is
    // posted with its id (a std::string); "onRemoveUserNews" after a removal.
    void addUserNews(const UserNewsItem& item) override;
    void removeUserNews(const std::string& id) override;
    void dispatchChartData(const TickPanelList& first, const TickPanelList& second, uint32_t value,
                           const std::string& code) override;
    void onUpdateAdvance(const std::string& code, const QuoteRecord& quote, uint32_t time, uint8_t kind,
                         const uint8_t* extra) override;
    void onUpdateShortQuote(const std::string& code, const ShortQuote& quote) override;
    void collectSubscribedSymbols(std::vector<std::string>& codes) override;
    void collectPanelSymbols(std::vector<std::string>& codes);
    // The short quotes of what collectPanelSymbols gathers.
    void requestPanelQuotes() override;
    // The price ticks of the symbols the chart panes show.
    void subscribeChartTicks();
    // Subscribes the advanced quotes; with checkConnecting not while the
    // connecting stage is still up.
    void setAdvSubscription(bool checkConnecting) override;
    // Tells the connecting stage, fades it out over 0.2 s and removes it.
    void removeConnectingStage();
    void refreshOrderMarkers() override;

    // ---- exit

    // Esc: the exit dialog, or closes the open one.
    void onCloseRequest();
    // Esc closes what lies on top before it asks to leave: an open menu,
    // else the front open popup; false when neither shows.
    bool closeTopOnEscape();
    // Asks before the program ends; nothing while it or the sign-out
    // confirmation is open.
    void confirmExit();
    bool isExitDialogOpen() const { return m_exitDialog != nullptr; }

    // ---- keys (while both gates are open)

    void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    // A held key acts every frame.
    void update(float delta) override;
    void onHeldKey(int key);
    bool isShiftHeld() const { return m_shiftHeld; }
    bool isCtrlHeld() const { return m_ctrlHeld; }
    int getHeldKey() const { return m_heldKey; }

    // ---- requests of the floating quote window and of the command line

    void onCopyData(const engine::CopyDataRecord& record);
    // The "-favorite" symbol opened and the "-news" panel shown.
    void openStartupTargets();
    // The floating window at start-up.
    void onSymbolListParsed();

    // ---- chart panes and their layouts (through the chart layouts while
    // they exist)

    // The room of the chart panes: right of the left column and the dock
    // (outside mini-window mode), above the status bar and the bottom panes,
    // below the top bar.
    engine::Rect getChartArea() const;
    // Applies the layout (0 to 22) unless one is being applied.
    void setLayout(int id, bool createWindows);
    void layoutChartWindows(bool rebuild, float busyDelay, bool save);
    // Makes the pane the selected one and brings it into view; false during
    // a full-screen switch or for no pane.
    bool showChartWindow(ChartPane* pane, bool placeIfHidden);
    // The pane fills the chart area, or leaves it when it does.
    void setFullScreenWindow(ChartPane* pane);
    void reorderChartWindows(const std::vector<StockButton*>& tabs, ChartPane* current);
    // The docked panels, the mini-window mode, the panes, the layout and the
    // full-screen pane as the settings keep them (the first connect).
    void enterLayout();
    // onWindowResized at the window's current size.
    void relayoutToWindow();
    // The bottom panes and the chart panes laid out again in the present
    // window, as a dock that changed its width leaves it, and the quote wall
    // over them: unlike a resize, the popups stay where they are.
    void relayoutChartArea();
    void confirmCloseChartWindow(ChartPane* pane) override;
    void removeChartSymbol(ChartPane* pane, bool save) override;
    ChartPane* getPaneToClose() const { return m_paneToClose; }

    // ---- popups

    // The notification stack of the window the user sees: the mini
    // window's in mini-window mode, else the main window's.
    static RemindManagerPanel* noticeStack();
    static void showNoInformationTip();
    // A control whose screen is not registered yet says so instead of doing
    // nothing; its caller stops reaching here once the screen lands.
    void showLaterScreenNotice();
    void showBindAccountPanel();
    void refreshBindAccountPanel() override;
    void onBindSuccess() override;
    void showDrawingTextInput(WidgetTextDrawing* drawing);
    // Hides the drawing-text input; whether it was shown.
    bool closeDrawingTextInput();
    // Null until the drawing-text input is first shown.
    InputDrawingTextPanel* getDrawingTextInput() const { return m_drawingTextInput; }
    void showKLineColorPanel(ChartPane* pane);
    // Makes the settings dialog once; false only refreshes its values, true
    // hides it when shown, else shows it under the top bar at the right.
    void toggleSettingPanel(bool show);
    // The picture large in the window that shows the news; the text is its
    // link, opened when the picture cannot be shown.
    void showNewsImage(const std::string& link, const std::string& imageUrl) override;
    // A note of the title and text with its picture, which opens large with
    // the link (empty for none).
    void showNoteDialog(const std::string& title, const std::string& imageUrl, const std::string& text,
                        const std::string& link);
    void showBankOrderEntry(const std::vector<std::string>& symbols, bool onMainWindow, const std::string& code);
    void showDemoOrderEntry(const std::string& code, const std::string& hands, bool onMainWindow);
    // The demo order entry for a ticket's stop prices.
    void showDemoOrderEntryFor(const DemoTicket& ticket, const std::function<void()>& onHide);
    // The demo order entry closed, then the order's confirmation over
    // everything (nothing while one is open).
    void showOrderConfirmation(const OrderRequest& request);
    void closeOrderConfirmation();
    void showLayoutInfoPanel();
    void showStockLayoutInfoPanel();
    // The held order entries, the popup layer's open popups and the order
    // confirmation closed.
    void closeTransientPanels();

    // ---- tooltips

    // The releases of a chart's release mark at the point (window
    // coordinates), in the style of the symbol's marks.
    void showTip1(const engine::Vec2& point, const std::vector<DataNewsItem>& releases, int style);
    // The trading records of a chart's order mark at the point, the hovered
    // one (when given) among them.
    void showTip2(const engine::Vec2& point, const TradingRecordPair* hovered,
                  const std::vector<TradingRecordPair>& records);
    // At the point with its arrow on side 3, or left of it near the right
    // edge.
    void showTip3(const engine::Vec2& point, const std::string& text);
    void hideTips();
    TipFrameLabel* getTip(int index) const;

    // The focused text field copies the text; else it goes onto the
    // desktop clipboard.
    static bool copyToClipboard(const std::string& text);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    WorldScene();
    ~WorldScene() override;

    // The frame and the tooltip labels.
    void buildFrame(const engine::Size& window);
    void buildDock(const engine::Color3B& colour, float height);
    // The user-default store keeps the window's size for the next start.
    // Each write saves the whole store, and a drag resizes many times: only
    // a value that differs from the one last written is written.
    void storeWindowSize(float width, float height);
    void buildTips();
    void addEventListeners();
    void removeEventListeners();
    void onHideAllLeftPanel();
    // Back from the background: the server clock restarts from the local
    // time.
    void onBackgroundReturn();
    void onSymbolListParsedOnce();
    void openStartupTargetsLater(float elapsed);
    // Timers.
    void onSettingsUploadTimer(float elapsed);
    void requestStartupCalendar(float elapsed);
    void onCalendarReminderTimer(float elapsed);

    // The main window's running scene, where tooltips and dialogs go.
    engine::Node* windowScene();
    // Colour k of the current skin; a size in points of interface scale 1
    // at the interface scale.
    static const engine::Color3B& skinColour(int slot);
    static engine::Size scaled(float width, float height);
    // The docked panel of a type; null for the quote wall or a panel that
    // does not exist.
    DockedPanel* dockedPanel(int type) const;
    void toggleQuoteWall();
    // The left column's buttons of the docked panels (and, with save, their
    // settings) follow the panels, which the dock may have closed to fit.
    void syncDockButtons(bool save);
    // With a pane selected, the panes (or the full-screen pane) move into
    // the chart area that the dock left, and the layout is stored.
    void followDock();
    // The popup into the mini window in mini-window mode, else into the
    // node at the z-order; centred in its window.
    void placePopup(PopuPanelBase* popup, engine::Node* parent, int zOrder, bool mainWindow);
    void showDialog(PopuPanelBase* dialog);
    // The dialog leaves its parent that long after it closes.
    static void removeOnClose(PopuPanelBase* dialog, float delay);
    void onCloseDialogResult(int result);
    // The held order entries while they live.
    DemoOrderEntry* liveDemoOrder();
    // The live panel fit for the window and the mode, else a new one.
    DemoOrderEntry* openDemoOrderEntry(bool onMainWindow, int mode, const std::string& key, float height);
    BankOrderEntry* liveBankOrder();

    LeftPanelMaster* m_dockMaster = nullptr;
    LeftPanel* m_leftColumn = nullptr;
    BottomPaneMaster* m_bottomPaneMaster = nullptr;
    NewsFlash* m_newsPanel = nullptr;
    WatchList* m_favoritePanel = nullptr;
    CalendarPage* m_calendarPanel = nullptr;
    QuoteWall* m_quoteWall = nullptr;
    bool m_inputEnabled = false;
    bool m_keysEnabled = false;
    int m_layoutId = -1;
    bool m_fullScreen = false;
    bool m_gatewayLoggedIn = false;
    bool m_connectFinished = false;
    bool m_userSettingsReady = false;
    bool m_layoutBusy = false;
    bool m_fullScreenSwitching = false;
    float m_topBarHeight;
    int m_connectCount = 0;
    bool m_loginPanelOpen = false;
    bool m_logoutDialogOpen = false;
    InputDrawingTextPanel* m_drawingTextInput = nullptr;
    TopBar* m_topBar = nullptr;
    BottomPanel* m_bottomBar = nullptr;
    TipFrameLabel* m_tips[3] = {};
    SettingsPopup* m_settingPanel = nullptr;
    PopuPanelBase* m_exitDialog = nullptr;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    int m_serial = kFirstSerial;
    // The order entries and their popups, looked up before an entry is
    // touched: an entry goes with its popup.
    DemoOrderEntry* m_demoOrderPanel = nullptr;
    PopuPanelBase* m_demoOrderPopup = nullptr;
    BankOrderEntry* m_bankOrderPanel = nullptr;
    PopuPanelBase* m_bankOrderPopup = nullptr;
    TradingArea* m_tradingPanel = nullptr;
    engine::EventListenerCustom* m_backgroundListener = nullptr;
    engine::EventListenerCustom* m_hideAllListener = nullptr;
    engine::EventListenerCustom* m_symbolListListener = nullptr;
    engine::EventListenerCustom* m_afterSymbolListListener = nullptr;
    engine::EventListenerCustom* m_copyDataListener = nullptr;
    bool m_shiftHeld = false;
    bool m_ctrlHeld = false;
    int m_heldKey = kNoKey;
    ChartPane* m_paneToClose = nullptr;
    std::vector<std::unique_ptr<LayoutCell>> m_cells;
    bool m_hidden = false;
    // What storeWindowSize wrote last.
    std::optional<bool> m_storedMaxSize;
    std::optional<int> m_storedWidth;
    std::optional<int> m_storedHeight;
};
