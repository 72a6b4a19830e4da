// The price-alert line on the K-line view of a gold pane: placing it as a
// one-sided alert, its colours, moving and releasing it, the triggered
// state, its hover band, deleting it, and the manager's lines that follow
// the alert store.

#include "DrawingToolsFixture.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/NetModule/WarnMessages.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingWarning.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindMessagePanel.h"
#include "engine/scene/Label.h"
#include "netcore/MsgPacket.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// Checks price-alert lines in both directions between the user, the manager and the alert store.
// Presses and drags go in through the manager, and the alert records they cause are caught at the
// sender of WarnMessages and decoded into a list. In the other direction, alerts put into the
// store or handed to the manager make, move, trigger or remove lines. The store, the user data and
// the sender are singletons, so set-up and teardown both reset them. The manager works on the
// pane's own K-line view, not on the fixture's.
constexpr int64_t kUnset = WarnInfo::kPriceUnset;

// An alert operation as sent: the operation and the record, or the ids of
// a deletion.
struct Sent {
    uint16_t operation = 0;
    WarnInfo alert;
    std::vector<uint32_t> ids;
};

class DrawingWarningTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        UserData::getInstance()->setLoginType(0);
        UserData::getInstance()->setUserId(42);
        store->clearWarnings();
        // The first two bytes of the message are skipped, so that the copy begins at the operation
        // id. The lambda holds this test object, which is why teardown has to take the sender out
        // again.
        WarnMessages::getInstance()->setSender([this](const MsgPacket& message) {
            MsgPacket copy;
            copy.setBounded(false);
            copy.loadBytes(message.data() + 2, message.length() - 2);
            Sent sent;
            copy.readUInt16(sent.operation);
            if (sent.operation == WarnMessages::kDeleteAlerts) {
                uint32_t user = 0;
                uint16_t count = 0;
                copy.readUInt32(user).readUInt16(count);
                // The count comes before the ids in the message, so the list gets its size first
                // and the loop then reads exactly that many.
                sent.ids.resize(count);
                for (uint32_t& id : sent.ids)
                    copy.readUInt32(id);
            } else {
                sent.alert.readFrom(copy);
            }
            messages.push_back(sent);
            return true;
        });
        pane = ChartWindow::create("", "", Size(1000, 500));
        scene->addChild(pane);
        pane->setStock(StockData::getInstance()->getStockInfo(kGold), false);
        lineView = pane->getKLineView();
        ASSERT_NE(lineView, nullptr);
        lineView->setMinutesPerBar(kMinutes);
        // The pane brings a view of its own, so the fixture's bars, size and zoom have to be given
        // again here.
        lineView->setNodes(&nodes);
        lineView->setViewSize(1000, 500);
        lineView->showView();
        lineView->setZoom(6, lineView->getVerticalScale());
        lineView->applyZoom(nullptr);
        lineView->scrollToFraction(0.5f);
        lineView->setNeedsRedraw();
        scheduler()->update(1.0f / 60);
        // The view fills its visible bars while frames run. The cases turn prices into points on
        // this view, so they wait until it has some.
        ASSERT_TRUE(framesUntil([&] { return !lineView->getVisibleNodes().empty(); }));
        tools.reset(DrawingToolManager::create(lineView, pane));
        ASSERT_NE(tools, nullptr);
        tools->setPeriodKey(kMinutes);
        // This has to follow the base set-up, which takes every tool type out.
        DrawingToolTypes::setMaker(DRAW_PRICE_ALERT, [] { return new DrawingWarning; });
    }

    void TearDown() override
    {
        // The manager was created with the pane and its view, so it goes before the pane leaves
        // the scene.
        tools.reset();
        DrawingToolTypes::setMaker(DRAW_PRICE_ALERT, nullptr);
        WarnMessages::getInstance()->setSender(nullptr);
        store->clearWarnings();
        UserData::getInstance()->setLoginType(0);
        pane->removeFromParent();
        DrawingToolsTest::TearDown();
    }

    // The newest bar's close is the last price: 140.
    static constexpr float kLast = 140;

    // Bar 20 only supplies an x among the bars; the cases differ in the price.
    Vec2 priceAt(float price) const { return lineView->pointOfBar(20, price); }
    // A line placed by the user at the price.
    DrawingWarning* placeAt(float price)
    {
        if (!tools->startDrawing(DRAW_PRICE_ALERT))
            return nullptr;
        // The cast holds because the maker installed for this type returns a DrawingWarning. One
        // press and release completes the line, where a segment needs two presses.
        auto* line = static_cast<DrawingWarning*>(tools->getCurrentTool());
        tools->onMouseDown(priceAt(price));
        tools->onMouseUp(priceAt(price));
        return line;
    }
    // Prices are given as on the wire, in millionths: 150000000 is 150. An unset side is kUnset
    // for more and -kUnset for less.
    static WarnInfo alertOf(uint32_t id, int64_t more, int64_t less, uint8_t state = 0)
    {
        WarnInfo alert;
        alert.warnId = id;
        alert.userId = 42;
        alert.code = kGold;
        alert.more = more;
        alert.less = less;
        alert.state = state;
        alert.updatePrices();
        return alert;
    }
    std::string newestNotice() const
    {
        if (!RemindManagerPanel::exists() || RemindManagerPanel::getInstance()->getReminds().empty())
            return std::string();
        // The newest notification may be of another panel type or have no body. Either gives an
        // empty string, so a text search fails instead of reading through a null pointer.
        auto* message = dynamic_cast<RemindMessagePanel*>(RemindManagerPanel::getInstance()->getReminds().back());
        return message != nullptr && message->getBody() != nullptr ? message->getBody()->getString() : std::string();
    }

    FavoritesData* store = FavoritesData::getInstance();
    ChartWindow* pane = nullptr;
    DrawingKLine* lineView = nullptr;
    std::vector<Sent> messages;
};

}  // namespace

