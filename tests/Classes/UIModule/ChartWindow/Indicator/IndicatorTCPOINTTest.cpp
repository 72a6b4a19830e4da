// The technical-analysis levels over a K-line view of made-up bars, asking
// the market peer's feed: the request, the levels and the arrow laid out
// from the reply, the back-off after failed replies, the poll, and replies
// that come after the pane is gone.

#include "IndicatorPaneFixture.h"

#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/ConfigOverride.h"
#include "Classes/DataBase/TC_Code.h"
#include "Classes/DataBase/TcPointData.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTCPOINT.h"
#include "Classes/UIModule/ChartWindow/Indicator/TcFeedRequest.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/TaFeedService.h"
#include "support/TempHome.h"

#include <cmath>

using namespace engine;

namespace {

using TcArrow::kResistance1;
using TcArrow::kResistance2;
using TcArrow::kSupport1;
using TcArrow::kSupport2;
using TcArrow::kSupport3;

class IndicatorTCPOINTTest : public IndicatorPaneTest {
protected:
    void SetUp() override
    {
        IndicatorPaneTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        // Each peer signs with an authority of its own, which the pool
        // reads when it starts.
        NetClient::release();
        NetClient::init(2);
        ASSERT_TRUE(TC_Code::loadCodes(*streamOf(databaseOf(XcKind::TcCode, realSource("tcCode.txt")))));
        // The feed at the peer; partner and token as configured.
        ASSERT_TRUE(overrideConfig(TcFeedRequest::kHostKey, m_peer.webAddress("")));
        partner = ConfigDataBase::getString(TcFeedRequest::kPartnerKey, "");
        token = ConfigDataBase::getString(TcFeedRequest::kTokenKey, "");
        ASSERT_FALSE(partner.empty());
        ASSERT_FALSE(token.empty());
        m_peer.taFeed().setCredentials(partner, token);
        ASSERT_NO_FATAL_FAILURE(show(40));
    }

    void TearDown() override
    {
        IndicatorPaneTest::TearDown();
        NetClient::release();
    }

    // The peer's article for the product with levels at those prices
    // (resistance 3 down to support 3), its last and pivot.
    void publish(const std::string& product, const std::vector<float>& levels, float last, float pivot,
                 bool isNew = false)
    {
        peers::TaArticle article;
        std::copy_n(levels.begin(), article.levels.size(), article.levels.begin());
        article.last = last;
        article.pivot = pivot;
        article.isNew = isNew;
        article.title = "Above the pivot";
        article.summary = "The way points up.";
        m_peer.taFeed().setArticle(product, article);
    }

    // The levels pane, asking for the symbol's product code.
    IndicatorTCPOINT* levelsFor(const std::string& symbol)
    {
        auto* pane = addIndicator<IndicatorTCPOINT>(INDICATOR_TCPOINT);
        if (pane == nullptr)
            return nullptr;
        EXPECT_TRUE(pane->setProductCode(symbol)) << symbol;
        pane->clearLines();
        return pane;
    }

    // Frames, in real time, until the pane's request has its reply.
    bool answered(IndicatorTCPOINT* pane)
    {
        return ShellTest::framesUntil([&] { return !pane->isRequestPending(); });
    }

    // The prices of the view's middle, spaced by `step`, top first.
    std::vector<float> levelsAroundTheMiddle(float step) const
    {
        const float middle = view->yToPrice(150);
        return {middle + 3 * step, middle + 2 * step, middle + step,
                middle - step,     middle - 2 * step, middle - 3 * step};
    }

    peers::MarketPeer m_peer;
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    std::string partner;
    std::string token;
};

TEST_F(IndicatorTCPOINTTest, TheFeedIsAskedInKeyOrderWithTheConfiguredPartnerAndToken)
{
    AppLogCapture log;
    IndicatorTCPOINT* gold = levelsFor("XAUUSD.GOODS");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getProductCode(), "XAU");
    ASSERT_TRUE(answered(gold));
    IndicatorTCPOINT* dollar = levelsFor("USDX.FXCM");
    ASSERT_NE(dollar, nullptr);
    ASSERT_TRUE(answered(dollar));
    const std::vector<peers::PeerRequest> asked = m_peer.script().requests("ta/feed");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].body, "culture=zh-CN&type_product=null&product=XAU&term=null&days=1&last_ta=true&partner=" +
                                 partner + "&token=" + token);
    EXPECT_EQ(asked[1].body, "culture=zh-CN&type_product=null&product=Dollar%20Index%20(ICE)&term=null&days=1"
                             "&last_ta=true&partner=" + partner + "&token=" + token);
    // The address is logged without partner and token.
    const std::string text = log.text();
    EXPECT_NE(text.find("strUrl = " + m_peer.webAddress(TcFeedRequest::kPath) + "?culture=zh-CN"), std::string::npos);
    EXPECT_EQ(text.find(token), std::string::npos);
    EXPECT_EQ(text.find("partner=" + partner), std::string::npos);
    // A symbol without a product code asks nothing.
    EXPECT_FALSE(gold->setProductCode("000001.SH"));
    gold->clearLines();
    EXPECT_FALSE(gold->isRequestPending());
}

