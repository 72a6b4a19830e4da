// The demo order entry: its hand and price steppers, the checks before an
// order, the stop-price checks and suggestions of a ticket, and the
// confirmation it opens.
#include "TransactionFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"
#include "Classes/UIModule/Transaction/SelectTransctionCodePanel.h"
#include "Classes/UIModule/Transaction/TransactionCodeView.h"
#include "Classes/UIModule/Transaction/SimulatedTransaction.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/PoolManager.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Opens the order entry through the world object, as the program does, and closes whatever is left
// after each test. One entry at a time is the rule these tests live by: a test that opens several
// closes the last one and lets a pass run before the next.
class SimulatedTransactionTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        TransactionPanelTest::SetUp();
        // The symbols have to be there before an entry opens, since it takes its hand type,
        // decimals and quote from them. The wrapper turns a fatal failure inside the loader into
        // one of SetUp, so the test body doesn't run without symbols.
        ASSERT_NO_FATAL_FAILURE(loadSymbols());
        SimulatedTransaction::install();
    }

    void TearDown() override
    {
        // There may be no entry left by now, as sending an order closes it. The confirmation is
        // closed separately, since it outlives the entry.
        if (SimulatedTransaction* panel = SimulatedTransaction::getInstance())
            panel->close();
        TransactionConfirmation::closeCurrent();
        // One pass lets the closed popups leave the layer while the world of the base fixture
        // still stands.
        advance(0);
        WorldNeighbours::demoOrderEntry = nullptr;
        TransactionPanelTest::TearDown();
    }

    // Writes the quote straight into the shared symbol record, so it holds for entries opened
    // afterwards. An entry that is already open learns of it through applyQuote. An unknown key
    // fails the test and gives null.
    static StockInfo* quoted(const std::string& key, float bid, float ask)
    {
        StockInfo* info = StockData::getInstance()->getStockInfo(key);
        EXPECT_NE(info, nullptr) << key;
        if (info != nullptr) {
            info->quote.bid = bid;
            info->quote.ask = ask;
        }
        return info;
    }

    // Empty hands leave the choice to the entry, which then starts with the default of the
    // symbol's hand type. The last argument picks the window; false asks for the other one.
    SimulatedTransaction* open(const std::string& key, const std::string& hands = "")
    {
        world->showDemoOrderEntry(key, hands, true);
        return SimulatedTransaction::getInstance();
    }

    // Opens the entry on the stop prices of an existing ticket instead of a new order. A stop of 0
    // stands for none.
    SimulatedTransaction* openTicket(const std::string& key, bool isBuy, double stopLoss, double takeProfit)
    {
        DemoTicket ticket;
        ticket.id = "T12";
        ticket.key = key;
        ticket.handsText = "1";
        ticket.isBuy = isBuy;
        ticket.stopLoss = stopLoss;
        ticket.takeProfit = takeProfit;
        world->showDemoOrderEntryFor(ticket, nullptr);
        return SimulatedTransaction::getInstance();
    }

    static std::string hands(SimulatedTransaction* panel) { return panel->getHandsInput()->getTextField()->getText(); }
    static void setHands(SimulatedTransaction* panel, const std::string& text)
    {
        panel->getHandsInput()->getTextField()->setText(text);
    }
};

} // namespace

TEST_F(SimulatedTransactionTest, HandSteppersFollowTheHandTypeOfTheSymbol)
{
    struct Case {
        const char* key;
        const char* before;
        bool up;
        const char* after;
        const char* notice;
    };
    // EURUSD moves by 0.01 up to 100.00, XAUUSD by whole hands from 1, and 000001.SH by 100 from
    // 100. Going past the upper end gives a notice, while stopping at the lower end is silent. A
    // text that doesn't fit the type, such as 1.5 for gold, becomes 1 whichever way it is stepped.
    const Case cases[] = {
        {"EURUSD.FXCM", "0.01", true, "0.02", nullptr},
        {"EURUSD.FXCM", "99.99", true, "100.00", nullptr},
        {"EURUSD.FXCM", "100.00", true, "100.00", "less100 5.0"},
        {"XAUUSD.GOODS", "1", false, "1", nullptr},
        {"XAUUSD.GOODS", "1.5", true, "1", nullptr},
        {"XAUUSD.GOODS", "1.5", false, "1", nullptr},
        {"XAUUSD.GOODS", "3", true, "4", nullptr},
        {"000001.SH", "100", false, "100", nullptr},
        {"000001.SH", "100", true, "200", nullptr},
    };
    for (const Case& c : cases) {
        SimulatedTransaction* panel = open(c.key);
        ASSERT_NE(panel, nullptr) << c.key;
        // Cleared after opening, so that the list holds only what the step itself reports.
        notices.keyNotices.clear();
        setHands(panel, c.before);
        c.up ? panel->increaseHands() : panel->decreaseHands();
        EXPECT_EQ(hands(panel), c.after) << c.key << " " << c.before << (c.up ? " +" : " -");
        EXPECT_EQ(notices.keyNotices, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{})
            << c.key << " " << c.before;
        // Closing alone isn't enough between cases; the pass gives the closed entry time to go
        // before the next is opened.
        panel->close();
        advance(0);
    }
}

