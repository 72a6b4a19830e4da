// The chart menu: its items, their checks and enabled states for each kind
// of pane, and what each handler does with the pane it was shown for.

#include "ChartFixture.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/ChartPopuMenu.h"
#include "Classes/UIModule/ChartWindow/PriceAlertLimit.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;

// Each test gets a new menu on the popup layer. The tests call the handlers directly with an item,
// so a handler also runs for an item that is disabled or while no pane is bound.
class ChartPopuMenuTest : public ChartTest {
protected:
    void SetUp() override
    {
        // The base comes first because the scene used below is inherited from it.
        ChartTest::SetUp();
        layer = PopupLayer::getInstance();
        scene->addChild(layer);
        menu = ChartPopuMenu::create(Size(200, 36));
        ASSERT_NE(menu, nullptr);
        layer->addChild(menu, PopupLayer::kChartMenuZOrder);
    }

    // The settings, the window templates and the login type live in singletons that outlast the
    // test. They are reset here so that a visitor login or a stored template does not leak into
    // the next test.
    void TearDown() override
    {
        menu->removeFromParent();
        SettingData::getInstance()->initItems();
        SettingData::getInstance()->clearWindowTemplates();
        UserData::getInstance()->setLoginType(0);
        ChartTest::TearDown();
    }

    // Gives a pane that shows the symbol, is in use and is laid out at 800 x 500. Several tests
    // rely on it starting at period 1 and check later switches against that.
    ChartWindow* paneOf(const char* code)
    {
        ChartWindow* pane = newPane();
        pane->setStock(symbol(code), false);
        pane->setInUse(true);
        pane->layoutChildren(800, 500);
        return pane;
    }

    // A missing key is only recorded as a failure and null is still returned, so callers that use
    // the result at once must pass a key the menu holds.
    PopuMenuItem* item(const std::string& key) const
    {
        PopuMenuItem* found = menu->findItem(key);
        EXPECT_NE(found, nullptr) << key;
        return found;
    }
    // A missing sub menu and a missing row both end as null with one message, which names both
    // keys.
    PopuMenuItem* subItem(const std::string& menuKey, const std::string& key) const
    {
        PopuMenu* sub = menu->getSubMenu(menuKey);
        PopuMenuItem* found = sub != nullptr ? sub->findItem(key) : nullptr;
        EXPECT_NE(found, nullptr) << menuKey << " " << key;
        return found;
    }

    PopupLayer* layer = nullptr;
    ChartPopuMenu* menu = nullptr;
};

TEST_F(ChartPopuMenuTest, ItHoldsThirteenItemsAndFourSubMenus)
{
    std::vector<std::string> keys;
    for (PopuMenuItem* row : menu->getItems())
        keys.push_back(row->getKey());
    // Comparing whole vectors checks the order of the rows as well as their keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"addCustom", "transaction", "contractInformation", "marketForecast",
                                              "cycle", "superimposVariety", "earlyWarning", "windowTemplate",
                                              "trackingCross", "autoZoomView", "showTradeLight", "customKlineColor",
                                              "gotoDate"}));
    struct Sub {
        const char* key;
        float width;
        size_t rows;
    };
    // Each of these keys is also the key of a row in the main list; the same key finds the row and
    // the sub menu it opens.
    for (const Sub& sub : {Sub{"cycle", 150, 9}, Sub{"superimposVariety", 160, 2}, Sub{"earlyWarning", 170, 2},
                           Sub{"windowTemplate", 200, 4}}) {
        PopuMenu* child = menu->getSubMenu(sub.key);
        ASSERT_NE(child, nullptr) << sub.key;
        EXPECT_EQ(child->getItemSize(), Size(sub.width, 36)) << sub.key;
        EXPECT_EQ(child->getItems().size(), sub.rows) << sub.key;
    }
    // The tag of a period row is the period number itself, here 9 for "timeType9".
    EXPECT_EQ(subItem("cycle", "timeType9")->getTag(), 9);
    EXPECT_EQ(subItem("windowTemplate", "aplicationWindowTemplate")->getTag(), 16);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(ChartPopuMenuTest, ItsEnabledStatesFollowThePaneKind)
{
    struct Case {
        const char* name;
        const char* code;
        bool visitor;
        int period;
        bool transaction;
        bool tradeLight;
        bool gotoDate;
    };
    // The first row is the base, and each later row changes one input and loses one item: a
    // visitor loses the trade light, time-sharing loses the jump to a date, and an untradeable
    // symbol loses the transaction. A visitor still has the transaction item enabled.
    const Case cases[] = {
        {"a demo symbol", "XAUUSD.GOODS", false, 1, true, true, true},
        {"a visitor's", "XAUUSD.GOODS", true, 1, true, false, true},
        {"time-sharing", "XAUUSD.GOODS", false, ChartPeriods::kTimeSharing, true, true, false},
        {"not tradeable", "DXY.NYF", false, 1, false, false, true},
    };
    for (const Case& c : cases) {
        // The login type is set before the menu is shown, because the states are read after
        // showForWindow.
        UserData::getInstance()->setLoginType(c.visitor ? 1 : 0);
        ChartWindow* pane = paneOf(c.code);
        pane->changePeriod(c.period, false);
        menu->showForWindow(pane, Vec2(100, 300));
        EXPECT_TRUE(menu->isVisible()) << c.name;
        EXPECT_EQ(item("transaction")->isEnabled(), c.transaction) << c.name;
        EXPECT_EQ(item("showTradeLight")->isEnabled(), c.tradeLight) << c.name;
        EXPECT_EQ(item("gotoDate")->isEnabled(), c.gotoDate) << c.name;
        for (const char* always : {"addCustom", "contractInformation", "marketForecast", "cycle", "trackingCross",
                                   "autoZoomView", "customKlineColor"})
            EXPECT_TRUE(item(always)->isEnabled()) << c.name << " " << always;
        // The pane goes away with its case, so the next case is not run beside a leftover one.
        menu->hideMenu(false);
        pane->removeFromParent();
    }
}

