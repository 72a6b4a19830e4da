// The demo order entry's checks, steppers and requests: new orders through
// the confirmation dialog, and a ticket's new stop prices.
#include "Classes/UIModule/Transaction/SimulatedTransaction.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/OrderRequest.h"
#include "Classes/UIModule/Transaction/DemoOrderRecord.h"
#include "Classes/UIModule/Transaction/TransactionManager.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

// Without a notices object the message is dropped silently, so callers must refuse through their
// own return and not rely on the user seeing it.
void showNotice(const std::string& key, float seconds)
{
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showKeyNotice(key, seconds, false);
}

// Empty text or text that doesn't begin with a number reads as 0, which the callers take as "no
// price"; trailing characters are ignored.
double number(const std::string& text) { return std::atof(text.c_str()); }

// The format goes straight to snprintf, so it must hold exactly one conversion for a double.
// Results longer than 63 characters are cut.
std::string formatted(const std::string& format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

}  // namespace

// Steps the hands by a signed amount. Empty or refused text is replaced by a valid start instead
// of being stepped, and a step whose result breaks a rule leaves the field as it was.
void SimulatedTransaction::stepHands(MyNumberInputBox* box, double step)
{
    if (box == nullptr)
        return;
    TransactionManager* rules = TransactionManager::getInstance();
    CCCursorTextField* field = box->getTextField();
    const std::string text = field->getText();
    if (text.empty()) {
        field->setText(getDefaultHands());
        return;
    }
    // True here means the rules refuse the text, the same reading as in placeOrder. The field then
    // jumps to the type's minimum and this press adds no step.
    if (rules->judgeTransactionNumberByTag(text, m_handType)) {
        field->setText(rules->getMinHandsNumberByTag(m_handType));
        return;
    }
    const double value = number(text) + step;
    // Stepping down stops above zero: "1" with a step of -1 gives 0, so the field keeps "1".
    if (value < kSmallestValue)
        return;
    std::string next;
    int64_t count = 0;
    // The count is parsed back from the rounded text, so the amount checked is the one displayed:
    // "0.10" plus 0.01 becomes "0.11", and that text is what gets counted.
    if (m_handType == TransactionManager::kFixedHands) {
        next = formatted("%.2f", value);
        count = ParseFixed5(next);
    } else {
        // Other hand types are whole numbers; the cast drops any fraction, so 2.5 becomes 2.
        count = int64_t(value);
        next = std::to_string(count);
    }
    // Caps the text at ten characters: "9999999.99" still fits, while a further 0.01 would give
    // "10000000.00" and is ignored.
    if (next.size() > 10)
        return;
    if (rules->checkHand(count, m_handType))
        field->setText(next);
}

// The first press on an empty box only fills in the current bid, or "0" for an unknown symbol;
// later presses move it by the step.
void SimulatedTransaction::stepPrice(MyNumberInputBox* box, double step)
{
    if (box == nullptr)
        return;
    CCCursorTextField* field = box->getTextField();
    const StockInfo* info = symbol();
    if (field->getText().empty()) {
        field->setText(info != nullptr ? info->formatPrice(info->quote.bid) : "0");
        return;
    }
    // The price never goes below 0: a limit of 0 is refused anyway.
    const double value = std::max(0.0, number(field->getText()) + step);
    // The symbol's own price format keeps its decimals, so 12.34 less 0.01 shows as 12.33 at two
    // decimals.
    field->setText(info != nullptr ? formatted(info->getPriceFormat(), value) : formatted("%g", value));
}

void SimulatedTransaction::onBuy() { placeOrder('B'); }

void SimulatedTransaction::onSell() { placeOrder('S'); }