TEST_F(SimulatedTransactionTest, AnEmptyHandsTextBecomesTheTypesDefault)
{
    // Set before opening, because the entry reads the default when it is made.
    TransactionManager::getInstance()->setDefaultHands(TransactionManager::kFixedHands, "0.05");
    SimulatedTransaction* panel = open("EURUSD.FXCM");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(hands(panel), "0.05");
    setHands(panel, "");
    // The press only fills in the default: the result is 0.05 and not 0.06.
    panel->increaseHands();
    EXPECT_EQ(hands(panel), "0.05");
}

TEST_F(SimulatedTransactionTest, TheLimitPriceStartsAtTheBidAndStopsAtZero)
{
    quoted("USDCNH.FXCM", 7.2301f, 7.2305f);
    SimulatedTransaction* panel = open("USDCNH.FXCM");
    ASSERT_NE(panel, nullptr);
    CCCursorTextField* field = panel->getLimitPriceBox()->getTextField();
    // The first press fills the field with the bid, 7.2301, and adds no step; the ask of 7.2305
    // plays no part. From the second press on, a step is one unit of the last of the symbol's four
    // decimals.
    panel->increasePrice();
    EXPECT_EQ(field->getText(), "7.2301");
    panel->increasePrice();
    EXPECT_EQ(field->getText(), "7.2302");
    field->setText("0.0001");
    panel->decreasePrice();
    EXPECT_EQ(field->getText(), "0.0000");
    // A further press at zero changes nothing, so the price can't turn negative.
    panel->decreasePrice();
    EXPECT_EQ(field->getText(), "0.0000");
}

TEST_F(SimulatedTransactionTest, AnAShareHasOneFullWidthBuyButton)
{
    SimulatedTransaction* panel = open("000001.SH");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isAShare());
    EXPECT_FALSE(panel->getSellButton()->isVisible());
    // With the sell button hidden the buy button takes the whole row, less 20 scaled units of
    // margin.
    EXPECT_FLOAT_EQ(panel->getBuyButton()->getContentSize().width,
                    panel->getContentSize().width - 20 * Quorvan::UIScale);

    // The comma operator runs its parts from left to right: the first entry is closed and a pass
    // goes by before the next one opens.
    SimulatedTransaction* forex = (panel->close(), advance(0), open("EURUSD.FXCM"));
    ASSERT_NE(forex, nullptr);
    EXPECT_TRUE(forex->getSellButton()->isVisible());
}

