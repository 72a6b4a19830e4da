/*
 * Drives the history loading of chart panes end to end: a pane's query goes through the gateway to
 * the market peer, the reply with file names comes back through the router to the pane of its id,
 * and the files named are read from the cache or fetched over HTTP into the pane's store. Nothing
 * moves unless frames run, so a test first queues the peer's names and faults, then makes the
 * request, then runs frames until a condition holds. The peer's script counts requests over a
 * whole test, and the cache folder is shared by its panes, so later steps see what earlier ones
 * left.
 */
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/DataBaseTestSupport.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/NetModule/GatewayFixture.h"
#include "Classes/NetModule/QuoteMessages.h"
#include "Classes/NetModule/QuoteNeighbours.h"
#include "Classes/UIModule/ChartWindow/HistoryFileReader.h"
#include "TestPane.h"
#include "engine/core/FileUtils.h"
#include "engine/network/HttpResponse.h"
#include "support/WritablePathGuard.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>

namespace {

// The chart-window manager's part: history replies go to the pane of their
// id.
class PaneRouter : public QuoteCharts {
public:
    void onKLinePush(const std::string&, const KLineBar&, uint32_t) override {}
    void onKLineList(const std::string&, std::vector<KLineBar>, uint8_t) override {}
    void onGetHistoryFileName(const std::string&, uint8_t, uint16_t paneId, uint64_t time, uint8_t marker,
                              const std::vector<std::string>& names, bool noFile) override
    {
        // A reply for an id that is not in the map is dropped, which is what happens to replies
        // that arrive after their pane has gone.
        auto pane = panes.find(paneId);
        if (pane != panes.end())
            pane->second->history.onGetHistoryFileName(names, noFile, time, marker);
    }
    void collectKLineSubscriptions(std::vector<std::pair<std::string, uint16_t>>&) override {}
    bool isShownElsewhere(int, const std::string&, uint16_t) override { return false; }

    // Plain pointers to panes that the fixture owns, so an entry must not be routed to once its
    // pane is destroyed.
    std::map<uint16_t, TestPane*> panes;
};

// History files of panes against the market peer's gateway and web side,
// signed in as its member.
class HistoryFilesTest : public GatewayTest {
protected:
    // The cache path, the router and the web address are in place before signing in, so they hold
    // for the first reply a pane can get.
    void SetUp() override
    {
        GatewayTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(m_writable.path());
        QuoteNeighbours::setCharts(&m_router);
        ConfigDataBase::setHistoryFileOss(m_peer.webAddress("/history/"));
        signIn();
    }
    void TearDown() override
    {
        // The router is detached before the panes go, because its map still points to them.
        QuoteNeighbours::setCharts(nullptr);
        m_panes.clear();
        GatewayTest::TearDown();
    }

    // A pane showing gold's 1-minute bars at all hours.
    TestPane& newPane()
    {
        // The id is the pane's position, so a test's first pane has id 0, the id the expected
        // query bodies are built with.
        const uint16_t id = uint16_t(m_panes.size());
        m_panes.push_back(std::make_unique<TestPane>(id));
        TestPane& pane = *m_panes.back();
        m_router.panes[id] = &pane;
        pane.store.setAllHours(true);
        pane.open(kBankGold, 1);
        return pane;
    }

    // The peer's name of a full 1-minute file: age 0 is the third newest
    // when the test started, higher ages are older.
    std::string fileName(int age) const
    {
        // The division gives the number of the file that holds the bar of the start time. If a
        // file had 100 bars and that bar were 1050, age 0 would be file 10 - 2 = 8 and its last
        // bar 899, asked for as second 899 x 60 = 53940.
        const int64_t file = peers::MarketBoard::barIndex(1, m_start) / peers::MarketBoard::kFileBars - 2 - age;
        const int64_t last = (file + 1) * peers::MarketBoard::kFileBars - 1;
        return m_peer.board().historyFiles(1, last * 60, 255, m_start).front();
    }
    // Gives "f1" for "f1.1.2.3.4". This part alone identifies a file, both in findFile and when a
    // fault is queued.
    static std::string firstPart(const std::string& name) { return name.substr(0, name.find('.')); }

