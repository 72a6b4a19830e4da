/*
 * Signs the user in over HTTPS and runs the quote gateway link on the singleton node CHandleMsg. A
 * sign-in reply supplies the tokens and the addresses of both gateways; the quote link connects
 * first, and the trade link follows once the gateway login is accepted. Packets and link events
 * arrive through one queue, which the frame loop drains into a table of handlers keyed by opcode.
 * A failed gateway login leads to a delayed reconnect or a new sign-in. Both waits are actions on
 * the node, so stopping its actions cancels them together.
 */
#include "Classes/NetModule/CHandleMsg.h"

#include "Classes/Actions/EXDelayFunc.h"
#include "Classes/Common/HttpsAddress.h"
#include "Classes/Common/JsonParse.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/QuoteHandlers.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/NetModule/WarnMessages.h"
#include "Classes/NetModule/SignInBody.h"
#include "engine/director/Director.h"
#include "engine/network/HttpResponse.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "netcore/MD5.h"
#include "netcore/NetCoreMgr.h"
#include "os/SystemFacts.h"
#include "os/WakeSignal.h"

#include <rapidjson/document.h>

#include <random>

namespace {

CHandleMsg* s_instance = nullptr;

// A function-local static exists from its first use, so setLinkSettings can be called before the
// singleton is created. connectGateway passes the value on when it creates a socket, so settings
// meant for a link must be in place before that call.
LinkSettings& linkSettings()
{
    static LinkSettings settings;
    return settings;
}

const engine::Color3B kYellow(255, 255, 0);

// Drawn once per process: every gateway login of the process carries it.
uint32_t gatewayLoginNumber()
{
    // The initialiser runs on the first call only, so a reconnect sends the same number as the
    // login before it, and only a new process draws another.
    static const uint32_t number = std::mt19937(std::random_device{}())();
    return number;
}

void dispatchEvent(const char* name, void* data = nullptr)
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, name, data);
}

// Received bytes for a log line: printable ASCII as it is, anything else as
// '.', so that a line never breaks or ends early.
std::string printable(const uint8_t* bytes, size_t count)
{
    // The bytes 41 0A 42 come out as "A.B". The result has as many characters as the input has
    // bytes, so positions in the log line still match positions in the message.
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? char(bytes[i]) : '.';
    return text;
}

// One list of the tick panel's server event: a uint32 count, then entries of
// a uint8 length, that many bytes of text and a uint16 number. An entry that
// would reach past the end of the message ends the list.
TickPanelList readTickList(MsgPacket& message)
{
    // The two vectors grow together, so texts[i] and numbers[i] belong to the same entry. The
    // result may hold fewer entries than the count announced, and callers must go by the vector
    // sizes.
    TickPanelList list;
    uint32_t count = 0;
    message.readUInt32(count);
    for (uint32_t i = 0; i < count && !message.readFailed(); ++i) {
        const int32_t position = message.getReadPos();
        // Signed 64-bit arithmetic keeps the remainder from wrapping to a huge value if the
        // position is ever beyond the length. The check for at least one byte has to come before
        // the length byte is peeked.
        const int64_t left = int64_t(message.length()) - position;
        if (left < 1)
            break;
        const uint8_t length = message.peekUInt8(position);
        // An entry takes 1 + length + 2 bytes. With a length of 3 that is 6: six bytes left are
        // read as a whole entry, five end the list before anything of the entry is stored.
        if (left < 1 + int64_t(length) + 2)
            break;
        list.texts.emplace_back(reinterpret_cast<const char*>(message.data()) + position + 1, length);
        list.numbers.push_back(message.peekUInt16(position + 1 + length));
        // The position moves past whole entries only, and the next list is read from wherever this
        // one leaves it.
        message.setReadPos(position + 1 + length + 2);
    }
    return list;
}

}  // namespace

// Creates the node on first use, and again if it is called after destroyInstance. Nothing is
// locked here, so callers are expected to share one thread.
CHandleMsg* CHandleMsg::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new CHandleMsg();
    return s_instance;
}

// Lets a caller ask for the singleton without creating it, which getInstance would do.
bool CHandleMsg::exists()
{
    return s_instance != nullptr;
}

void CHandleMsg::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    CHandleMsg* instance = s_instance;
    // onExit pairs with the onEnter that the constructor calls by hand. NetClient is released
    // while s_instance is still set, so code that runs during that call and asks for the singleton
    // gets this node and not a new one.
    instance->onExit();
    NetClient::release();
    s_instance = nullptr;
    // A pending delayed call holds the node: it goes first.
    instance->stopAllActions();
    instance->unscheduleAllCallbacks();
    instance->release();
}

void CHandleMsg::setLinkSettings(const LinkSettings& settings) { linkSettings() = settings; }

// onEnter runs first because isRunning() is read further down to decide whether the pump starts
// paused. Handlers are registered last, but no packet can be waiting yet, since no socket exists
// before connectGateway.
CHandleMsg::CHandleMsg() : m_packets(&NetCoreMgr::CreatePacketMgr())
{
    onEnter();
    // The link's thread wakes the frame loop for what it queues.
    m_packets->setArrivalHook([] { os::WakeSignal::ofMainLoop().raise(); });
    getScheduler()->scheduleWatch(engine::scheduleSelector(&CHandleMsg::pumpPackets), this, !isRunning());
    registerHandlers();
}

// The socket was created with a pointer to m_packets, so it must be freed before the queue is
// deleted.
CHandleMsg::~CHandleMsg()
{
    stopAllActions();
    unscheduleAllCallbacks();
    if (m_client != nullptr)
        NetCoreMgr::FreeClientSocket(m_client);
    delete m_packets;
}

