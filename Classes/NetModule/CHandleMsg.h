#pragma once

#include "Classes/NetModule/RetryDelay.h"
#include "Classes/NetModule/UserDataPath.h"
#include "engine/scene/Node.h"
#include "netcore/LinkSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class ClientBase;
class MsgPacket;
template <typename Packet>
class PacketMgrBase;

namespace engine {
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine

// The session values of a successful sign-in reply, read whole before the
// running session takes them.
struct SignInSession {
    std::string token;
    std::string gatewayHost;
    uint16_t gatewayPort = 0;
    std::string tradeToken;
    std::string tradeHost;
    uint16_t tradePort = 0;
};

// What "onRegisterResult" carries to the register panel.
struct RegisterResult {
    bool success = false;
    std::string text1;
    std::string text2;
};

// The main program's client of the quote/login gateway and of the sign-in
// service. It signs in over HTTPS, keeps the session values of the reply,
// owns the one link to the quote gateway named there (through the network
// core), logs in on it and hands the trade gateway its address once the
// login is accepted. Once a frame, on the main thread, it takes at most 50
// received messages off the link's queue and dispatches them by opcode.
//
// A node that is in no scene but running, so that the scheduler and the
// action manager serve it: a delayed reconnect is an action on it, and
// stopping its actions cancels the reconnect. One instance, made on first use.
class CHandleMsg : public engine::Node {
public:
    using Handler = std::function<void(MsgPacket& message)>;
    using HttpClient = engine::network::HttpClient;
    using HttpResponse = engine::network::HttpResponse;

    static constexpr int kMaxMessagesPerFrame = 50;
    // Link states.
    static constexpr int kClosed = 0;
    static constexpr int kConnecting = 1;
    static constexpr int kConnected = 2;
    // Dispatched (custom, every view) whenever the link state changes.
    static constexpr const char* kLinkStateEvent = "netLinkState";
    // The build number that the gateway login carries.
    static constexpr uint32_t kBuildNumber = 1117;
    // Visitor re-registrations in a row after sign-in results 2 and 7.
    static constexpr int kMaxFastLoginRetries = 4;
    // The result shown for a sign-in request whose server answered with a
    // certificate that is not trusted (500 stands for one not reached).
    static constexpr int kUntrustedServer = 495;
    // Waits before a new connect after a refused gateway login, and before
    // a new sign-in for the trade gateway, in seconds.
    static constexpr float kReconnectDelay = 30.0f;
    static constexpr float kTradeRenewalDelay = 5.0f;
    static constexpr float kMaxRetryDelay = 300.0f;
    // The gateway's refusal of a session token it does not know (it was
    // issued before the gateway restarted).
    static constexpr uint16_t kUnknownSession = 401;

    static CHandleMsg* getInstance();
    // Whether the instance was made; makes nothing.
    static bool exists();
    // Stops the node, releases the HTTP client pool and deletes the instance.
    static void destroyInstance();
    // How the links made from now on run (tests speed their clocks up).
    static void setLinkSettings(const LinkSettings& settings);

    virtual bool isExitPending() const { return m_exitPending; }
    virtual void setExitPending(bool pending) { m_exitPending = pending; }
    virtual int getConnState() const { return m_connState; }
    virtual std::string getGatewayHost() const { return m_gatewayHost; }
    virtual uint16_t getGatewayPort() const { return m_gatewayPort; }

    bool isSignedIn() const { return m_signedIn; }
    // The queue that the link fills and the pump drains.
    PacketMgrBase<MsgPacket>* getPacketMgr() const { return m_packets; }
    // The codes of the last advanced-quote and tick subscriptions sent;
    // emptied on every connect and disconnect, so that the next ones go out
    // in full.
    std::vector<std::string>& advancedCodes() { return m_advancedCodes; }
    std::vector<std::string>& tickCodes() { return m_tickCodes; }

    // Adds or replaces the handler of an opcode (the message parts of the
    // program register theirs).
    void registerHandler(uint16_t opcode, Handler handler);

    // Stops the pump and closes both gateways (the program's orderly exit).
    void shutdown();
    // Opens the quote/login link to the gateway of the sign-in reply.
    void connectGateway();
    // Cancels a pending reconnect, frees the link and empties its queue.
    void closeGateway();
    // Forgets both gateways' addresses and the gateway login, and closes
    // both gateways: every new sign-in starts here.
    void reSetLoginData();
    // Hands the message to the link while it is connected; false (and
    // nothing sent, nothing queued) otherwise.
    bool sendPacket(const MsgPacket& message);
    void HandleMessage(MsgPacket& message);
    // The per-frame pump.
    void pumpPackets(float elapsed);
    // The link's status messages (opcode 60002).
    void HandleQuoteSocketEvent(MsgPacket& message);
    // Whether the sign-in service is the configured test server (key
    // "testLoginServerUrl"); the connecting stage then marks the window.
    bool isTestLoginServer() const;

