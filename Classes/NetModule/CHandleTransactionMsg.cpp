/*
 * Runs the link to the trade gateway from address to dispatched message. connectTransactionGateway
 * stores the address and token and opens a link, which reports its state as an ordinary message in
 * the same queue as the gateway's replies. The scheduled pump empties that queue and HandleMessage
 * picks the bank table or a handler from the map. The event for the received key triggers the
 * login with the stored token, and the login's result either enables bank requests or asks
 * CHandleMsg for a new sign-in, which ends in another connect.
 */
#include "Classes/NetModule/CHandleTransactionMsg.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/TradeOpcodes.h"
#include "engine/director/Director.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/Scheduler.h"
#include "netcore/NetCoreMgr.h"
#include "os/WakeSignal.h"

namespace {

CHandleTransactionMsg* s_instance = nullptr;

// Shared by the links made later, and built on first use, so a caller may set it before the
// instance exists.
LinkSettings& linkSettings()
{
    static LinkSettings settings;
    return settings;
}

// The toast of a trade login result: the text of "loginMsg<code>", in the
// yellow of every sign-in and gateway result.
void showLoginToast(const std::string& key)
{
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showMessage(key, engine::Color3B(255, 255, 0), CHandleTransactionMsg::kToastSeconds);
}

} // namespace

CHandleTransactionMsg* CHandleTransactionMsg::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new CHandleTransactionMsg();
    return s_instance;
}

void CHandleTransactionMsg::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // Another gateway may have been registered since; only this instance's own registration is
    // taken back, so no dangling pointer stays behind.
    if (NetNeighbours::trade() == s_instance)
        NetNeighbours::setTrade(nullptr);
    // The pump has to be unscheduled before the release, or the next frame would call into a
    // deleted object. The scheduler kept at construction is the one that knows the pump.
    s_instance->m_scheduler->unscheduleAllForTarget(s_instance);
    s_instance->release();
    s_instance = nullptr;
}

void CHandleTransactionMsg::setLinkSettings(const LinkSettings& settings)
{
    linkSettings() = settings;
}

CHandleTransactionMsg::CHandleTransactionMsg()
    : m_packets(&NetCoreMgr::CreatePacketMgr()), m_scheduler(engine::Director::getInstance()->getScheduler())
{
    registerHandlers();
    NetNeighbours::setTrade(this);
    // The link's thread wakes the frame loop for what it queues.
    m_packets->setArrivalHook([] { os::WakeSignal::ofMainLoop().raise(); });
    m_scheduler->scheduleWatch(engine::scheduleSelector(&CHandleTransactionMsg::pumpPackets), this, false);
}

CHandleTransactionMsg::~CHandleTransactionMsg()
{
    // The link was given this queue to fill, so it has to go before the queue does.
    if (m_client != nullptr)
        NetCoreMgr::FreeClientSocket(m_client);
    delete m_packets;
}

