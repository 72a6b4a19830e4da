#pragma once

#include "Classes/NetModule/NetNotices.h"

#include <cstdint>
#include <string>
#include <vector>

class ClientBase;
struct QuoteRecord;
struct ShortQuote;
struct UserNewsItem;

// What the gateway and sign-in messages ask of the parts of the program that
// stand above them or come later. Each part registers itself here when it
// exists (NetNeighbours::set...); until then the messages go without it.

// One list of the tick panel's server event: texts and their numbers.
struct TickPanelList {
    std::vector<std::string> texts;
    std::vector<uint16_t> numbers;
};

// The main scene (WorldScene) as the gateway, quote, trade and user-data
// messages see it; it registers itself while it exists.
class GatewayScene {
public:
    virtual ~GatewayScene() = default;
    // Redraws the network icons from both gateways' link states.
    virtual void refreshNetState() = 0;
    // 1 connected (hides the reconnect notice, charts ask for their history
    // again); 4 closed (shows the reconnect notice).
    virtual void SetKlineSocketConnectEvent(int state) = 0;
    // The sign-in panel is shown (it switches the loading overlay off).
    virtual bool isLoginPanelOpen() const = 0;
    virtual void showLoginPanel() = 0;
    virtual void closeLoginPanel() = 0;
    // The quote gateway accepted the login.
    virtual void setGatewayLoggedIn(bool loggedIn) = 0;
    // The user's settings are in place (downloaded, or the local file once
    // the download timed out or for a visitor).
    virtual void setUserSettingsReady(bool ready) = 0;
    virtual bool isUserSettingsReady() const = 0;
    // The end of a step of the connect sequence: when all its steps are in,
    // layout and subscriptions the first time, the K-lines again later.
    // True when the sequence completed.
    virtual bool isConnectedFinisded() = 0;
    virtual void reloadSettings() = 0;
    virtual void saveSettingsNow() = 0;
    // The notice that the session was taken over; the user's answer comes
    // back as CHandleMsg::sendLandingPacket.
    virtual void showKickOff() = 0;
    virtual void showDisconnectDialog(int code) = 0;
    // A 10-second toast when the text is not empty.
    virtual void showServerMessage(const std::string& text) = 0;
    // Hands the lists to the tick panels of the chart panes showing the
    // symbol.
    virtual void dispatchChartData(const TickPanelList& first, const TickPanelList& second, uint32_t value,
                                   const std::string& code) = 0;
    // Stores the quote in the symbol store and hands the block after it
    // (null when there is none) to the trading stores by kind.
    virtual void onUpdateAdvance(const std::string& code, const QuoteRecord& quote, uint32_t type, uint8_t kind,
                                 const uint8_t* extra) = 0;
    virtual void onUpdateShortQuote(const std::string& code, const ShortQuote& quote) = 0;
    // The symbols of the order records, trading panels and quote wall.
    virtual void collectSubscribedSymbols(std::vector<std::string>& codes) = 0;
    // A process-wide counter, one higher on each call: the demo requests'
    // serial numbers.
    virtual int nextSerial() = 0;
    // Has the chart panes redraw their order marks.
    virtual void refreshOrderMarkers() = 0;
    // Ends the program: 1 at once, 0 after the last settings went out.
    virtual void froceShutDown(int code) = 0;
    // A live news item (JSON text) for the news flash.
    virtual void recvNews(const std::string& json) = 0;
    // A message of the user's list or trade news came, or went.
    virtual void addUserNews(const UserNewsItem& item) = 0;
    virtual void removeUserNews(const std::string& id) = 0;
    // The binding of an account succeeded, or its popup reads its state
    // again.
    virtual void onBindSuccess() = 0;
    virtual void refreshBindAccountPanel() = 0;
};