TEST_F(ChartPopuMenuTest, ItsChecksFollowThePaneAndTheSettings)
{
    ChartWindow* pane = paneOf("XAUUSD.GOODS");
    SettingData* settings = SettingData::getInstance();
    // On comes before off, so each tick has to be set and then cleared again; a menu that only
    // ever added ticks would fail the second round.
    for (const bool on : {true, false}) {
        if (on)
            FavoritesData::getInstance()->addFavorites(symbol("XAUUSD.GOODS"), false);
        else
            FavoritesData::getInstance()->removeFavorites(symbol("XAUUSD.GOODS"), false, false);
        settings->mCross.set(on);
        settings->showTradeLight.set(on);
        // This tick comes from the pane's own K line view, not from the settings: it is expected
        // after a stretch of -1 and gone after one of 1.5.
        pane->getKLineView()->stretchVertically(on ? -1 : 1.5f);
        // The menu is shown again after the changes, since showing it is what brings the ticks up
        // to date here.
        menu->showForWindow(pane, Vec2(100, 300));
        EXPECT_EQ(item("addCustom")->isTicked(), on);
        EXPECT_EQ(item("trackingCross")->isTicked(), on);
        EXPECT_EQ(item("showTradeLight")->isTicked(), on);
        EXPECT_EQ(item("autoZoomView")->isTicked(), on);
    }
    // No period is marked as the current one.
    for (PopuMenuItem* period : menu->getSubMenu("cycle")->getItems())
        EXPECT_FALSE(period->isTicked()) << period->getKey();
}

