/*
 * Exercises the quick order panel of a chart pane, from the symbol's set-up through stepping,
 * hovering and checking to the confirmation and the order it sends. The symbol's market selects a
 * bank or a demo account, and the two differ in their steps, checks and price rules. A click on
 * buy or sell either ends in a refusal or opens a confirmation, and bank orders leave only when
 * that is accepted. The fakes record refusals, saved defaults and bank calls as short strings, so
 * the tests can compare whole sequences, order included.
 */
#include "TradePanelFixture.h"

#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TradeInputPanel.h"
#include "Classes/UIModule/GeneralModule/TradePricePanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Calls = std::vector<std::string>;

namespace {

constexpr const char* kBankSilver = "Ag(T+D).ICBCM";
constexpr const char* kShanghai = "000001.SH";
constexpr const char* kShenzhen = "399001.SZ";

class ChartTradePanelTest : public TradePanelTest {
protected:
    std::string hands() const { return panel->getHandsField()->getText(); }
    std::string price() const { return panel->getPriceField()->getText(); }
    // The keys of the notifications shown, with their seconds.
    static Calls notices()
    {
        Calls keys;
        if (!RemindManagerPanel::exists())
            return keys;
        RemindManagerPanel* stack = RemindManagerPanel::getInstance();
        for (size_t i = 0; i < stack->getReminds().size(); ++i)
            keys.push_back(stack->getReminds()[i]->getKey() + " " +
                           std::to_string(int(stack->getRemainingSeconds(i))));
        return keys;
    }

    // Tells whether a button wants touches, which is checked apart from its visibility: a button
    // that is hidden but still wants touches could be pressed unseen.
    static bool takesInput(const EventBaseNode* button)
    {
        return button->getTouchState() == EventBaseNode::kStateWanted;
    }

    static std::string detailOf(TransactionConfirmation* confirmation)
    {
        return confirmation->getDetailLabel()->getString();
    }
};

TEST_F(ChartTradePanelTest, TheSymbolsMarketChoosesTheAccountAndItsHands)
{
    struct Case {
        const char* key;
        uint8_t mode;
        const char* hands;
        bool sells;
    };
    const Case cases[] = {
        {kBankGold, ChartTradePanel::kBankMode, "1", true},
        {kGold, ChartTradePanel::kDemoMode, "1", true},
        {kEuro, ChartTradePanel::kDemoMode, "0.01", true},
        {kShenzhen, ChartTradePanel::kDemoMode, "100", true},
        // Chinese stocks of Shanghai are only bought.
        {kShanghai, ChartTradePanel::kDemoMode, "100", false},
    };
    // One panel goes through all the rows, so a row also proves that the set-up of the row before
    // is undone, such as the bank's icon giving way to the demo tip.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        trading(c.key);
        EXPECT_EQ(panel->getAccountMode(), c.mode);
        EXPECT_EQ(hands(), c.hands);
        EXPECT_EQ(panel->getSellButton()->isVisible(), c.sells);
        EXPECT_EQ(takesInput(panel->getSellButton()), c.sells);
        const bool bank = c.mode == ChartTradePanel::kBankMode;
        EXPECT_EQ(panel->getBuyButton()->getChildByName("icon")->isVisible(), bank);
        EXPECT_EQ(panel->getBuyButton()->getChildByName("tip")->isVisible(), !bank);
    }
    // Shown again, the panel takes its symbol's set-up again.
    trading(kEuro);
    // The typed 3 is there to be lost: after hide and show the field must be back at the euro's
    // 0.01, and the buttons must take touches again.
    panel->getHandsField()->setText("3");
    panel->hide();
    EXPECT_FALSE(takesInput(panel->getBuyButton()));
    panel->show();
    EXPECT_TRUE(takesInput(panel->getBuyButton()));
    EXPECT_EQ(hands(), "0.01");
}