TEST_F(DrawingWarningTest, WirePricesAreRoundedToTheSymbolsDecimalsFirst)
{
    struct Case {
        float price;
        int decimals;
        int64_t wire;
    };
    // Rounding comes before scaling: 1.234567 with 3 decimals becomes 1.235 and then 1235000, not
    // 1234567. It also removes float noise, as 1800.55f really holds about 1800.55005.
    for (const Case& c : {Case{1800.55f, 2, 1800550000}, Case{1800.5f, 2, 1800500000}, Case{1.23456f, 5, 1234560},
                          Case{1.234567f, 3, 1235000}, Case{0.000123f, 8, 123}, Case{99.9f, 0, 100000000}})
        EXPECT_EQ(DrawingWarning::wirePrice(c.price, c.decimals), c.wire) << c.price;
}

TEST_F(DrawingWarningTest, ALineAboveTheLastPriceIsAnUpperAlertAndBelowALowerOne)
{
    struct Case {
        float price;
        bool inverted;
        bool upper;
        int colour;
    };
    // With the last price at 140, 150 is an upper alert and 130 a lower one. Colour 0 marks an
    // upper and 3 a lower line; inversion swaps the colours but never the side.
    const Case cases[] = {{150, false, true, 0}, {130, false, false, 3}, {150, true, true, 3}, {130, true, false, 0}};
    for (const Case& c : cases) {
        pane->setColourSwapped(c.inverted);
        // Deleting the previous case's line sent a deletion, which must not count towards the
        // single message expected below.
        messages.clear();
        DrawingWarning* line = placeAt(c.price);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isValid());
        EXPECT_FALSE(line->isSaveable());
        EXPECT_EQ(line->isUpper(), c.upper) << c.price;
        EXPECT_EQ(line->getColorIndex(), c.colour) << c.price << " inverted " << c.inverted;
        // The bars run from 0 to 39 with a close of 101 + i, so the last one closes at 140.
        EXPECT_NEAR(line->getReferencePrice(), kLast, 0.001f);
        ASSERT_EQ(messages.size(), 1u);
        const WarnInfo& sent = messages[0].alert;
        EXPECT_EQ(messages[0].operation, WarnMessages::kSetAlert);
        EXPECT_EQ(sent.code, kGold);
        EXPECT_EQ(sent.userId, 42u);
        EXPECT_EQ(sent.warnId, line->getAlertId());
        // The press goes through view coordinates and may not give back exactly the price asked
        // for, so the expected value comes from the price that the line holds.
        const int64_t wire = DrawingWarning::wirePrice(line->getPoints()[0].price, 2);
        // One side carries the price and the other its own unset mark, which has opposite signs:
        // kUnset for more, -kUnset for less.
        EXPECT_EQ(sent.more, c.upper ? wire : kUnset);
        EXPECT_EQ(sent.less, c.upper ? -kUnset : wire);
        EXPECT_NE(store->findWarning(line->getAlertId()), nullptr) << "the store keeps it";
        EXPECT_NE(newestNotice().find(c.upper ? "rises" : "falls"), std::string::npos) << newestNotice();
        EXPECT_NE(newestNotice().find(std::string("(") + kGold + ") "), std::string::npos);
        char price[32];
        std::snprintf(price, sizeof price, "%.2f", double(line->getPoints()[0].price));
        EXPECT_EQ(line->getPriceLabel()->getString(), price);
        EXPECT_NE(newestNotice().find(price), std::string::npos);
        tools->deleteTool(line);
    }
}

