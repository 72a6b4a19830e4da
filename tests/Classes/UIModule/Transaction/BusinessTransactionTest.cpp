// The bank order entry: its book and limits from the bank quote, the price
// types, the price and hand steppers, the contract choice and the orders it
// asks to confirm.
#include "BankOrderEntryFixture.h"
#include "../BusinessDeal/BankTestSupport.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/BusinessTypeSelect.h"
#include "engine/core/EventDispatcher.h"
#include "support/LanguageRecords.h"

#include <gtest/gtest.h>

namespace {

using Tags = BusinessTransaction;

// The typed text as it stands. An empty price field means that the price type, not the user, sets
// the buttons' prices.
std::string field(MyNumberInputBox* box)
{
    return box->getTextField()->getText();
}

} // namespace

// Row 0 is the latest price, rows 1 to 5 run from ask 5 down to ask 1, and rows 6 to 10 from bid 1
// to bid 5. The lists below follow that order, so 460.30 at index 5 is the best ask and 460.10 at
// index 6 the best bid.
TEST_F(BankOrderEntryTest, TheBookShowsTheBankLevelsAndLimits)
{
    // Stored before the panel opens, so the book is filled from the store without any push.
    storeGoldAndSilver();
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> prices = {"460.20", "460.70", "460.60", "460.50", "460.40", "460.30",
                                             "460.10", "460.00", "459.90", "459.80", "459.70"};
    const std::vector<std::string> volumes = {"77", "24", "23", "22", "21", "20", "10", "11", "12", "13", "14"};
    for (int row = 0; row < BusinessTransaction::kBookRows; ++row) {
        EXPECT_EQ(text(panel->getBookPrice(row)), prices[size_t(row)]) << row;
        EXPECT_EQ(text(panel->getBookVolume(row)), volumes[size_t(row)]) << row;
    }
    // The lower limit stands beside "StopPrice2", the upper one beside
    // "ProfitPrice2".
    EXPECT_EQ(text(panel->getStopLimitLabel()), "437.19");
    // The limits lie 5 % either side of the latest price: 460.20 x 0.95 = 437.19 and 460.20 x 1.05
    // = 483.21.
    EXPECT_EQ(text(panel->getProfitLimitLabel()), "483.21");
    // No price type has been clicked yet, and the buy button stands at the latest price: that is
    // the type an entry opens with.
    EXPECT_EQ(buyPrice(panel), "460.20");

    // Silver counts whole units, in the book and in the limits.
    panel->applyContract("Ag(T+D)");
    EXPECT_TRUE(panel->isSilver());
    EXPECT_EQ(text(panel->getBookPrice(0)), "5321");
    EXPECT_EQ(text(panel->getBookPrice(BusinessTransaction::kAskOneRow)), "5322");
    EXPECT_EQ(text(panel->getStopLimitLabel()), "5055");
    EXPECT_EQ(text(panel->getProfitLimitLabel()), "5587");
    EXPECT_EQ(panel->getSymbol(), "Ag(T+D).ICBCM");
    // The symbol is already in the list, and adding it again must not make a second entry.
    std::vector<std::string> symbols = {"Ag(T+D).ICBCM"};
    panel->addSymbolTo(symbols);
    EXPECT_EQ(symbols, std::vector<std::string>{"Ag(T+D).ICBCM"});
}

// Each level row is named by the table's text of its level: ask 5 down to
// ask 1 by "icbc_sb_0" to 4, bid 1 to bid 5 by "icbc_sb_6" to 10.
TEST_F(BankOrderEntryTest, EachBookRowIsNamedByItsLevel)
{
    // Texts of their own for the levels, whatever the table holds.
    std::vector<std::vector<std::string>> levels;
    // Level 5 gets a text too, although no level row may show it: a row named "level 5" would mean
    // the numbering failed to skip it.
    for (int level = 0; level <= 10; ++level)
        levels.push_back({"icbc_sb_" + std::to_string(level), "", "level " + std::to_string(level),
                          "level " + std::to_string(level)});
    // Loaded before the panel opens, so that the rows are built with these texts.
    ASSERT_TRUE(loadLanguageTable(levels));
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> names = {"level 0", "level 1", "level 2", "level 3", "level 4",
                                            "level 6", "level 7", "level 8", "level 9", "level 10"};
    // Row 0 has no level name. Rows 1 to 5 take level row - 1, rows 6 to 10 take level row: row 5
    // shows "level 4" and row 6 "level 6".
    for (int row = 1; row < BusinessTransaction::kBookRows; ++row) {
        PanelButton* level = panel->getButton(BusinessTransaction::kBookRowTag + row);
        ASSERT_NE(level, nullptr) << row;
        EXPECT_TRUE(showsText(level, names[size_t(row - 1)])) << row;
    }
    // The table is shared by the whole process, so the panel goes first and the level texts are
    // then replaced for the tests that follow.
    panel->hide();
    advance(0);
    ASSERT_TRUE(loadLanguageTable({}));
}

