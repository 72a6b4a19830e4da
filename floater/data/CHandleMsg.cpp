/*
 * Turns the packets that the link's worker queues into handler calls on the user-interface thread,
 * and keeps the gateway's subscription in step with the rows. The constructor makes the queue and
 * fills the opcode table, OpenSocketByIP makes or redirects the link, and processMessages takes
 * packets out for HandleMessage to dispatch. The link reports its own state through the same
 * queue, as one more opcode. Sending depends on that state: nothing goes out before the got-key
 * event, and that event itself triggers the subscription.
 */
#include "floater/data/CHandleMsg.h"

#include "floater/data/NewsManager.h"
#include "floater/data/QuotesManager.h"
#include "floater/util/FloaterLog.h"
#include "netcore/NetCoreMgr.h"
#include "netcore/kx_client_socket.h"
#include "os/WakeSignal.h"

#include <algorithm>
#include <memory>

namespace floater {

namespace {

// The pointer lives inside a function so that it exists from its first use on; an instance that
// nobody destroyed goes with it at program exit.
std::unique_ptr<CHandleMsg>& instanceSlot()
{
    static std::unique_ptr<CHandleMsg> instance;
    return instance;
}

} // namespace

CHandleMsg* CHandleMsg::getInstance()
{
    std::unique_ptr<CHandleMsg>& instance = instanceSlot();
    // The constructor is protected, so std::make_unique could not call it.
    if (instance == nullptr)
        instance.reset(new CHandleMsg());
    return instance.get();
}

void CHandleMsg::destroyInstance()
{
    instanceSlot().reset();
}

namespace {

// The link's thread wakes the main loop for what it queues.
void wakeOnArrival(PacketMgrBase<MsgPacket>* packets)
{
    // The hook runs on the link's thread. It captures nothing and touches no member of CHandleMsg,
    // so it needs no lock here.
    packets->setArrivalHook([] { os::WakeSignal::ofMainLoop().raise(); });
}

}  // namespace

CHandleMsg::CHandleMsg() : m_packetMgr(&NetCoreMgr::CreatePacketMgr())
{
    wakeOnArrival(m_packetMgr);
    // The table is filled before a link exists, so the first packet already finds its handler.
    registerHandler(CMD_SERVER_TIPS, &CHandleMsg::HandleServerBroadcastMsg);
    registerHandler(CMD_QUOTE_SOCKET_EVENT, &CHandleMsg::HandleSocketEvent);
    registerHandler(CMD_CALENDAR_PUSH, &CHandleMsg::HandleCalendarCallback);
    registerHandler(CMD_NEWS_PUSH, &CHandleMsg::HandleNews);
    registerHandler(CMD_SEND_UID_RESULT, &CHandleMsg::HandleUidResult);
    registerHandler(CMD_SHORT_QUOTE_SUBSCRIBE, &CHandleMsg::HandleAdvanceShort);
    registerHandler(CMD_SHORT_QUOTE_PUSH, &CHandleMsg::HandleQuotePush);
}

// The link is detached from the queue before the queue goes, so that its
// worker never fills a freed queue.
CHandleMsg::~CHandleMsg()
{
    floaterLog("~CHandleMsg");
    if (m_client != nullptr)
        NetCoreMgr::FreeClientSocket(m_client);
    delete m_packetMgr;
}

void CHandleMsg::registerHandler(uint16_t opcode, Handler handler)
{
    // A second registration for an opcode replaces the first.
    m_handlers[opcode] = handler;
}

bool CHandleMsg::OpenSocketByIP(const std::string& host, int port)
{
    // The status falls back to closed before the link is touched, so sendPacket refuses everything
    // until the new connection reports its key.
    m_socketStatus = eSocketEvent_on_close;
    if (m_client != nullptr) {
        floaterLog("OpenSocketByIP 22, %s, %d", host.c_str(), port);
        m_client->restart(host, port);
    } else {
        if (m_packetMgr == nullptr) {
            floaterLog("error: m_packetMgr is nil");
            // A new queue has no hook yet; without one its packets would wait until something else
            // wakes the main loop.
            m_packetMgr = &NetCoreMgr::CreatePacketMgr();
            wakeOnArrival(m_packetMgr);
        }
        m_packetMgr->clearAll();
        floaterLog("OpenSocketByIP 11, %s, %d", host.c_str(), port);
        m_client = NetCoreMgr::CreateClinetSocket(host, port, CMD_QUOTE_SOCKET_EVENT, m_packetMgr, true, false);
    }
    floaterLog("OpenSocketByIP 33, %s, %d", host.c_str(), port);
    return true;
}

void CHandleMsg::processMessages()
{
    if (m_packetMgr == nullptr)
        return;
    // The limit keeps a burst of packets from holding up the windows. With 120 packets waiting,
    // three calls handle 50, 50 and 20.
    for (int handled = 0; handled < kMessagesPerCall; ++handled) {
        MsgPacket* message = m_packetMgr->popRecvPacket();
        if (message == nullptr)
            return;
        HandleMessage(*message);
        // The packet goes back to its manager as soon as the handler returns, so a handler must
        // copy what it wants to keep.
        m_packetMgr->freePacket(message);
    }
}

void CHandleMsg::HandleMessage(MsgPacket& message)
{
    const uint16_t opcode = uint16_t(message.getCmd());
    auto found = m_handlers.find(opcode);
    if (found == m_handlers.end()) {
        floaterLog("Handle message error. Count not find handle function. (opcode:%u, senderID:%llu)",
                   unsigned(opcode), static_cast<unsigned long long>(message.getSourceId()));
        return;
    }
    (this->*found->second)(message);
}

void CHandleMsg::subscribeQuotes(const std::vector<std::string>& codes, bool force)
{
    if (m_socketStatus != eSocketEvent_on_got_key)
        return;
    // With the remembered list empty, any list that holds codes differs in size below and is sent.
    if (force)
        m_lastSubscription.clear();
    // The order of the codes does not matter: after A, B has been sent, asking for B, A sends
    // nothing.
    if (codes.size() == m_lastSubscription.size()) {
        const bool known = std::all_of(codes.begin(), codes.end(), [this](const std::string& code) {
            return std::find(m_lastSubscription.begin(), m_lastSubscription.end(), code) !=
                   m_lastSubscription.end();
        });
        if (known)
            return;
    }
    m_lastSubscription = codes;
    // The loop below runs on the same 16-bit count that goes into the packet, so the number
    // announced and the strings that follow agree.
    const uint16_t count = uint16_t(codes.size());
    MsgPacket message;
    message.resetCmd16(CMD_SHORT_QUOTE_SUBSCRIBE);
    message.writeInt32(kPushInterval);
    message.writeUInt16(count);
    for (uint16_t i = 0; i < count; ++i)
        message.writeString(codes[i]);
    sendPacket(message);
}

bool CHandleMsg::sendPacket(const MsgPacket& message)
{
    if (m_client == nullptr || m_socketStatus != eSocketEvent_on_got_key)
        return false;
    return m_client->sendDirect(message);
}

void CHandleMsg::HandleCalendarCallback(MsgPacket& message)
{
    floaterLog("HandleCalendarCallback");
    // The fields are read and dropped. Having a handler at all keeps the opcode from being logged
    // as unknown.
    int32_t number = 0;
    std::string text;
    message.readInt32(number).readString(text);
}

void CHandleMsg::HandleNews(MsgPacket& message)
{
    std::string text;
    message.readString(text);
    if (text.empty())
        return;
    NewsManager::getInstance()->recvNews(text);
    floaterLog("news: %s", text.c_str());
}

// The gateway's tip is one text; the floater shows none.
void CHandleMsg::HandleServerBroadcastMsg(MsgPacket& message)
{
    floaterLog("HandleServerBroadcastMsg");
    std::string text;
    message.readString(text);
}

void CHandleMsg::HandleUidResult(MsgPacket& message)
{
    uint16_t result = 0;
    std::string text;
    message.readUInt16(result).readString(text);
    floaterLog("send uid result:%d,%s", int(result), text.c_str());
}

void CHandleMsg::HandleAdvanceShort(MsgPacket& message)
{
    uint16_t result = 0;
    uint32_t serverTime = 0;
    message.readUInt16(result).readUInt32(serverTime);
    floaterLog("request stock advance short:%d, server time:%u", int(result), serverTime);
}

void CHandleMsg::HandleQuotePush(MsgPacket& message)
{
    std::string code;
    int32_t value = 0;
    int64_t price = 0;
    int64_t referencePrice = 0;
    // The order of these reads is the order of the fields in the packet; swapping two would
    // misread all that follows.
    message.readString(code).readInt32(value).readInt64(price).readInt64(referencePrice);
    QuotesManager::getInstance()->updateQuote(code, value, price, referencePrice);
}

void CHandleMsg::HandleSocketEvent(MsgPacket& message)
{
    uint16_t status = 0;
    message.readUInt16(status);
    // The status is stored before the switch because subscribeQuotes, called from the got-key
    // case, checks it and would otherwise return at once.
    m_socketStatus = status;
    switch (status) {
    case eSocketEvent_on_connect:
        floaterLog("socket on connect ......................");
        break;
    case eSocketEvent_on_got_key:
        floaterLog("socket on_got_key ......................");
        subscribeQuotes(QuotesManager::getInstance()->getRowKeys(), false);
        break;
    case eSocketEvent_on_close:
        // A new connection knows no subscription. Forgetting the list here makes the got-key event
        // send the same codes again.
        m_lastSubscription.clear();
        floaterLog("socket on close ......................");
        break;
    default:
        break;
    }
}

} // namespace floater