void CHandleMsg::registerHandlers()
{
    using Member = void (CHandleMsg::*)(MsgPacket&);
    // Pairs each opcode with a member function. The handlers of the quote, warning and user
    // modules are added to the same table afterwards, so an opcode they share with this list would
    // end up with theirs.
    const std::pair<uint16_t, Member> own[] = {
        {CMD_GATEWAY_LOGIN, &CHandleMsg::HandleLoginGateway},
        {CMD_GATEWAY_NOOP, &CHandleMsg::HandleGatewayNoop},
        {CMD_QUOTE_SOCKET_EVENT, &CHandleMsg::HandleQuoteSocketEvent},
        {CMD_DISCONNECT, &CHandleMsg::HandleDisconnect},
        {CMD_SERVER_TIPS, &CHandleMsg::HandleServerTips},
        {CMD_LANDING, &CHandleMsg::HandleLanding},
        {CMD_SAVE_SETTING_NOTICE, &CHandleMsg::HandleSaveSettingNotice},
        {CMD_SERVER_EVENT, &CHandleMsg::HandleServerEvent},
    };
    for (const auto& entry : own) {
        // The lambda copies the member pointer because it outlives this array: the table keeps it
        // long after the function has returned, and a reference to the entry would dangle.
        Member member = entry.second;
        registerHandler(entry.first, [this, member](MsgPacket& message) { (this->*member)(message); });
    }
    QuoteHandlers::registerWith(*this);
    const QuoteRegistrar registrar = [this](uint16_t opcode, Handler handler) {
        registerHandler(opcode, std::move(handler));
    };
    WarnMessages::getInstance()->registerHandlers(registrar);
    UserMessages::getInstance()->registerHandlers(registrar);
}

// Registering an opcode again replaces the earlier handler. HandleMessage calls the stored handler
// in place, so a handler must not replace its own entry while it runs.
void CHandleMsg::registerHandler(uint16_t opcode, Handler handler) { m_handlerTable[opcode] = std::move(handler); }

// ---- the link ----

void CHandleMsg::shutdown()
{
    // The pump stops first, so no queued packet is handled while the links go down. The
    // constructor is what schedules it, so after this call the same instance handles no further
    // packets, even if a gateway is connected again.
    unschedule(engine::scheduleSelector(&CHandleMsg::pumpPackets));
    closeGateway();
    if (TradeGateway* trade = NetNeighbours::trade())
        trade->closeGateway();
}

// Needs the host and port that a sign-in reply has stored. It returns before the link is up: the
// outcome arrives later as a CMD_QUOTE_SOCKET_EVENT message, and until that reports the key, the
// state is kConnecting and sendPacket refuses everything.
void CHandleMsg::connectGateway()
{
    APPLOG(applog::LOG_LEVEL_INFO, "connecting gateway........................");
    dropClient();
    setConnState(kConnecting);
    APPLOG(applog::LOG_LEVEL_DEBUG, "connecting gateway %s:%u", m_gatewayHost.c_str(), unsigned(m_gatewayPort));
    m_client = NetCoreMgr::CreateClinetSocket(m_gatewayHost, m_gatewayPort, CMD_QUOTE_SOCKET_EVENT, m_packets, true,
                                             false, linkSettings());
    if (SessionReporter* reporter = NetNeighbours::reporter())
        reporter->setClient(m_client);
}

void CHandleMsg::closeGateway()
{
    // Cancels a waiting reconnect, and with it a waiting trade renewal, since both are actions on
    // this node. Without this a reconnect could reopen the link after a deliberate close.
    stopAllActions();
    dropClient();
    setConnState(kClosed);
}

void CHandleMsg::dropClient()
{
    // The reporter holds the raw socket pointer and has to forget it before the socket is freed.
    if (SessionReporter* reporter = NetNeighbours::reporter())
        reporter->setClient(nullptr);
    if (m_client != nullptr) {
        NetCoreMgr::FreeClientSocket(m_client);
        m_client = nullptr;
    }
    // Clears the queue after the socket is gone, so that nothing the old link delivered is handled
    // as if it came from the next one.
    m_packets->clearAll();
}

// Forgets both gateway addresses and every renewal in progress, then closes both links. The tokens
// are not cleared here; the next successful reply overwrites them. With m_signedIn false,
// connectTraderGateway does nothing until a gateway login succeeds, and a failed sign-in brings
// the login panel up again.
void CHandleMsg::reSetLoginData()
{
    m_gatewayHost.clear();
    m_gatewayPort = 0;
    m_tradeHost.clear();
    m_tradePort = 0;
    m_signedIn = false;
    m_renewingTrade = false;
    m_renewingQuote = false;
    m_quoteSessionRenewed = false;
    APPLOG(applog::LOG_LEVEL_INFO, "connecting login......");
    if (TradeGateway* trade = NetNeighbours::trade())
        trade->closeGateway();
    closeGateway();
}

// Returns false without sending unless the link is up. kConnected is set when the link key
// arrives, before the gateway has answered the login, so a true result does not mean that the
// session was accepted.
bool CHandleMsg::sendPacket(const MsgPacket& message)
{
    if (m_client == nullptr || m_connState != kConnected)
        return false;
    return m_client->sendDirect(message);
}

void CHandleMsg::pumpPackets(float)
{
    // The limit keeps a burst of packets from holding up a frame. An emptied queue returns from
    // inside the loop, so the wake-up below is reached only after a full share; with exactly that
    // many packets it costs one extra pass that finds nothing.
    for (int i = 0; i < kMaxMessagesPerFrame; ++i) {
        MsgPacket* message = m_packets->popRecvPacket();
        if (message == nullptr)
            return;
        engine::ChangeMark::mark();
        HandleMessage(*message);
        // The packet is freed as soon as its handler returns, so a handler must copy whatever it
        // wants to keep.
        m_packets->freePacket(message);
    }
    // More than a frame's share came: the rest waits for the next frame.
    os::WakeSignal::ofMainLoop().raise();
}

