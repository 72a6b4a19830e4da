// The drawings of a gold pane in step with the market peer's user-data
// service over HTTPS: uploads, modifications and deletions with the
// versions they return, the download's kinds, failed results, and the
// session token that every drawing request must carry.

#include "DrawingFileFixture.h"

#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/NetClientPoster.h"
#include "Classes/NetModule/UserDataViews.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/UserDataService.h"
#include "support/TempHome.h"

using namespace engine;

namespace {

// Hands the service's replies to the one manager, as the chart windows
// would to the pane of the code.
class ToManager : public DrawingReplies {
public:
    explicit ToManager(std::unique_ptr<DrawingToolManager>& tools) : m_tools(tools) {}
    void onDrawingUploadReply(int result, uint64_t version, const std::string&, uint32_t) override
    {
        if (result == 1)
            m_tools->onUploadReply(version);
    }
    void onDrawingModifyReply(int result, uint64_t version, const std::string&, uint32_t) override
    {
        if (result == 1)
            m_tools->onModifyDone(version);
    }
    void onDrawingDeleteReply(int result, uint64_t version, const std::string&, uint32_t) override
    {
        if (result == 1)
            m_tools->onDeleteReply(version);
    }
    void onDrawingServerReply(int kind, const std::string&, uint32_t, uint32_t version,
                              const std::map<uint64_t, std::string>& drawings) override
    {
        kinds.push_back(kind);
        if (kind == 1)
            m_tools->loadServerList(version, drawings);
        else if (kind == 2)
            m_tools->loadLocalFile();
    }

    std::vector<int> kinds;

private:
    std::unique_ptr<DrawingToolManager>& m_tools;
};

class DrawingSyncTest : public DrawingFileTest {
protected:
    static constexpr const char* kGoldChannel = "drawing:XAUUSD.GOODS:5";

    void SetUp() override
    {
        DrawingFileTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        const peers::MarketAccount account = m_peer.script().addMember("trader", "secret");
        std::string tradeToken;
        UserData::getInstance()->setToken(
            peers::MarketScript::userCenterToken(m_peer.script().openSession("trader", tradeToken)));
        UserData::getInstance()->setUserId(account.userId);
        UserData::getInstance()->setUserDir("u42");
        user = account.userId;
        ConfigDataBase::setUserDataUrl(m_peer.webAddress(peers::UserDataService::kPath));
        NetClient::init(2);
        UserDataNet::getInstance()->setPoster(&netPoster);
        UserDataNet::getInstance()->setDrawings(&replies);
    }

    void TearDown() override
    {
        UserDataNet::getInstance()->setDrawings(nullptr);
        // The pool delivers its replies on this case's Director, which goes.
        NetClient::release();
        DrawingFileTest::TearDown();
    }

    // Frames, in real time, until the condition holds; false after 20 s.
    template <class Condition>
    bool waitFor(Condition condition)
    {
        return ShellTest::framesUntil(condition);
    }
    // Until the peer has heard the request n times.
    bool heard(const std::string& name, size_t n)
    {
        return waitFor([&] { return m_peer.script().requests("userdata/" + name).size() >= n; });
    }
    std::map<uint64_t, std::string> kept() { return m_peer.userData().drawings(user, kGold, 5); }
    // A horizontal line placed at the bar and price.
    DrawingBase* level(int bar, float price)
    {
        tools->startDrawing(DRAW_HORIZONTAL_LINE);
        DrawingBase* tool = tools->getCurrentTool();
        tools->onMouseDown(at(float(bar), price));
        return tool;
    }
    static std::string bytesOf(const DrawingBase& tool) { return serialized(tool); }

    peers::MarketPeer m_peer;
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    NetClientPoster netPoster;
    ToManager replies{tools};
    uint64_t user = 0;
};

}  // namespace

TEST_F(DrawingSyncTest, NewMovedAndDeletedDrawingsReachTheServiceAndItsVersionsTheFile)
{
    tools->beginLoad();
    ASSERT_TRUE(heard("drawing-download", 1));
    DrawingBase* first = level(5, 110);
    DrawingBase* second = level(9, 120);
    // New tools wait for both the upload and the modification.
    tools->uploadPending();
    ASSERT_TRUE(waitFor([&] { return tools->getServerVersion() == 2; })) << "one version for each";
    EXPECT_TRUE(tools->getPendingUploads().empty()) << "the replies empty the lists";
    EXPECT_TRUE(tools->getPendingModifications().empty());
    std::map<uint64_t, std::string> service = kept();
    ASSERT_EQ(service.size(), 2u);
    EXPECT_EQ(service[first->getId()], bytesOf(*first));
    EXPECT_EQ(service[second->getId()], bytesOf(*second));
    ASSERT_TRUE(waitFor([&] { return readWholeFile(path()).size() >= 8; }));
    EXPECT_EQ(readWholeFile(path()).substr(4, 4), le32(2)) << "the new version is saved";

    // The first line dragged up: the modification replaces it.
    tools->selectTool(first, true);
    ASSERT_TRUE(first->pickAt(first->getPoints()[0].position));
    tools->onDrag(at(5, 130));
    tools->uploadPending();
    ASSERT_TRUE(waitFor([&] { return tools->getServerVersion() == 3; }));
    EXPECT_EQ(kept()[first->getId()], bytesOf(*first));

    const uint64_t gone = second->getId();
    tools->deleteTool(second);
    ASSERT_TRUE(heard("drawing-delete", 1));
    ASSERT_TRUE(waitFor([&] { return tools->getServerVersion() == 4; }));
    EXPECT_EQ(kept().count(gone), 0u);
    EXPECT_EQ(kept().size(), 1u);
}

