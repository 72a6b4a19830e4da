/*
 * Checks the popup that asks the user to confirm an order: its detail text, its buttons, and which
 * events or windows close or take it. A test sets prices with quote(), builds an OrderRequest with
 * request() and shows it with open(), whose callback places the popup and notes the window it was
 * meant for. The order's callbacks write to log, so a test can tell a confirm, a cancel and a
 * silent close apart. One popup can be open at a time, so tests that open several close the
 * current one and run a frame in between.
 */
#include "NoticeFixture.h"

#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/UIModule/PopuPanel/OrderRequest.h"
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"
#include "engine/core/EventDispatcher.h"
#include "support/GeneratedSymbolList.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr const char* kBankSilver = "Ag(T+D).ICBCM";

// Confirmations of the made-up symbols, placed at (400, 300): the cancel
// button at (325, 250), the confirm button at (475, 250).
class TransactionConfirmationTest : public NoticeTest {
protected:
    // The symbols must be installed before quote() can find any. The mini window flag is set to
    // false here because one test turns it on.
    void SetUp() override
    {
        NoticeTest::SetUp();
        ASSERT_TRUE(installSymbolList(symbolListJson(generatedSymbols(2))));
        SettingData::getInstance()->miniWindowOpen.assign(false);
    }

    // A popup left open by a failed test would make the next test's show() return null, so it is
    // closed before the scene is taken down.
    void TearDown() override
    {
        TransactionConfirmation::closeCurrent();
        NoticeTest::TearDown();
    }

    // Writes the prices into the stored symbol and announces nothing: an open popup keeps its old
    // text until postQuote() names that symbol.
    static void quote(const std::string& key, float bid, float ask)
    {
        StockInfo* symbol = StockData::getInstance()->getStockInfo(key);
        ASSERT_NE(symbol, nullptr);
        symbol->quote.bid = bid;
        symbol->quote.ask = ask;
    }

    void postQuote(const std::string& key)
    {
        // The update names the symbol but carries none of the prices the tests expect, so the
        // popup has to read them from the stored quote. It lives on the stack, which is enough for
        // the length of the dispatch.
        AdvanceUpdate update{1, key, 0};
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, "updateAdvance", &update);
    }

    // The detail is "Limit " and the price even for market orders, whose tests expect the popup to
    // replace it with the market price.
    OrderRequest request(const std::string& key, bool buy, bool market, const std::string& price)
    {
        OrderRequest order;
        order.buy = buy;
        order.market = market;
        order.fullKey = key;
        order.price = price;
        order.text = "Buy 1 lot";
        order.detail = "Limit " + price;
        order.onConfirm = [this, key] { log.push_back("confirm " + key); };
        order.onCancel = [this, key] { log.push_back("cancel " + key); };
        return order;
    }

    TransactionConfirmation* open(const OrderRequest& order)
    {
        // The callback receives the popup and whether it belongs in the main window; that flag
        // goes to places, though the popup is added to the same scene either way. The result is
        // null when show() refuses.
        TransactionConfirmation* shown =
            TransactionConfirmation::show(order, Size(300, 200), [this](TransactionConfirmation* popup, bool main) {
                places.push_back(main);
                popup->setPosition(400, 300);
                scene->addChild(popup, 9999);
            });
        advance(0.2f);
        return shown;
    }

    static std::string detail(TransactionConfirmation* confirmation)
    {
        return confirmation->getDetailLabel()->getString();
    }

    // What the orders' callbacks did, in call order, as "confirm " or "cancel " and the full key.
    std::vector<std::string> log;
    // One entry for each popup placed, true for the main window.
    std::vector<bool> places;
};

TEST_F(TransactionConfirmationTest, ALimitMoreThanEightPercentAwayIsWarnedOfByDirection)
{
    // With a reference of 100 the band runs from 92 to 108, and a limit on either bound is not
    // warned of. Outside it the side of the order picks the tip, not the side of the band: a buy
    // gets tip 1 even at 91.99, a sell tip 0 even at 108.01.
    struct Case {
        const char* name;
        bool buy;
        const char* limit;
        const char* tip;  // null: no warning
    };
    const Case cases[] = {
        {"buy at the upper bound", true, "108", nullptr},
        {"buy just above it", true, "108.01", "limit_order_tips_1"},
        {"buy far below", true, "91.99", "limit_order_tips_1"},
        {"sell at the lower bound", false, "92", nullptr},
        {"sell just below it", false, "91.99", "limit_order_tips_0"},
        {"sell just above the band", false, "108.01", "limit_order_tips_0"},
    };
    // The unused side of the quote is 50 or 150, far enough away that a limit measured against it
    // would give a different result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buy's reference is the ask, the sell's the bid.
        quote(kGold, c.buy ? 50 : 100, c.buy ? 100 : 150);
        TransactionConfirmation* confirmation = open(request(kGold, c.buy, false, c.limit));
        ASSERT_NE(confirmation, nullptr);
        const std::string first = std::string("Limit ") + c.limit;
        EXPECT_EQ(detail(confirmation), c.tip ? first + "\n" + text(c.tip) : first);
        TransactionConfirmation::closeCurrent();
        advance(0.1f);
    }
}