// Opened on a symbol the list does not know (the empty page's order
// button), the entry has no price area; the symbol picked in its drop-down
// brings the prices and both buttons, and its order goes to confirmation.
TEST_F(SimulatedTransactionTest, AnEntryWithoutAKnownSymbolTradesTheSymbolPicked)
{
    SimulatedTransaction* panel = open("USDCNH.NY$", "0.01");
    ASSERT_NE(panel, nullptr);
    // Without a price area there is no buy button at all, so the getter gives null and not a
    // hidden button.
    EXPECT_EQ(panel->getBuyButton(), nullptr);
    PanelButton* symbolButton = nullptr;
    // The symbol button has no getter and is found by its tag 0 among the direct children. There
    // is no break, so the last match counts.
    for (engine::Node* child : panel->getChildren())
        if (auto* button = dynamic_cast<PanelButton*>(child); button != nullptr && button->getTag() == 0)
            symbolButton = button;
    ASSERT_NE(symbolButton, nullptr);
    symbolButton->clickCallback(symbolButton);
    SelectTransctionCodePanel* picker = SelectTransctionCodePanel::getInstance();
    ASSERT_NE(picker, nullptr);
    ScrollViewItem* row = nullptr;
    // Takes the first row whose text is a symbol the store knows, because the order needs a symbol
    // with a quote.
    for (ScrollViewItem* item : picker->getCodeList()->getItems())
        if (row == nullptr && StockData::getInstance()->getStockInfo(item->getText()) != nullptr)
            row = item;
    ASSERT_NE(row, nullptr);
    // The key is copied before the choice is made, so the checks below don't depend on the row or
    // the picker still being there.
    const std::string key = row->getText();
    // The quote is set before the pick, because the price area is filled when the symbol is
    // chosen. Both 1.25 and 1.5 are exact as floats, which leaves rounding out of the comparison.
    StockInfo* picked = quoted(key, 1.25f, 1.5f);
    ASSERT_NE(picked, nullptr);
    picker->onCodeChosen(row);

    EXPECT_EQ(panel->getSymbolKey(), key);
    ASSERT_NE(panel->getBuyButton(), nullptr);
    ASSERT_NE(panel->getSellButton(), nullptr);
    EXPECT_TRUE(panel->getBuyButton()->isVisible());
    EXPECT_EQ(panel->getSellButton()->isVisible(), !panel->isAShare());
    EXPECT_EQ(panel->getAskText(), picked->formatPrice(1.5f));
    // The 0.01 given at opening is gone: picking a symbol sets the hands back to the default of
    // its own type.
    EXPECT_EQ(hands(panel), panel->getDefaultHands());
    panel->getBuyButton()->clickCallback(panel->getBuyButton());
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->getSymbolCode(), key);
}

// A new order and a ticket's stops: each titled for what it does, every
// input row within the popup's width.
TEST_F(SimulatedTransactionTest, BothModesAreTitledForWhatTheyDoAndKeepTheirRowsInside)
{
    quoted("EURUSD.FXCM", 1.2f, 1.2002f);
    const struct {
        bool ticket;
        const char* title;
    } cases[] = {{false, "addOrder"}, {true, "transactionTitle_15"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        SimulatedTransaction* panel = c.ticket ? openTicket("EURUSD.FXCM", true, 0, 0) : open("EURUSD.FXCM");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getTitleLabel()->getString(), LanguageDataBase::getText(c.title));
        const float width = panel->getContentSize().width;
        for (IconTitleInput* row : panel->getInputs()) {
            // Both ends of the row go through world space into the panel's own space, so the check
            // holds whatever containers and offsets lie between the row and the panel.
            const engine::Vec2 left = panel->convertToNodeSpace(row->convertToWorldSpace(engine::Vec2::ZERO));
            const engine::Vec2 right = panel->convertToNodeSpace(
                row->convertToWorldSpace(engine::Vec2(row->getContentSize().width, 0)));
            EXPECT_GE(left.x, 0) << row->getName();
            EXPECT_LE(right.x, width) << row->getName();
        }
        panel->close();
        advance(0);
    }
}

TEST_F(SimulatedTransactionTest, RefusedOrdersSendNothingAndKeepTheInputs)
{
    quoted("XAUUSD.GOODS", 2350, 2350.5f);
    SimulatedTransaction* panel = open("XAUUSD.GOODS", "1");
    ASSERT_NE(panel, nullptr);

    // Gold trades in whole hands. The order check refuses 1.5 and leaves the text as typed, unlike
    // the steppers, which replace it.
    setHands(panel, "1.5");
    panel->onBuy();
    EXPECT_EQ(notices.keyNotices, std::vector<std::string>{"orderNumberErr_0 3.0"});
    EXPECT_EQ(TransactionConfirmation::getCurrent(), nullptr);
    EXPECT_EQ(hands(panel), "1.5");

    // A limit order at a price of 0.
    notices.keyNotices.clear();
    // The hands have to be valid again, or the order would be refused for them and the price check
    // would not be reached.
    setHands(panel, "1");
    // The order-type list's limit row.
    auto* row = ScrollViewItem::createWithColor(engine::Size(10, 10), engine::Color3B::WHITE);
    // The tag of the picked row is the mode the entry switches to, so a bare row with the right
    // tag can stand for the real list.
    row->setTag(SimulatedTransaction::kLimitMode);
    panel->onOrderTypePicked(row);
    EXPECT_EQ(panel->getMode(), SimulatedTransaction::kLimitMode);
    panel->getLimitPriceBox()->getTextField()->setText("0");
    panel->onBuy();
    EXPECT_EQ(notices.keyNotices, std::vector<std::string>{"orderPriceErr 3.0"});
    EXPECT_EQ(TransactionConfirmation::getCurrent(), nullptr);
    EXPECT_TRUE(panel->isShown());
}