TEST_F(DrawingWarningTest, AVisitorIsRefusedBeforeAnyAlertIsKept)
{
    UserData::getInstance()->setLoginType(1);
    DrawingWarning* line = placeAt(150);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(store->getWarnings().empty());
    // No alert record was made for the refused line, so its id stays 0.
    EXPECT_EQ(line->getAlertId(), 0u);
}

TEST_F(DrawingWarningTest, AMovedLineSendsItsNewSideAndAReleaseInPlaceNothing)
{
    DrawingWarning* line = placeAt(150);
    ASSERT_NE(line, nullptr);
    // Placing the line already sent one message; clearing it leaves only what the release sends.
    messages.clear();
    // Pressed on its point and released without a move.
    tools->onMouseDown(line->getPoints()[0].position);
    tools->onMouseUp(line->getPoints()[0].position);
    EXPECT_TRUE(messages.empty());

    // Dragged below the last price: a lower alert.
    tools->onMouseDown(line->getPoints()[0].position);
    // The press must have taken hold of the point, or the drag that follows would not move the
    // line.
    ASSERT_NE(line->getDraggedPoint(), nullptr);
    tools->onDrag(priceAt(120));
    tools->onMouseUp(priceAt(120));
    // The drag and the release together send one message, and it carries the line's existing id,
    // so the alert is changed rather than added.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(line->isUpper());
    EXPECT_EQ(line->getColorIndex(), 3);
    EXPECT_EQ(messages[0].alert.warnId, line->getAlertId());
    EXPECT_EQ(messages[0].alert.more, kUnset);
    EXPECT_EQ(messages[0].alert.less, DrawingWarning::wirePrice(line->getPoints()[0].price, 2));
    EXPECT_EQ(store->getWarnings().size(), 1u) << "the same alert, changed";
}

TEST_F(DrawingWarningTest, ATriggeredLineIsGreyAndADragSendsItAgain)
{
    store->addWarning(alertOf(7, 150000000, -kUnset));
    tools->initWarn();
    ASSERT_EQ(tools->getTools().size(), 1u);
    auto* line = static_cast<DrawingWarning*>(tools->getTools()[0]);
    EXPECT_TRUE(line->isUpper());
    EXPECT_NEAR(line->getPoints()[0].price, 150, 0.001f);
    EXPECT_EQ(line->getColorIndex(), 0);
    // The id picks the line. The record's state is 0 and its prices are 0, so it is the call
    // itself that marks the line as triggered.
    tools->triggerWarn(alertOf(7, 0, 0));
    EXPECT_TRUE(line->isTriggered());
    EXPECT_EQ(line->getColorIndex(), DrawingWarning::kTriggeredColor);
    pane->setColourSwapped(true);
    tools->setColorInverted(true);
    EXPECT_EQ(line->getColorIndex(), DrawingWarning::kTriggeredColor) << "inversion leaves a triggered line grey";

    tools->onMouseDown(line->getPoints()[0].position);
    // 155 is still above 140, so the side stays upper, while the move ends the triggered state and
    // sends alert 7 again with state 0.
    tools->onDrag(priceAt(155));
    tools->onMouseUp(priceAt(155));
    EXPECT_FALSE(line->isTriggered());
    EXPECT_EQ(line->getColorIndex(), 3) << "an upper alert, inverted";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].alert.warnId, 7u);
    EXPECT_EQ(messages[0].alert.state, 0);
}

