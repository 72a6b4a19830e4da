/*
 * Runs the chart capture tool from start to finish against a local market peer and checks what it
 * leaves behind. A test sets the peer's replies, writes a task file with configure, launches the
 * tool on a fake pane and turns the scheduler by hand until the tool has ended. The results are
 * then read from three places: the calls the pane recorded, the requests and stored objects the
 * peer holds, and the text copy in the image folder. The tool is a single running instance reached
 * through CaptureKline::running(), so one run has to end before the next launch can succeed.
 */
#include "ShellFixture.h"

#include "Classes/CaptureKline.h"
#include "Classes/CapturePane.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/DataBaseTestSupport.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/WorldNeighbours.h"
#include "peers/market/CaptureServices.h"
#include "peers/market/MarketPeer.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

// A chart pane that shows every bar asked for, rising or falling as the
// test says, and writes down what the tool asks of it.
class FakeCapturePane : public CapturePane {
public:
    explicit FakeCapturePane(engine::Node* parent)
    {
        m_node = engine::Node::create();
        m_node->setContentSize(engine::Size(400, 300));
        parent->addChild(m_node);
    }

    engine::Node* getNode() override { return m_node; }
    void prepareForCapture() override { ++prepared; }
    // A code containing UNKNOWN plays the symbol the chart cannot show; any other code is
    // accepted.
    bool showSymbol(const std::string& code) override { return code.find("UNKNOWN") == std::string::npos; }
    void setHorizontalScale(float value) override { scale = value; }
    void changePeriod(int period) override { periods.push_back(period); }
    void requestHistoryFileOfTime(uint32_t) override {}
    // Gives the same bar for any time but 0: open 10 with close 11 when rising, or 9 when not.
    // Open and close never match, so this pane cannot produce a flat bar.
    bool jumpToTime(uint32_t time, CaptureBar& bar) override
    {
        bar.open = 10;
        bar.close = rising ? 11 : 9;
        return time != 0;
    }
    void hideViewButtons() override {}
    // The verdict label is read at the moment of marking, so its text must already be set for this
    // release when the tool calls markBar. That keeps verdicts in step with marked, one entry per
    // capture.
    void markBar(uint32_t time) override
    {
        marked.push_back(time);
        if (CaptureKline* tool = CaptureKline::running())
            verdicts.push_back(tool->getVerdictLabel()->getString());
    }

    int prepared = 0;
    float scale = 0;
    bool rising = true;
    std::vector<int> periods;
    std::vector<uint32_t> marked;
    std::vector<std::string> verdicts;

private:
    engine::Node* m_node = nullptr;
};

peers::ScriptedAnswer faultOf(peers::ScriptedAnswer::Fault fault)
{
    peers::ScriptedAnswer answer;
    answer.fault = fault;
    return answer;
}

constexpr uint32_t kFirstRelease = 1767261600;  // 2026-01-01 10:00 UTC
// A fixed 31 days rather than a calendar month, so the expected stamps are plain multiples. The
// last of twelve releases lies 11 * 2678400 seconds after the first, which still fits in 32 bits.
constexpr uint32_t kMonth = 31 * 24 * 3600;

// `count` releases a month apart; each with an actual value above its
// consensus, unless `withoutActual` names its index.
std::string releases(int count, int withoutActual = -1)
{
    // Builds the JSON array by hand; a count of 0 gives an empty array, and the default -1 matches
    // no index. With 210 against a consensus of 180, a release has state 2 for an ordinary symbol
    // and state 1 for a reversed one.
    std::string json = "[";
    for (int i = 0; i < count; ++i) {
        const std::string actual = i == withoutActual ? "" : "210";
        json += std::string(i ? ", " : "") + "{\"pub_time_unix\": " + std::to_string(kFirstRelease + i * kMonth) +
                ", \"pub_time\": \"t\", \"name\": \"Non-farm\", \"actual\": \"" + actual +
                "\", \"consensus\": \"180\", \"previous\": \"150\"}";
    }
    return json + "]";
}