// Validates the input and hands a request to the confirmation dialog. Nothing is sent from here;
// the order goes out only when onConfirm runs.
void SimulatedTransaction::placeOrder(char side)
{
    // The key is split at its last dot, so a code may itself contain dots: "AB.C.X" gives code
    // "AB.C" and exchange "X". A key without a dot leaves both empty.
    const size_t dot = m_symbolKey.rfind('.');
    const std::string code = dot == std::string::npos ? "" : m_symbolKey.substr(0, dot);
    const std::string exchange = dot == std::string::npos ? "" : m_symbolKey.substr(dot + 1);
    TransactionManager* rules = TransactionManager::getInstance();
    // The hand type is worked out again from the key and does not rely on m_handType. It also
    // selects the notice text below.
    const int handType = rules->getTransactionTypeTag(exchange, code);
    const std::string handsText = m_handsInput->getTextField()->getText();
    if (rules->judgeTransactionNumberByTag(handsText, handType)) {
        showNotice("orderNumberErr_" + std::to_string(handType), 3);
        return;
    }
    const bool market = m_mode != kLimitMode;
    std::string priceText;
    if (market)
        priceText = side == 'B' ? getAskText() : getBidText();
    else if (m_limitPriceBox != nullptr)
        priceText = m_limitPriceBox->getTextField()->getText();
    if (priceText.empty() || number(priceText) < kSmallestValue) {
        showNotice(market ? "orderPriceErr2" : "orderPriceErr", 3);
        return;
    }
    const int64_t count =
        handType == TransactionManager::kFixedHands ? ParseFixed5(handsText) : std::atoll(handsText.c_str());
    if (!rules->checkHand(count, handType))
        return;
    // Stored before the dialog opens, so cancelling the order does not restore the earlier default
    // for this hand type.
    rules->setDefaultHands(handType, handsText);
    // An empty or absent stop input yields 0 in the request. Both values are fixed now, so later
    // edits in the panel don't reach an order awaiting confirmation.
    const double stopLoss = m_stopLossInput != nullptr ? number(m_stopLossInput->getText()) : 0;
    const double takeProfit = m_takeProfitInput != nullptr ? number(m_takeProfitInput->getText()) : 0;

    // The language text is filled, never used as a format.
    const std::string shown = SettingData::getInstance()->codeOrName.get() ? m_name : code;
    OrderRequest request;
    request.buy = side == 'B';
    request.market = market;
    request.fullKey = m_symbolKey;
    request.price = priceText;
    request.onMainWindow = m_onMainWindow;
    request.text = FillTextValue(LanguageDataBase::getText(side == 'B' ? "buyTraStr" : "sellTraStr"),
                                rules->formatHands(number(handsText))) +
                   "   " + shown;
    request.detail = priceText;
    const std::string key = m_symbolKey;
    // Everything is captured by value and the panel itself is not, because the panel may be gone
    // when the dialog is answered. That is also why both callbacks look up the live instance
    // before closing it.
    request.onConfirm = [key, exchange, code, priceText, market, side, count, stopLoss, takeProfit] {
        double price = number(priceText);
        // A market order goes at the quote of the moment it is confirmed.
        if (market) {
            // A buy shown at 10.02 goes out at 10.05 if the ask has risen to that by confirmation.
            // If the symbol can no longer be found, the price read at the button press is used.
            if (const StockInfo* info = StockData::getInstance()->getStockInfo(key))
                price = side == 'B' ? info->quote.ask : info->quote.bid;
        }
        // Side and order type travel as character codes: 'B' or 'S', and '0' for market or '1' for
        // limit, not the numbers 0 and 1.
        CHandleTransactionMsg::getInstance()->sendOrder(exchange, code, price, count, uint8_t(side),
                                                        uint8_t(market ? '0' : '1'), stopLoss, takeProfit, 0);
        if (SimulatedTransaction* panel = getInstance())
            panel->close();
    };
    request.onCancel = [] {
        if (SimulatedTransaction* panel = getInstance())
            panel->close();
    };
    if (WorldScene::exists())
        WorldScene::getInstance()->showOrderConfirmation(request);
}

// Loads an open ticket into the panel. The ticket's key is not read here, so the panel must
// already be on the right symbol, and its input rows must exist.
void SimulatedTransaction::fillTicket(const DemoTicket& ticket, const std::function<void()>& onHide)
{
    m_handsInput->getTextField()->setText(ticket.handsText);
    m_takeProfitInput->setText(formatted("%g", ticket.takeProfit));
    m_stopLossInput->setText(formatted("%g", ticket.stopLoss));
    m_ticketId = ticket.id;
    m_side = ticket.isBuy ? 'B' : 'S';
    // The reference is the price at which the ticket would close: the bid for a buy, the ask for a
    // sell. It must be set before the pickOffset calls, which do nothing without a reference
    // price.
    if (const StockInfo* info = symbol())
        m_referencePrice = m_side == 'B' ? info->quote.bid : info->quote.ask;
    pickOffset(0, 1);
    pickOffset(0, 2);
    // The show that follows runs again for a reused panel.
    m_shown = false;
    // An empty callback leaves the one set earlier in place; fillFromRecord relies on this.
    if (onHide)
        m_hideCallback = onHide;
}

void SimulatedTransaction::fillFromRecord(const DemoOrderRecord& record)
{
    DemoTicket ticket;
    ticket.id = record.id;
    ticket.key = record.detail.key;
    ticket.handsText = record.detail.texts[DemoOrderDetail::kHandsText];
    ticket.isBuy = record.detail.isBuy != 0;
    ticket.stopLoss = record.detail.stopLoss;
    ticket.takeProfit = record.detail.takeProfit;
    fillTicket(ticket, nullptr);
}

