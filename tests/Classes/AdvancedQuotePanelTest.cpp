/*
 * Tests AdvancedQuotePanel, the quote list with its title row, context menu, star buttons and edit
 * mode, in the window of the dock tests. SetUp installs a generated symbol list and points the
 * favourites store at a recorder, so that cases can read which uploads a change or a hide asks
 * for. makePanel then builds a panel over kCodes, and the cases drive it through its own
 * callbacks. Cases about subscriptions or charts call start() first and look at the fakes that
 * stand for the neighbouring parts.
 */
#include "DataBase/FavoritesTestSupport.h"
#include "DockFixture.h"

#include "Classes/AdvancedMenu.h"
#include "Classes/AdvancedQuotePanel.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

namespace {

using engine::Size;
using engine::Vec2;

// The order matters: row 0 is XAUUSD.GOODS and row 1 XAGUSD.GOODS, and the move cases compare the
// whole sequence.
const std::vector<std::string> kCodes = {"XAUUSD.GOODS", "XAGUSD.GOODS", "USOIL.GOODS", "UKOIL.GOODS",
                                         "EURUSD.FXCM"};

// The quote list in the main window of the dock tests over the symbols of
// the generated list; what the favourites store asks goes to a recorder.
class AdvancedQuotePanelTest : public WorldDockTest {
protected:
    void SetUp() override
    {
        WorldDockTest::SetUp();
        const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
        // Parsing only prepares the list; installParsedList puts it into the store, and runs only
        // if the parse succeeded.
        ASSERT_TRUE(StockData::getInstance()->parseSymbleList(bytes.data(), bytes.size(), false) &&
                    StockData::getInstance()->installParsedList());
        FavoritesData::getInstance()->clearLists();
        FavoritesData::getInstance()->setRequests(&requests);
    }

    void TearDown() override
    {
        // The recorder is a member of the fixture while the store is shared between cases, so the
        // store must let go of it before the fixture is destroyed.
        FavoritesData::getInstance()->setRequests(nullptr);
        FavoritesData::getInstance()->clearLists();
        WorldDockTest::TearDown();
    }

    // A panel of the size at the main window's corner, filled with the codes
    // and its menu made (one frame).
    AdvancedQuotePanel* makePanel(float width = 1000, float height = 600)
    {
        AdvancedQuotePanel* panel = AdvancedQuotePanel::create(engine::Color3B(10, 20, 30), width, height);
        EXPECT_NE(panel, nullptr);
        // The failure is already recorded above; callers still have to check for null before they
        // use the panel.
        if (panel == nullptr)
            return nullptr;
        scene->addChild(panel, 100);
        panel->setPanelSize(width, height);
        panel->showSymbols(kCodes);
        // The menu appears with the first frame, not in create().
        advance(0);
        EXPECT_NE(panel->getMenu(), nullptr);
        return panel;
    }

    static std::vector<std::string> symbolsOf(AdvancedQuotePanel* panel)
    {
        std::vector<std::string> codes;
        // Fills the codes in row order, so a comparison with a vector checks the order as well as
        // the contents.
        panel->collectSymbols(codes);
        return codes;
    }

    // The menu's item of the tag, chosen for the row.
    void choose(AdvancedQuotePanel* panel, ScrollViewItem* row, int tag)
    {
        engine::Touch finger(mainView);
        placeTouch(finger, Vec2(200, 300));
        // Opening the menu is what ties it to the row; onMenuItem acts on that row and then drops
        // it. If no item carried the tag, the row would stay set and the last check would fail.
        panel->showMenu(&finger, row);
        ASSERT_EQ(panel->getMenuRow(), row);
        for (PopuMenuItem* item : panel->getMenu()->getItems())
            if (item->getTag() == tag)
                panel->onMenuItem(item);
        EXPECT_EQ(panel->getMenuRow(), nullptr) << "the menu drops its row";
    }

