/*
 * Drives the quantity panel and the price panel of an order form as a user and the quote feed
 * would. Clicks at window points reach the steppers and tabs, quotes are written into a StockInfo
 * and announced by an "updateAdvance" event, and the results are read from labels, frames and
 * colours. The panels stand at fixed places in the scene, so a click point is the panel's corner
 * plus a point inside it. Colours are compared with slots of the current skin.
 */
#include "WidgetFixture.h"

#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TradeInputPanel.h"
#include "Classes/UIModule/GeneralModule/TradePricePanel.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Looks the slot up in the current skin on each call, so that a comparison uses the colours in
// force at that moment.
const Color3B& skin(int slot) { return SkinDataBase::getInstance()->getCurSkinColor()[slot]; }

class TradeInputPanelsTest : public WidgetTest {
protected:
    void TearDown() override
    {
        // The setting lives in a singleton, so an inversion switched on by one test would swap the
        // sides in the next.
        SettingData::getInstance()->inverColor.assign(false);
        // A test may end while a field is still being edited; that editing is closed before the
        // base fixture takes the scene down.
        CCCursorTextField::closeAllIME();
        WidgetTest::TearDown();
    }

    // A 200 x 90 quantity panel with its lower-left corner at (100, 100).
    TradeInputPanel* addQuantity()
    {
        TradeInputPanel* panel = TradeInputPanel::create("ok", "lots", Size(200, 90));
        EXPECT_NE(panel, nullptr);
        panel->setPosition(100, 100);
        scene->addChild(panel);
        return panel;
    }
    // A 200 x 90 price panel with its lower-left corner at (100, 300).
    TradePricePanel* addPrice()
    {
        TradePricePanel* panel = TradePricePanel::create("", "", Size(200, 90));
        EXPECT_NE(panel, nullptr);
        panel->setPosition(100, 300);
        scene->addChild(panel);
        return panel;
    }

    // The world scene's event after a quote of the symbol reached the store.
    void postQuote(const StockInfo& symbol)
    {
        // The event carries the symbol's key but no bid or ask, so a test must write the prices
        // into the StockInfo first. The update is a local and is valid only during the dispatch.
        AdvanceUpdate update{1, symbol.fullKey, 0};
        director->getEventDispatcher()->dispatchCustomEvent(mainView, "updateAdvance", &update);
    }

};

TEST_F(TradeInputPanelsTest, TheQuantityPanelHasATitleAFieldAndTwoSteppers)
{
    TradeInputPanel* panel = addQuantity();
    // Title 28 and body 61 leave one point of the panel's 90 between them.
    EXPECT_TRUE(panel->getTitleBar()->getContentSize().equals(Size(200, 28)));
    EXPECT_TRUE(panel->getTitleBar()->getPosition().equals(Vec2(0, 90)));
    // The title is a key looked up in the language table, while the placeholder below is shown as
    // it was passed.
    EXPECT_EQ(panel->getTitle()->getString(), LanguageDataBase::getText("ok"));
    EXPECT_TRUE(panel->getBodyFrame()->getContentSize().equals(Size(200, 61)));
    CCCursorTextField* field = panel->getTextField();
    // Two steppers 25 wide leave 150 of the 200, and the field takes 148 of that.
    EXPECT_TRUE(field->getDimensions().equals(Size(148, 25)));
    EXPECT_TRUE(field->getPosition().equals(Vec2(100, 0.42f * 61)));
    EXPECT_EQ(field->getLocalZOrder(), 10);
    EXPECT_EQ(field->getPlaceHolder(), "lots");
    EXPECT_TRUE(field->isTouchEnabled());
    EXPECT_TRUE(panel->getAddButton()->getPosition().equals(Vec2(200, 0)));
    EXPECT_TRUE(panel->getAddButton()->getContentSize().equals(Size(25, 61)));
    EXPECT_EQ(static_cast<Label*>(panel->getAddButton()->getChildByName("icon"))->getString(), "+");
    EXPECT_EQ(static_cast<Label*>(panel->getSubtractButton()->getChildByName("icon"))->getString(), "-");
    EXPECT_TRUE(panel->getBodyFrame()->getColor() == skin(8));
    EXPECT_TRUE(panel->getTitle()->getColor() == skin(10));
    EXPECT_TRUE(panel->getAddButton()->getChildByName("icon")->getColor() == skin(10));

    // The panel hands mode, decimals and text on to its field, so they can be read back from
    // either.
    panel->setInputMode(Price);
    panel->setDecimals(2);
    panel->setText("1.5");
    EXPECT_EQ(panel->getText(), "1.5");
    EXPECT_EQ(field->getInputMode(), Price);
    EXPECT_EQ(field->getDecimals(), 2);
}

