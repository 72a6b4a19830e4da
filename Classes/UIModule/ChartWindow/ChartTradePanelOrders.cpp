// The quick order panel's orders: the checks, the confirmation and the
// sends of the bank and the demo account.
#include "Classes/UIModule/ChartWindow/ChartTradePanel.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/ChartWindow/ChartTradeNeighbours.h"
#include "Classes/UIModule/GeneralModule/TradeInputPanel.h"
#include "Classes/UIModule/GeneralModule/TradePricePanel.h"
#include "Classes/UIModule/PopuPanel/OrderRequest.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldScene.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Limit below which a price counts as none. Text that is not a number reads as 0 and is caught
// too.
constexpr double kSmallestValue = 0.000001;

void showNotice(const std::string& key, float seconds)
{
    // Without a notice panel the refusal goes unannounced, but the caller still stops the order.
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, seconds);
}

// The text of the key with its "%s" replaced by the value.
std::string textWith(const std::string& key, const std::string& value)
{
    std::string text = LanguageDataBase::getText(key);
    // Only the first marker is replaced; a text without one is returned as it is, without the
    // value.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string priceLine(bool market, const std::string& price)
{
    return LanguageDataBase::getText(market ? "transactionMarketPrice" : "transactionLimitPrice") + " " + price;
}

void openConfirmation(const OrderRequest& request)
{
    // Without a world scene the request is dropped, and nothing is sent because its onConfirm is
    // never called from here.
    if (WorldScene::exists())
        WorldScene::getInstance()->showOrderConfirmation(request);
}

}  // namespace

void ChartTradePanel::onBuyClicked(PanelButton* button) { placeOrder(true, button); }

void ChartTradePanel::onSellClicked(PanelButton* button) { placeOrder(false, button); }

// Both buttons end here, and the account mode set by setStock() picks the path. The side is passed
// as 'B' or 'S' for the demo account and as 1 or 2 for the bank, the forms their sends expect.
void ChartTradePanel::placeOrder(bool buy, PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (!button)
        return;
    // Takes the preview line away before the confirmation opens, as the pointer is still over the
    // button.
    showPreview(buy, false);
    const char* key = buy ? "buyTraStr" : "sellTraStr";
    if (m_accountMode == kDemoMode)
        confirmDemoOrder(buy ? 'B' : 'S', key);
    else
        confirmBankOrder(buy ? 1 : 2, key);
}

// Checks hands, then price, then whether bank orders are registered, and stops at the first
// failure. What passes is packed into a request whose onConfirm does the sending.
void ChartTradePanel::confirmBankOrder(int side, const std::string& key)
{
    if (!m_symbol)
        return;
    const std::string handsText = m_handsField->getText();
    // Text that is not a number gives 0 and is refused together with zero and negative counts.
    const int64_t hands = std::atoll(handsText.c_str());
    if (handsText.empty() || hands <= 0) {
        showNotice("businessErr_0", kBankNoticeSeconds);
        return;
    }
    const bool market = m_priceField->getOrderMode() == TradePricePanel::kMarketMode;
    const std::string code = m_symbol->code;
    std::string priceText = m_priceField->getText();
    if (market) {
        // A market order shows the live ask or bid in the contract's form: silver loses its
        // decimals by the cast, so 5230.7 becomes "5230", while others are rounded to two, so
        // 23.456 becomes "23.46".
        char text[64];
        const double live = livePrice(side == 1);
        if (BusinessManager::isSilverContract(code))
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(live));
        else
            std::snprintf(text, sizeof text, "%.2lf", live);
        priceText = text;
    } else if (priceText.empty() || std::atof(priceText.c_str()) < kSmallestValue) {
        // A limit without a price would go to the bank as a price of 0.
        showNotice("orderPriceErr", kDemoNoticeSeconds);
        return;
    }
    BankOrders* orders = ChartTradeNeighbours::bankOrders();
    if (!orders) {
        APPLOG(applog::LOG_LEVEL_INFO, "ChartTradePanel: no bank orders yet");
        return;
    }
    // Converted now, so that a limit order sends the price the user saw confirmed. A market order
    // does not use the value.
    const double priceValue = orders->priceToValue(code, priceText, false);

    OrderRequest request;
    request.buy = side == 1;
    request.market = market;
    request.fullKey = m_symbol->fullKey;
    request.price = priceText;
    request.onMainWindow = true;
    request.closeOnBankEvent = true;
    request.text = textWith(key, handsText) + "   " + code;
    request.detail = priceLine(market, priceText);
    // Captures copies and not the panel, because the user may confirm after the symbol has changed
    // or the panel is gone. For the same reason the registry is asked again, as the bank orders
    // may have been unregistered meanwhile. The limit order goes out with close flag 0, which
    // opens a position.
    request.onConfirm = [market, code, hands, side, priceValue] {
        BankOrders* bank = ChartTradeNeighbours::bankOrders();
        if (!bank)
            return;
        if (market)
            bank->sendMarketOrder(code, 0, hands, side);
        else
            bank->sendLimitOrder(code, priceValue, hands, 0, 0, side);
    };
    request.onCancel = [] {};
    openConfirmation(request);
}