// A push carries just a kind and a symbol; the figures come from the quote store. The panel must
// reload when the kind is 2 and the symbol is its own, and ignore the rest.
TEST_F(BankOrderEntryTest, OnlyABankPushOfItsOwnSymbolMovesTheBook)
{
    storeGoldAndSilver();
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    // Both new quotes are in the store before any push, so a reload at the wrong moment would show
    // 461.20 at once.
    storeBankQuote("Au(T+D)", 461.2f, {461.3, 461.4, 461.5, 461.6, 461.7}, {461.1, 461.0, 460.9, 460.8, 460.7}, 483.21,
                   437.19);
    storeBankQuote("Ag(T+D)", 5400, {5401, 5402, 5403, 5404, 5405}, {5399, 5398, 5397, 5396, 5395}, 5587, 5055);
    auto push = [this](uint8_t kind, const std::string& code) {
        AdvanceUpdate update;
        update.kind = kind;
        update.code = code;
        // The event carries a pointer to a local, which is good for the length of this call; a
        // listener must not keep it.
        director->getEventDispatcher()->dispatchCustomEvent(mainView, "updateAdvance", &update);
    };
    // Right symbol with the wrong kind, then the right kind with the other symbol: the book stays
    // at 460.20 after both.
    push(1, "Au(T+D).ICBCM");
    push(2, "Ag(T+D).ICBCM");
    EXPECT_EQ(text(panel->getBookPrice(0)), "460.20");
    push(2, "Au(T+D).ICBCM");
    EXPECT_EQ(text(panel->getBookPrice(0)), "461.20");
    EXPECT_EQ(text(panel->getBookPrice(BusinessTransaction::kBidOneRow)), "461.10");
}

// The opponent price takes the other side of the book, so a buy stands at ask 1 (460.30) and a
// sell at bid 1 (460.10). The queue price joins its own side and swaps the two; the latest price
// is 460.20 for both.
TEST_F(BankOrderEntryTest, PriceTypesPickTheSidesOfTheBook)
{
    storeGoldAndSilver();
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    struct Case {
        int tag;
        const char* buy;
        const char* sell;
    };
    const Case cases[] = {
        {Tags::kOpponentPriceTag, "460.30", "460.10"},
        {Tags::kQueuePriceTag, "460.10", "460.30"},
        {Tags::kLatestPriceTag, "460.20", "460.20"},
    };
    for (const Case& c : cases) {
        // A typed price goes before the price type, so choosing a type has to clear it; without
        // something typed here the clearing would not be tested.
        panel->getPriceRow()->getTextField()->setText("455.5");
        panel->getButton(c.tag)->performClick();
        EXPECT_EQ(field(panel->getPriceRow()), "") << c.tag;
        EXPECT_EQ(buyPrice(panel), c.buy) << c.tag;
        EXPECT_EQ(sellPrice(panel), c.sell) << c.tag;
    }
    // A book row's price becomes the typed price, on both sides.
    panel->getButton(BusinessTransaction::kBookRowTag + 2)->performClick();
    // Row 2 is ask 4, at 460.60. As a typed price it overrides the chosen type for both buttons.
    EXPECT_EQ(field(panel->getPriceRow()), "460.60");
    EXPECT_EQ(buyPrice(panel), "460.60");
    EXPECT_EQ(sellPrice(panel), "460.60");
}

