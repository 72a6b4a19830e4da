// The bank order entry's buttons: price types, the price and hand steppers,
// the book's rows, and the orders, confirmed first.
#include "Classes/UIModule/Transaction/BusinessTransaction.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/OrderRequest.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

constexpr float kNoticeSeconds = 5;
// What the price field can hold.
constexpr long long kLargestWholePrice = 9999999;
constexpr double kLargestPrice = 9999999.99;
constexpr double kPriceCeiling = 10000000;
constexpr size_t kLongestHands = 5;
constexpr int kBuyDirection = 1;
constexpr int kSellDirection = 2;

// The whole text must convert: strtod leaves end at the first character it can't use, so "12a"
// stops at the a and fails. Empty text needs its own test, because there end already points at the
// terminator.
bool isNumber(const std::string& text)
{
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}

} // namespace

void BusinessTransaction::onButton(int tag)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    switch (tag) {
    case kCloseTag:
        hide();
        break;
    case kContractTag:
        openContractList(getButton(kContractTag));
        break;
    case kOpponentPriceTag:
        choosePriceType(kOpponentPrice, "OpponentPrice");
        break;
    case kQueuePriceTag:
        choosePriceType(kQueuePrice, "QueuePrice");
        break;
    case kLatestPriceTag:
        choosePriceType(kLatestPrice, "LatestPrice");
        break;
    case kBuyTag:
    case kSellTag:
    case kCloseLongTag:
    case kCloseShortTag:
        placeOrder(tag);
        break;
    case kPriceDownTag:
        priceDown();
        break;
    case kPriceUpTag:
        priceUp();
        break;
    case kHandsDownTag:
        handsDown();
        break;
    case kHandsUpTag:
        handsUp();
        break;
    default:
        // Tags 201 to 210 give rows 1 to 10. Tag 200 itself is left out, so the latest price in
        // row 0 can't be taken by this path.
        if (tag > kBookRowTag && tag < kBookRowTag + kBookRows)
            takeBookPrice(tag - kBookRowTag);
        break;
    }
}

void BusinessTransaction::choosePriceType(int type, const std::string& captionKey)
{
    m_priceType = type;
    // The typed price must go, since getSidePrices() prefers it to the price type; left in place,
    // it would keep the new type from having an effect.
    m_priceRow->getTextField()->setText("");
    m_priceRow->getTextField()->setPlaceHolder(LanguageDataBase::getText(captionKey));
    refreshPrices();
}

void BusinessTransaction::takeBookPrice(int row)
{
    const std::string price = m_bookPrices[size_t(row)]->getString();
    // A level without a quote has no price to take.
    if (!isNumber(price))
        return;
    // A taken level counts as a typed price, so from here it sets both sides and overrides the
    // price type until the field is cleared.
    m_priceRow->getTextField()->setText(price);
    refreshPrices();
}

std::string BusinessTransaction::typedPrice() const
{
    return m_priceRow->getTextField()->getText();
}

// Typed text wins and serves both sides unchecked; otherwise the type picks book rows. With ask 1
// at 5001 and bid 1 at 5000, the opponent type gives buy 5001 and sell 5000, crossing the spread,
// while the queue type gives buy 5000 and sell 5001. The texts are copied from the book labels, so
// a level without a quote passes on whatever its label holds.
std::pair<std::string, std::string> BusinessTransaction::getSidePrices() const
{
    const std::string typed = typedPrice();
    if (!typed.empty())
        return {typed, typed};
    auto book = [this](int row) { return m_bookPrices[size_t(row)]->getString(); };
    switch (m_priceType) {
    case kOpponentPrice:
        return {book(kAskOneRow), book(kBidOneRow)};
    case kQueuePrice:
        return {book(kBidOneRow), book(kAskOneRow)};
    default:
        return {book(0), book(0)};
    }
}