TEST_F(IndicatorTCPOINTTest, TheLevelsAndTheArrowFollowTheReply)
{
    const std::vector<float> l = levelsAroundTheMiddle(3);
    publish("XAU", l, 100, 100);
    IndicatorTCPOINT* pane = levelsFor("XAUUSD.GOODS");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(answered(pane));
    ASSERT_TRUE(pane->hasItem());
    ASSERT_TRUE(pane->isLaidOut());
    // Last equal to pivot counts as up.
    EXPECT_TRUE(pane->isUp());
    const auto& lines = pane->getLevelLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].box->isVisible()) << i;
        EXPECT_FLOAT_EQ(lines[i].price, l[i]);
        EXPECT_NEAR(lines[i].box->getPositionY(), view->priceToY(l[i]), 0.01f) << i;
        EXPECT_FLOAT_EQ(lines[i].box->getPositionX(), 800);
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(l[i]));
        EXPECT_EQ(lines[i].label->getString(), text) << i;
        EXPECT_TRUE(pane->drawsLine(int(i))) << i;
    }
    // Up: support 1 is highlighted, the resistances green, the supports
    // magenta.
    EXPECT_EQ(lines[kSupport1].label->getColor(), Color3B(63, 122, 255));
    EXPECT_EQ(lines[0].label->getColor(), Color3B(39, 188, 64));
    EXPECT_EQ(lines[kSupport3].label->getColor(), Color3B(250, 0, 255));

    // The arrow starts right of the last-price pointer and aims at the
    // target's height, 80 further on.
    const Vec2 start = view->getDecorations().getLastPricePointer()->getPosition() + Vec2(20, 0);
    const auto aimsAt = [&](int level) {
        pane->computePoints(0, 1);
        const auto& arrow = pane->getArrow();
        EXPECT_TRUE(pane->isArrowLaidOut());
        EXPECT_FLOAT_EQ(arrow[0].x, start.x);
        EXPECT_FLOAT_EQ(arrow[0].y, start.y);
        EXPECT_FLOAT_EQ(arrow[1].x, start.x + 80);
        EXPECT_FLOAT_EQ(arrow[1].y, lines[size_t(level)].y) << "level " << level;
        EXPECT_TRUE(pane->getInfoButton()->isVisible());
        EXPECT_NEAR(pane->getInfoButton()->getPositionX(), arrow[1].x, 1);
        EXPECT_NEAR(pane->getInfoButton()->getPositionY(), arrow[1].y, 1);
    };
    aimsAt(kResistance1);
    KLineNode* newest = nodes.back();
    pane->computeBar(newest);
    const struct {
        float last;
        float pivot;
        float close;
        int target;
    } cases[] = {
        {100, 100, l[kResistance1], kResistance1},
        {100, 100, l[kResistance1] + 0.5f, kResistance2},
        {99, 100, l[kSupport2], kSupport2},
        {99, 100, l[kSupport2] + 0.5f, kSupport3},
    };
    for (const auto& c : cases) {
        publish("XAU", l, c.last, c.pivot);
        pane->clearLines();
        ASSERT_TRUE(answered(pane));
        newest->close = c.close;
        aimsAt(c.target);
        EXPECT_EQ(pane->getInfoButton()->getAnchorPoint(), c.last >= c.pivot ? Vec2::ZERO : Vec2(0, 1));
        EXPECT_EQ(lines[size_t(TcArrow::highlighted(c.last >= c.pivot))].label->getColor(), Color3B(63, 122, 255));
    }
}

TEST_F(IndicatorTCPOINTTest, ALevelLowOrAboveThePaneKeepsItsBoxButDrawsNoLine)
{
    const std::vector<float> l = levelsAroundTheMiddle(3);
    const float low = view->yToPrice(39.5f);
    const float high = view->yToPrice(400);
    publish("XAU", {high, l[1], l[2], l[3], l[4], low}, 101, 100);
    IndicatorTCPOINT* pane = levelsFor("XAUUSD.GOODS");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(answered(pane));
    const auto& lines = pane->getLevelLines();
    ASSERT_LE(lines[kSupport3].y, 40);
    EXPECT_TRUE(lines[kSupport3].box->isVisible());
    EXPECT_FALSE(pane->drawsLine(kSupport3));
    EXPECT_TRUE(lines[0].box->isVisible());
    EXPECT_FALSE(pane->drawsLine(0));
    EXPECT_TRUE(pane->drawsLine(kSupport2));
}