// Choosing the contract already shown just closes the list. Choosing another one starts afresh:
// the type returns to the latest price and the typed price goes, since a gold price means nothing
// for silver.
TEST_F(BankOrderEntryTest, ChoosingTheContractAgainKeepsTheTypeAndTheTypedPrice)
{
    storeGoldAndSilver();
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    panel->applyContract("Au(T+D)");
    panel->getButton(Tags::kOpponentPriceTag)->performClick();
    panel->getPriceRow()->getTextField()->setText("458");

    // The contract list: its rows are the bank's contracts.
    panel->getButton(Tags::kContractTag)->performClick();
    BusinessTypeSelect* list = panel->getTypeSelect();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ScrollViewItem* gold = nullptr;
    ScrollViewItem* silver = nullptr;
    // Rows are found by their text, so the test does not rest on the order of the list.
    for (ScrollViewItem* row : list->getList()->getItems()) {
        if (row->getText() == "Au(T+D)")
            gold = row;
        if (row->getText() == "Ag(T+D)")
            silver = row;
    }
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(silver, nullptr);

    panel->selectType(gold);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(panel->getPriceType(), BusinessTransaction::kOpponentPrice);
    EXPECT_EQ(field(panel->getPriceRow()), "458");

    panel->selectType(silver);
    EXPECT_EQ(panel->getContract(), "Ag(T+D)");
    // The opponent type chosen for gold would give silver's ask, 5322; the buy button's 5321 below
    // is its latest price.
    EXPECT_EQ(panel->getPriceType(), BusinessTransaction::kLatestPrice);
    EXPECT_EQ(field(panel->getPriceRow()), "");
    EXPECT_EQ(buyPrice(panel), "5321");
}

// One tick is 0.01 for gold and 1 for silver. An empty field is filled with the latest price and
// not stepped, whichever way: up gives 460.20 for gold, down gives 5321 for silver. Zero does not
// go below itself, and 9999999 stays because one more would need an eighth digit.
TEST_F(BankOrderEntryTest, PriceSteppersMoveByOneTickAndStopAtTheEnds)
{
    storeGoldAndSilver();
    struct Case {
        const char* contract;
        const char* before;
        int tag;
        const char* after;
    };
    const Case cases[] = {
        {"Au(T+D)", "460.55", Tags::kPriceUpTag, "460.56"},   {"Au(T+D)", "460.55", Tags::kPriceDownTag, "460.54"},
        {"Au(T+D)", "0.00", Tags::kPriceDownTag, "0.00"},     {"Au(T+D)", "", Tags::kPriceUpTag, "460.20"},
        {"Ag(T+D)", "4100", Tags::kPriceUpTag, "4101"},       {"Ag(T+D)", "0", Tags::kPriceDownTag, "0"},
        {"Ag(T+D)", "9999999", Tags::kPriceUpTag, "9999999"}, {"Ag(T+D)", "", Tags::kPriceDownTag, "5321"},
    };
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        // The contract comes before the text, because a change of contract clears the typed price.
        panel->applyContract(c.contract);
        panel->getPriceRow()->getTextField()->setText(c.before);
        panel->onButton(c.tag);
        EXPECT_EQ(field(panel->getPriceRow()), c.after) << c.contract << " " << c.before << " " << c.tag;
        // The buy button must follow the step at once, even down to a typed zero.
        EXPECT_EQ(buyPrice(panel), c.after) << c.contract << " " << c.before;
    }
}

// An empty field counts as 1: down leaves "1" and up gives "2". At the top 99999 stays, since
// 100000 would have six digits. No quote is stored, as the hands do not depend on one.
TEST_F(BankOrderEntryTest, HandSteppersStayBetweenOneAndFiveDigits)
{
    struct Case {
        const char* before;
        int tag;
        const char* after;
    };
    const Case cases[] = {
        {"", Tags::kHandsDownTag, "1"},      {"", Tags::kHandsUpTag, "2"},  {"1", Tags::kHandsDownTag, "1"},
        {"7", Tags::kHandsDownTag, "6"},     {"7", Tags::kHandsUpTag, "8"}, {"99999", Tags::kHandsUpTag, "99999"},
        {"9998", Tags::kHandsUpTag, "9999"},
    };
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    // A fresh entry starts with one hand.
    EXPECT_EQ(field(panel->getHandsRow()), "1");
    for (const Case& c : cases) {
        panel->getHandsRow()->getTextField()->setText(c.before);
        panel->onButton(c.tag);
        EXPECT_EQ(field(panel->getHandsRow()), c.after) << c.before << " " << c.tag;
    }
}

// The hands are checked before the price. There is no quote here, so both are wrong in the first
// two tries, yet these report "businessErr_0"; "orderPriceErr" comes once the hands are valid.
TEST_F(BankOrderEntryTest, AnOrderWithoutHandsOrPriceIsRefusedBeforeTheConfirmation)
{
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    for (const char* hands : {"", "0"}) {
        panel->getHandsRow()->getTextField()->setText(hands);
        panel->onButton(Tags::kBuyTag);
    }
    // No quote yet: the book has no price to order at.
    panel->getHandsRow()->getTextField()->setText("1");
    panel->onButton(Tags::kSellTag);
    // Compares the whole list, so an extra notice or another order fails as well.
    EXPECT_EQ(notices.keyNotices,
              (std::vector<std::string>{"businessErr_0 5.0", "businessErr_0 5.0", "orderPriceErr 5.0"}));
    EXPECT_EQ(TransactionConfirmation::getCurrent(), nullptr);
}