void CHandleMsg::HandleMessage(MsgPacket& message)
{
    const uint16_t opcode = uint16_t(message.getCmd());
    auto found = m_handlerTable.find(opcode);
    if (found != m_handlerTable.end()) {
        found->second(message);
        return;
    }
    // The logged text starts after the first four bytes: a message of 6 bytes logs two characters,
    // and one of 4 or fewer logs none. An opcode without a handler is otherwise dropped.
    const size_t length = message.length();
    const std::string text = length > 4 ? printable(message.data() + 4, length - 4) : std::string();
    APPLOG(applog::LOG_LEVEL_WARN, "failed handle function(opcode:%u):%s", unsigned(opcode), text.c_str());
}

// The new state is stored before the event goes out, so a listener that asks for it sees the new
// value. Setting the current state again sends no event.
void CHandleMsg::setConnState(int state)
{
    if (state == m_connState)
        return;
    m_connState = state;
    dispatchEvent(kLinkStateEvent);
}

// Handles what the socket reports about itself, which travels through the same queue as server
// messages and so keeps its order with them.
void CHandleMsg::HandleQuoteSocketEvent(MsgPacket& message)
{
    uint16_t status = 0;
    std::string address;
    message.readUInt16(status).readString(address);
    APPLOG(applog::LOG_LEVEL_INFO, "quote socket state:%d", int(status));
    GatewayScene* scene = NetNeighbours::scene();
    switch (status) {
    case LINK_KEY_RECEIVED:
        // The state has to be kConnected before sendGatewayPacket below, because sendPacket drops
        // everything in any other state. The code sets are emptied here and again on a close, so
        // no entry recorded for one link is carried over to another.
        setConnState(kConnected);
        m_advancedCodes.clear();
        m_tickCodes.clear();
        if (scene != nullptr)
            scene->refreshNetState();
        sendGatewayPacket();
        dispatchEvent("netConnectSuccess");
        break;
    case LINK_CLOSED:
        setConnState(kClosed);
        m_advancedCodes.clear();
        m_tickCodes.clear();
        dispatchEvent("netDisconnect");
        if (scene != nullptr) {
            scene->SetKlineSocketConnectEvent(LINK_CLOSED);
            scene->refreshNetState();
        }
        break;
    case LINK_CONNECT_TIMEOUT:
        APPLOG(applog::LOG_LEVEL_DEBUG, "eSocketEvent_on_timeout");
        // A connect timeout takes the same path as a failed sign-in. If the quote session was
        // being renewed, that path also schedules the next reconnect.
        onLoginFailed(500, "");
        break;
    default:
        break;
    }
}

// An empty setting never counts as a match, even if the login address were empty too. The
// comparison is exact, so a trailing slash or a different letter case makes it false.
bool CHandleMsg::isTestLoginServer() const
{
    const std::string testServer = ConfigDataBase::getString("testLoginServerUrl", "");
    return !testServer.empty() && ConfigDataBase::getLoginUrl() == testServer;
}

// At most one reconnect is pending: the wait is an action on this node, and
// every reply of the gateway login and every close stops them all first.
void CHandleMsg::scheduleReconnect()
{
    stopAllActions();
    // Each call moves on to the next wait, and HandleLoginGateway resets the sequence after an
    // accepted login. The reconnect uses the address and token already stored, so it involves no
    // new sign-in.
    const float wait = m_reconnectDelay.next();
    APPLOG(applog::LOG_LEVEL_INFO, "gateway reconnect in %.0f s", double(wait));
    runAction(EXDelayFunc::create(wait, &CHandleMsg::connectGateway));
}

// ---- gateway login and session messages ----

void CHandleMsg::writeGatewayLogin(MsgPacket& message) const
{
    // The order and width of these writes are the layout of the message. A field added, dropped or
    // resized here shifts everything the gateway reads after it.
    message.writeString(m_sessionToken);
    message.writeUInt8(0);
    message.writeString("");
    message.writeString(getDeviceName());
    message.writeUInt32(kBuildNumber);
    message.writeUInt32(gatewayLoginNumber());
    message.writeUInt64(uint64_t(SettingData::getInstance()->getVersion()));
}

// The session token is a credential: no log line carries it.
void CHandleMsg::sendGatewayPacket()
{
    MsgPacket message;
    message.resetCmd16(CMD_GATEWAY_LOGIN);
    writeGatewayLogin(message);
    sendPacket(message);
    APPLOG(applog::LOG_LEVEL_INFO, "send gateway packet");
}

void CHandleMsg::sendLandingPacket(bool flag)
{
    MsgPacket message;
    message.resetCmd16(CMD_LANDING);
    message.writeUInt8(flag ? 1 : 0);
    sendPacket(message);
    APPLOG(applog::LOG_LEVEL_INFO, "send landing packet:%d", flag ? 1 : 0);
}

// Touches the overlay only while the login panel is open, so a loading display shown for something
// else is left alone.
void CHandleMsg::switchLoadingOff()
{
    GatewayScene* scene = NetNeighbours::scene();
    LoadingOverlay* loading = NetNeighbours::loading();
    if (scene != nullptr && loading != nullptr && scene->isLoginPanelOpen())
        loading->switchLoading(false, 0, false);
}

