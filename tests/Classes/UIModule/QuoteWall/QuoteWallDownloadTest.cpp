/*
 * Fetches the quote wall's file over HTTP from a market peer run by the test, and checks what the
 * wall makes of a good and a failed answer. SetUp writes the peer's address into the
 * configuration, and wall->requestWallData() starts a download. Replies come in while frames run,
 * so the tests wait with runFramesUntil() for the groups or for a line in the log.
 */
#include "QuoteWallFixture.h"

#include "Classes/Common/AppLogCapture.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/NetModule/NetClient.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/MarketScript.h"
#include "peers/market/QuoteWallService.h"
#include "support/TempHome.h"

#include <chrono>
#include <thread>

namespace {

// The wall's file from the market peer, over the HTTP pool.
class QuoteWallDownloadTest : public QuoteWallTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.isRunning());
        QuoteWallTest::SetUp();
        // A configuration packet is a count and then that many pairs of key and value. It is
        // written and read through one position, so seek(0) has to come before loadConfig().
        CCmdPacket config;
        config.initEmpty();
        config.writeUInt16(1);
        config.writeString16(QuoteWallLayer::kConfigKey);
        config.writeString16(m_peer.webAddress(peers::QuoteWallService::kPath));
        config.seek(0);
        ASSERT_TRUE(ConfigDataBase::loadConfig(config));
        NetClient::init(2);
    }

    void TearDown() override
    {
        // Replies still under way reach no later test.
        NetClient::release();
        // A packet with a count of zero replaces the configuration, so later tests do not see the
        // peer's address.
        CCmdPacket empty;
        empty.initEmpty();
        empty.writeUInt16(0);
        empty.seek(0);
        ConfigDataBase::loadConfig(empty);
        QuoteWallTest::TearDown();
    }

    // Runs frames until done holds; false after 20 s, a failed test.
    template <class Done>
    bool runFramesUntil(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // Time does not move, but what is due in a frame still runs; the sleep leaves the
            // pool's threads time to work.
            scheduler()->update(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void queue(peers::ScriptedAnswer::Fault fault)
    {
        peers::ScriptedAnswer answer;
        answer.fault = fault;
        m_peer.script().queueAnswer("quoteWall", answer);
    }

    size_t failures() const { return m_log.count("request QuoteWall Data fail"); }

    AppLogCapture m_log;
    peers::MarketPeer m_peer;
    // Declared after m_peer, whose file path it reads. As a member it is set before SetUp starts
    // the HTTP pool.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
};

TEST_F(QuoteWallDownloadTest, TheFileGivesFourGroupsOfWhichTheBoardShowsTheKnownCodes)
{
    wall->requestWallData();
    ASSERT_TRUE(runFramesUntil([&] { return !wall->getGroups().empty(); }));
    EXPECT_EQ(m_peer.script().requests("quoteWall").size(), 1u);
    ASSERT_EQ(wall->getGroups().size(), 4u);
    size_t entries = 0;
    for (const auto& group : wall->getGroups())
        entries += group.size();
    // The group keeps an entry for the unknown code, while the wall's symbols leave it out.
    EXPECT_EQ(wall->getWallSymbols().size(), entries - 1) << "one code the store does not know";
    EXPECT_EQ(wall->getGroups()[3][0].code, peers::QuoteWallService::kUnlistedCode);
    EXPECT_EQ(wall->getWallSymbols().front()->fullKey, "XAUUSD.GOODS");

    showWall();
    EXPECT_EQ(wall->getBigTiles().size() + wall->getSmallTiles().size(), entries - 1);
    EXPECT_EQ(shownCodes(), keysOf(wall->getWallSymbols()));
    showWall();
}

TEST_F(QuoteWallDownloadTest, AFailedDownloadIsLoggedAndChangesNothing)
{
    wall->requestWallData();
    ASSERT_TRUE(runFramesUntil([&] { return !wall->getGroups().empty(); }));
    const std::vector<std::string> held = keysOf(wall->getWallSymbols());
    // The groups are already filled here, so the wait is for one more failure line instead.
    for (auto fault : {peers::ScriptedAnswer::HttpError, peers::ScriptedAnswer::Garbage}) {
        SCOPED_TRACE(int(fault));
        const size_t before = failures();
        queue(fault);
        wall->requestWallData();
        ASSERT_TRUE(runFramesUntil([&] { return failures() > before; }));
        EXPECT_EQ(keysOf(wall->getWallSymbols()), held);
    }
    // One good request and one for each of the two faults.
    EXPECT_EQ(m_peer.script().requests("quoteWall").size(), 3u) << "nothing is retried";
}

}  // namespace
