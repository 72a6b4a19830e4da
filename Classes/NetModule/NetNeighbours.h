#pragma once

#include "Classes/NetModule/NetNotices.h"

#include <cstdint>
#include <string>
#include <vector>

class ClientBase;

// What the gateway and sign-in messages ask of the parts of the program that
// stand above them or come later. Each part registers itself here when it
// exists (NetNeighbours::set...); until then the messages go without it.

// One list of the tick panel's server event: texts and their numbers.
struct TickPanelList {
    std::vector<std::string> texts;
    std::vector<uint16_t> numbers;
};

// The main scene (WorldScene).
class GatewayScene {
public:
    virtual ~GatewayScene() = default;
    // Redraws the network icons from both gateways' link states.
    virtual void refreshNetState() = 0;
    // 1 connected (hides the reconnect notice, charts ask for their history
    // again); 4 closed (shows the reconnect notice).
    virtual void SetKlineSocketConnectEvent(int state) = 0;
    virtual bool isLoadingShown() = 0;
    virtual void showLoginView() = 0;
    virtual void closeLoginView() = 0;
    virtual void setConnectDone(bool done) = 0;
    // The user's settings are in place (downloaded, or the local file once
    // the download timed out or for a visitor).
    virtual void setSettingsReady(bool ready) = 0;
    virtual bool isSettingsReady() const = 0;
    // The end of the connect sequence: layout and subscriptions the first
    // time, the K-lines again later.
    virtual void isConnectedFinisded() = 0;
    virtual void reloadSettings() = 0;
    virtual void saveSettingsNow() = 0;
    // The notice that the session was taken over; the user's answer comes
    // back as CHandleMsg::sendLandingPacket.
    virtual void showKickOff() = 0;
    virtual void showDisconnectDialog(int code) = 0;
    // A 10-second toast when the text is not empty.
    virtual void showServerMessage(const std::string& text) = 0;
    // Hands the lists to the tick panels of the chart windows showing the
    // symbol.
    virtual void dispatchChartData(const TickPanelList& first, const TickPanelList& second, uint32_t value,
                                   const std::string& code) = 0;
};

// The loading overlay (WaitingView).
class LoadingOverlay {
public:
    virtual ~LoadingOverlay() = default;
    virtual void switchLoading(bool off) = 0;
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
    static inline LoadingOverlay* s_loading = nullptr;
    static inline SettingsDownloadStage* s_settingsDownload = nullptr;
    static inline NetNotices* s_notices = nullptr;
    static inline SessionReporter* s_reporter = nullptr;
    static inline TradeGateway* s_trade = nullptr;
    static inline UserDataRequests* s_userData = nullptr;
};