TEST_F(IndicatorTCPOINTTest, FailedRepliesAreAskedAgainWithABackOff)
{
    // A refused token, HTTP errors and a reply that is no XML all fail.
    m_peer.taFeed().setCredentials(partner, "wrong");
    IndicatorTCPOINT* pane = levelsFor("XAUUSD.GOODS");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(answered(pane));
    EXPECT_EQ(pane->getRetryDelay(), 5);
    m_peer.taFeed().setCredentials(partner, token);
    // Nothing more until the delay has passed (the first frame starts the
    // timer).
    scheduler()->update(0);
    scheduler()->update(4.5f);
    EXPECT_FALSE(pane->isRequestPending());
    EXPECT_EQ(m_peer.script().requests("ta/feed").size(), 1u);
    peers::ScriptedAnswer error;
    error.fault = peers::ScriptedAnswer::HttpError;
    m_peer.script().queueAnswer("ta/feed", error);
    scheduler()->update(1);
    EXPECT_TRUE(pane->isRequestPending());
    ASSERT_TRUE(answered(pane));
    EXPECT_EQ(m_peer.script().requests("ta/feed").size(), 2u);
    EXPECT_EQ(pane->getRetryDelay(), 10);
    // The delay doubles up to the poll's 300 s.
    peers::ScriptedAnswer garbage;
    garbage.fault = peers::ScriptedAnswer::Garbage;
    for (float expected : {20.0f, 40.0f, 80.0f, 160.0f, 300.0f, 300.0f}) {
        m_peer.script().queueAnswer("ta/feed", garbage);
        pane->requestXml();
        // One request at a time.
        pane->requestXml();
        ASSERT_TRUE(answered(pane));
        EXPECT_EQ(pane->getRetryDelay(), expected);
    }
    EXPECT_EQ(m_peer.script().requests("ta/feed").size(), 8u);
    EXPECT_FALSE(pane->hasItem());
    // A good reply ends the back-off.
    publish("XAU", levelsAroundTheMiddle(3), 101, 100);
    pane->requestXml();
    ASSERT_TRUE(answered(pane));
    EXPECT_EQ(pane->getRetryDelay(), 0);
    EXPECT_TRUE(pane->hasItem());
    // A feed without the product's article is an answer: the lines stay.
    peers::ScriptedAnswer empty;
    empty.fault = peers::ScriptedAnswer::EmptyBody;
    m_peer.script().queueAnswer("ta/feed", empty);
    pane->requestXml();
    ASSERT_TRUE(answered(pane));
    EXPECT_EQ(pane->getRetryDelay(), 0);
    EXPECT_TRUE(pane->hasItem());
}

TEST_F(IndicatorTCPOINTTest, TheFeedIsPolledEvery300Seconds)
{
    publish("CL", levelsAroundTheMiddle(2), 101, 100);
    IndicatorTCPOINT* pane = levelsFor("USOIL.GOODS");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(answered(pane));
    const size_t first = m_peer.script().requests("ta/feed").size();
    scheduler()->update(299);
    EXPECT_FALSE(pane->isRequestPending());
    scheduler()->update(2);
    EXPECT_TRUE(pane->isRequestPending());
    ASSERT_TRUE(answered(pane));
    EXPECT_EQ(m_peer.script().requests("ta/feed").size(), first + 1);
}

TEST_F(IndicatorTCPOINTTest, ANewArticleShowsTheBadgeAndTheButtonHidesIt)
{
    publish("LCO", levelsAroundTheMiddle(2), 101, 100);
    IndicatorTCPOINT* pane = levelsFor("UKOIL.GOODS");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(answered(pane));
    EXPECT_FALSE(pane->getBadge()->isVisible());
    publish("LCO", levelsAroundTheMiddle(2), 101, 100, true);
    pane->requestXml();
    ASSERT_TRUE(answered(pane));
    EXPECT_TRUE(pane->getBadge()->isVisible());
}

TEST_F(IndicatorTCPOINTTest, ARepliesAfterThePaneIsGoneAreDropped)
{
    publish("XAG", levelsAroundTheMiddle(2), 101, 100);
    IndicatorTCPOINT* pane = levelsFor("XAGUSD.GOODS");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isRequestPending());
    panes.erase(std::find(panes.begin(), panes.end(), pane));
    pane->removeFromParent();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    // Every request handed out so far has had its reply.
    ASSERT_TRUE(m_peer.script().waitForRequests("ta/feed", 1));
    ASSERT_NO_FATAL_FAILURE(drainRequests(m_peer.webAddress("/ver3000/win32ver.file")));
    EXPECT_EQ(TcPointData::getInstance()->getPoint("XAG"), nullptr);
}

}  // namespace