void BusinessTransaction::refreshPrices()
{
    // The buy label stands for both: the sell label is written without a test of its own, so the
    // two must be created together.
    if (m_buyPrice == nullptr)
        return;
    const auto [buy, sell] = getSidePrices();
    m_buyPrice->setString(buy);
    m_sellPrice->setString(sell);
}

void BusinessTransaction::stepPrice(bool up)
{
    CCCursorTextField* field = m_priceRow->getTextField();
    const std::string text = field->getText();
    // The first press on an empty field fills in the latest price without stepping it. If that
    // label holds no number, the field stays empty.
    if (text.empty()) {
        const std::string latest = m_bookPrices[0]->getString();
        if (isNumber(latest))
            field->setText(latest);
        refreshPrices();
        return;
    }
    // Hundredths of a unit; a step is one unit of silver, else one hundredth.
    const double value = BusinessManager::getInstance()->priceToValue(text, m_code, true);
    char next[64];
    if (m_silver) {
        // Silver at "5000" arrives as 500000 and becomes 5000 units, so up writes "5001" and down
        // "4999". The cast drops any fraction before the step, and the result stays within 0 and
        // kLargestWholePrice.
        const long long units = (long long)(value * 0.01);
        std::snprintf(next, sizeof next, "%lld",
                      up ? std::min(kLargestWholePrice, units + 1) : std::max(0LL, units - 1));
    } else if (up) {
        // For the other contracts "350.25" arrives as 35025; adding 1 and scaling back gives
        // "350.26".
        double price = (value + 1) * 0.01;
        if (price > kLargestPrice)
            price = kPriceCeiling;
        std::snprintf(next, sizeof next, "%.2f", price);
    } else {
        // The floor keeps a step down from "0.00" at "0.00" instead of going negative.
        std::snprintf(next, sizeof next, "%.2f", std::max(0.0, (value - 1) * 0.01));
    }
    field->setText(next);
    refreshPrices();
}

void BusinessTransaction::handsDown()
{
    CCCursorTextField* field = m_handsRow->getTextField();
    const std::string text = field->getText();
    // An empty field steps as if it held 1: down leaves "1" here, and up writes "2" in handsUp().
    if (text.empty()) {
        field->setText("1");
        return;
    }
    // At 1 the result is 0 and the field is left alone, so stepping down can't go below one hand.
    // Text that atoll reads as 0 is left alone too.
    const long long hands = std::atoll(text.c_str()) - 1;
    if (hands > 0)
        field->setText(std::to_string(hands));
}

void BusinessTransaction::handsUp()
{
    CCCursorTextField* field = m_handsRow->getTextField();
    const std::string text = field->getText();
    if (text.empty()) {
        field->setText("2");
        return;
    }
    const std::string next = std::to_string(std::atoll(text.c_str()) + 1);
    // The limit is on digits: 99999 would become 100000, six characters, so the field keeps 99999.
    if (next.size() <= kLongestHands)
        field->setText(next);
}

// The price is read back from the label, not worked out again, so the order carries the price the
// panel displays. It relies on refreshPrices() having run after the last change of type, field or
// book.
std::string BusinessTransaction::priceText(int tag) const
{
    // A buy and the close of the short side buy; the others sell.
    const bool buys = tag == kBuyTag || tag == kCloseShortTag;
    return (buys ? m_buyPrice : m_sellPrice)->getString();
}