// The entry closes once an order is confirmed and stays when it is declined. While the dialog is
// up, closing on an outside press is switched off, and a decline has to switch it on again.
TEST_F(BankOrderEntryTest, ABuyIsConfirmedThenTheEntryCloses)
{
    storeGoldAndSilver();
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isAutoClose());
    panel->getButton(Tags::kOpponentPriceTag)->performClick();
    // The lots are filled into the text, which is never a format.
    panel->getHandsRow()->getTextField()->setText("3");
    panel->onButton(Tags::kBuyTag);
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->isDirection());
    EXPECT_FALSE(confirmation->isMarketOrder());
    EXPECT_EQ(confirmation->getSymbolCode(), "Au(T+D).ICBCM");
    // The opponent type buys at ask 1; the sell further down takes bid 1, 460.10, with the same
    // three hands.
    EXPECT_EQ(confirmation->getLimitPrice(), "460.30");
    EXPECT_TRUE(showsText(confirmation, FillTextValue(LanguageDataBase::getText("buyTraStr"), "3") + "   Au(T+D)"));
    // A press on the dialog does not close the entry behind it.
    EXPECT_FALSE(panel->isAutoClose());

    // "noTrade": nothing goes, the entry stays and closes on an outside
    // press again.
    press(confirmation, MessagePanel::kLeftTag);
    EXPECT_EQ(BusinessTransaction::getInstance(), panel);
    EXPECT_TRUE(panel->isAutoClose());

    panel->onButton(Tags::kSellTag);
    confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_FALSE(confirmation->isDirection());
    EXPECT_EQ(confirmation->getLimitPrice(), "460.10");
    press(confirmation, MessagePanel::kRightTag);
    // The instance is given up as soon as the order is confirmed; the object itself is still
    // reached through panel.
    EXPECT_EQ(BusinessTransaction::getInstance(), nullptr);
    EXPECT_FALSE(panel->isShown());
}

// Unlike a buy or sell, a confirmed close leaves the entry open. Closing a long position is a sale
// at 460.10, and closing a short one is a purchase at 460.30, so isDirection tells the side of the
// order and not of the position.
TEST_F(BankOrderEntryTest, ACloseIsConfirmedAndTheEntryStays)
{
    storeGoldAndSilver();
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    panel->getButton(Tags::kOpponentPriceTag)->performClick();
    panel->getHandsRow()->getTextField()->setText("2");
    panel->onButton(Tags::kCloseLongTag);
    TransactionConfirmation* confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    // The long side is sold at the sell button's price.
    EXPECT_FALSE(confirmation->isDirection());
    EXPECT_EQ(confirmation->getLimitPrice(), "460.10");
    EXPECT_TRUE(showsText(confirmation, FillTextValue(LanguageDataBase::getText("sbC_2"), "2") + "  Au(T+D)"));
    press(confirmation, MessagePanel::kRightTag);
    EXPECT_EQ(BusinessTransaction::getInstance(), panel);
    EXPECT_TRUE(panel->isShown());
    EXPECT_TRUE(panel->isAutoClose());

    panel->onButton(Tags::kCloseShortTag);
    confirmation = TransactionConfirmation::getCurrent();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(confirmation->isDirection());
    EXPECT_EQ(confirmation->getLimitPrice(), "460.30");
}

// Closing is refused twice over: the buttons do not listen for touches, and a direct onButton call
// opens no dialog either.
TEST_F(BankOrderEntryTest, ASpotContractCannotBeClosed)
{
    BusinessTransaction* panel = open("Au99.99");
    ASSERT_NE(panel, nullptr);
    // No quote is stored, so the typed price is what gives the order a price; refreshPrices
    // carries it to the buttons. Without it the buy below would stop at the price check.
    panel->getPriceRow()->getTextField()->setText("460.00");
    panel->refreshPrices();
    for (int tag : {Tags::kCloseLongTag, Tags::kCloseShortTag}) {
        EXPECT_FALSE(panel->getButton(tag)->isTouchListening()) << tag;
        panel->onButton(tag);
        EXPECT_EQ(TransactionConfirmation::getCurrent(), nullptr) << tag;
    }
    // Buying is open to it.
    panel->onButton(Tags::kBuyTag);
    EXPECT_NE(TransactionConfirmation::getCurrent(), nullptr);
    // The state follows the contract: a deferred one makes the close buttons listen again.
    panel->applyContract("Au(T+D)");
    EXPECT_TRUE(panel->getButton(Tags::kCloseLongTag)->isTouchListening());
}