void CHandleMsg::HandleLoginGateway(MsgPacket& message)
{
    // The gateway has answered, so a reconnect still waiting must not tear down this link. A
    // waiting trade renewal is cancelled too.
    stopAllActions();
    switchLoadingOff();
    uint16_t result = 0;
    message.readUInt16(result);
    APPLOG(applog::LOG_LEVEL_DEBUG, "login gateway result:%d", int(result));
    // Results 1 and 15 both count as accepted; any other result ends in a new sign-in or a delayed
    // reconnect.
    if (result != 1 && result != 15) {
        APPLOG(applog::LOG_LEVEL_INFO, "login gateway falid[%d]..............................", int(result));
        // A gateway that restarted knows no session of before: a new
        // sign-in gets one at once instead of repeating the old token.
        if (result == kUnknownSession && !m_quoteSessionRenewed && renewQuoteSession())
            return;
        // The flag allows one renewal in a row. A first kUnknownSession signs in again at once; if
        // the new token is refused the same way, the flag is already set, so it is cleared here
        // and the reconnect waits. A further refusal after that wait may renew again. Without the
        // flag the two steps could chase each other with no pause.
        m_quoteSessionRenewed = false;
        showTipsMsg(result);
        scheduleReconnect();
        return;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "login gateway ok..............................");
    m_reconnectDelay.reset();
    m_quoteSessionRenewed = false;
    UserData* user = UserData::getInstance();
    SettingsDownloadStage* settingsDownload = NetNeighbours::settingsDownload();
    // Type 0 is an ordinary account, whose data is requested from the server. A visitor, type 1,
    // has had the local settings loaded in HandleLoginCallBack, so the download stage is told to
    // skip.
    if (user->getLoginType() != 0) {
        if (settingsDownload != nullptr)
            settingsDownload->checkSkipDownSettingCallback();
    } else {
        if (UserDataRequests* requests = NetNeighbours::userData())
            requests->requestAllDownload();
        if (settingsDownload != nullptr)
            settingsDownload->setDownloadSettingTimeout(true);
    }
    if (GatewayScene* scene = NetNeighbours::scene()) {
        scene->setGatewayLoggedIn(true);
        // No sound plays while the connect sequence restores the layout.
        SettingItem<bool>& sound = SettingData::getInstance()->sound;
        // The user's own choice is put back afterwards, so sound that was off stays off. Nothing
        // may return between the two set calls, or the sound would stay switched off.
        const bool soundOn = sound.get();
        sound.set(false);
        scene->isConnectedFinisded();
        sound.set(soundOn);
        scene->SetKlineSocketConnectEvent(1);
        scene->closeLoginPanel();
    }
    if (SessionReporter* reporter = NetNeighbours::reporter())
        reporter->sendUserSessionInfo(user->getUserId(), getInstallSource(), getDeviceType(), getSystemVersion(),
                                      user->getProfileText3());
    // Must come before connectTraderGateway, which returns at once while this is false.
    m_signedIn = true;
    dispatchEvent("onLoginGatewayFinish");
    connectTraderGateway();
}

// Does nothing on purpose: being in the table keeps HandleMessage from logging each of these
// messages as unhandled.
void CHandleMsg::HandleGatewayNoop(MsgPacket&) {}

void CHandleMsg::HandleSaveSettingNotice(MsgPacket&)
{
    if (GatewayScene* scene = NetNeighbours::scene())
        scene->saveSettingsNow();
}

void CHandleMsg::HandleLanding(MsgPacket&)
{
    switchLoadingOff();
    if (GatewayScene* scene = NetNeighbours::scene())
        scene->showKickOff();
    // Drops a waiting reconnect or trade renewal, so neither brings a session back behind the
    // notice just shown. The link itself is not closed here.
    stopAllActions();
}

void CHandleMsg::HandleDisconnect(MsgPacket& message)
{
    uint16_t code = 0;
    message.readUInt16(code);
    // With a scene present the dialog takes over and this handler closes nothing. The notice for
    // code 1 and the closing of both links below apply only when there is no scene.
    if (GatewayScene* scene = NetNeighbours::scene()) {
        scene->showDisconnectDialog(code);
        return;
    }
    if (code == 1) {
        if (NetNotices* notices = NetNeighbours::notices())
            notices->showCentered("callDisconnect", 380 * Quorvan::UIScale, 220 * Quorvan::UIScale);
    }
    closeGateway();
    if (TradeGateway* trade = NetNeighbours::trade())
        trade->closeGateway();
}

void CHandleMsg::HandleServerTips(MsgPacket& message)
{
    std::string text;
    message.readString(text);
    if (GatewayScene* scene = NetNeighbours::scene())
        scene->showServerMessage(text);
}

void CHandleMsg::HandleServerEvent(MsgPacket& message)
{
    uint8_t kind = 0;
    std::string code;
    uint32_t value = 0;
    message.readUInt8(kind).readString(code).readUInt32(value);
    // The check covers the three fields read so far. The lists that follow are not checked as a
    // whole: one that is cut short passes on the entries it had.
    if (kind != 5 || message.readFailed())
        return;
    // The lists lie one after the other in the message, so they are read in two statements. As
    // arguments of one call their order would not be fixed by the language.
    TickPanelList first = readTickList(message);
    TickPanelList second = readTickList(message);
    if (GatewayScene* scene = NetNeighbours::scene())
        scene->dispatchChartData(first, second, value, code);
}

void CHandleMsg::showTipsMsg(int code)
{
    // Limits the lookup to codes that may have a text: 404 looks up "loginMsg404", while 410 shows
    // nothing. The first test also admits zero and negative numbers, of which onLoginFailed
    // filters out the negative ones before calling.
    const bool hasText =
        code <= 23 || (code >= 401 && code <= 409) || code == kUntrustedServer || code == 500 || code == 507;
    if (!hasText)
        return;
    const std::string text = LanguageDataBase::getText("loginMsg" + std::to_string(code));
    // The text "null" is treated as no entry for the key, and such a code is logged instead of
    // shown.
    if (text == "null") {
        APPLOG(applog::LOG_LEVEL_WARN, "error msg:%d", code);
        return;
    }
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showFramedMessage(text, kYellow, 3.5f);
}