TEST_F(DrawingWarningTest, TheHoverBandIs120UnitsWideAtEveryScale)
{
    store->addWarning(alertOf(3, -kUnset, 130000000));
    tools->initWarn();
    auto* line = static_cast<DrawingWarning*>(tools->getTools()[0]);
    const float width = lineView->getContentSize().width;
    const float y = line->getPoints()[0].position.y;
    EXPECT_NEAR(line->getLineEnd().x, width - 80, 0.01f);
    EXPECT_NEAR(line->getPoints()[0].position.x, width - 110, 0.01f);
    for (float scale : {1.0f, 2.0f}) {
        Quorvan::UIScale = scale;
        struct Case {
            float x, dy;
            bool hovered;
        };
        // The band runs from 120 left of the right edge up to, but not including, the edge itself.
        // Its width ignores the scale, but its half height is 16 times the scale: at scale 2 an
        // offset of 31.8 hits and 32.2 misses.
        for (const Case& c : {Case{width - 119, 0, true}, Case{width - 121, 0, false}, Case{width - 1, 0, true},
                              Case{width, 0, false}, Case{width - 50, 15.9f * scale, true},
                              Case{width - 50, 16.1f * scale, false}}) {
            EXPECT_EQ(line->hoverTest(Vec2(c.x, y + c.dy)), c.hovered) << scale << " " << c.x << " " << c.dy;
            // A missing close button counts as hidden. Hovering shows it in place of the alert
            // icon and lifts the label panel from order 10 to 999.
            EXPECT_EQ(line->getCloseButtonOfPanel() != nullptr && line->getCloseButtonOfPanel()->isVisible(),
                      c.hovered);
            EXPECT_EQ(line->getAlertIcon()->isVisible(), !c.hovered);
            EXPECT_EQ(line->getLabelPanel()->getLocalZOrder(), c.hovered ? 999 : 10);
        }
    }
    // The scale is global, so it is put back for the cases that run later.
    Quorvan::UIScale = 1;
}

TEST_F(DrawingWarningTest, DeletingALineDeletesItsAlertOnlyWhenTheStoreHoldsIt)
{
    store->addWarning(alertOf(5, 150000000, -kUnset));
    tools->initWarn();
    // This alert goes to the manager only and never into the store, which is what makes its line
    // the unknown one below.
    tools->updateWarn(alertOf(6, 145000000, -kUnset));
    ASSERT_EQ(tools->getTools().size(), 2u) << "an alert the store did not hold gets its line too";
    auto* kept = static_cast<DrawingWarning*>(tools->getTools()[0]);
    auto* unknown = static_cast<DrawingWarning*>(tools->getTools()[1]);
    EXPECT_TRUE(tools->deleteTool(unknown));
    EXPECT_TRUE(messages.empty());
    kept->btnCallback(kept->getCloseButtonOfPanel());
    // The button's callback leaves the line in the list, since the manager still finds it here;
    // the two calls together send a single deletion.
    EXPECT_TRUE(tools->deleteTool(kept));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].operation, WarnMessages::kDeleteAlerts);
    EXPECT_EQ(messages[0].ids, std::vector<uint32_t>{5});
    EXPECT_TRUE(tools->getPendingUploads().empty()) << "alert lines never wait for upload";
}

TEST_F(DrawingWarningTest, TheStoreMovesRemovesAndClearsTheLines)
{
    store->addWarning(alertOf(8, 150000000, -kUnset));
    store->addWarning(alertOf(9, -kUnset, 120000000));
    tools->initWarn();
    tools->initWarn();
    ASSERT_EQ(tools->getTools().size(), 2u) << "made once";
    // The known id changes the line in place: 125000000 on the less side turns it into a lower
    // alert at 125, and state 1 makes it triggered.
    tools->updateWarn(alertOf(8, -kUnset, 125000000, 1));
    auto* line = static_cast<DrawingWarning*>(tools->getTools()[0]);
    EXPECT_FALSE(line->isUpper());
    EXPECT_NEAR(line->getPoints()[0].price, 125, 0.001f);
    EXPECT_TRUE(line->isTriggered());
    EXPECT_EQ(line->getPriceLabel()->getString(), "125.00");
    tools->removeWarn(8);
    // No line has id 99, so this call changes nothing.
    tools->removeWarn(99);
    ASSERT_EQ(tools->getTools().size(), 1u);
    tools->removeDrawToolByType(DRAW_PRICE_ALERT);
    EXPECT_TRUE(tools->getTools().empty());
    EXPECT_TRUE(messages.empty()) << "lines removed with their alerts leave the alerts alone";
}