// Kind 1 sets the stop-loss offset and kind 2 the take-profit offset. The index selects both the
// table entry and the caption key, so table and language texts must stay in the same order: index
// 3 shows "transactionModifyDefference3".
void SimulatedTransaction::pickOffset(int index, int kind)
{
    if (index < 0 || index >= int(Quorvan::DemoOrderEntryList.size()) || symbol() == nullptr ||
        m_referencePrice < kSmallestValue)
        return;
    const std::string key = "transactionModifyDefference" + std::to_string(index);
    if (kind == 1) {
        m_stopOffset = Quorvan::DemoOrderEntryList[size_t(index)];
        if (m_stopOffsetList != nullptr)
            m_stopOffsetList->setShowItem(key, DropList::kAlignLeft, "");
    } else if (kind == 2) {
        m_profitOffset = Quorvan::DemoOrderEntryList[size_t(index)];
        if (m_profitOffsetList != nullptr)
            m_profitOffsetList->setShowItem(key, DropList::kAlignLeft, "");
    } else {
        return;
    }
    updateSuggestions();
}

// Copies the suggestion into the edit field and opens it for typing; nothing is sent until
// submitStopPrices.
void SimulatedTransaction::copyStopLoss()
{
    const StockInfo* info = symbol();
    if (info == nullptr)
        return;
    double value = number(m_stopSuggestion->getString());
    // A low price less a large offset can fall to zero or below, and such a suggestion is copied
    // as 0, which later counts as no stop loss.
    if (value < kSmallestValue)
        value = 0;
    m_stopField->setText(formatted(info->getPriceFormat(), value));
    m_stopField->getTextField()->openIME();
}

void SimulatedTransaction::copyTakeProfit()
{
    const StockInfo* info = symbol();
    if (info == nullptr)
        return;
    m_profitField->setText(formatted(info->getPriceFormat(), number(m_profitSuggestion->getString())));
    m_profitField->getTextField()->openIME();
}

// Returns true only once the request has been handed over. On a refusal the typed fields keep
// their text so the user can correct them.
bool SimulatedTransaction::submitStopPrices()
{
    std::string stopLoss = m_stopField->getText();
    std::string takeProfit = m_profitField->getText();
    if (stopLoss.empty() && takeProfit.empty()) {
        showNotice("priceEmpty2", 10);
        return false;
    }
    // An empty field keeps the ticket's current price.
    auto current = [](IconTitleInput* row) {
        const std::string text = row != nullptr ? row->getText() : "";
        return text.empty() ? std::string("0.0f") : text;
    };
    if (stopLoss.empty())
        stopLoss = current(m_stopLossInput);
    if (takeProfit.empty())
        takeProfit = current(m_takeProfitInput);
    // A price carried over from the ticket is checked as well, so changing only one field can
    // still be refused because of the other.
    if (!checkStopPrices(m_side, stopLoss, takeProfit, m_symbolKey))
        return false;
    m_stopField->setText("");
    m_profitField->setText("");
    CHandleTransactionMsg::getInstance()->setStopPrices(m_ticketId, number(stopLoss), number(takeProfit));
    SessionMgr::getInstance()->addOrderEvent(m_symbolKey, m_ticketId, m_side == 'B' ? 1 : 2);
    return true;
}

// Stops are measured from the closing price. A buy needs its stop loss below the bid and its take
// profit above it; a sell needs the reverse around the ask. An unknown symbol is refused without a
// notice.
bool SimulatedTransaction::checkStopPrices(char side, const std::string& stopLoss, const std::string& takeProfit,
                                           const std::string& key)
{
    const StockInfo* info = StockData::getInstance()->getStockInfo(key);
    if (info == nullptr)
        return false;
    const int decimals = info->getDecimals();
    // The minimum distance is ten units of the last decimal. With two decimals it is 0.10, so a
    // buy at bid 50.00 accepts a stop loss up to 49.90 and a take profit from 50.10.
    const double step = 10 * std::pow(10.0, -decimals);
    const std::string format = info->getPriceFormat();
    // A price of 0 means "not set" and skips its check.
    const bool hasStop = number(stopLoss) > kSmallestValue;
    const bool hasProfit = number(takeProfit) > kSmallestValue;
    // Compared as decimal texts at the symbol's decimals, so a price equal
    // to a bound after rounding passes.
    const char* refused = nullptr;
    // CompareVersion is used as "first is greater than second", hence the swapped arguments
    // between the checks. The stop loss is tested first, so when both are wrong only its notice
    // appears.
    if (side == 'B') {
        const double bid = info->quote.bid;
        if (hasStop && CompareVersion(stopLoss, formatted(format, bid - step), decimals))
            refused = "transactionError_14";
        else if (hasProfit && CompareVersion(formatted(format, bid + step), takeProfit, decimals))
            refused = "transactionError_15";
    } else if (side == 'S') {
        // Mirrored for a sell: at ask 50.00 and two decimals, the stop loss starts at 50.10 and
        // the take profit ends at 49.90.
        const double ask = info->quote.ask;
        if (hasStop && CompareVersion(formatted(format, ask + step), stopLoss, decimals))
            refused = "transactionError_16";
        else if (hasProfit && CompareVersion(takeProfit, formatted(format, ask - step), decimals))
            refused = "transactionError_17";
    }
    if (refused == nullptr)
        return true;
    showNotice(refused, 5);
    return false;
}