TEST_F(SimulatedTransactionTest, AMarketBuyIsConfirmedWithTheOrderLineAndTheAsk)
{
    quoted("XAUUSD.GOODS", 2350, 2350.5f);
    SimulatedTransaction* panel = open("XAUUSD.GOODS", "2");
    ASSERT_NE(panel, nullptr);
    // Sending closes the entry, so the panel pointer is not used after this call.
    panel->onBuy();
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->isMarketOrder());
    EXPECT_TRUE(confirmation->isDirection());
    EXPECT_EQ(confirmation->getSymbolCode(), "XAUUSD.GOODS");
    // For a market buy this holds the ask, 2350.5 written with the symbol's two decimals, and not
    // the bid of 2350.
    EXPECT_EQ(confirmation->getLimitPrice(), "2350.50");
    // The hands became the type's default.
    EXPECT_EQ(TransactionManager::getInstance()->getDefaultHands(TransactionManager::kWholeHands), "2");
    // The dialog closed the entry; cancelling leaves it closed.
    EXPECT_EQ(SimulatedTransaction::getInstance(), nullptr);
    // The callback is run after the entry has gone, so it must not rely on the entry still being
    // there.
    confirmation->getCancelCallback()();
}

TEST_F(SimulatedTransactionTest, StopPricesOfATicketAreCheckedAtTheSymbolsDecimals)
{
    // Bid and ask are equal, so the distances in the table are the same for either side. A stop 5
    // points away (0.0005) is refused and one 10 points away (0.0010) passes.
    quoted("USDCNH.FXCM", 1.2f, 1.2f);
    SimulatedTransaction* panel = openTicket("USDCNH.FXCM", true, 0, 0);
    ASSERT_NE(panel, nullptr);
    struct Case {
        char side;
        const char* stopLoss;
        const char* takeProfit;
        const char* notice;
    };
    // As a float 1.2 is about 1.20000005, so 1.2010 lies a hair less than 0.0010 above it. The
    // rows with 1.2010 pass only if prices are compared at the symbol's four decimals. A price of
    // 0 means no stop and is not checked, and a side other than B or S is let through whatever the
    // prices. Each of the four refusals has its own notice.
    const Case cases[] = {
        {'B', "1.1995", "0", "transactionError_14 5.0"}, {'B', "1.1990", "0", nullptr},
        {'B', "0", "1.2005", "transactionError_15 5.0"}, {'B', "0", "1.2010", nullptr},
        {'B', "0", "0", nullptr},                          {'S', "1.2005", "0", "transactionError_16 5.0"},
        {'S', "1.2010", "0", nullptr},                     {'S', "0", "1.1995", "transactionError_17 5.0"},
        {'S', "0", "1.1990", nullptr},                     {'X', "5", "5", nullptr},
    };
    for (const Case& c : cases) {
        notices.keyNotices.clear();
        EXPECT_EQ(panel->checkStopPrices(c.side, c.stopLoss, c.takeProfit, "USDCNH.FXCM"), c.notice == nullptr)
            << c.side << " " << c.stopLoss << " " << c.takeProfit;
        EXPECT_EQ(notices.keyNotices, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    }
    notices.keyNotices.clear();
    // An unknown symbol is refused without a notice, so a caller can't count on the user having
    // been told.
    EXPECT_FALSE(panel->checkStopPrices('B', "1", "2", "NOPE.FXCM"));
    EXPECT_TRUE(notices.keyNotices.empty());
}

TEST_F(SimulatedTransactionTest, SuggestionsFollowTheOffsetAndTheQuote)
{
    quoted("USDCNH.FXCM", 1.2f, 1.2f);
    SimulatedTransaction* buy = openTicket("USDCNH.FXCM", true, 0, 0);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getMode(), SimulatedTransaction::kStopMode);
    // The second argument says which stop the offset is for, 1 for the stop-loss and 2 for the
    // take-profit. The offset picked here is 15 points, so a buy at 1.2000 gets 1.1985 and 1.2015.
    // A sell gets the same two prices the other way round.
    buy->pickOffset(1, 1);
    buy->pickOffset(1, 2);
    EXPECT_EQ(buy->getStopSuggestion()->getString(), "1.1985");
    EXPECT_EQ(buy->getProfitSuggestion()->getString(), "1.2015");
    // This pick leaves the stop-loss offset at the 15 points chosen before.
    buy->pickOffset(3, 1);
    EXPECT_EQ(buy->getStopOffset(), 15);
    buy->close();
    advance(0);

    SimulatedTransaction* sell = openTicket("USDCNH.FXCM", false, 0, 0);
    ASSERT_NE(sell, nullptr);
    sell->pickOffset(1, 1);
    sell->pickOffset(1, 2);
    EXPECT_EQ(sell->getStopSuggestion()->getString(), "1.2015");
    EXPECT_EQ(sell->getProfitSuggestion()->getString(), "1.1985");
    quoted("USDCNH.FXCM", 1.3f, 1.3f);
    // Changing the stored quote doesn't reach the open entry; passing it in does. The offset
    // picked earlier is kept and applied to the new price: 1.3000 plus 15 points is 1.3015.
    sell->applyQuote("USDCNH.FXCM", StockData::getInstance()->getStockInfo("USDCNH.FXCM")->quote);
    EXPECT_EQ(sell->getStopSuggestion()->getString(), "1.3015");
    // Until this call the suggestion is only a label; copying puts it into the field that is
    // submitted.
    sell->copyStopLoss();
    EXPECT_EQ(sell->getStopField()->getText(), "1.3015");
}

