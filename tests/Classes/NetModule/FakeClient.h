#pragma once

#include "netcore/ClientBase.h"
#include "netcore/MsgPacket.h"

#include <string>
#include <vector>

// A quote link that keeps what it is given: connected and taking messages
// unless the test says otherwise.
class FakeClient : public ClientBase {
public:
    FakeClient() = default;
    ~FakeClient() = default;

    bool sendDirect(const MsgPacket& packet) override
    {
        if (!connected || !accepting)
            return false;
        sent.push_back(packet);
        return true;
    }
    bool sendBlocking(const MsgPacket& packet) override { return sendDirect(packet); }
    void restart(const std::string&, int) override {}
    bool isConnected() override { return connected; }
    void setTag(uint16_t) override {}
    uint16_t getTag() override { return 60002; }
    void stop() override {}
    void checkConnection() override {}

    bool connected = true;
    bool accepting = true;
    std::vector<MsgPacket> sent;
};
