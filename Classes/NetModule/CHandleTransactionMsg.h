#pragma once

#include "Classes/NetModule/DemoAccountMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace engine {
class Scheduler;
}  // namespace engine
class ClientBase;
class LinkSettings;
class MsgPacket;
template <typename Packet> class PacketMgrBase;

// The main program's client of the trade gateway, beside the quote/login
// gateway of CHandleMsg. It owns the link (through the network core) and its
// queue, logs in on the gateway whenever the link comes up, and once a frame,
// on the main thread, takes every queued message and dispatches it by opcode:
// ids 4001 to 4999 to the bank message table, the others to the trade login
// and the demo account's handlers. Every request on this link goes out
// through sendPacket: the trade login, the demo requests (DemoAccountMsg) and
// the bank requests (HandleIcbcMetalMsg).
//
// One instance, made on first use; its pump runs every frame of the
// Director it was made under from then on, also while no link exists. It registers itself as the trade
// gateway of the sign-in (NetNeighbours::setTrade): the start-up makes it.
class CHandleTransactionMsg : public engine::Ref, public DemoAccountMsg, public TradeGateway {
public:
    using Handler = std::function<void(MsgPacket& message)>;

    // Link states.
    static constexpr int kClosed = 0;
    static constexpr int kConnected = 2;
    static constexpr float kToastSeconds = 3.5f;

    static CHandleTransactionMsg* getInstance();
    // Frees the instance with its link and pump, while the Director it was
    // made under lives; the next getInstance makes a fresh one (tests start
    // each case with one).
    static void destroyInstance();
    // How the links made from now on run (tests speed their clocks up, as
    // the gateway they talk to does).
    static void setLinkSettings(const LinkSettings& settings);

    virtual std::string getIp() const { return m_host; }
    virtual void setIp(const std::string& host) { m_host = host; }
    virtual std::string getToken() const { return m_token; }
    virtual void setToken(const std::string& token) { m_token = token; }
    virtual uint16_t getPort() const { return m_port; }
    virtual void setPort(uint16_t port) { m_port = port; }
    virtual uint8_t getOrdersReady() const { return m_ordersReady; }
    void setOrdersReady(uint8_t ready) override { m_ordersReady = ready; }
    virtual int getSocketState() const { return m_socketState; }

    // The queue that the link fills and the pump drains.
    PacketMgrBase<MsgPacket>* getPacketMgr() const { return m_packets; }

    // Keeps the address and the trade token of the sign-in and opens a new
    // link to it; an empty host or port 0 keeps what was stored and opens
    // nothing.
    void connectTransactionGateway(const std::string& host, uint16_t port, const std::string& token) override;
    // Frees the link and empties its queue.
    void closeGateway() override;
    // Hands the message to the link; dropped while there is none.
    void sendPacket(const MsgPacket& message) override;
    void HandleMessage(MsgPacket& message);
    // The per-frame pump: every queued message, in order.
    void pumpPackets(float elapsed);
    // The trade token, a flag and the build number (the gateway login's).
    void sendTradeLogin();

    // Handlers.
    void HandleSocketEvent(MsgPacket& message);               // 60003
    void transactionLoginGatewayCallback(MsgPacket& message); // 21108
    void HandleLoginMessage(MsgPacket& message);              // 21111

private:
    CHandleTransactionMsg();
    ~CHandleTransactionMsg() override;

    void registerHandlers();
    void onConnectSuccess();
    void onConnectClose();
    // The link is gone: no bank request can reach the bank any more.
    void dropLink();

    std::string m_host;
    std::string m_token;
    uint16_t m_port = 0;
    uint8_t m_ordersReady = 0;
    int m_socketState = kClosed;
    ClientBase* m_client = nullptr;
    std::unordered_map<uint16_t, Handler> m_handlers;
    PacketMgrBase<MsgPacket>* m_packets;
    // The scheduler that runs the pump.
    engine::Scheduler* m_scheduler;
};