TEST_F(SimulatedTransactionTest, SubmittingNothingIsRefusedAndAnEmptyFieldKeepsTheTicketsPrice)
{
    quoted("USDCNH.FXCM", 1.2f, 1.2f);
    SimulatedTransaction* panel = openTicket("USDCNH.FXCM", true, 1.1985, 1.2015);
    ASSERT_NE(panel, nullptr);
    // The ticket's present price is shown in the input, while the field for a new price starts
    // empty. That is why submitting right away counts as submitting nothing.
    EXPECT_EQ(panel->getStopLossInput()->getText(), "1.1985");
    EXPECT_FALSE(panel->submitStopPrices());
    EXPECT_EQ(notices.keyNotices, std::vector<std::string>{"priceEmpty2 10."});

    // Only a take-profit too close: refused by it, the stop-loss taken from
    // the ticket passes.
    notices.keyNotices.clear();
    // Only 5 points above the price. The empty stop-loss stands for the ticket's 1.1985, which is
    // 15 points below and far enough away.
    panel->getProfitField()->setText("1.2005");
    EXPECT_FALSE(panel->submitStopPrices());
    EXPECT_EQ(notices.keyNotices, std::vector<std::string>{"transactionError_15 5.0"});
    // A refusal keeps what was typed, so it can be corrected; the accepted submission below
    // empties the field.
    EXPECT_EQ(panel->getProfitField()->getText(), "1.2005");

    notices.keyNotices.clear();
    panel->getProfitField()->setText("1.2030");
    EXPECT_TRUE(panel->submitStopPrices());
    EXPECT_TRUE(notices.keyNotices.empty());
    EXPECT_EQ(panel->getProfitField()->getText(), "");
}

TEST_F(SimulatedTransactionTest, HidingRunsTheCallbackAndLetsTheNextPanelBeMade)
{
    int hidden = 0;
    DemoTicket ticket;
    ticket.id = "T1";
    ticket.key = "EURUSD.FXCM";
    world->showDemoOrderEntryFor(ticket, [&] { ++hidden; });
    SimulatedTransaction* panel = SimulatedTransaction::getInstance();
    ASSERT_NE(panel, nullptr);
    // While one entry stands, a second can't be made and the call gives null.
    EXPECT_EQ(SimulatedTransaction::showPanel(engine::Color3B::WHITE, engine::Size(460, 380), 0, "EURUSD.FXCM"),
              nullptr);
    panel->close();
    // The callback has run once by the time close returns, and the instance is already cleared;
    // neither waits for a pass.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(SimulatedTransaction::getInstance(), nullptr);
    advance(0);
    EXPECT_NE(open("EURUSD.FXCM"), nullptr);
}