// The tool against the market peer's capture services, with the images
// going to the desktop of a home of its own and the frames drawn by hand.
class CaptureKlineTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        engine::FileUtils::getInstance()->setWritablePath(m_writable.path());
        const std::string web = m_peer.webAddress("");
        // The data, token, result and store hosts all lead to the same peer, so one script object
        // sees the whole conversation. This has to be in place before a test launches the tool.
        ASSERT_TRUE(ConfigDataBase::applyExconfig(*streamOf(databaseOf(
            XcKind::Config, "captureDataHost = " + web + "\ncaptureTokenHost = " + web + "\ncaptureResultHost = " +
                                web + "\ncaptureStoreHost = " + web + "/store\n"))));
        NetClient::init(3);
        m_scene = engine::Scene::create();
        director->pushScene(m_scene);
        director->drawScene();
        m_pane = std::make_unique<FakeCapturePane>(m_scene);
    }

    void TearDown() override
    {
        // Background tasks and the network client are shut down before the scene loses its
        // children, so neither is still at work when the nodes go. The pane object outlives this,
        // but its destructor does not touch m_node.
        engine::AsyncTaskPool::destroyInstance();
        NetClient::release();
        m_scene->removeAllChildren();
        ShellTest::TearDown();
    }

    // Replaces the whole task file, so a test can call it again to change the task between
    // launches. The four default tips are told apart by position: verdict value 0 shows "up?" and
    // value 1 shows "down".
    void configure(const std::string& code, const std::string& kline, const std::string& tips = "up?|down|up|flat")
    {
        writeWholeFile(CaptureKline::configPath(), "# the editors' task\ncode=" + code + "\ntips=" + tips +
                                                       "\npost=7|12|2026-12-01\ntitle=Non-farm payrolls\n"
                                                       "color=0\nkline=" + kline + "\n");
    }

    // Ticks and frames until the tool has ended; false when it does not
    // within a minute of real time.
    bool runToEnd()
    {
        // The limit is in real time because the peer answers in real time, however fast the
        // scheduler is turned. A steady clock keeps a change of the system time from cutting the
        // wait short.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (CaptureKline::running()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // Each round gives the tool one full tick and one drawn frame, as it needs both to
            // move on and to take its images. The short sleep leaves time for the network answers
            // to arrive.
            scheduler()->update(CaptureKline::kTickSeconds);
            director->drawScene();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The list of the result post; null when none was posted.
    std::unique_ptr<rapidjson::Document> postedList()
    {
        std::vector<peers::PeerRequest> posts = m_peer.script().requests("capture/result");
        if (posts.empty())
            return nullptr;
        auto json = std::make_unique<rapidjson::Document>();
        // A body that does not parse is not reported here; callers find out through their IsObject
        // check. If there were several posts, the last one counts.
        json->Parse(posts.back().body.c_str());
        return json;
    }

    // The lines of the text copy beside the images.
    std::vector<std::string> textCopy(const std::string& code)
    {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        char name[64];
        // The copy is named by symbol, local year and month, such as XAUUSD.GOODS_2026_03.txt.
        // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
        std::snprintf(name, sizeof name, "_%04d_%02d.txt", parts.tm_year + 1900, parts.tm_mon + 1);
        std::istringstream text(readWholeFile(CaptureKline::imageFolder() + code + name));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    // The order of these members matters. The home folder must exist before the two variables that
    // point into it, and the peer before the variable that names its CA file. All of them are
    // built before SetUp runs, so NetClient::init already sees the environment, and they are
    // undone in reverse order.
    TempFolder m_home;
    ScopedEnv m_homeVariable{"HOME", m_home.path().c_str()};
    ScopedEnv m_configVariable{"XDG_CONFIG_HOME", m_home.path(".config").c_str()};
    peers::MarketPeer m_peer;
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    TempFolder m_writable;
    engine::Scene* m_scene = nullptr;
    std::unique_ptr<FakeCapturePane> m_pane;
};

TEST_F(CaptureKlineTest, EveryReleaseIsCapturedAtEachMinutesValueInTurnUploadedAndPosted)
{
    m_peer.capture().setReleases(releases(12));
    configure("XAUUSD.GOODS", "5|15");
    ASSERT_NE(CaptureKline::launch(m_pane.get()), nullptr);
    ASSERT_TRUE(runToEnd());

    EXPECT_EQ(m_pane->prepared, 1);
    EXPECT_FLOAT_EQ(m_pane->scale, CaptureKline::kHorizontalScale);
    // A 5-minute chart for the first round, a 15-minute one for the second.
    EXPECT_EQ(m_pane->periods, (std::vector<int>{2, 14}));
    ASSERT_EQ(m_pane->marked.size(), 24u);
    EXPECT_EQ(m_peer.capture().objectCount(), 24u);
    const std::string query = m_peer.script().requests("capture/data").at(0).body;
    // The query repeats the three parts of the task's post line: 7 as the id, 12 as the limit and
    // 2026-12-01 as the latest date.
    EXPECT_NE(query.find("id=7;"), std::string::npos);
    EXPECT_NE(query.find("limit=12;"), std::string::npos);
    EXPECT_NE(query.find("date_lte=2026-12-01;"), std::string::npos);

    std::unique_ptr<rapidjson::Document> posted = postedList();
    ASSERT_TRUE(posted && posted->IsObject());
    const rapidjson::Value& list = (*posted)["list"];
    ASSERT_EQ(list.Size(), 24u);
    for (rapidjson::SizeType i = 0; i < 24; ++i) {
        // Entries 0 to 11 belong to the 5-minute round and 12 to 23 to the 15-minute one. The
        // stamp is the release time plus the minutes: entry 13 is the second release, 1769940000,
        // plus 900, so 1769940900.
        const int minutes = i < 12 ? 5 : 15;
        const uint32_t release = kFirstRelease + (i % 12) * kMonth;
        EXPECT_EQ(list[i]["kline"].GetInt(), minutes) << i;
        EXPECT_EQ(list[i]["stamp"].GetUint(), release + minutes * 60) << i;
        EXPECT_EQ(m_pane->marked[i], release + minutes * 60) << i;
        EXPECT_EQ(list[i]["type"].GetInt(), 7);
        EXPECT_EQ(std::string(list[i]["code"].GetString()), "XAUUSD.GOODS");
        // Each image went to the store under the address it was given.
        const std::string address = list[i]["img"].GetString();
        const std::string prefix = m_peer.webAddress("/store/charts/");
        ASSERT_EQ(address.compare(0, prefix.size(), prefix), 0) << address;
        // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison
        // starts at index 1.
        EXPECT_EQ(m_peer.capture().object(address.substr(prefix.size())).compare(1, 3, "PNG"), 0);
    }
    EXPECT_EQ(textCopy("XAUUSD.GOODS").size(), 24u);
}

TEST_F(CaptureKlineTest, AReleaseWithoutActualShowsTheFirstTipAndAReversedSymbolTurnsARiseIntoState1)
{
    m_peer.capture().setReleases(releases(2, 0));
    configure("USDJPY.FXCM", "5");
    ASSERT_NE(CaptureKline::launch(m_pane.get()), nullptr);
    ASSERT_TRUE(runToEnd());

    // The first release has no actual value (state 0); the second's actual
    // is above its consensus, which for the yen is state 1; the bars rise.
    EXPECT_EQ(m_pane->verdicts, (std::vector<std::string>{"up?", "down"}));
    std::unique_ptr<rapidjson::Document> posted = postedList();
    ASSERT_TRUE(posted && posted->IsObject());
    const rapidjson::Value& list = (*posted)["list"];
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list[0]["value"].GetInt(), 0);
    EXPECT_EQ(list[1]["value"].GetInt(), 1);
    const std::vector<std::string> lines = textCopy("USDJPY.FXCM");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"state\": 0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"state\": 1"), std::string::npos) << lines[1];
}