// Shows the server's own message if the text is a JSON object with a nonzero numeric status and a
// nonempty message. {"status":5,"message":"x"} gives true; a status of 0 or "5" gives false, and
// the caller falls back to the text for its code. True means the message qualified, even when
// there is no notice layer to show it.
bool CHandleMsg::showJsonMessage(const std::string& text)
{
    rapidjson::Document json;
    if (!parseJson(json, text.data(), text.size()) || !json.IsObject())
        return false;
    auto status = json.FindMember("status");
    auto message = json.FindMember("message");
    if (status == json.MemberEnd() || !status->value.IsNumber() || status->value.GetDouble() == 0)
        return false;
    if (message == json.MemberEnd() || !message->value.IsString() || message->value.GetStringLength() == 0)
        return false;
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showFramedMessage(
            std::string(message->value.GetString(), message->value.GetStringLength()), kYellow, 2.0f);
    return true;
}

void CHandleMsg::onLoginFailed(int code, const std::string& text)
{
    switchLoadingOff();
    // The quote link was refused before this sign-in began, so nothing else would bring it back:
    // the old token is tried again after the wait. The function goes on from here, so the user
    // still sees the reason.
    if (m_renewingQuote) {
        m_renewingQuote = false;
        scheduleReconnect();
    }
    GatewayScene* scene = NetNeighbours::scene();
    if (!m_signedIn && scene != nullptr)
        scene->showLoginPanel();
    // A certificate that is not trusted came from a server that was reached.
    if (code != kUntrustedServer && !os::connectedToNetwork()) {
        showTipsMsg(500);
        return;
    }
    APPLOG(applog::LOG_LEVEL_ERROR, "loginCallback failed :%d", code);
    // A message from the server wins over the stock text. Negative codes have no stock text: a
    // result of 65535, passed on as int16_t, becomes -1 and stays silent unless the server's
    // message could be shown.
    if (!text.empty() && showJsonMessage(text))
        return;
    if (code < 0)
        return;
    showTipsMsg(code);
}

// ---- sign-in ----

void CHandleMsg::postSignIn(UserDataPath path, const MsgPacket& body, const std::string& tag,
                            void (CHandleMsg::*handler)(HttpClient*, HttpResponse*))
{
    // When the address is refused, the handler runs before this function returns. Callers must
    // therefore set flags such as m_renewingTrade and m_renewingQuote before they call.
    const std::string address = userDataUrl(path);
    // Passwords, registrations and QR sessions leave over verified HTTPS
    // only: an address of another scheme fails the sign-in as an
    // unreachable server does.
    if (!isHttpsAddress(address)) {
        APPLOG(applog::LOG_LEVEL_WARN, "sign-in: %s is not https, nothing sent", address.c_str());
        (this->*handler)(nullptr, nullptr);
        return;
    }
    // Each request gets a new seed. unscramble takes only the bytes of a reply, so the seed does
    // not have to be kept until the answer comes.
    const std::string scrambled = SignInBody::scramble(body, SignInBody::newSeed());
    // The callback holds a bare pointer to this node, which is why destroyInstance releases
    // NetClient before it lets go of the node.
    NetClient::sendPost(scrambled.data(), scrambled.size(), address, tag,
                        [this, handler](HttpClient* client, HttpResponse* response) {
                            (this->*handler)(client, response);
                        });
}

bool CHandleMsg::loadSignInReply(HttpResponse* response, MsgPacket& reply)
{
    const char* data = nullptr;
    size_t length = 0;
    if (NetClient::RequestToData(response, data, length) && data != nullptr) {
        // unscramble works in place, so it gets a copy and the response's own buffer stays as
        // received.
        std::string bytes(data, length);
        SignInBody::unscramble(bytes);
        if (reply.loadBytes(bytes.data(), uint32_t(bytes.size())))
            return true;
    }
    APPLOG(applog::LOG_LEVEL_WARN, "parse callback data is failed.");
    return false;
}

// A null response, as postSignIn passes for a refused address, counts as 500. An untrusted
// certificate keeps its own code, so that onLoginFailed does not report it as a lost network.
int CHandleMsg::unansweredCode(HttpResponse* response)
{
    return response != nullptr && response->getFailure() == HttpResponse::Failure::Untrusted ? kUntrustedServer
                                                                                             : 500;
}

// Expects the reply to be positioned just behind the result, where an optional JSON message
// follows. Result 192 has a dialog of its own and reads nothing more.
void CHandleMsg::onRegisterRefused(const char* name, uint16_t result, MsgPacket& reply)
{
    if (result == 192) {
        if (NetNotices* notices = NetNeighbours::notices())
            notices->showConfirm("notOpenRegister");
        return;
    }
    APPLOG(applog::LOG_LEVEL_ERROR, "%s failed :%d", name, int(result));
    std::string message;
    reply.readString(message);
    if (message.empty() || !showJsonMessage(message))
        showTipsMsg(result);
}

// Stores the pair before the request goes out, because HandleLoginCallBack takes it from UserData
// to save it once the server accepts. Clearing the session is the difference from postLogin, which
// the renewals call directly so that the running session survives a failure.
void CHandleMsg::startLogin(const std::string& account, const std::string& password)
{
    if (account.empty() || password.empty())
        return;
    UserData* user = UserData::getInstance();
    user->setAccount(account);
    user->setPassword(password);
    user->clearSession();
    postLogin(account, password);
}