    // Counts from the start of the test, so a test with several downloads compares against an
    // earlier count.
    size_t gets() { return m_peer.script().requests("history").size(); }
    size_t queries() { return m_peer.script().requests("quote/" + std::to_string(CMD_HISTORY_FILE)).size(); }

    // Runs frames until the pane's query is answered and every file of it has
    // been taken or has failed for good.
    bool settle(TestPane& pane, size_t replies = 1)
    {
        // The replies of a pane add up over its life, so the default of 1 fits only its first
        // query; a later one needs a higher count or would not be waited for.
        return runFramesUntil([&] { return pane.replies.size() >= replies && pane.history.isRequestAllowed(); });
    }

    // The body of a query as the pane must send it.
    static std::string queryBody(uint64_t time, uint16_t paneId, uint8_t direction)
    {
        MsgPacket message;
        QuoteMessages::writeHistoryFileQuery(message, kBankGold, 1, time, paneId, direction);
        // The first two bytes of the written message are not part of the body the peer records.
        return bytesOf(message).substr(2);
    }

    // Taken once, so that an age stands for the same file throughout a test even when a minute
    // passes while it runs.
    const int64_t m_start = std::time(nullptr);
    LogCapture m_log;
    TempFolder m_writable; // a cache of each test's own
    WritablePathGuard m_writablePathGuard;
    PaneRouter m_router;
    // Declared after the router and so destroyed before it; TearDown has normally emptied it by
    // then.
    std::vector<std::unique_ptr<TestPane>> m_panes;
};

TEST_F(HistoryFilesTest, TheNewestFilesComeFromTheWebThenFromTheCache)
{
    TestPane& pane = newPane();
    pane.requestNewest();
    EXPECT_FALSE(pane.history.isRequestAllowed()); // one query outstanding
    ASSERT_TRUE(settle(pane));
    EXPECT_EQ(m_peer.script().requests("quote/10006")[0].body,
              queryBody(BarStore::kNewestTime, 0, HistoryFileLoader::kBackward));
    // One entry for each reply, holding its flag for "no file": false means that names came.
    EXPECT_EQ(pane.replies, std::vector<bool>{false});

    const std::vector<HistoryFileInfo>& files = pane.history.files();
    ASSERT_EQ(files.size(), 2u);
    // settle also returns when a file has failed for good, so loading is checked on its own.
    ASSERT_TRUE(runFramesUntil([&] { return files[0].loaded && files[1].loaded; }));
    EXPECT_LT(files[0].sequence, files[1].sequence);
    // Exactly one of the two carries the mark, the one handled last.
    EXPECT_NE(files[0].newest, files[1].newest);
    // Every bar of both files, each carrying its file's sequence number.
    size_t bars = 0;
    for (const HistoryFileInfo& file : files) {
        // Both times belong to the file, hence the + 1: bars from 600 to 780 are 180 / 60 + 1 = 4.
        bars += size_t(file.lastTime - file.firstTime) / 60 + 1;
        EXPECT_EQ(pane.store.findNode(uint32_t(file.firstTime))->requestNumber, file.sequence);
        EXPECT_EQ(pane.store.findNode(uint32_t(file.lastTime))->requestNumber, file.sequence);
    }
    // Equal to the sum only if the two files share no bar and nothing else has entered the store.
    EXPECT_EQ(pane.store.sortedNodes().size(), bars);
    // One second before the oldest bar held, so that the next backward query cannot ask for that
    // bar again.
    EXPECT_EQ(pane.store.oldestAskedTime(), uint32_t(files[0].firstTime) - 1);
    ASSERT_EQ(gets(), 2u);
    // The "+" of the code is escaped as %2B in the address, where a plain one can be read as a
    // space.
    for (const HistoryFileInfo& file : files)
        EXPECT_EQ(file.url, m_peer.webAddress("/history/Au(T%2BD).ICBCM/1/" + file.name));

    // The cache keeps the "+" of the code and the downloaded bytes.
    for (const HistoryFileInfo& file : files) {
        // Unlike the address, the cache path has no folder for the period; the file's number
        // follows its name instead.
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "hCache/Au(T+D).ICBCM/" +
                                 file.name + "." + std::to_string(file.number);
        EXPECT_EQ(pane.history.cachePath(file), path);
        EXPECT_TRUE(BinaryReader::IsFileExist(path)) << path;
    }

    // A second pane reads the same files from the cache.
    std::vector<std::string> names;
    // Puts the full name together again from its five fields: name, number, first time, last time
    // and sequence.
    for (const HistoryFileInfo& file : files)
        names.push_back(file.name + "." + std::to_string(file.number) + "." + std::to_string(file.firstTime) + "." +
                        std::to_string(file.lastTime) + "." + std::to_string(file.sequence));
    m_peer.script().queueHistoryNames(names);
    TestPane& second = newPane();
    second.requestNewest();
    ASSERT_TRUE(settle(second));
    EXPECT_EQ(second.store.sortedNodes().size(), bars);
    EXPECT_TRUE(second.history.files()[0].loaded && second.history.files()[1].loaded);
    // Still the two downloads of the first pane, so the second one read everything from the cache.
    EXPECT_EQ(gets(), 2u);
}

TEST_F(HistoryFilesTest, FaultsOfADownload)
{
    // The fault is served for the first count GETs of the file; gets is how many GETs the pane
    // makes in all.
    struct Case {
        peers::HistoryFault fault;
        size_t count;
        size_t gets;
        bool loaded;
    };
    // An empty body is asked for again until the loader gives up after the seventh GET, while a
    // 404 ends it at once. Damaged gzip data costs one more GET per fault: 1 + 1 = 2 and 2 + 1 =
    // 3, the last one bringing the good file.
    const Case cases[] = {
        {peers::HistoryFault::EmptyBody, 7, 7, false},
        {peers::HistoryFault::NotFound, 1, 1, false},
        {peers::HistoryFault::BrokenGzip, 1, 2, true},
        {peers::HistoryFault::CutGzip, 2, 3, true},
    };
    int age = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.fault));
        // A file of its own for each case: the cache outlives the pane, and a file loaded in one
        // case would otherwise need no GET in the next.
        const std::string name = fileName(age++);
        m_peer.script().queueHistoryNames({name});
        m_peer.script().queueHistoryFault(firstPart(name), c.fault, c.count);
        TestPane& pane = newPane();
        const size_t before = gets();
        pane.requestNewest();
        ASSERT_TRUE(settle(pane));
        const HistoryFileInfo* file = pane.history.findFile(firstPart(name));
        ASSERT_NE(file, nullptr);
        // A file that failed for good still lets the next query go.
        ASSERT_TRUE(runFramesUntil([&] { return file->loaded || pane.history.isRequestAllowed(); }));
        EXPECT_EQ(gets() - before, c.gets);
        EXPECT_EQ(file->loaded, c.loaded);
        // Bars reach the store only from a file that loaded, and the cache likewise keeps nothing
        // of a failed one.
        EXPECT_EQ(pane.store.empty(), !c.loaded);
        EXPECT_EQ(BinaryReader::IsFileExist(pane.history.cachePath(*file)), c.loaded);
        if (c.loaded) {
            // What was cached is the good file.
            const engine::Data cached = engine::FileUtils::getInstance()->getDataFromFile(pane.history.cachePath(*file));
            std::vector<KLineBar> bars;
            EXPECT_TRUE(HistoryFileReader::read(cached.getBytes(), size_t(cached.getSize()), bars));
            EXPECT_EQ(bars.size(), size_t(peers::MarketBoard::kFileBars));
        }
    }
    const std::string log = m_log.text();
    // The log covers all four cases, so a count of 1 means that only the empty bodies ran out of
    // tries and only the 404 was reported as one.
    EXPECT_EQ(countOf(log, "DownloadHistoryFile try time > 8"), 1);
    EXPECT_EQ(countOf(log, "Download HistoryData 404!Au(T+D).ICBCM,"), 1);
}