TEST_F(CaptureKlineTest, AnUploadTheStoreRefusesIsLeftOutOfThePostAndMarkedInTheTextCopy)
{
    m_peer.capture().setReleases(releases(2));
    // One queued fault is used up by one upload, so the other upload gets the normal answer.
    m_peer.script().queueAnswer("store", faultOf(peers::ScriptedAnswer::HttpError));
    configure("XAUUSD.GOODS", "30");
    ASSERT_NE(CaptureKline::launch(m_pane.get()), nullptr);
    ASSERT_TRUE(runToEnd());

    EXPECT_EQ(m_pane->periods, std::vector<int>{3});
    std::unique_ptr<rapidjson::Document> posted = postedList();
    ASSERT_TRUE(posted && posted->IsObject());
    const rapidjson::Value& list = (*posted)["list"];
    ASSERT_EQ(list.Size(), 1u);
    // The two uploads race: the store refuses whichever comes first.
    const uint32_t postedStamp = list[0]["stamp"].GetUint();
    const uint32_t first = kFirstRelease + 30 * 60;
    const uint32_t second = first + kMonth;
    ASSERT_TRUE(postedStamp == first || postedStamp == second) << postedStamp;
    // The post shows which upload got through, so the refused stamp is the other of the two: if
    // 1767263400 was posted, the refused one is 31 days later.
    const std::string refusedStamp = "\"stamp\": " + std::to_string(postedStamp == first ? second : first);
    const std::vector<std::string> lines = textCopy("XAUUSD.GOODS");
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        const bool refused = line.find(refusedStamp) != std::string::npos;
        // Comparing with refused checks both directions: the mark must be on the refused line and
        // must be absent from the other.
        EXPECT_EQ(line.find("\"postState\": false") != std::string::npos, refused) << line;
        // The refused one keeps its local image path, not the store's address.
        EXPECT_EQ(line.find("\"img\": \"" + CaptureKline::imageFolder()) != std::string::npos, refused) << line;
    }
}