// Checks the hands and the price, packs both into a request and leaves the sending to the
// request's confirm callback; nothing goes to the bank from this call itself. Closing the long
// side sells and closing the short side buys.
void BusinessTransaction::placeOrder(int tag)
{
    const bool closes = tag == kCloseLongTag || tag == kCloseShortTag;
    // A contract of kind 1 takes no close from here, and the press ends without a notice.
    if (closes && BusinessManager::getContractKind(m_code) == 1)
        return;
    const std::string handsText = m_handsRow->getTextField()->getText();
    const long long hands = std::atoll(handsText.c_str());
    if (handsText.empty() || hands <= 0) {
        BusinessManager::showKeyNotice("businessErr_0", kNoticeSeconds, !isInMainWindow());
        return;
    }
    const std::string price = priceText(tag);
    // A book without quotes gives no price: nothing is ordered at 0.
    if (!isNumber(price) || std::atof(price.c_str()) <= 0) {
        BusinessManager::showKeyNotice("orderPriceErr", kNoticeSeconds, !isInMainWindow());
        return;
    }
    // The value is fixed at the press, so a quote that arrives while the dialog is open doesn't
    // change the order the user confirms.
    const double value = BusinessManager::getInstance()->priceToValue(price, m_code, false);
    const bool buys = tag == kBuyTag || tag == kCloseShortTag;
    const int direction = buys ? kBuyDirection : kSellDirection;

    OrderRequest request;
    request.buy = buys;
    request.market = false;
    request.fullKey = m_symbol;
    request.price = price;
    request.onMainWindow = m_mainWindowMode;
    request.closeOnBankEvent = true;
    // The language texts are filled, never used as formats.
    if (closes) {
        // Closing the long side has direction 2 and takes the text "sbC_2"; closing the short side
        // has direction 1 and takes "sbC_1".
        request.text =
            FillTextValue(LanguageDataBase::getText("sbC_" + std::to_string(direction == kSellDirection ? 2 : 1)),
                          handsText) +
            "  " + m_code;
        request.detail = LanguageDataBase::getText("transactionLimitPrice") + " " + price;
    } else {
        request.text =
            FillTextValue(LanguageDataBase::getText(buys ? "buyTraStr" : "sellTraStr"), handsText) + "   " + m_code;
        request.detail = price;
    }
    // A press on the confirmation must not close the entry behind it.
    if (!m_autoCloseKept) {
        // Saved once per open confirmation. A second order before the first is answered would
        // otherwise save the false set below, and the real setting would be lost.
        m_keptAutoClose = isAutoClose();
        m_autoCloseKept = true;
    }
    setAutoClose(false);
    const std::string code = m_code;
    const int closeFlag = closes ? 1 : 0;
    // Captures plain values and not the panel, which may have hidden and gone before the user
    // answers. The order is therefore sent first, and the live panel is looked up afterwards and
    // may be null.
    request.onConfirm = [code, value, hands, closeFlag, direction] {
        BusinessManager::getInstance()->sendLimitOrder(code, value, hands, closeFlag, 0, direction);
        BusinessTransaction* panel = getInstance();
        if (panel == nullptr)
            return;
        panel->restoreAutoClose();
        // A new position's entry has done its work; a close leaves it open
        // for the next.
        if (closeFlag == 0)
            panel->hide();
    };
    request.onCancel = [] {
        if (BusinessTransaction* panel = getInstance())
            panel->restoreAutoClose();
    };
    if (WorldScene::exists())
        WorldScene::getInstance()->showOrderConfirmation(request);
}

void BusinessTransaction::restoreAutoClose()
{
    // Without a saved setting there is nothing to put back, so a repeated call does no harm.
    if (!m_autoCloseKept)
        return;
    setAutoClose(m_keptAutoClose);
    m_autoCloseKept = false;
}

void BusinessTransaction::updateMaxHands()
{
    if (m_maxHands == nullptr)
        return;
    // The pair comes short side first, but the text shows the buy side first: a result of {3, 5}
    // reads as buy 5 / sell 3.
    const auto [shortHands, longHands] = BusinessManager::getInstance()->computeMaxHands(m_code);
    char text[256];
    std::snprintf(text, sizeof text, " %s %lld / %s %lld", LanguageDataBase::getText("recordBuy").c_str(),
                  (long long)longHands, LanguageDataBase::getText("recordToSell").c_str(), (long long)shortHands);
    m_maxHands->setString(LanguageDataBase::getText("lotsNumber") + text);
}