void CHandleMsg::postLogin(const std::string& account, const std::string& password)
{
    // The kind of the stored pair in use, which a visitor's stored sign-in
    // has set without changing the account kind yet.
    const bool visitor = engine::UserDefault::getInstance()->getBoolForKey("Visitor_Users", false);
    MsgPacket body;
    SignInBody::writeLogin(body, account, password, getPlatformName(), getDeviceName(),
                           LanguageDataBase::getVersionText(), visitor);
    postSignIn(PATH_LOGIN, body, "startLogin", &CHandleMsg::HandleLoginCallBack);
}

void CHandleMsg::loginWithSavedAccount()
{
    // The links are closed before the stored pair is looked at, so with nothing stored the user
    // ends up disconnected and no request is sent.
    reSetLoginData();
    UserData* user = UserData::getInstance();
    startLogin(user->getAccount(), user->getPassword());
}

// Signs in with the stored visitor pair if there is one and registers a new visitor otherwise.
// HandleLoginCallBack relies on the second path: it blanks a refused pair first and then calls
// this.
void CHandleMsg::fastRegister()
{
    UserData* user = UserData::getInstance();
    if (user->loadFastAccount()) {
        startLogin(user->getAccount(), user->getPassword());
        return;
    }
    MsgPacket body;
    SignInBody::writeFastRegister(body, getPlatformName(), getDeviceName());
    postSignIn(PATH_FAST_REGISTER, body, "fastRegister", &CHandleMsg::HandleFastRegisterCallBack);
}

// Shares HandleLoginCallBack with the password sign-in, although no account or password is entered
// here.
void CHandleMsg::loginByQrCode(const std::string& sid)
{
    reSetLoginData();
    MsgPacket body;
    SignInBody::writeScanCodeLogin(body, sid, getPlatformName(), LanguageDataBase::getVersionText(),
                                   getDeviceName());
    postSignIn(PATH_SCAN_CODE_LOGIN, body, "", &CHandleMsg::HandleLoginCallBack);
}

// Success does not sign the user in, unlike fastRegister: HandleRegisterCallBack only announces
// the result through events.
void CHandleMsg::requestRegister(const std::string& phone, const std::string& password, const std::string& nickname,
                                 const std::string& code)
{
    MsgPacket body;
    SignInBody::writeRegister(body, phone, password, nickname, code, getPlatformName(), getDeviceName());
    postSignIn(PATH_REGISTER, body, "startLogin", &CHandleMsg::HandleRegisterCallBack);
}

void CHandleMsg::HandleFastRegisterCallBack(HttpClient*, HttpResponse* response)
{
    MsgPacket reply;
    if (!loadSignInReply(response, reply)) {
        onLoginFailed(unansweredCode(response), "");
        return;
    }
    uint16_t result = 0;
    reply.readUInt16(result);
    switchLoadingOff();
    NetNotices* notices = NetNeighbours::notices();
    if (result == 1) {
        std::string account;
        std::string password;
        std::string profile;
        reply.readString(account).readString(password).readString(profile);
        // A success without a usable pair ends here, before the current user is reset or anything
        // is stored.
        if (account.empty() || password.empty()) {
            if (notices != nullptr)
                notices->showMessage("fastErr", kYellow, 3.5f);
            return;
        }
        UserData* user = UserData::getInstance();
        user->resetUser();
        user->setProfileText1(profile);
        user->setAccount(account);
        user->setPassword(password);
        // The new pair is written out before the sign-in starts, so a visitor whose first login
        // fails can use it again instead of registering another.
        user->saveFastAccount(account, password);
        engine::UserDefault::getInstance()->flush();
        user->setLoginType(1);
        startLogin(account, password);
        return;
    }
    onRegisterRefused("fastRegisterCallback", result, reply);
}