TEST_F(ChartTradePanelTest, TheFieldsSitAtTheTopAndTheButtonsShareTheRest)
{
    trading(kGold);
    // The two fields take 85 each, which leaves 500 - 170 = 330. Half of that is 165, less 10
    // gives buttons 155 high, and the sell button starts 155 + 5 = 160 below the buy button, at
    // 170. The width is 150 - 10 = 140.
    panel->layout(150, 500);
    EXPECT_EQ(panel->getPriceField()->getPosition(), engine::Vec2(0, 500));
    EXPECT_EQ(panel->getHandsField()->getPosition(), engine::Vec2(0, 415));
    // Each button takes half of what the fields leave, 5 points apart.
    PanelButton* buy = panel->getBuyButton();
    PanelButton* sell = panel->getSellButton();
    EXPECT_EQ(buy->getPosition(), engine::Vec2(0, 330));
    EXPECT_EQ(sell->getPosition(), engine::Vec2(0, 170));
    EXPECT_EQ(buy->getContentSize(), engine::Size(140, 155));
    EXPECT_EQ(buy->getNormalImage()->getContentSize(), engine::Size(140, 155));
    // The demo caption over its tip in the middle; the bank's icon over its
    // caption.
    EXPECT_EQ(buy->getChildByName("name")->getPositionY(), 87.5f);
    EXPECT_EQ(buy->getChildByName("tip")->getPositionY(), 67.5f);
    trading(kBankGold);
    EXPECT_EQ(sell->getChildByName("icon")->getPositionY(), 67.5f);
    EXPECT_EQ(sell->getChildByName("name")->getPositionY(), 59.5f);
}