TEST_F(TransactionConfirmationTest, TheMarketPriceIsPrintedInTheSymbolsOwnWay)
{
    struct Case {
        const char* key;
        float ask;
        const char* shown;
    };
    // The decimals depend on the symbol: none, two or five. 6801.75 shown as 6801 is cut, as
    // rounding would give 6802, and 545.5 is filled up to two places.
    const Case cases[] = {
        {kBankSilver, 6801.75f, "6801"},
        {kBankGold, 545.5f, "545.50"},
        {kGold, 2350.125f, "2350.12"},
        {"EURUSD.FXCM", 1.08512f, "1.08512"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The bid of 1 shows up at once if a buy is priced from the wrong side.
        quote(c.key, 1, c.ask);
        TransactionConfirmation* confirmation = open(request(c.key, true, true, ""));
        ASSERT_NE(confirmation, nullptr);
        EXPECT_EQ(detail(confirmation), text("transactionMarketPrice") + " " + c.shown);
        TransactionConfirmation::closeCurrent();
        advance(0.1f);
    }
}

TEST_F(TransactionConfirmationTest, TheDetailFollowsItsOwnSymbolsQuotesOnly)
{
    quote(kGold, 2349, 2350);
    TransactionConfirmation* confirmation = open(request(kGold, true, true, ""));
    ASSERT_NE(confirmation, nullptr);
    const std::string market = text("transactionMarketPrice") + " ";
    EXPECT_EQ(detail(confirmation), market + "2350.00");

    // The stored price has changed, but the event names another symbol, so the text must stay
    // until gold's own event comes.
    quote(kGold, 2360, 2361);
    postQuote("EURUSD.FXCM");
    EXPECT_EQ(detail(confirmation), market + "2350.00");
    postQuote(kGold);
    EXPECT_EQ(detail(confirmation), market + "2361.00");

    // A limit's warning comes and goes with the quote.
    TransactionConfirmation::closeCurrent();
    advance(0.1f);
    quote(kGold, 99, 100);
    // With an ask of 100 the upper bound is 108, so 107 passes. An ask of 90.5 lowers the bound to
    // 97.74 and brings the warning; back at 100 it goes.
    confirmation = open(request(kGold, true, false, "107"));
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(detail(confirmation), "Limit 107");
    quote(kGold, 90, 90.5f);
    postQuote(kGold);
    EXPECT_EQ(detail(confirmation), "Limit 107\n" + text("limit_order_tips_1"));
    quote(kGold, 99, 100);
    postQuote(kGold);
    EXPECT_EQ(detail(confirmation), "Limit 107");
}

TEST_F(TransactionConfirmationTest, ASecondConfirmationWhileOneIsOpenIsIgnored)
{
    quote(kGold, 99, 100);
    TransactionConfirmation* first = open(request(kGold, true, true, ""));
    ASSERT_NE(first, nullptr);
    // The refused request leaves no trace: the click below logs gold's key, not the bank gold's.
    EXPECT_EQ(TransactionConfirmation::show(request(kBankGold, true, true, ""), Size(300, 200), nullptr), nullptr);
    EXPECT_EQ(TransactionConfirmation::getCurrent(), first);

    click(475, 250);
    EXPECT_EQ(log, std::vector<std::string>{"confirm XAUUSD.GOODS"});
    EXPECT_FALSE(first->isVisible());
    // The popup stops being the current one at the click, before its node has left the scene.
    EXPECT_EQ(TransactionConfirmation::getCurrent(), nullptr);
    // Never reused: it leaves the scene at the next frame.
    advance(0.1f);
    EXPECT_EQ(childOf<TransactionConfirmation>(scene), nullptr);

    TransactionConfirmation* second = open(request(kBankGold, false, true, ""));
    ASSERT_NE(second, nullptr);
    click(325, 250);
    EXPECT_EQ(log.back(), "cancel Au(T+D).ICBCM");
    // Two entries after two clicks: a cancel does not confirm as well, and the first order's
    // callback is not called again.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TransactionConfirmationTest, BankEventsCloseOnlyTheConfirmationsThatAskForIt)
{
    const uint8_t signedIn = 1;
    for (bool closes : {false, true}) {
        SCOPED_TRACE(closes);
        OrderRequest order = request(kBankGold, true, true, "");
        order.closeOnBankEvent = closes;
        TransactionConfirmation* confirmation = open(order);
        ASSERT_NE(confirmation, nullptr);
        // The payload is a pointer to one byte; the const_cast is there because the dispatch takes
        // a plain void pointer.
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onBusinessLoginSuccess",
                                                            const_cast<uint8_t*>(&signedIn));
        EXPECT_EQ(confirmation->isVisible(), !closes);
        EXPECT_EQ(TransactionConfirmation::getCurrent() == confirmation, !closes);
        TransactionConfirmation::closeCurrent();
        advance(0.1f);
    }
    // Neither the bank event nor closeCurrent() counts as an answer, so no callback of the order
    // runs.
    EXPECT_TRUE(log.empty());
}

TEST_F(TransactionConfirmationTest, TheMiniWindowTakesItUnlessTheRequestKeepsItInTheMainWindow)
{
    SettingData::getInstance()->miniWindowOpen.assign(true);
    for (bool onMainWindow : {false, true}) {
        OrderRequest order = request(kGold, true, true, "");
        order.onMainWindow = onMainWindow;
        ASSERT_NE(open(order), nullptr);
        TransactionConfirmation::closeCurrent();
        advance(0.1f);
    }
    EXPECT_EQ(places, (std::vector<bool>{false, true}));
}

}  // namespace
