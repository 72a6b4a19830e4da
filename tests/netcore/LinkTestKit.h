#pragma once

#include "netcore/LogCapture.h"
#include "netcore/NetCoreMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Helpers for tests that run client links against a gateway peer.

constexpr uint16_t kQuoteTag = 60002;
constexpr uint16_t kTradeTag = 60003;

// Polls `done` every millisecond; false after `limit`. The limit only bounds
// a failing test: a passing one returns as soon as `done` holds.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline LinkSettings scaledSettings(double timeScale)
{
    LinkSettings settings;
    settings.timeScale = timeScale;
    return settings;
}

inline size_t countLines(LogCapture& log, const std::string& part)
{
    size_t found = 0;
    for (const auto& line : log.lines())
        found += line.second.find(part) != std::string::npos;
    return found;
}

inline bool waitForLine(LogCapture& log, const std::string& part, size_t count = 1)
{
    return waitUntil([&] { return countLines(log, part) >= count; });
}

// One message taken from a packet queue.
struct QueuedMessage {
    uint16_t command;
    uint64_t source;
    std::string body;

    // For status messages: the status after the command.
    int status() const { return body.size() >= 4 ? uint8_t(body[2]) | uint8_t(body[3]) << 8 : -1; }
};

// Drains a connection's packet queue on the test's thread, as the
// application does, and keeps what came out.
class QueueWatch {
public:
    explicit QueueWatch(PacketMgrBase<MsgPacket>& manager) : m_manager(manager) {}

    const std::vector<QueuedMessage>& drain()
    {
        while (MsgPacket* packet = m_manager.popRecvPacket()) {
            m_taken.push_back(QueuedMessage{uint16_t(packet->getCmd()), packet->getSourceId(),
                                            std::string(reinterpret_cast<const char*>(packet->data()), packet->length())});
            m_manager.freePacket(packet);
        }
        return m_taken;
    }

    // The statuses that a link with this tag queued, in order.
    std::vector<int> statuses(uint16_t tag)
    {
        std::vector<int> found;
        for (const QueuedMessage& message : drain()) {
            if (message.command == tag)
                found.push_back(message.status());
        }
        return found;
    }

    std::vector<QueuedMessage> data(uint16_t tag)
    {
        std::vector<QueuedMessage> found;
        for (const QueuedMessage& message : drain()) {
            if (message.command != tag)
                found.push_back(message);
        }
        return found;
    }

    bool waitForStatuses(uint16_t tag, const std::vector<int>& expected)
    {
        return waitUntil([&] { return statuses(tag) == expected; });
    }

    // For links whose clock runs fast, where a slow machine may add
    // time-out reports: the expected statuses appear in this order, others
    // may come between them.
    bool waitForInOrder(uint16_t tag, const std::vector<int>& expected)
    {
        return waitUntil([&] {
            size_t matched = 0;
            for (int status : statuses(tag)) {
                if (matched < expected.size() && status == expected[matched])
                    ++matched;
            }
            return matched == expected.size();
        });
    }

    size_t count(uint16_t tag, int status)
    {
        size_t found = 0;
        for (int seen : statuses(tag))
            found += seen == status;
        return found;
    }

    void forget() { m_taken.clear(); }

private:
    PacketMgrBase<MsgPacket>& m_manager;
    std::vector<QueuedMessage> m_taken;
};

// A client that is freed (and waited for) when the test ends.
class TestClient {
public:
    TestClient(LogCapture& log, uint16_t port, uint16_t tag, PacketMgrBase<MsgPacket>* manager, bool encrypt,
               bool needLogin, const LinkSettings& settings = LinkSettings())
        : m_log(log),
          m_client(NetCoreMgr::CreateClinetSocket("127.0.0.1", port, tag, manager, encrypt, needLogin, settings))
    {
    }
    ~TestClient() { free(); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    ClientBase* operator->() { return m_client; }

    void free()
    {
        if (m_client == nullptr)
            return;
        size_t freed = countLines(m_log, "Free socket:");
        NetCoreMgr::FreeClientSocket(m_client);
        m_client = nullptr;
        waitForLine(m_log, "Free socket:", freed + 1);
    }

private:
    LogCapture& m_log;
    ClientBase* m_client;
};

// Builds a message: the command, then the text as a string field.
inline MsgPacket makeMessage(uint16_t command, const std::string& text)
{
    MsgPacket message;
    message.resetCmd16(command);
    message.writeString(text);
    return message;
}

inline std::string bodyOf(const MsgPacket& packet)
{
    return std::string(reinterpret_cast<const char*>(packet.data()), packet.length());
}

inline std::string scrambled(std::string bytes, const std::string& key)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

// A test with a log sink and one connection's packet queue.
class LinkTest : public ::testing::Test {
protected:
    // Declared first: the sink outlives every link of the test.
    LogCapture log{0};
    std::unique_ptr<PacketMgrBase<MsgPacket>> manager{&NetCoreMgr::CreatePacketMgr()};
    QueueWatch queue{*manager};
};