void CHandleMsg::HandleLoginCallBack(HttpClient*, HttpResponse* response)
{
    // The flag is taken and cleared before anything can return, so it applies to this reply alone
    // and a later ordinary sign-in is not taken for a renewal.
    const bool renewingTrade = m_renewingTrade;
    m_renewingTrade = false;
    MsgPacket reply;
    if (!loadSignInReply(response, reply)) {
        failSignIn(renewingTrade, unansweredCode(response), "");
        return;
    }
    uint16_t result = 0;
    reply.readUInt16(result);
    UserData* user = UserData::getInstance();
    std::string message;
    if (result == 1 || result == 16) {
        // The whole reply is read before anything of the session changes.
        SignInSession session;
        uint32_t guestNumber = 0;
        uint32_t userId = 0;
        uint8_t loginType = 0;
        std::string userCenterToken;
        std::string avatar;
        std::string profile;
        // The reads follow the order of the fields in the reply. Their failures are collected and
        // checked once, further down.
        reply.readUInt32(guestNumber).readUInt32(userId).readString(session.token).readString(session.gatewayHost);
        reply.readUInt16(session.gatewayPort).readString(session.tradeToken).readString(session.tradeHost);
        reply.readUInt16(session.tradePort).readUInt8(loginType).readString(userCenterToken).readString(avatar);
        reply.readString(profile);
        // Tokens are credentials: they stay out of the log.
        APPLOG(applog::LOG_LEVEL_DEBUG, "login:%d,%u,%u,%s,%d,%s,%d, %s", int(result), userId, guestNumber,
               session.gatewayHost.c_str(), int(session.gatewayPort), session.tradeHost.c_str(),
               int(session.tradePort), avatar.c_str());
        // Without a gateway address there is nothing to connect to. The server's message comes
        // after the fields already read, so it can be picked up here and shown with code 3.
        if (session.gatewayHost.empty() || session.gatewayPort == 0) {
            reply.readString(message);
            failSignIn(renewingTrade, 3, message);
            return;
        }
        if (reply.readFailed()) {
            APPLOG(applog::LOG_LEVEL_WARN, "parse callback data is failed.");
            failSignIn(renewingTrade, 500, "");
            return;
        }
        // A renewal for the trade gateway keeps the quote link when the reply
        // names the gateway it is logged in on.
        const bool keepQuoteLink = renewingTrade && !m_renewingQuote && m_signedIn &&
                                   m_connState == kConnected && session.gatewayHost == m_gatewayHost &&
                                   session.gatewayPort == m_gatewayPort;
        // From here on the old session is replaced. keepQuoteLink had to be worked out before
        // this, because it compares the reply with the old address and reads m_renewingQuote
        // before it is cleared.
        m_sessionToken = session.token;
        m_renewingQuote = false;
        m_gatewayHost = session.gatewayHost;
        m_gatewayPort = session.gatewayPort;
        m_tradeToken = session.tradeToken;
        m_tradeHost = session.tradeHost;
        m_tradePort = session.tradePort;
        // Only 1 marks a visitor; any other value, such as 2, is stored as 0 and treated as an
        // ordinary account.
        user->setLoginType(loginType == 1 ? 1 : 0);
        user->setGuestNumber(int32_t(guestNumber));
        user->setUserId(userId);
        user->setToken(userCenterToken);
        user->setAvatar(avatar);
        user->setProfileText1(profile);
        m_fastLoginRetries = 0;
        engine::UserDefault* store = engine::UserDefault::getInstance();
        if (user->isForcedOut()) {
            for (const char* key : {"fast-account", "fast-password", "account", "password"})
                store->setStringForKey(key, "");
            store->flush();
        }
        const bool visitor = user->getLoginType() == 1;
        // Visitors use the settings stored on the device, since HandleLoginGateway requests the
        // download for type 0 only.
        if (visitor) {
            SettingData::getInstance()->loadSetting();
            if (GatewayScene* scene = NetNeighbours::scene()) {
                scene->reloadSettings();
                scene->setUserSettingsReady(true);
            }
        }
        // A QR sign-in may leave no account or password in UserData, and then there is no pair to
        // save.
        if (!user->getAccount().empty() && !user->getPassword().empty()) {
            if (visitor) {
                user->saveFastAccount(user->getAccount(), user->getPassword());
                // Visitors do not trade.
                m_tradeHost.clear();
                // The empty host is what makes connectTraderGateway return without connecting.
                m_tradePort = 0;
            } else {
                user->saveAccount(user->getAccount(), user->getPassword(), true);
            }
            store->flush();
        }
        // On a kept link the gateway login is already done, so the trade link starts now.
        // Otherwise it waits for HandleLoginGateway to accept the new quote login.
        if (keepQuoteLink)
            connectTraderGateway();
        else
            connectGateway();
        return;
    }
    if (renewingTrade) {
        // The user stays signed in on the running session, with the account
        // as it is stored.
        std::string account;
        // Results 2 and 7 put the account in front of the message. It has to be read, even though
        // it is not used here, to reach the message.
        if (result == 2 || result == 7)
            reply.readString(account);
        reply.readString(message);
        failSignIn(true, int16_t(result), message);
        return;
    }
    if (result == 2 || result == 7) {
        std::string account;
        reply.readString(account);
        if (!account.empty() && isStoredVisitor(account) && m_fastLoginRetries < kMaxFastLoginRetries) {
            // A refused stored visitor is replaced by a newly registered one without asking the
            // user. The counter limits how often this repeats, since the new pair could be refused
            // as well; a successful sign-in sets it back to 0.
            ++m_fastLoginRetries;
            engine::UserDefault* store = engine::UserDefault::getInstance();
            store->setStringForKey("fast-account", "");
            store->setStringForKey("fast-password", "");
            store->flush();
            APPLOG(applog::LOG_LEVEL_INFO, "Fast loginCallback failed :%d", int(result));
            fastRegister();
            return;
        }
        m_fastLoginRetries = 0;
        // The refused account is forgotten, so it is not offered again. The message is read after
        // the account, which comes first in the reply for these two results.
        user->clearAccount();
        reply.readString(message);
        onLoginFailed(result, message);
        return;
    }
    if (result == 191) {
        if (GatewayScene* scene = NetNeighbours::scene())
            scene->showLoginPanel();
        if (NetNotices* notices = NetNeighbours::notices())
            notices->showConfirm("notBetaUser");
        return;
    }
    // These results also drop the account, but the message follows the result directly, with no
    // account in between.
    if (result == 502 || result == 6001) {
        m_fastLoginRetries = 0;
        user->clearAccount();
        reply.readString(message);
        onLoginFailed(result, message);
        return;
    }
    // Any other refusal keeps the account for another try. The cast turns results from 32768 up
    // into negative codes, for which onLoginFailed shows no stock text.
    reply.readString(message);
    onLoginFailed(int16_t(result), message);
}

void CHandleMsg::HandleRegisterCallBack(HttpClient*, HttpResponse* response)
{
    MsgPacket reply;
    if (!loadSignInReply(response, reply)) {
        switchLoadingOff();
        showTipsMsg(unansweredCode(response));
        return;
    }
    uint16_t result = 0;
    reply.readUInt16(result);
    // 200 and 1 both mean success here, and one value serves the test below.
    if (result == 200)
        result = 1;
    switchLoadingOff();
    NetNotices* notices = NetNeighbours::notices();
    if (result == 1) {
        if (notices != nullptr)
            notices->showMessage("registrationSuccess", engine::Color3B::WHITE, 10.0f);
        dispatchEvent("onResetAccountPasswordShow");
        RegisterResult registered;
        registered.success = true;
        // The event carries a pointer to a local variable, so a listener must copy what it needs
        // and not keep the pointer.
        dispatchEvent("onRegisterResult", &registered);
        std::string text;
        reply.readString(text);
        // The reply text is optional for success: if it is not JSON, or data or mobile_masked is
        // missing or of another type, the event is reported with an empty value.
        rapidjson::Document json;
        std::string masked;
        if (parseJson(json, text.data(), text.size()) && json.IsObject()) {
            auto data = json.FindMember("data");
            if (data != json.MemberEnd() && data->value.IsObject()) {
                auto mobile = data->value.FindMember("mobile_masked");
                if (mobile != data->value.MemberEnd() && mobile->value.IsString())
                    masked.assign(mobile->value.GetString(), mobile->value.GetStringLength());
            }
        }
        if (SessionReporter* reporter = NetNeighbours::reporter())
            reporter->addRegisterEvent(masked);
        return;
    }
    onRegisterRefused("loginRegisterCallback", result, reply);
}