    // Gateway login and session messages.
    void sendGatewayPacket();
    void sendLandingPacket(bool flag);
    void writeGatewayLogin(MsgPacket& message) const;
    void HandleLoginGateway(MsgPacket& message);
    void HandleGatewayNoop(MsgPacket& message);
    void HandleSaveSettingNotice(MsgPacket& message);
    void HandleLanding(MsgPacket& message);
    void HandleDisconnect(MsgPacket& message);
    void HandleServerTips(MsgPacket& message);
    void HandleServerEvent(MsgPacket& message);
    // Shows the text of a sign-in or gateway result code (only the codes
    // that have one: up to 23, 401 to 409, 495, 500 and 507).
    void showTipsMsg(int code);
    // Shows the "message" of a JSON error reply whose "status" is not 0.
    bool showJsonMessage(const std::string& text);
    // The common end of every failed sign-in.
    void onLoginFailed(int code, const std::string& text);

    // Sign-in.
    void startLogin(const std::string& account, const std::string& password);
    void loginWithSavedAccount();
    void fastRegister();
    void loginByQrCode(const std::string& sid);
    void requestRegister(const std::string& phone, const std::string& password, const std::string& nickname,
                         const std::string& code);
    void connectTraderGateway();
    // Binds a phone to the signed-in account: POST "bind-account" of the
    // user-data service (HTTPS only) with the user id, the phone, the MD5 of
    // the password, the code and the nick name. The reply's result goes the
    // way of the gateway's 40007; no reply, or one without a result, counts
    // as 0.
    void requestBindAccount(const std::string& password, const std::string& phone, const std::string& code,
                            const std::string& nickName);
    void HandleBindAccountCallBack(HttpClient* client, HttpResponse* response);
    void HandleLoginCallBack(HttpClient* client, HttpResponse* response);
    void HandleFastRegisterCallBack(HttpClient* client, HttpResponse* response);
    void HandleRegisterCallBack(HttpClient* client, HttpResponse* response);

    // For the trade gateway when it refuses its login: signs in again with
    // the saved account after a growing wait, keeping the quote session when
    // the reply names the same quote gateway; only the trade gateway is
    // connected again. Only a complete, successful reply changes the
    // session: a failed renewal is logged and shown, and the running session
    // with its stored account stays. resetTradeRenewal, called when the
    // trade login is accepted, starts the waits from the beginning.
    void renewTradeSession();
    void resetTradeRenewal() { m_tradeRenewalDelay.reset(); }

private:
    CHandleMsg();
    ~CHandleMsg() override;

    void registerHandlers();
    // The session reporter lets go of the gateway link, which is freed with
    // the packets it received.
    void dropClient();
    void scheduleReconnect();
    void startTradeRenewal();
    // After the gateway refused the session token: signs in again with the
    // saved account at once, and the reply's new session connects the quote
    // link; false, changing nothing, without a saved account.
    bool renewQuoteSession();
    void switchLoadingOff();
    void postSignIn(UserDataPath path, const MsgPacket& body, const std::string& tag,
                    void (CHandleMsg::*handler)(HttpClient*, HttpResponse*));
    // Posts "login" for the account without touching the user's session.
    void postLogin(const std::string& account, const std::string& password);
    // A sign-in that did not succeed; a failed renewal of the trade session
    // changes nothing of the running session or the stored account.
    void failSignIn(bool renewingTrade, int code, const std::string& text);
    // Reads and unscrambles a sign-in reply into `reply`; false, logged,
    // when there is none or it is empty.
    static bool loadSignInReply(HttpResponse* response, MsgPacket& reply);
    // The result to show for a sign-in request without a readable reply:
    // kUntrustedServer for a certificate not trusted, else 500.
    static int unansweredCode(HttpResponse* response);
    // A registration the server refused: registration closed, else the
    // reply's JSON message, else the code's text; `name` heads the log line.
    void onRegisterRefused(const char* name, uint16_t result, MsgPacket& reply);
    // The stored visitor account matches the one a reply refuses.
    bool isStoredVisitor(const std::string& account) const;
    // Changes the state and tells whoever listens.
    void setConnState(int state);

    bool m_exitPending = false;
    int m_connState = kClosed;
    std::string m_gatewayHost;
    uint16_t m_gatewayPort = 0;
    int m_fastLoginRetries = 0;
    std::string m_sessionToken;
    std::string m_tradeToken;
    std::string m_tradeHost;
    uint16_t m_tradePort = 0;
    ClientBase* m_client = nullptr;
    std::unordered_map<uint16_t, Handler> m_handlerTable;
    PacketMgrBase<MsgPacket>* m_packets;
    std::vector<std::string> m_advancedCodes;
    std::vector<std::string> m_tickCodes;
    bool m_signedIn = false;
    // A sign-in for the trade gateway alone is under way.
    bool m_renewingTrade = false;
    // A sign-in for a new quote session is under way; a failed one waits as
    // a refused gateway login does.
    bool m_renewingQuote = false;
    // The last refused gateway login was answered by a new sign-in: the
    // next refusal waits before anything is tried again.
    bool m_quoteSessionRenewed = false;
    RetryDelay m_reconnectDelay{kReconnectDelay, kMaxRetryDelay};
    RetryDelay m_tradeRenewalDelay{kTradeRenewalDelay, kMaxRetryDelay};
};
