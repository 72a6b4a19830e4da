/*
 * Test doubles for the interfaces that the network code reaches through NetNeighbours. A call
 * becomes a short string, a small record or a count in a public field, which a test then compares
 * or clears. Some fields work the other way: a test sets them and the double's queries return
 * them. FakeScene also writes incoming quotes to the shared StockData and IcbcData stores, so
 * clearing its lists does not undo those writes. NetFakes owns seven of the doubles, and its
 * lifetime decides how long NetNeighbours points at them.
 */
#pragma once

#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/ShortQuote.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/QuoteMessages.h"
#include "Classes/NetModule/UserMessageViews.h"
#include "netcore/MsgPacket.h"

#include <functional>
#include <string>
#include <vector>

// Stand-ins for the parts of the program that the gateway and sign-in
// messages call; each records what it was asked, in order.

struct Toast {
    std::string text;
    engine::Color3B color;
    float seconds;
    // True for showFramedMessage and showMessageWithButton, false for showMessage; the three share
    // one list, and this flag helps to tell them apart.
    bool framed;
};

class FakeNotices : public NetNotices {
public:
    void showTextNotice(const std::string& text, float seconds, bool mini) override
    {
        // to_string writes six decimals and substr keeps three characters, so the number is cut,
        // not rounded: 3.5 gives "3.5" and 2.96 gives "2.9". From ten seconds on, the decimal is
        // lost: 10 gives "10.".
        textNotices.push_back((mini ? "mini " : "") + text + " " + std::to_string(seconds).substr(0, 3));
    }
    // As "<key> <seconds, one decimal>".
    void showKeyNotice(const std::string& key, float seconds, bool mini) override
    {
        keyNotices.push_back((mini ? "mini " : "") + key + " " + std::to_string(seconds).substr(0, 3));
    }
    // The button's callback is dropped, so a test cannot press the button through this fake. The
    // link key is joined to the text: "Hi" with key "help" is stored as "Hi link help".
    void showMessageWithButton(const std::string& text, const engine::Color3B& color, const std::string& linkKey,
                               const std::function<void()>&, float seconds) override
    {
        toasts.push_back({text + " link " + linkKey, color, seconds, true});
    }
    // Only counts; the toasts already recorded stay in the list, so its size is the number ever
    // shown.
    void closeMessage() override { ++closedToasts; }
    void showMessage(const std::string& keyOrText, const engine::Color3B& color, float seconds) override
    {
        toasts.push_back({keyOrText, color, seconds, false});
    }
    void showFramedMessage(const std::string& text, const engine::Color3B& color, float seconds) override
    {
        toasts.push_back({text, color, seconds, true});
    }
    void showConfirm(const std::string& key) override { confirms.push_back(key); }
    void showCentered(const std::string& key, float width, float height) override
    {
        // The casts drop fractions: a key "news" at 400.9 by 300 is stored as "news 400x300".
        panels.push_back(key + " " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
    }
    // The texts as title, message, then each row's key and value.
    void showTradeResult(int kind, const std::string& title, const std::string& message,
                         const std::vector<std::pair<std::string, std::string>>& rows) override
    {
        // Row i, counted from 0, has its key at index 2 + 2i and its value at 3 + 2i, so two rows
        // give six texts.
        std::vector<std::string> texts{title, message};
        for (const auto& row : rows) {
            texts.push_back(row.first);
            texts.push_back(row.second);
        }
        tradeNotices.push_back({kind, texts});
    }

    struct TradeNotice {
        int kind;
        std::vector<std::string> texts;
    };
    std::vector<Toast> toasts;
    std::vector<std::string> confirms;
    std::vector<std::string> panels;
    std::vector<std::string> textNotices;
    std::vector<std::string> keyNotices;
    std::vector<TradeNotice> tradeNotices;
    int closedToasts = 0;
};

// The main scene: quotes go into the symbol store and bank blocks into
// theirs, as the scene does it; every call noted.
class FakeScene : public GatewayScene {
public:
    struct Advance {
        std::string code;
        QuoteRecord quote;
        uint8_t kind;
        // Only whether a block came with the quote; its bytes are not kept here.
        bool withBlock;
    };