TEST_F(ChartPopuMenuTest, TheDimmerLiesUnderTheMenuWhileItShows)
{
    ChartWindow* pane = paneOf("XAUUSD.GOODS");
    menu->showForWindow(pane, Vec2(100, 300));
    EXPECT_TRUE(layer->getDimmer()->isVisible());
    // One step below the menu in the z order, so the dimmer covers what lies behind while the menu
    // stays on top of it.
    EXPECT_EQ(layer->getDimmer()->getLocalZOrder(), PopupLayer::kChartMenuZOrder - 1);
    menu->hideMenu(false);
    EXPECT_FALSE(layer->getDimmer()->isVisible());
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(ChartPopuMenuTest, ACopiedLayoutCanBeEnteredIntoAnotherPane)
{
    ChartWindow* source = paneOf("XAUUSD.GOODS");
    // Period 5 and chart type 1 differ from what the target starts with, so finding them there
    // later proves that the layout was carried over.
    source->changePeriod(5, false);
    source->setChartType(1);
    ChartWindow* target = paneOf("EURUSD.FXCM");

    menu->showForWindow(target, Vec2(100, 300));
    EXPECT_FALSE(subItem("windowTemplate", "enterLayout")->isEnabled());
    // The call bypasses the disabled state, so the handler itself must cope with having no copied
    // layout: the target stays at period 1.
    menu->onMenuItem(subItem("windowTemplate", "enterLayout"));
    EXPECT_EQ(target->getChartPeriod(), 1) << "nothing to enter yet";

    menu->showForWindow(source, Vec2(100, 300));
    menu->onMenuItem(subItem("windowTemplate", "copyLayout"));
    EXPECT_TRUE(menu->isTemplateCopied());
    EXPECT_EQ(menu->getChartWindow(), nullptr) << "unbound after the item";

    // Copying has unbound the source, so the target must be bound by a new show. The copied layout
    // is kept by the menu and survives the change of pane.
    menu->showForWindow(target, Vec2(100, 300));
    EXPECT_TRUE(subItem("windowTemplate", "enterLayout")->isEnabled());
    menu->onMenuItem(subItem("windowTemplate", "enterLayout"));
    EXPECT_EQ(target->getChartPeriod(), 5);
    EXPECT_EQ(target->getChartType(), 1);
    EXPECT_EQ(target->getCode(), "EURUSD.FXCM") << "the layout, not the symbol";
}

TEST_F(ChartPopuMenuTest, StoredWindowTemplatesEnableTheirItem)
{
    ChartWindow* pane = paneOf("XAUUSD.GOODS");
    menu->showForWindow(pane, Vec2(100, 300));
    EXPECT_FALSE(subItem("windowTemplate", "aplicationWindowTemplate")->isEnabled());
    // The rest of the test depends on the template being stored. The menu is then shown a second
    // time, and the item must have become enabled.
    ASSERT_TRUE(SettingData::getInstance()->addWindowTemplate("mine", pane, true, false));
    menu->showForWindow(pane, Vec2(100, 300));
    EXPECT_TRUE(subItem("windowTemplate", "aplicationWindowTemplate")->isEnabled());
}

TEST_F(ChartPopuMenuTest, TheCurrentPeriodDoesNothingAnotherSwitchesThePane)
{
    ChartWindow* pane = paneOf("XAUUSD.GOODS");
    FakeDrawingTools& tools = parts->toolsOf(pane);
    // Creating the pane may already have recorded calls; clearing them leaves only those the menu
    // causes.
    tools.calls.clear();
    menu->showForWindow(pane, Vec2(100, 300));
    // Choosing the shown period saves nothing, but it still unbinds the pane, just as a real
    // switch does.
    menu->onPeriodItem(subItem("cycle", "timeType1"));
    EXPECT_TRUE(tools.calls.empty()) << "no save";
    EXPECT_EQ(pane->getChartPeriod(), 1);
    EXPECT_EQ(menu->getChartWindow(), nullptr);

    // The pane was unbound by the pick before, so the same item that switches to period 4 further
    // down has no effect here.
    menu->onPeriodItem(subItem("cycle", "timeType4"));
    EXPECT_EQ(pane->getChartPeriod(), 1) << "unbound: nothing";
    menu->showForWindow(pane, Vec2(100, 300));
    menu->onPeriodItem(subItem("cycle", "timeType4"));
    EXPECT_EQ(pane->getChartPeriod(), 4);
    // Exactly one save is expected for the one real switch; the two picks before it added none.
    EXPECT_EQ(tools.calls, std::vector<std::string>{"save server"});
}

TEST_F(ChartPopuMenuTest, LeavingTimeSharingByTheMenuBringsTheIndicatorsBack)
{
    ChartWindow* pane = paneOf("XAUUSD.GOODS");
    // The indicator is added before the pane goes to time-sharing, so the one found at the end
    // must have come through the switch there and back.
    ASSERT_NE(pane->addIndicator(4, {}, 0.3f), nullptr);
    pane->setChartPeriod(ChartPeriods::kTimeSharing);
    menu->showForWindow(pane, Vec2(100, 300));
    menu->onPeriodItem(subItem("cycle", "timeType2"));
    EXPECT_EQ(pane->getChartType(), 0);
    // A size of one also rules out that the indicator comes back twice.
    ASSERT_EQ(pane->getIndicators().size(), 1u);
    EXPECT_EQ(pane->getIndicators()[0]->getType(), 4);
}

TEST_F(ChartPopuMenuTest, TheTradeLightSwitchesEveryPanesGauge)
{
    ChartWindow* first = paneOf("XAUUSD.GOODS");
    ChartWindow* second = paneOf("EURUSD.FXCM");
    SettingData* settings = SettingData::getInstance();
    // The handler flips the setting, so both rounds below depend on it being on at the start.
    ASSERT_TRUE(settings->showTradeLight.get());
    // No pane has been bound yet. The setting is shared by the panes, so the handler can act
    // without one, and both gauges go off.
    menu->onMenuItem(item("showTradeLight"));
    EXPECT_FALSE(settings->showTradeLight.get()) << "acts without a pane";
    EXPECT_FALSE(first->isGaugeEnabled());
    EXPECT_FALSE(second->isGaugeEnabled());
    // With the first pane bound, the second must follow as well: the binding does not narrow the
    // switch to one pane.
    menu->showForWindow(first, Vec2(100, 300));
    menu->onMenuItem(item("showTradeLight"));
    EXPECT_TRUE(settings->showTradeLight.get());
    EXPECT_TRUE(first->isGaugeEnabled());
    EXPECT_TRUE(second->isGaugeEnabled());
}

TEST_F(ChartPopuMenuTest, FavouritesFollowTheCheckMark)
{
    ChartWindow* pane = paneOf("XAUUSD.GOODS");
    menu->showForWindow(pane, Vec2(100, 300));
    menu->onMenuItem(item("addCustom"));
    EXPECT_TRUE(pane->isFavourite());
    // The menu is shown again so that the tick reflects the new favourite; the same item then
    // removes what it added before.
    menu->showForWindow(pane, Vec2(100, 300));
    ASSERT_TRUE(item("addCustom")->isTicked());
    menu->onMenuItem(item("addCustom"));
    EXPECT_FALSE(pane->isFavourite());
}

TEST_F(ChartPopuMenuTest, AlertsRefuseVisitorsAndTheHundredthAlert)
{
    ChartWindow* pane = paneOf("XAUUSD.GOODS");
    UserData::getInstance()->setLoginType(1);
    menu->showForWindow(pane, Vec2(100, 300));
    menu->onAlertItem(subItem("earlyWarning", "addEarlyWarning"));
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back(), "noInformation");
    // Unlike the period and layout items, an alert item leaves the pane bound, which is why the
    // second attempt below needs no new show.
    EXPECT_EQ(menu->getChartWindow(), pane) << "the alert items keep the pane";

    UserData::getInstance()->setLoginType(0);
    // The loop includes the upper bound, so exactly kMaxAlerts alerts are added and the next
    // attempt is the first one over the limit.
    for (uint32_t id = 1; id <= uint32_t(PriceAlertLimit::kMaxAlerts); ++id) {
        WarnInfo alert;
        alert.warnId = id;
        alert.code = "XAUUSD.GOODS";
        FavoritesData::getInstance()->addWarning(alert);
    }
    // Counting from here shows that the refusal raises one new notice, and not the one left by the
    // visitor's attempt.
    const size_t before = notices().size();
    menu->onAlertItem(subItem("earlyWarning", "addEarlyWarning"));
    ASSERT_EQ(notices().size(), before + 1);
    EXPECT_EQ(notices().back(), "overwarning");
    // TearDown does not clear the alerts, so the test does it to leave the next one an empty list.
    FavoritesData::getInstance()->clearWarnings();
}

