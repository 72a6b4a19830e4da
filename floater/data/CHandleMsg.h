#pragma once

#include "netcore/PacketMgrBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ClientBase;
class MsgPacket;

namespace floater {

// The floater's end of its quote link: one scrambled link without login
// (socket tag 60002), its packet queue drained on the user-interface thread,
// every received message handed to the handler of its opcode, and the
// subscription of the rows' symbols to the short quotes. One instance per
// process, user-interface thread only (the link's worker only fills the
// queue).
class CHandleMsg {
public:
    static constexpr uint16_t CMD_CALENDAR_PUSH = 3;
    static constexpr uint16_t CMD_NEWS_PUSH = 1000;
    static constexpr uint16_t CMD_SERVER_TIPS = 1001;
    static constexpr uint16_t CMD_SEND_UID_RESULT = 10001;
    static constexpr uint16_t CMD_SHORT_QUOTE_SUBSCRIBE = 10020;
    static constexpr uint16_t CMD_SHORT_QUOTE_PUSH = 10021;
    static constexpr uint16_t CMD_QUOTE_SOCKET_EVENT = 60002;
    // How often the gateway pushes the subscribed quotes, in milliseconds.
    static constexpr int32_t kPushInterval = 2000;
    // Messages handled per call of processMessages.
    static constexpr int kMessagesPerCall = 50;

    using Handler = void (CHandleMsg::*)(MsgPacket& message);

    static CHandleMsg* getInstance();
    // Drops the single instance with its link; the next getInstance makes a
    // new one.
    static void destroyInstance();

    virtual ~CHandleMsg();

    virtual uint8_t getFlag() const { return m_flag; }
    virtual void setFlag(uint8_t flag) { m_flag = flag; }
    // The last status of the link (1 connected, 2 ready, 4 closed, 5 connect
    // time-out); 4 from the start of a connection.
    virtual uint16_t getSocketStatus() const { return m_socketStatus; }

    // Connects the link to the address, the first time by making it, later by
    // pointing it there.
    bool OpenSocketByIP(const std::string& host, int port);
    // Handles the oldest queued messages, at most kMessagesPerCall.
    void processMessages();
    void HandleMessage(MsgPacket& message);
    // Sends the subscription of the codes when the link is ready and they are
    // not the ones sent last (in any order); force sends them anyway.
    void subscribeQuotes(const std::vector<std::string>& codes, bool force);
    // Sends on the link when it is ready; false when nothing was sent.
    bool sendPacket(const MsgPacket& message);
    void registerHandler(uint16_t opcode, Handler handler);

    // The queue that the link fills.
    PacketMgrBase<MsgPacket>* getPacketMgr() const { return m_packetMgr; }

protected:
    CHandleMsg();

private:
    void HandleCalendarCallback(MsgPacket& message);
    void HandleNews(MsgPacket& message);
    void HandleServerBroadcastMsg(MsgPacket& message);
    void HandleUidResult(MsgPacket& message);
    void HandleAdvanceShort(MsgPacket& message);
    void HandleQuotePush(MsgPacket& message);
    void HandleSocketEvent(MsgPacket& message);

    uint8_t m_flag = 0;
    uint16_t m_socketStatus = 0;
    ClientBase* m_client = nullptr;
    std::map<uint16_t, Handler> m_handlers;
    PacketMgrBase<MsgPacket>* m_packetMgr = nullptr;
    std::vector<std::string> m_lastSubscription;
};

} // namespace floater