// The demo path: hands text, price, then the count against the tag's limit, each able to stop the
// order before the confirmation opens.
void ChartTradePanel::confirmDemoOrder(char side, const std::string& key)
{
    if (!m_symbol)
        return;
    const std::string fullKey = m_symbol->fullKey;
    // Splits at the last dot, so "AB.C.SH" gives code "AB.C" and exchange "SH". A key without a
    // dot leaves both empty.
    const size_t dot = fullKey.rfind('.');
    const std::string code = dot == std::string::npos ? "" : fullKey.substr(0, dot);
    const std::string exchange = dot == std::string::npos ? "" : fullKey.substr(dot + 1);
    DemoHandRules* rules = ChartTradeNeighbours::handRules();
    if (!rules) {
        APPLOG(applog::LOG_LEVEL_INFO, "ChartTradePanel: no rules on hands yet");
        showNotice("laterScreen", kDemoNoticeSeconds);
        return;
    }
    const int tag = rules->getTransactionTypeTag(exchange, code);
    const std::string handsText = m_handsField->getText();
    // True means the text is refused. The tag picks the message, for instance "orderNumberErr_1"
    // for hundredths.
    if (rules->judgeTransactionNumberByTag(handsText, tag)) {
        showNotice("orderNumberErr_" + std::to_string(tag), kDemoNoticeSeconds);
        return;
    }
    const bool market = m_priceField->getOrderMode() == TradePricePanel::kMarketMode;
    // A character, not a number: the cast in sendOrder() passes on the character's code, 48 for
    // '0' and 49 for '1' in ASCII. The side travels the same way.
    const char orderType = market ? '0' : '1';
    const std::string priceText =
        market ? m_symbol->formatPrice(float(livePrice(side == 'B'))) : m_priceField->getText();
    // Applies to market orders as well: without a live quote the formatted price reads as 0 and
    // the order is refused.
    if (priceText.empty() || std::atof(priceText.c_str()) < kSmallestValue) {
        showNotice("orderPriceErr", kDemoNoticeSeconds);
        return;
    }
    const int64_t hands = demoHandsCount(handsText, tag);
    // No notice here, because checkHand() has already shown its own.
    if (!rules->checkHand(hands, tag))
        return;
    // Stored before the user confirms, so a cancelled order still sets the hands the next one
    // starts with.
    rules->setDefaultHands(tag, handsText);

    // With the setting on the confirmation shows the symbol's name, otherwise its code; the order
    // itself carries the code either way.
    const std::string shownName = SettingData::getInstance()->codeOrName.get() ? m_symbol->name : code;
    OrderRequest request;
    request.buy = side == 'B';
    request.market = market;
    request.fullKey = fullKey;
    request.price = priceText;
    request.onMainWindow = true;
    request.closeOnBankEvent = false;
    request.text = textWith(key, rules->formatHands(std::atof(handsText.c_str()))) + "   " + shownName;
    request.detail = priceLine(market, priceText);
    // Everything is captured by value, so the send does not depend on the panel or its current
    // symbol.
    request.onConfirm = [priceText, market, side, fullKey, exchange, code, hands, orderType] {
        double price = std::atof(priceText.c_str());
        // A market order takes the quote of the moment it goes.
        if (market) {
            // Found again by key when the order goes, since the quote may have moved while the
            // confirmation was open. If the symbol is no longer found, the price shown in the
            // confirmation is sent.
            const StockInfo* symbol = StockData::getInstance()->getStockInfo(fullKey);
            if (symbol)
                price = side == 'B' ? symbol->quote.ask : symbol->quote.bid;
        }
        CHandleTransactionMsg::getInstance()->sendOrder(exchange, code, price, hands, uint8_t(side),
                                                        uint8_t(orderType), 0, 0, 0);
    };
    request.onCancel = [] {};
    openConfirmation(request);
}