    static bool shows(PanelButton* button, const char* frame)
    {
        // Compares the frame object itself with the cache's entry of that name. A button whose
        // normal image is not a sprite counts as not showing it.
        auto* image = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        return image != nullptr &&
               image->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    FakeFavoritesRequests requests;
};

TEST_F(AdvancedQuotePanelTest, TheTitlesStandAtTheColumnsOfTheWiderOfTheTableAnd1300Points)
{
    const struct {
        float scale;
        float width;
        float content;
    } cases[] = {
        {1, 1000, 1300},   // narrower than the columns: it scrolls sideways
        {1, 1640, 1600},   // the table's width, 40 points less
        {1.5f, 1000, 1950},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Set before the panel is made, because every expected size below is worked out with this
        // scale.
        Quorvan::UIScale = c.scale;
        AdvancedQuotePanel* panel = makePanel(c.width, 600);
        ASSERT_NE(panel, nullptr);
        // The content is divided into 13 parts for 12 titles. With 1300 points a part is 100: the
        // first title stands at 80, the second at 200 and the last at 1200.
        const float d = c.content / 13;
        EXPECT_EQ(panel->getHeaderRow()->getContentSize(), Size(c.content, 30 * c.scale));
        ASSERT_EQ(panel->getTitles().size(), 12u);
        for (LangLabelTTF* title : panel->getTitles()) {
            // Tags count from 1, so the title with tag 1 is column 0.
            const int k = title->getTag() - 1;
            EXPECT_FLOAT_EQ(title->getPositionX(), k == 0 ? 0.8f * d : float(k + 1) * d) << k;
        }
        // At scale 1 a panel of 1000 by 600 leaves the table 960 by 512.
        EXPECT_EQ(panel->getTable()->getViewSize(), Size(c.width - 40 * c.scale, 600 - 88 * c.scale));
        EXPECT_EQ(panel->getHeaderClip()->getPosition(), Vec2(28 * c.scale, 600));
        EXPECT_EQ(panel->getLine()->getPosition(), Vec2(0, 600 - 45 * c.scale));
        panel->removeFromParent();
    }
}

TEST_F(AdvancedQuotePanelTest, TheTitlesScrollSidewaysWithTheRowsWhileShown)
{
    AdvancedQuotePanel* panel = makePanel(1000);
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    StockScrollView* table = panel->getTable();
    // The vertical offset is kept in each call below, so that only the sideways part changes.
    const float y = table->getContentOffset().y;
    table->setContentOffset(Vec2(-150, y), false);
    // The title row stands 8 points left of the table's offset: -150 gives -158, and later -40
    // gives -48.
    EXPECT_EQ(panel->getHeaderRow()->getPositionX(), -158) << "with the scroll, not a frame later";

    // A new size keeps the offset, and the titles stay over their columns.
    panel->setPanelSize(1000, 500);
    EXPECT_EQ(table->getContentOffset().x, -150);
    EXPECT_EQ(panel->getHeaderRow()->getPositionX(), -158);

    // Hidden, the titles stay where they are; shown again, they catch up.
    panel->hidePanel();
    table->setContentOffset(Vec2(-40, y), false);
    // A frame passes while the panel is hidden, to show that no later update moves the titles
    // either.
    advance(0);
    EXPECT_EQ(panel->getHeaderRow()->getPositionX(), -158);
    panel->showPanel();
    EXPECT_EQ(panel->getHeaderRow()->getPositionX(), -48);
}

TEST_F(AdvancedQuotePanelTest, AnOffsetAlreadySubscribedSendsNoNewSubscription)
{
    start();
    // The wall is shown before the panel, and its counter is read just before each step, so that
    // only the step's own subscriptions are compared.
    later.quoteWall->showPanel();
    AdvancedQuotePanel* panel = makePanel(1000);
    ASSERT_NE(panel, nullptr);
    int subscriptions = later.quoteWall->collected;
    panel->showPanel();
    EXPECT_EQ(later.quoteWall->collected, subscriptions + 1) << "showing subscribes";
    StockScrollView* table = panel->getTable();
    const Vec2 first = table->getContentOffset();
    EXPECT_EQ(panel->getSubscribedOffset(), first);

    subscriptions = later.quoteWall->collected;
    panel->updateSubscription(true);
    // Setting the offset it already has asks for nothing, and neither does the explicit update
    // before it.
    table->setContentOffset(first, false);
    EXPECT_EQ(later.quoteWall->collected, subscriptions);

    table->setContentOffset(Vec2(-100, first.y), false);
    EXPECT_EQ(later.quoteWall->collected, subscriptions + 1);
    EXPECT_EQ(panel->getSubscribedOffset(), Vec2(-100, first.y));

    // A list shown anew forgets what was subscribed: its rows are asked for
    // at whatever offset it comes back.
    subscriptions = later.quoteWall->collected;
    panel->showSymbols(kCodes);
    // Checks only that something was asked for, not how many times, as filling the list may
    // subscribe more than once.
    EXPECT_GT(later.quoteWall->collected, subscriptions);
}

TEST_F(AdvancedQuotePanelTest, AMoveWithTheMenuMarksTheOrderChangedEvenWhenNothingMoves)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->addFavorites(StockData::getInstance()->getStockInfo("XAUUSD.GOODS"), false));
    AdvancedQuotePanel* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    ASSERT_GE(panel->getTable()->getItems().size(), kCodes.size());

    // Row 0 is already at the top, so the codes stay as they were while the change mark is still
    // set.
    choose(panel, panel->getTable()->getItems()[0], AdvancedMenu::kMoveToTop);
    EXPECT_EQ(symbolsOf(panel), kCodes);
    EXPECT_TRUE(panel->isOrderChanged());
    // Cleared just before hiding, so that the lines compared are those the hide itself caused.
    requests.requests.clear();
    panel->hidePanel();
    EXPECT_EQ(requests.lines(), (std::vector<std::string>{"upload 1", "upload 4"}));
    // The hide that uploads also takes the mark back; otherwise the next one would upload the same
    // order again.
    EXPECT_FALSE(panel->isOrderChanged());

