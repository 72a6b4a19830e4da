#include "TradePeerFixture.h"

#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/GeneralModule/TradeInputPanel.h"
#include "peers/market/PricePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The quick order panel, whose demo orders go over the trade link of the
// member "trader" to the market peer.
class ChartTradePanelPeerTest : public TradePeerTest {
protected:
    void SetUp() override
    {
        TradePeerTest::SetUp();
        peer.prices().set(kGold, 2000.0, 2000.5);
    }

    // The demo orders the peer received, each with the opcode in front.
    std::vector<std::string> placed()
    {
        std::vector<std::string> orders;
        for (const peers::PeerRequest& request : peer.script().requests("trade/30003"))
            orders.push_back(WireBytes(30003).str() + request.body);
        return orders;
    }
    // The bytes of a demo order of the gold symbol without stops, under the
    // serial that the order carries.
    static std::string goldOrder(const std::string& received, double price, int64_t hands, char side, char kind)
    {
        std::string serial;
        receivedMessage(received).readString(serial);
        return WireBytes(30003)
            .text(serial)
            .text("XAUUSD")
            .text("GOODS")
            .f64(price)
            .i64(hands)
            .u8(uint8_t(side))
            .u8(uint8_t(kind))
            .f64(0)
            .f64(0)
            .i32(0);
    }

    // Opens the confirmation of an order of the panel's symbol and gives it.
    TransactionConfirmation* confirmationOf(bool buy, const std::string& hands, const char* limit)
    {
        panel->getHandsField()->setText(hands);
        if (limit)
            setLimit(limit);
        else
            panel->getPriceField()->setMarketMode(true);
        if (buy)
            panel->onBuyClicked(panel->getBuyButton());
        else
            panel->onSellClicked(panel->getSellButton());
        return TransactionConfirmation::getCurrent();
    }
};

TEST_F(ChartTradePanelPeerTest, EachConfirmedOrderReachesTheDemoEngineOnceAndACancelledOneNever)
{
    trading(kGold, 2000, 2000.5f);

    // A market buy goes at the ask of the moment it is confirmed.
    TransactionConfirmation* confirmation = confirmationOf(true, "2", nullptr);
    ASSERT_NE(confirmation, nullptr);
    symbol(kGold)->quote.ask = 2000.75f;
    press(confirmation, MessagePanel::kRightTag);

    // A cancelled sell goes nowhere; the limit sell after it is the second
    // order the engine sees.
    confirmation = confirmationOf(false, "1", nullptr);
    ASSERT_NE(confirmation, nullptr);
    press(confirmation, MessagePanel::kLeftTag);
    advance(0.1f);
    confirmation = confirmationOf(false, "3", "2100.00");
    ASSERT_NE(confirmation, nullptr);
    press(confirmation, MessagePanel::kRightTag);

    ASSERT_TRUE(framesUntil([&] { return placed().size() >= 2; }));
    const std::vector<std::string> orders = placed();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(hexBytes(orders[0]), hexBytes(goldOrder(orders[0], 2000.75, 2, 'B', '0')));
    EXPECT_EQ(hexBytes(orders[1]), hexBytes(goldOrder(orders[1], 2100, 3, 'S', '1')));

    // The engine took both: the market buy filled, the limit sell waits.
    ASSERT_TRUE(framesUntil([&] {
        bool filled = false;
        bool waiting = false;
        for (const DemoOrderReport& report : tradeFakes.orders.reports) {
            filled = filled || (report.side == 'B' && report.status == DemoOrderReport::kFilled);
            waiting = waiting || (report.side == 'S' && report.status == DemoOrderReport::kNew);
        }
        return filled && waiting;
    }));
    EXPECT_EQ(placed().size(), 2u);
}

}  // namespace