void CHandleTransactionMsg::registerHandlers()
{
    using Member = void (CHandleTransactionMsg::*)(MsgPacket&);
    using Demo = void (DemoAccountMsg::*)(MsgPacket&);
    const std::pair<uint16_t, Member> own[] = {
        {CMD_TRADE_LOGIN, &CHandleTransactionMsg::transactionLoginGatewayCallback},
        {CMD_TRADE_LOGIN_MSG, &CHandleTransactionMsg::HandleLoginMessage},
        {CMD_TRADE_SOCKET_EVENT, &CHandleTransactionMsg::HandleSocketEvent},
    };
    const std::pair<uint16_t, Demo> demo[] = {
        {CMD_DEMO_HISTORY_ORDER, &DemoAccountMsg::HandleHistoryOrder},
        {CMD_DEMO_POSITION, &DemoAccountMsg::transactionPositionCallback},
        {CMD_DEMO_TRANSACTION_DATA, &DemoAccountMsg::transactionDataCallback},
        {CMD_DEMO_RANKING_ENTRY, &DemoAccountMsg::HandleRankingEntry},
        {CMD_DEMO_HISTORY_PAGE, &DemoAccountMsg::HandleHistoryPage},
        {CMD_DEMO_RANKING_LIST, &DemoAccountMsg::HandleRankingList},
        {CMD_DEMO_APPLY_MONEY, &DemoAccountMsg::HandleApplyMoney},
        {CMD_DEMO_SYMBOL_STATS, &DemoAccountMsg::HandleSymbolStats},
        {CMD_DEMO_MULTI_ORDER_REPORT, &DemoAccountMsg::HandleMultiorderReport},
    };
    // The two tables differ in the class of their member pointers; both end as plain callables in
    // one map. Capturing this is sound because the map lives inside the instance.
    for (const auto& entry : own) {
        Member member = entry.second;
        m_handlers[entry.first] = [this, member](MsgPacket& message) { (this->*member)(message); };
    }
    for (const auto& entry : demo) {
        Demo member = entry.second;
        m_handlers[entry.first] = [this, member](MsgPacket& message) { (this->*member)(message); };
    }
}

// ---- the link ----

void CHandleTransactionMsg::connectTransactionGateway(const std::string& host, uint16_t port, const std::string& token)
{
    // The check comes before anything is stored or dropped, so a reply without a trade address
    // leaves a running link and its login data as they were.
    if (host.empty() || port == 0) {
        APPLOG(applog::LOG_LEVEL_WARN, "connect trade Gateway failed ip is empty or port is 0");
        return;
    }
    m_host = host;
    m_port = port;
    m_token = token;
    // The old link and its queued messages go first, so that no late event or reply of the former
    // connection is taken for one of the new link. The token is already stored, as the login reads
    // it when the link comes up.
    dropLink();
    m_client =
        NetCoreMgr::CreateClinetSocket(m_host, m_port, CMD_TRADE_SOCKET_EVENT, m_packets, true, false, linkSettings());
}

void CHandleTransactionMsg::closeGateway()
{
    dropLink();
}

void CHandleTransactionMsg::dropLink()
{
    // Freeing the link before clearing the queue keeps it from adding messages after the clearing.
    // The null pointer makes a second call harmless and lets sendPacket drop what comes in
    // between.
    if (m_client != nullptr) {
        NetCoreMgr::FreeClientSocket(m_client);
        m_client = nullptr;
    }
    m_packets->clearAll();
    m_socketState = kClosed;
    HandleIcbcMetalMsg::getInstance()->setConnected(false);
}

void CHandleTransactionMsg::sendPacket(const MsgPacket& message)
{
    if (m_client != nullptr)
        m_client->sendDirect(message);
}

void CHandleTransactionMsg::pumpPackets(float)
{
    // Has no limit per frame, unlike the pump of CHandleMsg. A message is off the queue before its
    // handler runs, so a handler that drops the link clears only the messages still waiting.
    while (MsgPacket* message = m_packets->popRecvPacket()) {
        engine::ChangeMark::mark();
        HandleMessage(*message);
        m_packets->freePacket(message);
    }
}

void CHandleTransactionMsg::HandleMessage(MsgPacket& message)
{
    const uint16_t opcode = uint16_t(message.getCmd());
    // The bank range is tested first, so a handler entered in the map for an id inside it would
    // never run.
    if (opcode >= CMD_BANK_FIRST && opcode <= CMD_BANK_LAST) {
        HandleIcbcMetalMsg::getInstance()->HandleMessage(message);
        return;
    }
    auto found = m_handlers.find(opcode);
    if (found != m_handlers.end()) {
        found->second(message);
        return;
    }
    APPLOG(applog::LOG_LEVEL_INFO,
           "CHandleTransactionMsg Handle message error. Count not find handle function. (opcode:%u, msg len:%u)",
           unsigned(opcode), unsigned(message.length()));
}