TEST_F(HistoryFilesTest, AFileOfTheNewestQueryThatIsNotFoundLetsTheHistoryGoOn)
{
    TestPane& pane = newPane();
    const std::string name = fileName(0);
    // Backward names are handled in the order given, so the missing file comes last and is the one
    // marked newest.
    m_peer.script().queueHistoryNames({fileName(1), name});
    m_peer.script().queueHistoryFault(firstPart(name), peers::HistoryFault::NotFound);
    pane.requestNewest();
    ASSERT_TRUE(settle(pane));
    ASSERT_TRUE(runFramesUntil([&] { return pane.history.findFile(firstPart(fileName(1)))->loaded; }));
    EXPECT_FALSE(pane.history.findFile(firstPart(name))->loaded);
    // The view's next request for older bars goes out.
    pane.history.requestHistoryFileOfTime(pane.store.oldestAskedTime(), HistoryFileLoader::kBackward);
    // The first query was requestNewest; the second shows that the missing file does not block the
    // pane.
    ASSERT_TRUE(runFramesUntil([&] { return queries() == 2; }));
}

TEST_F(HistoryFilesTest, NamesThatCannotBeUsedAreSkipped)
{
    const std::string good = fileName(0);
    // No names at all, then only unusable ones, then a usable one between two others. A name needs
    // five fields, none of them empty, and may not lead to another folder.
    const std::vector<std::vector<std::string>> replies = {
        {},
        {"f1.1.2.3", "../f1.1.2.3.4", "f/../x.1.2.3.4", "f1..1.2.3.4", "..\\f1.1.2.3.4"},
        {"f1.1.2.3", good, "x/y.1.2.3.4"},
    };
    size_t expectedGets = 0;
    for (const std::vector<std::string>& names : replies) {
        m_peer.script().queueHistoryNames(names);
        TestPane& pane = newPane();
        pane.history.requestHistoryFileOfTime(1700000000, HistoryFileLoader::kForward);
        // No file to read leaves nothing outstanding.
        ASSERT_TRUE(settle(pane));
        // Only the mixed reply has three names; the others have none and five.
        const bool withGood = names.size() == 3;
        ASSERT_EQ(pane.history.files().size(), withGood ? 1u : 0u);
        if (withGood) {
            EXPECT_TRUE(pane.history.files()[0].newest);
            ASSERT_TRUE(runFramesUntil([&] { return pane.history.files()[0].loaded; }));
            ++expectedGets;
        }
        EXPECT_EQ(gets(), expectedGets);
    }
    const std::string log = m_log.text();
    // Five names of the second reply and two of the third; the empty reply logs none.
    EXPECT_EQ(countOf(log, "onGetHistoryFileName:error history file:"), 7);
    EXPECT_FALSE(std::filesystem::exists(engine::FileUtils::getInstance()->getWritablePath() + "x"));
    EXPECT_FALSE(std::filesystem::exists(engine::FileUtils::getInstance()->getWritablePath() + "hCache/f"));
}