TEST_F(CaptureKlineTest, SixFailedTokenRequestsEndTheToolWithoutAPost)
{
    m_peer.capture().setReleases(releases(1));
    // There is exactly one fault per allowed attempt. A further request would get a normal answer
    // and let the upload through, which the counts below would show.
    for (int i = 0; i < CaptureKline::kMaxAttempts; ++i)
        m_peer.script().queueAnswer("token", faultOf(peers::ScriptedAnswer::HttpError));
    configure("XAUUSD.GOODS", "5");
    ASSERT_NE(CaptureKline::launch(m_pane.get()), nullptr);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(m_peer.script().requests("capture/token").size(), size_t(CaptureKline::kMaxAttempts));
    EXPECT_EQ(m_peer.capture().objectCount(), 0u);
    EXPECT_TRUE(m_peer.script().requests("capture/result").empty());
}

TEST_F(CaptureKlineTest, AnUnknownSymbolEndsTheToolBeforeAnyCapture)
{
    m_peer.capture().setReleases(releases(3));
    configure("UNKNOWN.NONE", "5");
    ASSERT_NE(CaptureKline::launch(m_pane.get()), nullptr);
    ASSERT_TRUE(runToEnd());
    // The data request goes out before the symbol is tried on the pane, so one request is expected
    // even here.
    EXPECT_EQ(m_peer.script().requests("capture/data").size(), 1u);
    EXPECT_TRUE(m_pane->periods.empty());
    EXPECT_TRUE(m_pane->marked.empty());
    EXPECT_TRUE(m_peer.script().requests("capture/token").empty());
}

TEST_F(CaptureKlineTest, ABadTaskStopsBeforeAnyRequest)
{
    for (const std::string& tips : {std::string("a|b|c"), std::string("a|b|c|d|e")}) {
        configure("XAUUSD.GOODS", "5", tips);
        // The task is read inside launch itself, so the outcome can be checked at once, without a
        // tick.
        CaptureKline::launch(m_pane.get());
        EXPECT_EQ(CaptureKline::running(), nullptr) << tips;
    }
    // This list holds no number, so no minute value is left to capture.
    configure("XAUUSD.GOODS", "none");
    CaptureKline::launch(m_pane.get());
    EXPECT_EQ(CaptureKline::running(), nullptr);
    EXPECT_TRUE(m_peer.script().requests("capture/data").empty());
}