// There is one entry at a time, tied to the window that opened it. An opener from the other window
// replaces the panel, while one from the same window keeps the object and changes its contract.
TEST_F(BankOrderEntryTest, TheOpenerReplacesAnEntryOfTheOtherWindowAndTheBankLogoutClosesIt)
{
    storeGoldAndSilver();
    // The false asks for an entry outside the main window; open() below uses the main window.
    world->showBankOrderEntry({"Au(T+D).ICBCM"}, false, "Au(T+D)");
    BusinessTransaction* first = BusinessTransaction::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isMainWindowMode());
    BusinessTransaction* second = open("Ag(T+D)");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isMainWindowMode());
    EXPECT_EQ(second->getContract(), "Ag(T+D)");
    // The same window's opener keeps the panel and takes the new contract.
    EXPECT_EQ(open("Au(T+D)"), second);
    EXPECT_EQ(text(second->getBookPrice(0)), "460.20");

    director->getEventDispatcher()->dispatchCustomEvent(mainView, "onBusinessLogout");
    // The logout takes the entry away within the dispatch, with no frame needed.
    EXPECT_EQ(BusinessTransaction::getInstance(), nullptr);
    EXPECT_FALSE(second->isShown());
}

// The largest lots are the trading funds over a lot's cost at the ask (long)
// and the bid (short), with the contract's margin rates: an entry opened
// before the first quote and before the balance shows none, then the
// figures as each comes.
TEST_F(BankOrderEntryTest, TheLargestLotsFollowTheQuoteAndTheBalance)
{
    BusinessManager* bank = BusinessManager::getInstance();
    // The rates are in ten-thousandths: 1500 is 15 % for the long side and 2000 is 20 % for the
    // short side.
    bank->businessLoginDealWith(parseJson(
        R"J({"open_account_flag":1,"customer_status":0,"trade_no":880001,"status":1,"open_institute_flag":"1",
             "customer_detail":[{"contract_id":"Au(T+D)","icbc_long_margin_rate":1500,
                                 "icbc_short_margin_rate":2000}]})J"));
    bank->onContractListReply(parseJson(
        R"J({"actual_row":1,"contract_detail":[{"contract_id":"Au(T+D)","unit_hand":1000000000000,"price_unit":1}]})J"));
    BusinessTransaction* panel = open("Au(T+D)");
    ASSERT_NE(panel, nullptr);
    // Builds the label's expected text from the same table entries as the panel, so the check
    // holds in any language.
    const auto lots = [&](int buy, int sell) {
        return LanguageDataBase::getText("lotsNumber") + " " + LanguageDataBase::getText("recordBuy") + " " +
               std::to_string(buy) + " / " + LanguageDataBase::getText("recordToSell") + " " + std::to_string(sell);
    };
    EXPECT_EQ(text(panel->getMaxHandsLabel()), lots(0, 0));

    // The balance comes in hundredths: 100000000 is 1,000,000. Without a price there is no cost to
    // divide by, and the label must stay at zero.
    bank->onBalanceReply(parseJson(R"J({"transaction_balance":100000000})J"));
    EXPECT_EQ(text(panel->getMaxHandsLabel()), lots(0, 0)) << "no price yet";

    // 1,000,000 over 460.30 x 1000 x 15 % long and 460.10 x 1000 x 20 % short.
    storeGoldAndSilver();
    AdvanceUpdate update;
    update.kind = 2;
    update.code = "Au(T+D).ICBCM";
    director->getEventDispatcher()->dispatchCustomEvent(mainView, "updateAdvance", &update);
    // A long lot costs 460.30 x 1000 x 0.15 = 69,045, and 1,000,000 over it is 14.48; a short lot
    // costs 460.10 x 1000 x 0.20 = 92,020, which gives 10.87. Both are rounded down, as part of a
    // lot cannot be ordered.
    EXPECT_EQ(text(panel->getMaxHandsLabel()), lots(14, 10));

    // The reply alone must refresh the label, with no new push. Funds of 2,000,000 give 28.97 and
    // 21.73, so 28 and 21: the figures are worked out anew, since doubling the old short figure
    // would give 20.
    bank->onBalanceReply(parseJson(R"J({"transaction_balance":200000000})J"));
    EXPECT_EQ(text(panel->getMaxHandsLabel()), lots(28, 21));
}