TEST_F(HistoryFilesTest, ABrokenCachedFileIsDownloadedOnceAndReplaced)
{
    const std::string name = fileName(0);
    TestPane& pane = newPane();
    HistoryFileInfo info;
    // The cache path has to be known before any reply has named the file, so the info is built
    // here from the name.
    ASSERT_TRUE(HistoryFileInfo::fromName(name, info));
    info.buildUrl(kBankGold, 1, false);
    const std::string path = pane.history.cachePath(info);
    // Begins like real gzip data, so the damage shows only when the content is read, not from the
    // first bytes.
    const std::string broken = "\x1f\x8b\x08 not a history file";
    ASSERT_TRUE(BinaryReader::SaveFile(path, reinterpret_cast<const uint8_t*>(broken.data()), broken.size()));

    m_peer.script().queueHistoryNames({name});
    pane.requestNewest();
    ASSERT_TRUE(settle(pane));
    ASSERT_TRUE(runFramesUntil([&] { return pane.history.files()[0].loaded; }));
    // The unreadable cached file leads to one download, whose bytes then take its place under the
    // same path.
    EXPECT_EQ(gets(), 1u);
    const engine::Data cached = engine::FileUtils::getInstance()->getDataFromFile(path);
    std::vector<KLineBar> bars;
    EXPECT_TRUE(HistoryFileReader::read(cached.getBytes(), size_t(cached.getSize()), bars));
}