void CHandleTransactionMsg::HandleSocketEvent(MsgPacket& message)
{
    uint16_t state = 0;
    message.readUInt16(state);
    APPLOG(applog::LOG_LEVEL_INFO, "transaction socket state:%u......................", unsigned(state));
    // The login waits for the link's key and not merely for an open connection. The state is set
    // before onConnectSuccess, so code called from there already sees kConnected.
    if (state == LINK_KEY_RECEIVED) {
        m_socketState = kConnected;
        onConnectSuccess();
    } else if (state == LINK_CLOSED) {
        // A link that closes before it got its key was never up, so only a former kConnected
        // counts as a lost connection. The old state must therefore be tested before it is
        // overwritten.
        if (m_socketState == kConnected)
            onConnectClose();
        m_socketState = kClosed;
    }
    if (GatewayScene* scene = NetNeighbours::scene())
        scene->refreshNetState();
}

void CHandleTransactionMsg::onConnectSuccess()
{
    sendTradeLogin();
    APPLOG(applog::LOG_LEVEL_INFO, "trade socket connect success..............");
}

void CHandleTransactionMsg::onConnectClose()
{
    APPLOG(applog::LOG_LEVEL_WARN, "trade socket on close......................");
    HandleIcbcMetalMsg::getInstance()->setConnected(false);
}

// The trade token is a credential: no log line carries it.
void CHandleTransactionMsg::sendTradeLogin()
{
    MsgPacket message;
    // The gateway reads the fields by position: token, flag, build number. Changing their order or
    // widths breaks the login.
    message.resetCmd16(CMD_TRADE_LOGIN);
    message.writeString(m_token);
    message.writeUInt8(1);
    message.writeUInt32(CHandleMsg::kBuildNumber);
    sendPacket(message);
}

// Results 12 and 16 end with their toast; 14 is only logged; any other
// refusal shows its toast. A refusal other than 12 and 16 renews the trade
// session: the sign-in runs again for a new trade token while the quote
// session stays as it is.
void CHandleTransactionMsg::transactionLoginGatewayCallback(MsgPacket& message)
{
    uint16_t result = 0;
    message.readUInt16(result);
    if (result == 1) {
        APPLOG(applog::LOG_LEVEL_INFO, "login transaction gateway ok.........");
        // Bank requests are enabled only here, after the login is accepted, not when the link
        // comes up.
        HandleIcbcMetalMsg::getInstance()->setConnected(true);
        CHandleMsg::getInstance()->resetTradeRenewal();
        if (ChartPanes* charts = TradeNeighbours::charts())
            charts->sendOpenCodesToTradeServer();
        return;
    }
    const std::string key = "loginMsg" + std::to_string(result);
    if (result == 12 || result == 16) {
        showLoginToast(key);
        return;
    }
    if (result == 14)
        APPLOG(applog::LOG_LEVEL_ERROR, "%s", LanguageDataBase::getText(key).c_str());
    else
        showLoginToast(key);
    // Reached by 14 and by results without a case of their own: 5, for example, shows "loginMsg5"
    // and then renews. The wait before the new sign-in is up to renewTradeSession.
    APPLOG(applog::LOG_LEVEL_INFO, "login transaction gateway falid[%d].........", int(result));
    CHandleMsg::getInstance()->renewTradeSession();
}

void CHandleTransactionMsg::HandleLoginMessage(MsgPacket& message)
{
    uint16_t code = 0;
    message.readUInt16(code);
    // A missing key would fall back to the table's default entry: the key
    // itself is looked for.
    std::string key = "loginMsg" + std::to_string(code);
    // Both a missing entry and an entry whose text is "null" count as no text. Code 999 without an
    // entry thus shows "loginMsgNone".
    if (LanguageDataBase::getLangData(key, false) == nullptr || LanguageDataBase::getText(key) == "null")
        key = "loginMsgNone";
    showLoginToast(key);
}