    void refreshNetState() override { calls.push_back("refreshNetState"); }
    void SetKlineSocketConnectEvent(int state) override
    {
        calls.push_back("SetKlineSocketConnectEvent " + std::to_string(state));
    }
    // Answers from the field alone: showLoginPanel and closeLoginPanel note their call but do not
    // change it, so a test that needs an open panel sets loginPanelOpen itself.
    bool isLoginPanelOpen() const override { return loginPanelOpen; }
    void showLoginPanel() override { calls.push_back("showLoginPanel"); }
    void closeLoginPanel() override { calls.push_back("closeLoginPanel"); }
    void setGatewayLoggedIn(bool loggedIn) override { calls.push_back("setGatewayLoggedIn " + std::to_string(loggedIn)); }
    void setUserSettingsReady(bool ready) override
    {
        // The flag is written as a digit, so called() has to be given "setUserSettingsReady 1" or
        // "setUserSettingsReady 0".
        calls.push_back("setUserSettingsReady " + std::to_string(ready));
        settingsReady = ready;
    }
    bool isUserSettingsReady() const override { return settingsReady; }
    bool isConnectedFinisded() override
    {
        // Noted before the hook runs, so whatever the hook causes to be noted comes after this
        // entry. The hook is optional; an empty std::function would throw if it were called.
        calls.push_back("isConnectedFinisded");
        if (onConnectedFinished)
            onConnectedFinished();
        return true;
    }
    void reloadSettings() override { calls.push_back("reloadSettings"); }
    void saveSettingsNow() override { calls.push_back("saveSettingsNow"); }
    void showKickOff() override { calls.push_back("showKickOff"); }
    void showDisconnectDialog(int code) override { calls.push_back("showDisconnectDialog " + std::to_string(code)); }
    void showServerMessage(const std::string& text) override { calls.push_back("showServerMessage " + text); }
    void dispatchChartData(const TickPanelList& first, const TickPanelList& second, uint32_t value,
                           const std::string& code) override
    {
        // Kept apart from calls, as are advances, shorts and markerRefreshes. Each list has its
        // own order, but the order between entries of two lists is not recorded.
        chartData.push_back({first, second, value, code});
    }
    void onUpdateAdvance(const std::string& code, const QuoteRecord& quote, uint32_t, uint8_t kind,
                         const uint8_t* extra) override
    {
        // The store is updated before the advance is noted, so once a test sees the entry in
        // advances, applyQuote has already run for it.
        StockData::getInstance()->applyQuote(code, quote);
        if (kind == QuoteMessages::kBankRecord)
            IcbcData::getInstance()->addRecord(code, extra);
        advances.push_back({code, quote, kind, extra != nullptr});
    }
    void onUpdateShortQuote(const std::string& code, const ShortQuote& quote) override
    {
        StockData::getInstance()->applyShortQuote(code, quote);
        // The code goes to the store only; a test that needs to know the symbol cannot read it
        // from the separate argument here.
        shorts.push_back(quote);
    }
    // Replaces the caller's list instead of adding to it, and leaves no entry in calls. A test
    // fills shown beforehand to choose the symbols.
    void collectSubscribedSymbols(std::vector<std::string>& codes) override { codes = shown; }
    // Counts up before returning, so the first serial of a new fake is 1 and serial holds the last
    // one given out.
    int nextSerial() override { return ++serial; }
    void refreshOrderMarkers() override { ++markerRefreshes; }
    void froceShutDown(int code) override { calls.push_back("shutdown " + std::to_string(code)); }
    void recvNews(const std::string& json) override { calls.push_back("recvNews " + json); }
    void addUserNews(const UserNewsItem& item) override { calls.push_back("addUserNews " + item.id); }
    void removeUserNews(const std::string& id) override { calls.push_back("removeUserNews " + id); }
    void onBindSuccess() override { calls.push_back("onBindSuccess"); }
    void refreshBindAccountPanel() override { calls.push_back("refreshBindAccountPanel"); }

    // Whether a call was made, anywhere in the record.
    bool called(const std::string& call) const
    {
        for (const std::string& made : calls) {
            if (made == call)
                return true;
        }
        return false;
    }
    size_t advancesOf(const std::string& code) const
    {
        size_t count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Advance& advance : advances)
            count += advance.code == code;
        return count;
    }
    // The last quote of the code that arrived; null before the first.
    const QuoteRecord* lastOf(const std::string& code) const
    {
        // Searches from the newest entry back. The pointer leads into advances, so the next
        // recorded quote may reallocate the vector and leave it dangling; copy the quote before
        // running more frames.
        for (auto it = advances.rbegin(); it != advances.rend(); ++it) {
            if (it->code == code)
                return &it->quote;
        }
        return nullptr;
    }

    struct ChartData {
        TickPanelList first;
        TickPanelList second;
        uint32_t value;
        std::string code;
    };
    bool loginPanelOpen = false;
    bool settingsReady = false;
    std::function<void()> onConnectedFinished;
    std::vector<std::string> calls;
    std::vector<ChartData> chartData;
    std::vector<Advance> advances;
    std::vector<ShortQuote> shorts;
    std::vector<std::string> shown;
    int serial = 0;
    int markerRefreshes = 0;
};

// Notes every call; "switch off" is the (false, 0, false) hide of the
// replies. A show leaves the shown flag to the test.
class FakeLoading : public LoadingOverlay {
public:
    void showLoading(float seconds, bool stay) override
    {
        calls.push_back("show " + std::to_string(seconds).substr(0, 3) + (stay ? " stay" : ""));
        shows.push_back(seconds);
    }
    void switchLoading(bool on, float seconds, bool reset) override
    {
        // Just this one combination gets the short form. Others spell out their arguments: (true,
        // 3, true) gives "switch on 3.0 reset" and (false, 0, true) gives "switch off 0.0 reset".
        if (!on && seconds == 0 && !reset)
            calls.push_back("switch off");
        else
            calls.push_back("switch " + std::string(on ? "on " : "off ") + std::to_string(seconds).substr(0, 3) +
                            (reset ? " reset" : ""));
        // Unlike showLoading, this changes what isLoading answers, as hideLoading does.
        shown = on;
    }
    void hideLoading() override
    {
        calls.push_back("hide");
        shown = false;
    }
    bool isLoading() const override { return shown; }
    std::vector<std::string> calls;
    // The seconds of every showLoading.
    std::vector<float> shows;
    bool shown = false;
};