TEST_F(CaptureKlineTest, ARefusedDataRequestEndsTheTool)
{
    for (auto fault : {peers::ScriptedAnswer::HttpError, peers::ScriptedAnswer::Garbage,
                       peers::ScriptedAnswer::None}) {
        peers::ScriptedAnswer answer = faultOf(fault);
        // Matters for the last case, where the transport has no fault and the result code alone
        // carries the refusal.
        answer.result = 500;
        m_peer.script().queueAnswer("data", answer);
        configure("XAUUSD.GOODS", "5");
        ASSERT_NE(CaptureKline::launch(m_pane.get()), nullptr);
        ASSERT_TRUE(runToEnd());
        EXPECT_TRUE(m_pane->periods.empty());
    }
    // Three launches make three requests: unlike a token request, a refused data request is not
    // repeated.
    EXPECT_EQ(m_peer.script().requests("capture/data").size(), 3u);
}

TEST_F(CaptureKlineTest, TheToolStartsOnlyWhenConfiguredAndOneAtATime)
{
    // The home folder is new for each test, so there is no task file yet and launch returns null.
    EXPECT_EQ(CaptureKline::launch(m_pane.get()), nullptr);
    m_peer.capture().setReleases(releases(1));
    configure("XAUUSD.GOODS", "5");
    CaptureKline* first = CaptureKline::launch(m_pane.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CaptureKline::launch(m_pane.get()), nullptr);
    EXPECT_EQ(CaptureKline::running(), first);
    ASSERT_TRUE(runToEnd());
    // The refused second launch must not have sent a request of its own.
    EXPECT_EQ(m_peer.script().requests("capture/data").size(), 1u);
}

}  // namespace

namespace {

TEST_F(CaptureKlineTest, TheSelectedPaneIsCapturedAndWithoutOneTheToolEndsAtOnce)
{
    m_peer.capture().setReleases(releases(1));
    configure("XAUUSD.GOODS", "5");
    CaptureKline::selectedPane = nullptr;
    EXPECT_EQ(CaptureKline::launchOnSelectedPane(), nullptr);
    EXPECT_TRUE(m_peer.script().requests("capture/data").empty());

    FakeCapturePane* made = nullptr;
    // The hook hands the pane over to the tool and keeps only a plain pointer for looking at it.
    // It captures locals by reference, so it has to be cleared before the test returns.
    CaptureKline::selectedPane = [&]() -> std::unique_ptr<CapturePane> {
        auto pane = std::make_unique<FakeCapturePane>(m_scene);
        made = pane.get();
        return pane;
    };
    ASSERT_NE(CaptureKline::launchOnSelectedPane(), nullptr);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(m_peer.script().waitForRequests("capture/data", 1));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (made->periods.empty() && std::chrono::steady_clock::now() < end) {
        // Updates of zero seconds let the arrived answer be handled without moving scheduled time
        // on. The periods are checked before runToEnd, because the pane may not outlive the run.
        scheduler()->update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(made->periods, std::vector<int>{2});
    CaptureKline::selectedPane = nullptr;
    ASSERT_TRUE(runToEnd());
}

}  // namespace

namespace {

// A task that loads puts its skin in force and gives new drawings that
// skin's colour; one that does not load leaves both as they are.
TEST_F(CaptureKlineTest, ALoadedTaskResetsTheDrawingColour)
{
    int resets = 0;
    WorldNeighbours::resetDrawingColour = [&resets] { ++resets; };
    // Clears the hook on every way out, including an early return from a failed ASSERT; otherwise
    // the hook would keep a reference to the dead counter.
    struct Unhook {
        ~Unhook() { WorldNeighbours::resetDrawingColour = nullptr; }
    } unhook;
    configure("XAUUSD.GOODS", "5", "a|b|c");
    CaptureKline::launch(m_pane.get());
    EXPECT_EQ(resets, 0);
    m_peer.capture().setReleases(releases(1));
    configure("UNKNOWN.NONE", "5");
    ASSERT_NE(CaptureKline::launch(m_pane.get()), nullptr);
    // The reset happens within launch, before any tick. The unknown symbol does not prevent it,
    // since the task itself loads; it only makes the run end early.
    EXPECT_EQ(resets, 1);
    ASSERT_TRUE(runToEnd());
}

}  // namespace