TEST_F(TradeInputPanelsTest, TheSteppersTellTheOwnerWhichWay)
{
    TradeInputPanel* panel = addQuantity();
    // A stepper pressed before a callback is set does nothing, and the press is not delivered
    // later: the list below starts with the next click.
    click(110, 120);
    std::vector<bool> steps;
    panel->stepCallback = [&](bool up) { steps.push_back(up); };
    // 290 is 190 inside the panel, within the right stepper's 175 to 200, and reports true for up.
    // 110 is 10 inside, on the left stepper, and reports false.
    click(290, 120);
    click(110, 120);
    EXPECT_EQ(steps, (std::vector<bool>{true, false}));

    // Disabling reaches the steppers as well as the field, so the third click adds no step.
    panel->setEnabled(false);
    EXPECT_FALSE(panel->getTextField()->isTouchEnabled());
    click(290, 120);
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(TradeInputPanelsTest, TheCoverIsMadeOnceInTheCoverColour)
{
    TradeInputPanel* panel = addQuantity();
    // The cover does not exist until the first showCover, so callers of getCover must expect null.
    EXPECT_EQ(panel->getCover(), nullptr);
    panel->showCover();
    Scale9Sprite* cover = panel->getCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(cover->getColor() == skin(7));
    EXPECT_EQ(cover->getOpacity(), 150);
    EXPECT_TRUE(cover->getContentSize().equals(Size(192, 34)));
    EXPECT_TRUE(cover->getPosition().equals(Vec2(100, 29)));
    // A second call shows the same sprite again instead of stacking another translucent one, which
    // would darken the field further.
    panel->showCover();
    EXPECT_EQ(panel->getCover(), cover);
}

TEST_F(TradeInputPanelsTest, ThePricePanelStartsAtTheMarketPriceWithoutQuotes)
{
    TradePricePanel* panel = addPrice();
    EXPECT_EQ(panel->getOrderMode(), TradePricePanel::kMarketMode);
    EXPECT_TRUE(panel->getAskFrame()->isVisible());
    EXPECT_TRUE(panel->getBidFrame()->isVisible());
    EXPECT_FALSE(panel->getInputFrame()->isVisible());
    EXPECT_FALSE(panel->getTextField()->isVisible());
    EXPECT_EQ(panel->getAskLabel()->getString(), "--");
    EXPECT_EQ(panel->getBidLabel()->getString(), "--");
    // The ask frame lies above the bid frame, each half of what the tabs
    // leave.
    EXPECT_TRUE(panel->getAskFrame()->getPosition().equals(Vec2(0, 31)));
    // The tabs' 28 leave 62 of the 90, so a half is 31: the ask frame starts there, and the bid
    // frame is one point lower than its half.
    EXPECT_TRUE(panel->getBidFrame()->getContentSize().equals(Size(200, 30)));
    // Slot 4 marks the chosen tab and slot 10 the other one.
    EXPECT_TRUE(panel->getMarketTab()->getChildByName("tips")->getColor() == skin(4));
    EXPECT_TRUE(panel->getLimitTab()->getChildByName("tips")->getColor() == skin(10));
}

TEST_F(TradeInputPanelsTest, TheLimitTabStartsEditingThePriceAndTheMarketTabEndsIt)
{
    TradePricePanel* panel = addPrice();
    // The limit tab is the right half of the top 28 points.
    click(250, 380);
    // The click was at (150, 80) inside the panel: right of the middle at 100 and above 62, where
    // the tabs begin.
    EXPECT_EQ(panel->getOrderMode(), TradePricePanel::kLimitMode);
    // Choosing the tab opens the field for typing at once, without a click on the field itself.
    EXPECT_TRUE(panel->getTextField()->isAttachWithIME());
    EXPECT_TRUE(panel->getInputFrame()->isVisible());
    EXPECT_FALSE(panel->getAskFrame()->isVisible());
    EXPECT_TRUE(panel->getLimitTab()->getChildByName("tips")->getColor() == skin(4));
    EXPECT_TRUE(panel->getMarketTab()->getChildByName("tips")->getColor() == skin(10));
    // The cover is shown here so that the market tab has something to hide below.
    panel->showCover();
    EXPECT_TRUE(panel->getCover()->isVisible());

    click(150, 380);
    EXPECT_EQ(panel->getOrderMode(), TradePricePanel::kMarketMode);
    // Going back to the market price must end the typing too, or keys would still go to a hidden
    // field.
    EXPECT_FALSE(panel->getTextField()->isAttachWithIME());
    EXPECT_FALSE(panel->getTextField()->isTouchEnabled());
    EXPECT_FALSE(panel->getCover()->isVisible());
}

TEST_F(TradeInputPanelsTest, OnlyTheChosenSymbolsQuotesShow)
{
    TradePricePanel* panel = addPrice();
    StockInfo gold("SGE", "Gold", "AU", "1", 0);
    gold.decimals = 2;
    StockInfo silver("SGE", "Silver", "AG", "1", 1);
    // The panel gets a pointer, so prices written into gold afterwards are what it shows at gold's
    // next event.
    panel->setStock(&gold);
    silver.quote.bid = 5.5f;
    postQuote(silver);
    // An event without an update is ignored.
    director->getEventDispatcher()->dispatchCustomEvent(mainView, "updateAdvance", nullptr);
    EXPECT_EQ(panel->getBidLabel()->getString(), "--");
    gold.quote.bid = 380.125f;
    gold.quote.ask = 380.5f;
    postQuote(gold);
    // 380.125 is exact in a float and lies halfway between two texts of two decimals; the expected
    // one is the even 380.12, not 380.13.
    EXPECT_EQ(panel->getBidLabel()->getString(), "380.12");
    EXPECT_EQ(panel->getAskLabel()->getString(), "380.50");
}

// The labels change with the symbol at once, not at its next quote: a
// symbol without a side's price shows none, not the symbol's before.
TEST_F(TradeInputPanelsTest, ANewSymbolShowsItsOwnPricesAtOnce)
{
    TradePricePanel* panel = addPrice();
    StockInfo gold("SGE", "Gold", "AU", "1", 0);
    gold.decimals = 2;
    gold.quote.bid = 380.125f;
    gold.quote.ask = 380.5f;
    StockInfo silver("SGE", "Silver", "AG", "1", 1);
    // Only the last price is set, and it does not stand in for a missing bid or ask.
    silver.quote.last = 5.5f;
    panel->setStock(&gold);
    EXPECT_EQ(panel->getBidLabel()->getString(), "380.12");
    EXPECT_EQ(panel->getAskLabel()->getString(), "380.50");
    panel->setStock(&silver);
    EXPECT_EQ(panel->getBidLabel()->getString(), "--");
    EXPECT_EQ(panel->getAskLabel()->getString(), "--");
}

TEST_F(TradeInputPanelsTest, TwoHighlightsTakeTwoResets)
{
    TradePricePanel* panel = addPrice();
    // Highlights are counted. Two calls need two resets, so an earlier highlight's reset does not
    // end a later one: the frame keeps slot 1 after the first reset and returns to slot 8 after
    // the second.
    panel->highlightSide(TradePricePanel::kAskSide);
    panel->highlightSide(TradePricePanel::kAskSide);
    EXPECT_TRUE(panel->getAskFrame()->getColor() == skin(1));
    EXPECT_TRUE(panel->getAskLabel()->getColor() == Color3B::WHITE);
    panel->highlightSide(TradePricePanel::kNoSide);
    EXPECT_TRUE(panel->getAskFrame()->getColor() == skin(1));
    panel->highlightSide(TradePricePanel::kNoSide);
    EXPECT_TRUE(panel->getAskFrame()->getColor() == skin(8));
    EXPECT_TRUE(panel->getAskLabel()->getColor() == skin(5));

    panel->highlightSide(TradePricePanel::kBidSide);
    EXPECT_TRUE(panel->getBidFrame()->getColor() == skin(2));
    EXPECT_TRUE(panel->getAskFrame()->getColor() == skin(8));
    StockInfo gold("SGE", "Gold", "AU", "1", 0);
    // Choosing a symbol drops the highlight and its count at once, without a reset call.
    panel->setStock(&gold);
    EXPECT_TRUE(panel->getBidFrame()->getColor() == skin(8));
    EXPECT_EQ(panel->getHighlightCount(), 0);
}

TEST_F(TradeInputPanelsTest, InvertedColoursSwapTheSides)
{
    TradePricePanel* panel = addPrice();
    // Switched after the panel was made: the setting is read when a side is highlighted. Ask then
    // takes slot 2 and bid slot 1, the reverse of the test above.
    SettingData::getInstance()->inverColor.assign(true);
    panel->highlightSide(TradePricePanel::kAskSide);
    EXPECT_TRUE(panel->getAskFrame()->getColor() == skin(2));
    panel->highlightSide(TradePricePanel::kBidSide);
    EXPECT_TRUE(panel->getBidFrame()->getColor() == skin(1));
}

}  // namespace
