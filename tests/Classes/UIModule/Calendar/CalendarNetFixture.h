/*
 * Runs the calendar client, its store and the network layer against a market peer held by the
 * fixture. A test queues an answer if it needs one, calls a request method, then runs frames
 * through runFramesUntil until the delegate, the store or the log shows the outcome. The client,
 * the store and the clock are shared by the whole process, so SetUp and TearDown both put them
 * back to a known state.
 */
#pragma once

// The calendar client against the market peer: the configuration points at
// the peer, the server clock is set, the store and the client start empty,
// and a delegate notes what it hears.

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "peers/market/CalendarService.h"
#include "peers/market/MarketPeer.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

class CalendarNetTest : public ::testing::Test {
protected:
    // 2025-01-10 10:00 on the exchange's clock.
    static constexpr int64_t kMorning = 1736474400;

    // One call to the delegate. The tests fill it by position, so the order of the fields matters;
    // kind is 0 for data, 1 for events and 2 for holidays.
    struct Heard {
        bool started = false;
        int year = 0, month = 0, day = 0;
        std::string dayKey;
        int kind = 0;
        bool operator==(const Heard& other) const
        {
            return started == other.started && year == other.year && month == other.month && day == other.day &&
                   dayKey == other.dayKey && kind == other.kind;
        }
    };

    class Delegate : public CalendarNetDelegate {
    public:
        void onRiliDataArrived(int year, int month, int day, const std::string& dayKey, int kind) override
        {
            heard.push_back({false, year, month, day, dayKey, kind});
        }
        void onRiliRequestStarted(int year, int month, int day, const std::string& dayKey, int kind) override
        {
            heard.push_back({true, year, month, day, dayKey, kind});
        }
        // Counts the entries with started false: a start followed by its reply gives two entries
        // but one arrival.
        size_t arrivals() const
        {
            size_t count = 0;
            for (const Heard& entry : heard)
                count += entry.started ? 0 : 1;
            return count;
        }
        std::vector<Heard> heard;
    };

    void SetUp() override
    {
        ASSERT_TRUE(m_peer.isRunning());
        applog::getLogManager()->initMainLogger(m_logs.path("log").c_str(), applog::LOG_LEVEL_TRACE);
        pointAtPeer();
        NetClient::init(3);
        // The clock is set before selectToday, so that the store's today is 2025-01-10.
        setClock(kMorning);
        calendar->selectToday();
        calendar->clearDays();
        StockData::destroyInstance();
        SessionMgr::getInstance()->clearEvents();
        net->setDelegate(&delegate);
        net->setReleaseMarker([this] { ++marks; });
        // The peer keeps its own fixed clock, so a test that moves the client's clock does not
        // change which releases are out.
        m_peer.calendar().setClock([] { return kMorning; });
    }

    void TearDown() override
    {
        // The client outlives the fixture, so it must let go of the delegate and of the lambda
        // that holds this.
        net->setDelegate(nullptr);
        net->setReleaseMarker(nullptr);
        // Replies still under way reach no later test.
        NetClient::release();
        engine::Director::destroyInstance();
        calendar->clearDays();
        StockData::destroyInstance();
        SessionMgr::getInstance()->clearEvents();
        resetServerTime();
        applog::getLogManager()->stopWriter();
    }

    void pointAtPeer()
    {
        CCmdPacket config;
        config.initEmpty();
        // The number of key and value pairs that follow; it has to grow with them.
        config.writeUInt16(2);
        config.writeString16(CalendarNet::kUrlKey);
        config.writeString16(m_peer.webAddress(""));
        config.writeString16(CalendarNet::kAppIdKey);
        config.writeString16(peers::CalendarService::kAppId);
        config.seek(0);
        ASSERT_TRUE(ConfigDataBase::loadConfig(config));
    }

    // The server clock reads the instant.
    static void setClock(int64_t instant) { setServerTime(instant - 1); }

    // Runs frames until done holds; false after 20 s of real time, which is
    // a failed test.
    template <class Done>
    static bool runFramesUntil(Done done)
    {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before a frame runs, so one that already holds returns at once.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            scheduler->update(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    size_t sent(const std::string& kind) { return m_peer.script().requests("calendar/" + kind).size(); }

    // The log of the test so far.
    std::string log() const
    {
        std::string all;
        // Iterating a folder that does not exist would throw, so a log not yet written reads as
        // empty.
        if (!std::filesystem::exists(m_logs.path("log")))
            return all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_logs.path("log"))) {
            if (entry.is_regular_file())
                all += readWholeFile(entry.path().string());
        }
        return all;
    }
    // Counts occurrences of the text, not whole lines, so a part of a line is enough to match.
    size_t countLines(const std::string& line) const
    {
        const std::string all = log();
        size_t count = 0;
        for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1))
            ++count;
        return count;
    }
    // Waits until the line was written `times` times.
    bool logged(const std::string& line, size_t times = 1)
    {
        // The count runs from the start of the test. To wait for a new line, a caller takes
        // countLines first and passes that number plus one.
        return runFramesUntil([&] { return countLines(line) >= times; });
    }

    // Queues one answer for a request of this kind, so it has to be called before the request goes
    // out.
    void script(const std::string& kind, peers::ScriptedAnswer::Fault fault, uint16_t result = 1,
                const std::string& body = "")
    {
        peers::ScriptedAnswer answer;
        answer.fault = fault;
        answer.result = result;
        answer.message = body;
        m_peer.script().queueAnswer("calendar/" + kind, answer);
    }

    TempFolder m_logs;
    peers::MarketPeer m_peer;
    // Members are built in the order declared: m_peer must stand above this line, since its
    // certificate file is read here.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    CalendarData* calendar = CalendarData::getInstance();
    CalendarNet* net = CalendarNet::getInstance();
    Delegate delegate;
    int marks = 0;
};