TEST_F(HistoryFilesTest, ForwardRepliesAreTakenInReverse)
{
    TestPane& pane = newPane();
    // The last name handled is the newest: the first one of a forward reply.
    struct Reply {
        int firstAge, secondAge;
        uint8_t direction;
        int handledLastAge;
    };
    // The forward pair is handled as age 0, then 1, so the mark falls on age 1 although age 0 is
    // the later file. The backward pair keeps its order: 2, then 3.
    const Reply replies[] = {
        {1, 0, HistoryFileLoader::kForward, 1},
        {2, 3, HistoryFileLoader::kBackward, 3},
    };
    for (const Reply& r : replies) {
        // Hands the reply to the loader directly, so no query is sent and only the files are
        // fetched from the peer.
        pane.history.onGetHistoryFileName({fileName(r.firstAge), fileName(r.secondAge)}, false, 1, r.direction);
        for (int age : {r.firstAge, r.secondAge})
            EXPECT_EQ(pane.history.findFile(firstPart(fileName(age)))->newest, age == r.handledLastAge) << age;
        EXPECT_EQ(pane.history.historyMode(), r.direction);
    }
    ASSERT_TRUE(runFramesUntil([&] {
        for (const HistoryFileInfo& file : pane.history.files())
            if (!file.loaded)
                return false;
        return true;
    }));
    EXPECT_EQ(pane.history.files().size(), 4u);
    // The names were handled as ages 0, 1, 2, 3, from late to early, yet the list runs by rising
    // sequence.
    EXPECT_TRUE(std::is_sorted(pane.history.files().begin(), pane.history.files().end(),
                               [](const HistoryFileInfo& a, const HistoryFileInfo& b) { return a.sequence < b.sequence; }));
}

TEST_F(HistoryFilesTest, ATimeIsAskedForOnce)
{
    TestPane& pane = newPane();
    m_peer.script().queueHistoryNames({fileName(0)});
    pane.requestNewest();
    // Refused and not remembered as asked, or the same request below would be dropped too.
    pane.history.requestHistoryFileOfTime(1700000000, HistoryFileLoader::kBackward); // one is outstanding
    ASSERT_TRUE(settle(pane));
    // Dropped, since the newest time has been asked for; this leaves the pane free to send the
    // next request.
    pane.requestNewest();
    pane.history.requestHistoryFileOfTime(1700000000, HistoryFileLoader::kBackward);
    ASSERT_TRUE(runFramesUntil([&] { return queries() == 2; }));
    EXPECT_EQ(m_peer.script().requests("quote/10006")[1].body,
              queryBody(1700000000, 0, HistoryFileLoader::kBackward));
    EXPECT_EQ(pane.history.askedTimes(), (std::vector<uint32_t>{BarStore::kNewestTime, 1700000000}));
    EXPECT_EQ(countOf(m_log.text(), "Au(T+D).ICBCM history K line[3140000000] requested"), 1);

    // After a reconnect the newest files are asked for at once, and the
    // K-line list is taken again.
    pane.store.onKLineList({});
    // Goes out although the newest time is already among the asked ones, unlike requestNewest
    // above. The list was marked as received just before, so the check that follows shows the mark
    // being cleared.
    pane.history.requestLatestHistoryFile();
    EXPECT_FALSE(pane.store.isKLineListReceived());
    ASSERT_TRUE(runFramesUntil([&] { return queries() == 3; }));
}

TEST_F(HistoryFilesTest, NoOlderFileEndsTheBackwardRequests)
{
    TestPane& pane = newPane();
    m_peer.script().queueHistoryNames({});
    pane.history.requestHistoryFileOfTime(1600000000, HistoryFileLoader::kBackward);
    ASSERT_TRUE(settle(pane));
    // The empty list reaches the pane as "no file", which for a backward query means that the
    // history is complete.
    EXPECT_EQ(pane.replies, std::vector<bool>{true});
    EXPECT_TRUE(pane.store.isHistoryComplete());
    EXPECT_NE(m_log.text().find("request history file name all got:Au(T+D).ICBCM,1,1600000000"), std::string::npos);
    pane.history.requestHistoryFileOfTime(1500000000, HistoryFileLoader::kBackward);
    // Still only 1600000000: once the history is complete, an older time is neither sent nor
    // noted.
    EXPECT_EQ(pane.history.askedTimes().size(), 1u);

    // A new store starts over.
    pane.clearNodes();
    m_peer.script().queueHistoryNames({});
    // The same time that was refused above now goes out, because clearing the nodes also took back
    // the completed state.
    pane.history.requestHistoryFileOfTime(1500000000, HistoryFileLoader::kBackward);
    ASSERT_TRUE(runFramesUntil([&] { return queries() == 2; }));
}