// The main window's popup layer (PopupLayer) as the alert and ranking
// messages see it; it registers itself while it exists.
class GatewayPopups {
public:
    virtual ~GatewayPopups() = default;
    // A reply of the alert service for the alert panels: kind 1 list, 2 set,
    // 3 delete, 4 clear; warn id -1 for none.
    virtual void updateEarlyWarning(int kind, int result, const std::string& code, int64_t warnId) = 0;
    // The ranking panel draws the period's list again.
    virtual void postUpdateRanking(int period) = 0;
};

// The loading overlay (WaitingView), which registers itself at start-up.
class LoadingOverlay {
public:
    virtual ~LoadingOverlay() = default;
    // Shows it now; unless stay, hides it after the seconds.
    virtual void showLoading(float seconds, bool stay) = 0;
    // The guarded switch: (false, 0, false) hides it after a reply.
    virtual void switchLoading(bool on, float seconds, bool reset) = 0;
    virtual void hideLoading() = 0;
    // Whether the overlay is shown.
    virtual bool isLoading() const = 0;
};

// The settings download of the connect sequence (BackgroundLayer).
class SettingsDownloadStage {
public:
    virtual ~SettingsDownloadStage() = default;
    // Goes on without downloaded settings.
    virtual void checkSkipDownSettingCallback() = 0;
    // True arms the 10-second download time-out, false cancels it.
    virtual void setDownloadSettingTimeout(bool armed) = 0;
    // The downloaded settings are in: the connect sequence goes on.
    virtual void finishSettingDownload() = 0;
};

// The usage and session reports (SessionMgr).
class SessionReporter {
public:
    virtual ~SessionReporter() = default;
    // The quote/login link to report on; null while there is none.
    virtual void setClient(ClientBase* client) = 0;
    virtual void sendUserSessionInfo(uint64_t userId, const std::string& installSource,
                                     const std::string& deviceType, const std::string& systemVersion,
                                     const std::string& profileText) = 0;
    // Usage event 1: a registration with its masked mobile number.
    virtual void addRegisterEvent(const std::string& account) = 0;
};

// The trade gateway dispatcher (CHandleTransactionMsg).
class TradeGateway {
public:
    virtual ~TradeGateway() = default;
    virtual void connectTransactionGateway(const std::string& host, uint16_t port, const std::string& token) = 0;
    virtual void closeGateway() = 0;
};

// The user-data requests.
class UserDataRequests {
public:
    virtual ~UserDataRequests() = default;
    // Downloads the user's settings and favourites ("all-download").
    virtual void requestAllDownload() = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class NetNeighbours {
public:
    static GatewayScene* scene() { return s_scene; }
    static void setScene(GatewayScene* scene) { s_scene = scene; }
    static GatewayPopups* popups() { return s_popups; }
    static void setPopups(GatewayPopups* popups) { s_popups = popups; }
    static LoadingOverlay* loading() { return s_loading; }
    static void setLoading(LoadingOverlay* loading) { s_loading = loading; }
    static SettingsDownloadStage* settingsDownload() { return s_settingsDownload; }
    static void setSettingsDownload(SettingsDownloadStage* stage) { s_settingsDownload = stage; }
    // The notices (NetNotices.h).
    static NetNotices* notices() { return s_notices; }
    static void setNotices(NetNotices* notices) { s_notices = notices; }
    static SessionReporter* reporter() { return s_reporter; }
    static void setReporter(SessionReporter* reporter) { s_reporter = reporter; }
    static TradeGateway* trade() { return s_trade; }
    static void setTrade(TradeGateway* trade) { s_trade = trade; }
    static UserDataRequests* userData() { return s_userData; }
    static void setUserData(UserDataRequests* requests) { s_userData = requests; }

private:
    static inline GatewayScene* s_scene = nullptr;
    static inline GatewayPopups* s_popups = nullptr;
    static inline LoadingOverlay* s_loading = nullptr;
    static inline SettingsDownloadStage* s_settingsDownload = nullptr;
    static inline NetNotices* s_notices = nullptr;
    static inline SessionReporter* s_reporter = nullptr;
    static inline TradeGateway* s_trade = nullptr;
    static inline UserDataRequests* s_userData = nullptr;
};