TEST_F(DrawingSyncTest, ADownloadBehindGetsTheListAndOneCurrentLoadsTheLocalFile)
{
    DrawingToolRecord record = recordOf(DRAW_VERTICAL_LINE, {{timeOfBar(4), 100}});
    m_peer.userData().setDrawings(user, kGold, 5, 6, {{10000007, stored(record)}});
    tools->beginLoad();
    ASSERT_TRUE(waitFor([&] { return !replies.kinds.empty(); }));
    EXPECT_EQ(replies.kinds, std::vector<int>{1});
    ASSERT_EQ(tools->getTools().size(), 1u);
    EXPECT_EQ(tools->getTools()[0]->getId(), 10000007u);
    EXPECT_EQ(tools->getServerVersion(), 6u);
    EXPECT_EQ(readWholeFile(path()), localFile(5, 6, {{10000007, stored(record)}}));

    // Again, now with version 6 in the file: the local file is current.
    tools->resetState();
    tools->beginLoad();
    ASSERT_TRUE(waitFor([&] { return replies.kinds.size() == 2; }));
    EXPECT_EQ(replies.kinds[1], 2);
    EXPECT_EQ(tools->getTools().size(), 1u);

    // The service may send the client to its copy instead.
    m_peer.script().queueAnswer("userdata/drawing-download", peers::ScriptedAnswer::withResult(3));
    tools->beginLoad();
    ASSERT_TRUE(waitFor([&] { return replies.kinds.size() == 3; }));
    EXPECT_EQ(replies.kinds[2], 3);
}

TEST_F(DrawingSyncTest, RefusedRequestsKeepTheirToolsWaiting)
{
    for (const char* service : {"userdata/drawing-upload", "userdata/drawing-modify"})
        m_peer.script().queueAnswer(service, peers::ScriptedAnswer::withResult(0));
    level(5, 110);
    tools->uploadPending();
    ASSERT_TRUE(heard("drawing-modify", 1));
    ASSERT_TRUE(waitFor([] { return UserDataNet::getInstance()->queue().pending(kGoldChannel) == 0; }));
    EXPECT_EQ(tools->getPendingUploads().size(), 1u);
    EXPECT_EQ(tools->getPendingModifications().size(), 1u);
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(tools->getServerVersion(), 0u);
    tools->uploadPending();
    ASSERT_TRUE(waitFor([&] { return tools->getPendingUploads().empty() && tools->getPendingModifications().empty(); }));
    EXPECT_EQ(kept().size(), 1u);
}

TEST_F(DrawingSyncTest, ARequestWithoutTheUsersSessionIsRefused)
{
    struct Case {
        const char* what;
        std::string token;
    };
    std::string tradeToken;
    const peers::MarketAccount other = m_peer.script().addMember("other", "secret");
    const std::string othersToken =
        peers::MarketScript::userCenterToken(m_peer.script().openSession("other", tradeToken));
    const Case cases[] = {
        {"no token", ""},
        {"an unknown token", "uc-nosession"},
        {"another user's token", othersToken},
    };
    size_t requests = 0;
    // Each on a period key of its own: a refused request waits for its
    // retry, and the next one of its chart behind it.
    uint32_t key = 100;
    for (const Case& c : cases) {
        m_peer.userData().setDrawings(user, kGold, key, 1, {{1, "x"}});
        UserData::getInstance()->setToken(c.token);
        UserDataNet::getInstance()->requestDrawingDelete(0, kGold, key);
        ASSERT_TRUE(heard("drawing-delete", ++requests)) << c.what;
        EXPECT_EQ(m_peer.userData().drawings(user, kGold, key).size(), 1u) << c.what;
        ++key;
    }
    m_peer.userData().setDrawings(other.userId, kGold, 5, 1, {{1, "x"}});
    UserData::getInstance()->setToken(othersToken);
    UserData::getInstance()->setUserId(other.userId);
    UserDataNet::getInstance()->requestDrawingDelete(1, kGold, 5);
    ASSERT_TRUE(waitFor([&] { return m_peer.userData().drawings(other.userId, kGold, 5).empty(); }))
        << "the user's own session is taken";
}