void CHandleMsg::requestBindAccount(const std::string& password, const std::string& phone, const std::string& code,
                                    const std::string& nickName)
{
    const std::string address = userDataUrl(PATH_BIND_ACCOUNT);
    // The password's digest leaves over verified HTTPS only.
    if (!isHttpsAddress(address)) {
        APPLOG(applog::LOG_LEVEL_WARN, "bind-account: %s is not https, nothing sent", address.c_str());
        // A refused address is reported as result 0, before this function returns, just like a
        // request that got no usable answer.
        HandleBindAccountCallBack(nullptr, nullptr);
        return;
    }
    MsgPacket body;
    body.setBounded(false);
    // The writes are the body's layout and their order matters. The body and its reply do not pass
    // through SignInBody, so the callback loads the received bytes as they are.
    body.writeUInt32(uint32_t(UserData::getInstance()->getUserId()));
    body.writeString(phone);
    body.writeString(MD5::BuildMd5(password));
    body.writeString(code);
    body.writeString(nickName);
    NetClient::sendPost(reinterpret_cast<const char*>(body.data()), body.length(), address, "bindAccount",
                        [this](HttpClient* client, HttpResponse* response) {
                            HandleBindAccountCallBack(client, response);
                        });
}

void CHandleMsg::HandleBindAccountCallBack(HttpClient*, HttpResponse* response)
{
    uint16_t result = 0;
    const char* data = nullptr;
    size_t length = 0;
    // Two bytes are the least that can hold the uint16 result. A missing, shorter or unreadable
    // reply leaves the result at 0.
    if (NetClient::RequestToData(response, data, length) && data != nullptr && length >= 2) {
        MsgPacket reply;
        reply.setBounded(false);
        if (reply.loadBytes(data, uint32_t(length)) && reply.readUInt16(result).readFailed())
            result = 0;
    }
    switchLoadingOff();
    // The result is packed into a message again because HandleBindAccount takes a packet; a web
    // reply and a failure thus reach the user through one path.
    MsgPacket message;
    message.setBounded(false);
    message.writeUInt16(result);
    UserMessages::getInstance()->HandleBindAccount(message);
}

// Tells whether the refused account is the stored visitor. With nothing stored an empty account
// would match as well, so the caller checks for that first.
bool CHandleMsg::isStoredVisitor(const std::string& account) const
{
    std::string stored;
    std::string password;
    UserData::getInstance()->readSavedFastAccount(stored, password);
    return stored == account;
}

void CHandleMsg::connectTraderGateway()
{
    // Called after a gateway login and after a renewal that kept the quote link. It needs an
    // accepted quote login and a trade host, and a visitor's saved sign-in has had its host
    // cleared.
    if (!m_signedIn || m_tradeHost.empty())
        return;
    APPLOG(applog::LOG_LEVEL_DEBUG, "connectTraderGateway:%s:%d", m_tradeHost.c_str(), int(m_tradePort));
    if (TradeGateway* trade = NetNeighbours::trade())
        trade->connectTransactionGateway(m_tradeHost, m_tradePort, m_tradeToken);
}

void CHandleMsg::renewTradeSession()
{
    const float wait = m_tradeRenewalDelay.next();
    APPLOG(applog::LOG_LEVEL_INFO, "trade gateway sign-in again in %.0f s", double(wait));
    // The wait is an action on this node, so a reply to the gateway login, a close, a scheduled
    // reconnect or HandleLanding cancels the renewal before it starts.
    runAction(EXDelayFunc::create(wait, &CHandleMsg::startTradeRenewal));
}

bool CHandleMsg::renewQuoteSession()
{
    UserData* user = UserData::getInstance();
    // Without a stored pair no sign-in is possible; false sends HandleLoginGateway on to the
    // delayed reconnect.
    if (user->getAccount().empty() || user->getPassword().empty())
        return false;
    APPLOG(applog::LOG_LEVEL_INFO, "gateway session unknown, signing in again");
    // Both flags are set before the request because postLogin can fail within the call. In that
    // case onLoginFailed has already scheduled the reconnect, and true still tells the caller to
    // leave the rest alone.
    m_quoteSessionRenewed = true;
    m_renewingQuote = true;
    postLogin(user->getAccount(), user->getPassword());
    return true;
}

void CHandleMsg::startTradeRenewal()
{
    UserData* user = UserData::getInstance();
    if (user->getAccount().empty() || user->getPassword().empty())
        return;
    // The running session's values stay until the reply replaces them.
    m_renewingTrade = true;
    postLogin(user->getAccount(), user->getPassword());
}

// A failed renewal changes none of the session's values. m_signedIn stays as it was, so
// onLoginFailed shows a message but does not open the login panel over a running session.
void CHandleMsg::failSignIn(bool renewingTrade, int code, const std::string& text)
{
    if (renewingTrade)
        APPLOG(applog::LOG_LEVEL_ERROR, "trade session renewal failed :%d, the running session stays", code);
    onLoginFailed(code, text);
}