TEST_F(ChartTradePanelTest, DemoHandsStepByTheTypesMinimumWithinItsRules)
{
    struct Case {
        const char* key;
        const char* before;
        bool up;
        const char* after;
    };
    // A number that breaks the lot rule is not stepped but set to the minimum: 0.015 gives 0.01,
    // and 150 gives 100 even when stepping up. An empty field also starts at the minimum, and
    // stepping down stops there.
    const Case cases[] = {
        {kEuro, "0.01", true, "0.02"},
        {kEuro, "0.01", false, "0.01"},
        {kEuro, "0.50", false, "0.49"},
        {kEuro, "0.015", true, "0.01"},
        {kEuro, "", true, "0.01"},
        {kEuro, "100.00", true, "100.00"},
        {kShenzhen, "100", true, "200"},
        {kShenzhen, "150", true, "100"},
        {kShenzhen, "100", false, "100"},
        {kGold, "1", false, "1"},
        {kGold, "7", true, "8"},
        {kGold, "10000", true, "10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.before + (c.up ? " up" : " down"));
        trading(c.key);
        panel->getHandsField()->setText(c.before);
        panel->getHandsField()->stepCallback(c.up);
        EXPECT_EQ(hands(), c.after);
    }
    // The two at the limits were refused by the rules with their messages.
    EXPECT_EQ(fakes.rules.refusals, (Calls{"less100", "less1w"}));
}

TEST_F(ChartTradePanelTest, BankLotsAndPricesStepByTheContract)
{
    trading(kBankSilver);
    // An empty price field starts from the last price, so it is set before stepping. The first
    // step then gives 6800 itself and not 6801.
    symbol(kBankSilver)->quote.last = 6800;
    struct Case {
        const char* before;
        bool up;
        const char* after;
    };
    // The upper limit has ten digits, more than 32 bits can hold, so the lots have to be handled
    // in a wider type.
    for (const Case& c : {Case{"", true, "1"}, Case{"1", false, "1"}, Case{"4", true, "5"},
                          Case{"9999999999", true, "9999999999"}}) {
        SCOPED_TRACE(std::string("lots ") + c.before);
        panel->getHandsField()->setText(c.before);
        panel->getHandsField()->stepCallback(c.up);
        EXPECT_EQ(hands(), c.after);
    }
    // Silver moves by 1 and gold, further down, by 0.01. In both the price stops at one step above
    // zero, so stepping down never reaches 0, which is no valid limit.
    for (const Case& c : {Case{"", true, "6800"}, Case{"6800", true, "6801"}, Case{"6800", false, "6799"},
                          Case{"1", false, "1"}}) {
        SCOPED_TRACE(std::string("silver ") + c.before);
        panel->getPriceField()->setText(c.before);
        panel->stepBankPrice(c.up);
        EXPECT_EQ(price(), c.after);
    }
    trading(kBankGold);
    symbol(kBankGold)->quote.last = 545.5f;
    for (const Case& c : {Case{"", true, "545.50"}, Case{"545.50", true, "545.51"}, Case{"545.50", false, "545.49"},
                          Case{"0.01", false, "0.01"}}) {
        SCOPED_TRACE(std::string("gold ") + c.before);
        panel->getPriceField()->setText(c.before);
        panel->stepBankPrice(c.up);
        EXPECT_EQ(price(), c.after);
    }
    // Demo prices step by the symbol's last decimal.
    trading(kEuro);
    panel->getPriceField()->setText("1.08500");
    panel->stepDemoPrice(true);
    EXPECT_EQ(price(), "1.08501");
}

TEST_F(ChartTradePanelTest, HoveringAButtonPreviewsItsPriceAndHighlightsItsSide)
{
    trading(kGold, 2349.5f, 2350.25f);
    KLineDecorations* view = pane->getViewDecorations();
    ASSERT_NE(view, nullptr);
    // The price the view's preview tag shows, empty while it is hidden.
    auto preview = [view]() {
        return view->getTradePriceTag()->isVisible() ? view->getTradePriceLabel()->getString() : std::string();
    };
    PanelButton* buy = panel->getBuyButton();
    // The same handler serves entering and leaving and tells them apart by the button's hovered
    // flag, so the flag is set before the handler is called.
    buy->setHovered(true);
    panel->onBuyHover(buy);
    EXPECT_EQ(panel->getPriceField()->getHighlightedSide(), TradePricePanel::kAskSide);
    EXPECT_EQ(preview(), "2350.25");
    EXPECT_TRUE(view->getBuyArrow()->isVisible());
    buy->setHovered(false);
    panel->onBuyHover(buy);
    EXPECT_EQ(panel->getPriceField()->getHighlightedSide(), TradePricePanel::kNoSide);
    EXPECT_EQ(preview(), "");

    // The sell preview follows the quote while hovered, at the typed limit
    // once there is one.
    PanelButton* sell = panel->getSellButton();
    sell->setHovered(true);
    panel->onSellHover(sell);
    EXPECT_EQ(panel->getPriceField()->getHighlightedSide(), TradePricePanel::kBidSide);
    EXPECT_EQ(preview(), "2349.50");
    EXPECT_TRUE(view->getSellArrow()->isVisible());
    EXPECT_FALSE(view->getBuyArrow()->isVisible());
    // Changing the quote does not redraw the preview here; updateHoverPriceLine does. Once a limit
    // is typed, it wins over the bid of 2351.
    symbol(kGold)->quote.bid = 2351;
    panel->updateHoverPriceLine();
    EXPECT_EQ(preview(), "2351.00");
    setLimit("2360.00");
    panel->updateHoverPriceLine();
    EXPECT_EQ(preview(), "2360.00");
    // The button is still hovered, so it is the click itself that takes the preview away.
    panel->onSellClicked(sell);
    EXPECT_EQ(preview(), "");
}

TEST_F(ChartTradePanelTest, ADemoOrderIsCheckedBeforeItsConfirmationOpens)
{
    struct Case {
        const char* name;
        const char* key;
        const char* hands;
        const char* limit;  // null: at market
        const char* notice;
    };
    // A null limit and an empty one are different cases: null orders at market, while "" is a
    // limit order whose price is missing. A null notice marks the row that the trading rules
    // refuse with their own message.
    const Case cases[] = {
        {"a third decimal", kEuro, "0.015", nullptr, "orderNumberErr_1 3"},
        {"not a lot of 100", kShenzhen, "150", nullptr, "orderNumberErr_2 3"},
        {"a limit without a price", kGold, "1", "", "orderPriceErr 3"},
        {"a limit of zero", kGold, "1", "0", "orderPriceErr 3"},
        {"beyond the hands' limit", kGold, "10001", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Notifications of earlier rows may still be on the stack, so the row looks for exactly
        // one more than before and reads the last.
        const size_t before = notices().size();
        trading(c.key, 100, 101);
        panel->getHandsField()->setText(c.hands);
        if (c.limit)
            setLimit(c.limit);
        else
            panel->getPriceField()->setMarketMode(true);
        panel->onBuyClicked(panel->getBuyButton());
        EXPECT_EQ(TransactionConfirmation::getCurrent(), nullptr);
        const Calls shown = notices();
        if (c.notice) {
            ASSERT_EQ(shown.size(), before + 1);
            EXPECT_EQ(shown.back(), c.notice);
        }
    }
    EXPECT_EQ(fakes.rules.refusals, Calls{"less1w"});
    // A refused order must not change the saved hands, so no default has been stored after any of
    // the rows.
    EXPECT_TRUE(fakes.rules.defaults.empty());
}

TEST_F(ChartTradePanelTest, ADemoOrderShowsItsHandsAndPriceAndKeepsTheHandsAsTheDefault)
{
    trading(kEuro, 1.085f, 1.08512f);
    panel->getHandsField()->setText("0.50");
    panel->onBuyClicked(panel->getBuyButton());
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    // The hands are stored as soon as the confirmation opens; nothing has been accepted yet at
    // this point.
    EXPECT_EQ(fakes.rules.defaults, Calls{"1 0.50"});
    EXPECT_TRUE(confirmation->isDirection());
    EXPECT_TRUE(confirmation->isMarketOrder());
    EXPECT_EQ(confirmation->getSymbolCode(), kEuro);
    EXPECT_FALSE(confirmation->isCloseOnBankEvent());
    EXPECT_EQ(confirmation->getParent(), PopupLayer::getInstance());
    // A market buy shows the ask, 1.08512, in the euro's five decimals, and not the bid of 1.085.
    EXPECT_EQ(detailOf(confirmation), LanguageDataBase::getText("transactionMarketPrice") + " 1.08512");
}

TEST_F(ChartTradePanelTest, BankOrdersNeedHandsAndALimitPriceAndSendWhatWasConfirmed)
{
    trading(kBankSilver, 6800, 6802.5f);
    panel->getHandsField()->setText("");
    panel->onBuyClicked(panel->getBuyButton());
    panel->getHandsField()->setText("2");
    setLimit("");
    panel->onBuyClicked(panel->getBuyButton());
    setLimit("0");
    panel->onSellClicked(panel->getSellButton());
    // Missing hands and a missing or zero price give different notices, and after all three clicks
    // the bank has not been called at all.
    EXPECT_EQ(notices(), (Calls{"businessErr_0 5", "orderPriceErr 3", "orderPriceErr 3"}));
    EXPECT_EQ(TransactionConfirmation::getCurrent(), nullptr);
    EXPECT_TRUE(fakes.bank.calls.empty());

    // A limit goes as the bank's value of its price, decimals kept.
    setLimit("6790");
    panel->onSellClicked(panel->getSellButton());
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->isCloseOnBankEvent());
    EXPECT_FALSE(confirmation->isDirection());
    EXPECT_EQ(confirmation->getLimitPrice(), "6790");
    // The right button accepts the confirmation and the left one, used further down, cancels it.
    press(confirmation, MessagePanel::kRightTag);
    // A market buy of silver takes the ask without decimals.
    panel->getPriceField()->setMarketMode(true);
    panel->onBuyClicked(panel->getBuyButton());
    confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(detailOf(confirmation), LanguageDataBase::getText("transactionMarketPrice") + " 6802");
    press(confirmation, MessagePanel::kRightTag);
    // Cancelled, nothing goes.
    panel->onBuyClicked(panel->getBuyButton());
    ASSERT_NE(TransactionConfirmation::getCurrent(), nullptr);
    press(TransactionConfirmation::getCurrent(), MessagePanel::kLeftTag);
    // The bank's value of the price is asked for when a confirmation opens, and the order follows
    // only when it is accepted. The cancelled buy therefore leaves a last "value" without an
    // order. An order ends in its side, 1 for buy and 2 for sell. The ask of 6802.5 goes in as
    // 6802.
    EXPECT_EQ(fakes.bank.calls, (Calls{"value Ag(T+D) 6790", "limit Ag(T+D) 67.9 2 0 0 2", "value Ag(T+D) 6802",
                                       "market Ag(T+D) 0 2 1", "value Ag(T+D) 6802"}));
}

// A contract picked a moment ago has only its short quote: no bid or ask
// yet. A market order then stands at the last price, not at 0.
TEST_F(ChartTradePanelTest, ABankMarketOrderBeforeTheFirstFullQuoteStandsAtTheLastPrice)
{
    trading(kBankSilver);
    // Only the last price is set, so the confirmation can take its 6794 from nowhere else.
    symbol(kBankSilver)->quote.last = 6794;
    panel->getPriceField()->setMarketMode(true);
    panel->onSellClicked(panel->getSellButton());
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(detailOf(confirmation), LanguageDataBase::getText("transactionMarketPrice") + " 6794");
    press(confirmation, MessagePanel::kRightTag);
    // The market order itself carries 0 as its price; the 6794 appears only in the value call
    // before it. The 1 is the default of one lot and the 2 the sell side.
    EXPECT_EQ(fakes.bank.calls, (Calls{"value Ag(T+D) 6794", "market Ag(T+D) 0 1 2"}));
}

}  // namespace