    // Nothing moved since: the next hide uploads nothing.
    panel->showPanel();
    requests.requests.clear();
    panel->hidePanel();
    EXPECT_TRUE(requests.lines().empty());

    panel->showPanel();
    choose(panel, panel->getTable()->getItems()[0], AdvancedMenu::kMoveToBottom);
    // The first code goes behind the last: XAGUSD, USOIL, UKOIL, EURUSD, then XAUUSD.
    std::vector<std::string> moved(kCodes.begin() + 1, kCodes.end());
    moved.push_back(kCodes.front());
    EXPECT_EQ(symbolsOf(panel), moved);
    EXPECT_TRUE(panel->isOrderChanged());
}

TEST_F(AdvancedQuotePanelTest, AMenuItemWithoutARowDoesNothing)
{
    AdvancedQuotePanel* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    // showMenu was not called, so the menu has no row; each item must cope with that, including
    // those that would move a row or start editing.
    for (PopuMenuItem* item : panel->getMenu()->getItems())
        panel->onMenuItem(item);
    EXPECT_FALSE(panel->isOrderChanged());
    EXPECT_EQ(symbolsOf(panel), kCodes);
    EXPECT_FALSE(panel->getTable()->isEditing());
}

TEST_F(AdvancedQuotePanelTest, TheStarOfAFavouriteRemovesItAndClickedAgainAddsItBack)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    StockInfo* gold = StockData::getInstance()->getStockInfo("XAUUSD.GOODS");
    ASSERT_TRUE(favorites->addFavorites(gold, false));
    AdvancedQuotePanel* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    // Rows are generic items, so the star is found by its tag and then cast; a null result ends
    // the case below.
    auto* star = dynamic_cast<PanelButton*>(
        panel->getTable()->getItems()[0]->getChildByTag(AdvancedQuotePanel::kRowButtonTag));
    ASSERT_NE(star, nullptr);

    star->clickCallback(star);
    EXPECT_FALSE(favorites->isFavorite(gold));
    // The picture follows the store: the plain star for a symbol that is not a favourite, the _sel
    // one for a favourite.
    EXPECT_TRUE(shows(star, "addFavorites.png"));
    star->clickCallback(star);
    EXPECT_TRUE(favorites->isFavorite(gold));
    EXPECT_TRUE(shows(star, "addFavorites_sel.png"));
}

TEST_F(AdvancedQuotePanelTest, LeavingEditModeUploadsTheOrderAndHidingLeavesIt)
{
    ASSERT_TRUE(FavoritesData::getInstance()->addFavorites(StockData::getInstance()->getStockInfo("USOIL.GOODS"),
                                                           false));
    AdvancedQuotePanel* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    PanelButton* edit = panel->getEditButton();
    ASSERT_NE(edit, nullptr);
    requests.requests.clear();
    edit->clickCallback(edit);
    EXPECT_TRUE(panel->getTable()->isEditing());
    EXPECT_TRUE(shows(edit, "btnEditOK_sel.png"));
    // Entering edit mode asks for nothing; the upload comes when it is left.
    EXPECT_TRUE(requests.lines().empty());
    edit->clickCallback(edit);
    EXPECT_FALSE(panel->getTable()->isEditing());
    EXPECT_TRUE(shows(edit, "btnEdit_sel.png"));
    EXPECT_EQ(requests.lines(), std::vector<std::string>{"upload 4"});

    // Editing is started again so that hidePanel is what ends it this time.
    edit->clickCallback(edit);
    panel->hidePanel();
    EXPECT_FALSE(panel->getTable()->isEditing());
}

TEST_F(AdvancedQuotePanelTest, ARowOpensItsSymbolInAChartAndClosesTheWallOutsideMiniWindowMode)
{
    WorldScene* world = start();
    later.quoteWall->showPanel();
    AdvancedQuotePanel* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    // The second row, XAGUSD.GOODS, as the recorded call shows.
    ScrollViewItem* row = panel->getTable()->getItems()[1];

    fakes.charts.refuseOpening = true;
    panel->openRowInChart(row);
    // The request reaches the charts even though they refuse it; the wall's fate depends on their
    // answer.
    EXPECT_EQ(fakes.charts.calls.back(), "openStock XAGUSD.GOODS");
    EXPECT_TRUE(later.quoteWall->isVisible()) << "a refused symbol leaves the wall open";

    fakes.charts.refuseOpening = false;
    panel->openRowInChart(row);
    EXPECT_FALSE(later.quoteWall->isVisible());
    EXPECT_NE(world, nullptr);
}

}  // namespace