class FakeSettingsStage : public SettingsDownloadStage {
public:
    void checkSkipDownSettingCallback() override { calls.push_back("skip"); }
    // One list holds both directions, so a test can check that "arm" comes before "cancel" or
    // "finish".
    void setDownloadSettingTimeout(bool armed) override { calls.push_back(armed ? "arm" : "cancel"); }
    void finishSettingDownload() override { calls.push_back("finish"); }
    std::vector<std::string> calls;
};

class FakeReporter : public SessionReporter {
public:
    void setClient(ClientBase* newClient) override
    {
        client = newClient;
        // Counts every call, also one that passes null or the same client again; the pointer
        // itself is borrowed and never deleted here.
        ++clientChanges;
    }
    void sendUserSessionInfo(uint64_t userId, const std::string&, const std::string&, const std::string&,
                             const std::string&) override
    {
        // Only the user id is kept, one entry per report, so the size of the list tells how many
        // session reports were made.
        sessionReports.push_back(userId);
    }
    void addRegisterEvent(const std::string& account) override { registered.push_back(account); }

    ClientBase* client = nullptr;
    int clientChanges = 0;
    std::vector<uint64_t> sessionReports;
    std::vector<std::string> registered;
};

class FakeTrade : public TradeGateway {
public:
    void connectTransactionGateway(const std::string& host, uint16_t port, const std::string& token) override
    {
        // Host and token are copied, so the entry stays valid after the caller's strings are gone.
        // No connection is opened.
        connects.push_back({host, port, token});
    }
    void closeGateway() override { ++closes; }

    struct Connect {
        std::string host;
        uint16_t port;
        std::string token;
    };
    std::vector<Connect> connects;
    int closes = 0;
};

class FakeUserDataRequests : public UserDataRequests {
public:
    void requestAllDownload() override { ++downloads; }
    int downloads = 0;
};

// The user-news manager and pop-up, the loading overlay and the information
// manager.
class FakeUserMessageViews : public UserMessageViews {
public:
    void storeUserNews(const UserNewsItem& item) override { calls.push_back("store " + item.id); }
    void deleteUserNews(const std::string& id) override { calls.push_back("delete " + id); }
    void clearUserNews() override { calls.push_back("clear"); }
    void clearInformation() override { calls.push_back("clearInformation"); }
    void sortUserNews() override { calls.push_back("sort"); }
    void markUserNewsRead(const std::string& id) override { calls.push_back("read " + id); }
    void refreshUserNewsPopup() override { calls.push_back("popup"); }
    void showLoading(float seconds) override { calls.push_back("loading " + std::to_string(seconds).substr(0, 3)); }
    void onSaveInfoResult(MsgPacket& message) override { calls.push_back("saveInfo " + readText(message)); }
    void updateInfoShow(MsgPacket& message) override { calls.push_back("info " + readText(message)); }
    void onResetPasswordComplete() override { calls.push_back("passwordReset"); }

    // Takes the string from the packet itself, not from a copy, so the entry shows what the
    // handler left to be read at that point. If nothing is read into it, the text stays empty.
    static std::string readText(MsgPacket& message)
    {
        std::string text;
        message.readString(text);
        return text;
    }

    std::vector<std::string> calls;
};

// Registers every fake for the life of the object.
struct NetFakes {
    NetFakes()
    {
        NetNeighbours::setScene(&scene);
        NetNeighbours::setLoading(&loading);
        NetNeighbours::setSettingsDownload(&settings);
        NetNeighbours::setNotices(&notices);
        NetNeighbours::setReporter(&reporter);
        NetNeighbours::setTrade(&trade);
        NetNeighbours::setUserData(&userData);
    }
    ~NetFakes()
    {
        // The destructor's body runs before the members are destroyed, so NetNeighbours lets go of
        // each fake while it still exists.
        NetNeighbours::setScene(nullptr);
        NetNeighbours::setLoading(nullptr);
        NetNeighbours::setSettingsDownload(nullptr);
        NetNeighbours::setNotices(nullptr);
        NetNeighbours::setReporter(nullptr);
        NetNeighbours::setTrade(nullptr);
        NetNeighbours::setUserData(nullptr);
    }
    // A copy would not register its own fakes, yet its destructor would clear the registrations of
    // the original.
    NetFakes(const NetFakes&) = delete;
    NetFakes& operator=(const NetFakes&) = delete;

    FakeScene scene;
    FakeLoading loading;
    FakeSettingsStage settings;
    FakeNotices notices;
    FakeReporter reporter;
    FakeTrade trade;
    FakeUserDataRequests userData;
};