TEST_F(ChartPopuMenuTest, TheTradeStateCallbackRefreshesTheTransactionItem)
{
    StockInfo* gold = symbol("XAUUSD.GOODS");
    ChartWindow* pane = paneOf("XAUUSD.GOODS");
    menu->showForWindow(pane, Vec2(100, 300));
    ASSERT_TRUE(item("transaction")->isEnabled());
    // The flag changes while the menu is open. The item must follow through the manager's refresh
    // alone, without showForWindow being called again.
    gold->isTrade = false;
    ChartWindowManager::getInstance()->refreshTradeState();
    EXPECT_FALSE(item("transaction")->isEnabled());
    // Setting the flag back checks the other direction and also leaves the symbol tradeable, as it
    // was.
    gold->isTrade = true;
    ChartWindowManager::getInstance()->refreshTradeState();
    EXPECT_TRUE(item("transaction")->isEnabled());
}

TEST_F(ChartPopuMenuTest, SuperimposeItemsActOnTheBoundPane)
{
    ChartWindow* pane = paneOf("XAUUSD.GOODS");
    menu->showForWindow(pane, Vec2(100, 300));
    menu->onSuperimposeItem(subItem("superimposVariety", "superimOfDesiVar"));
    AddStockPanel* picker = layer->getAddStockPanel();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    // The callback is what would hand the picked symbol back, so an open picker without one would
    // be of no use.
    ASSERT_TRUE(picker->hasPickCallback());
    picker->hidePanel();
    // The second symbol is added on the pane directly, so the delete item is tested without going
    // through the picker.
    pane->addSuperimCharWindow(symbol("EURUSD.FXCM"));
    ASSERT_EQ(pane->getSuperimposed().size(), 1u);
    menu->onSuperimposeItem(subItem("superimposVariety", "deleteAllSuperim"));
    EXPECT_TRUE(pane->getSuperimposed().empty());
    EXPECT_EQ(menu->getChartWindow(), pane);
    // The symbol code is the part before the dot of "XAUUSD.GOODS".
    EXPECT_EQ(menu->getSymbolCode(), "XAUUSD");
}

}  // namespace