TEST_F(HistoryFilesTest, BarTimesThatDifferFromTheNameAreLoggedAndUsed)
{
    const std::string name = fileName(0);
    std::vector<std::string> parts;
    BinaryReader::SplitStringNoEmpty(name, '.', parts);
    // Only the third field, the first bar's time, is changed to 1000; the sequence and the last
    // time stay right.
    const std::string wrong = parts[0] + "." + parts[1] + ".1000." + parts[3] + "." + parts[4];
    m_peer.script().queueHistoryNames({wrong});
    TestPane& pane = newPane();
    pane.requestNewest();
    ASSERT_TRUE(settle(pane));
    ASSERT_TRUE(runFramesUntil([&] { return pane.history.files()[0].loaded; }));
    // The time found in the bars has replaced the 1000 of the name.
    EXPECT_EQ(std::to_string(pane.history.files()[0].firstTime), parts[2]);
    EXPECT_EQ(pane.store.sortedNodes().size(), size_t(peers::MarketBoard::kFileBars));
    EXPECT_EQ(countOf(m_log.text(), "err history file start/end time:" + parts[0]), 1);
}

TEST_F(HistoryFilesTest, AMissingFileBetweenVisibleBarsIsAskedForOnce)
{
    TestPane& pane = newPane();
    // Files 3 and 4 follow each other; 5 is missing between 4 and 6.
    std::vector<KLineNode> nodes;
    // The bars stand a minute apart, so file 4 ends at 1700000000 + 180. The bar without a request
    // number opens no gap before file 3, and the jump from 6 to 9 is a second gap that must wait.
    for (int32_t request : {KLineNode::kNoRequest, 3, 3, 4, 6, 9}) {
        nodes.emplace_back(uint32_t(1700000000 + 60 * nodes.size()));
        nodes.back().requestNumber = request;
    }
    // Pointers are taken only after the last node is added, since a growing vector moves its
    // elements.
    std::vector<KLineNode*> visible;
    for (KLineNode& node : nodes)
        visible.push_back(&node);
    pane.history.checkHistoryGaps(visible); // not armed
    pane.history.setGapCheckArmed(true);
    m_peer.script().queueHistoryNames({});
    pane.history.checkHistoryGaps(visible);
    pane.history.checkHistoryGaps(visible); // once per arming
    ASSERT_TRUE(settle(pane));
    // Three checks, one query: the first came before arming, and the third found the arming used
    // up by the second.
    ASSERT_EQ(queries(), 1u);
    EXPECT_EQ(m_peer.script().requests("quote/10006")[0].body,
              queryBody(1700000000 + 3 * 60 + 1, 0, HistoryFileLoader::kForward));
}

TEST_F(HistoryFilesTest, AReplyAfterThePaneIsGoneReachesNothing)
{
    // One client answers in order: the last reply comes after the pane's.
    NetClient::release();
    NetClient::init(1);
    m_peer.script().queueHistoryNames({fileName(0)});
    TestPane& pane = newPane();
    pane.requestNewest();
    // The name has arrived and its download is under way; the pane is removed while that is still
    // open.
    ASSERT_TRUE(runFramesUntil([&] { return pane.history.files().size() == 1; }));
    // The router forgets the pane before it is destroyed, so a late reply finds no entry instead
    // of a dead pointer.
    m_router.panes.clear();
    m_panes.clear();
    std::string body;
    long status = 0;
    bool done = false;
    // A marker request queued behind the pane's download. Its answer proves that the download has
    // been dealt with, without a fixed wait.
    NetClient::sendGet(m_peer.webAddress("/history/none/1/x"), "after",
                       [&](NetClient::HttpClient*, NetClient::HttpResponse* response) {
                           status = response->getResponseCode();
                           done = true;
                       });
    ASSERT_TRUE(runFramesUntil([&] { return done; }));
    EXPECT_EQ(status, 404);
    // The pane's file and the marker: the download did go out, and its answer came with no pane
    // left.
    EXPECT_EQ(gets(), 2u);
}

} // namespace