// Whatever closes it, a panel that left the popup layer is freed: nothing
// of the panel (an action, a listener, a scheduled call) keeps it alive.
TEST_F(SimulatedTransactionTest, AClosedPanelIsFreedOnceItLeavesTheLayer)
{
    // Each case pairs a way to open the entry with a way to get rid of it, so every state that
    // might hold on to the panel goes through the same check.
    struct Case {
        const char* name;
        std::function<SimulatedTransaction*()> open;
        std::function<void(SimulatedTransaction*)> close;
    };
    auto close = [](SimulatedTransaction* panel) { panel->close(); };
    const Case cases[] = {
        {"an order, closed", [this] { return open("EURUSD.FXCM", "1"); }, close},
        {"an order, closed after it stood a while",
         [this] {
             SimulatedTransaction* panel = open("EURUSD.FXCM", "1");
             advance(1);
             return panel;
         },
         close},
        {"an order, by its close button", [this] { return open("XAUUSD.GOODS"); },
         [](SimulatedTransaction* panel) {
             auto* button = dynamic_cast<PanelButton*>(panel->getChildByTag(SimulatedTransaction::kCloseTag));
             // A failed ASSERT leaves only this lambda. The panel then stays open and the check in
             // the loop below fails as well.
             ASSERT_NE(button, nullptr);
             button->clickCallback(button);
         }},
        {"an order, its hands being typed", [this] { return open("EURUSD.FXCM", "1"); },
         [](SimulatedTransaction* panel) {
             panel->getHandsInput()->getTextField()->openIME();
             panel->close();
         }},
        {"an order, its symbol list open", [this] { return open("EURUSD.FXCM", "1"); },
         [](SimulatedTransaction* panel) {
             panel->openCodeList(panel->getBuyButton());
             panel->close();
         }},
        {"an order, sent to its confirmation", [this] { return open("EURUSD.FXCM", "1"); },
         [](SimulatedTransaction* panel) {
             panel->onBuy();
             TransactionConfirmation::closeCurrent();
         }},
        {"a ticket, closed", [this] { return openTicket("EURUSD.FXCM", true, 1.1, 1.3); }, close},
        {"an order, replaced by one of the other window", [this] { return open("EURUSD.FXCM", "1"); },
         [this](SimulatedTransaction*) { world->showDemoOrderEntry("EURUSD.FXCM", "1", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quoted("EURUSD.FXCM", 1.2f, 1.2002f);
        SimulatedTransaction* panel = c.open();
        ASSERT_NE(panel, nullptr);
        c.close(panel);
        // To the end of the main loop's pass.
        advance(1);
        // The pool may still hold a reference from when the objects were made, so it is emptied by
        // hand before the check. Otherwise a panel that was let go properly could still count as
        // held.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        // The panel may be freed by now, so its address is only handed on and nothing is called on
        // it.
        EXPECT_TRUE(PopuPanelBase::isPopupGone(panel)) << "held after it left the layer";
        // The replacing case leaves a new entry behind, which would get in the way of the next
        // case.
        if (SimulatedTransaction* next = SimulatedTransaction::getInstance())
            next->close();
        advance(1);
    }
}

// A press outside leaves the entry open, but Esc closes it; what stands
// over it (its symbol list) takes the first Esc alone.
TEST_F(SimulatedTransactionTest, EscClosesTheEntryOnceNothingOverItTakesTheKey)
{
    // Sends a full key stroke, press and release, so the test doesn't depend on which of the two a
    // panel answers to.
    const auto escape = [this] {
        engine::EventKeyboard down(engine::EventKeyboard::KeyCode::KEY_ESCAPE, true);
        director->getEventDispatcher()->dispatchEvent(&down, mainView);
        engine::EventKeyboard up(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
        director->getEventDispatcher()->dispatchEvent(&up, mainView);
    };
    SimulatedTransaction* panel = open("EURUSD.FXCM", "1");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isAutoClose());
    panel->openCodeList(panel->getBuyButton());
    SelectTransctionCodePanel* list = SelectTransctionCodePanel::getInstance();
    ASSERT_NE(list, nullptr);
    escape();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(SimulatedTransaction::getInstance(), panel);
    // A pass between the two strokes lets the hidden list go, so that the second Esc reaches the
    // entry.
    advance(0);
    escape();
    EXPECT_EQ(SimulatedTransaction::getInstance(), nullptr);
    // Read before any further pass, because a closed panel may be freed once it has left the
    // layer.
    EXPECT_FALSE(panel->isShown());
}
