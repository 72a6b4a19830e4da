/*
 * Checks the wall itself: how the board places its tiles, what they show, how the wall follows its
 * window, and which codes it asks prices for. Most tests load groups from JSON, show the wall and
 * read positions, labels or codes back. Loading groups does not touch a built board; the next show
 * builds it anew. In the main window the wall covers the chart area, while in mini window mode
 * relayout() gives it its size. The type bar decides between the board and one type's tiles, and
 * the display mode between tiles and the list.
 */
#include "QuoteWallFixture.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/ShortQuote.h"
#include "Classes/DataBase/CustomEvents.h"
#include "support/LanguageRecords.h"
#include "support/ScaleAndLanguage.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventMouse.h"

namespace {

using engine::Size;
using engine::Vec2;

// The second group: one big tile and four small ones, with a code the
// store does not know between them.
const char* const kTwoGroups = R"J({
    "GOODS_MAX": ["XAUUSD.GOODS"], "GOODS": ["XAGUSD.GOODS"],
    "INDEX_MAX": ["DXY.NYF"], "INDEX": ["HSI.INDEX", "NOPE.X", "DJI.INDEX", "NAS.INDEX", "SPX.INDEX"]
})J";

// Positions in the order of the tiles, so one comparison checks both order and place.
std::vector<Vec2> positionsOf(const std::vector<PanelButton*>& tiles)
{
    std::vector<Vec2> positions;
    for (const PanelButton* tile : tiles)
        positions.push_back(tile->getPosition());
    return positions;
}

TEST_F(QuoteWallTest, TheBoardStacksEachGroupsTilesInItsColumnAndSkipsUnknownCodes)
{
    loadWall(kTwoGroups);
    showWall();
    ASSERT_TRUE(wall->isShown());
    ASSERT_EQ(wall->getBigTiles().size(), 2u);
    // Positions are top left corners. A big tile is 400 wide and the gap 10, so the second column
    // starts at 10 + 410 = 420. The small tiles start at 960 - 150 - 10 = 800, and their next row
    // is at 800 - 70 - 10 = 720.
    EXPECT_EQ(positionsOf(wall->getBigTiles()), (std::vector<Vec2>{Vec2(10, 960), Vec2(420, 960)}));
    EXPECT_EQ(positionsOf(wall->getSmallTiles()), (std::vector<Vec2>{Vec2(10, 800), Vec2(420, 800), Vec2(625, 800),
                                                                     Vec2(420, 720), Vec2(625, 720)}));
    EXPECT_EQ(symbolOf(wall->getSmallTiles()[2])->fullKey, "DJI.INDEX") << "the unknown code takes no place";
    EXPECT_EQ(wall->getBigTiles()[1]->getContentSize(), Size(400, 150));
    EXPECT_EQ(wall->getSmallTiles()[0]->getContentSize(), Size(195, 70));
    // The chart area of 940 holds two columns; the two missing groups take
    // the second row, where they add no height.
    ASSERT_EQ(wall->getBoardView()->getItems().size(), 1u);
    // Two columns need 10 + 2 * 410 = 830 points; a third would need 1240 and does not fit in 940.
    EXPECT_EQ(wall->getBoardView()->getItems()[0]->getContentSize(), Size(830, 970));
    EXPECT_EQ(wall->getGroups()[1].size(), 6u) << "the unknown code keeps its entry";
    EXPECT_EQ(keysOf(wall->getWallSymbols()),
              (std::vector<std::string>{"XAUUSD.GOODS", "XAGUSD.GOODS", "DXY.NYF", "HSI.INDEX", "DJI.INDEX",
                                        "NAS.INDEX", "SPX.INDEX"}));
}

TEST_F(QuoteWallTest, TheFilesArraysGiveEntriesWhateverTheirItems)
{
    const struct {
        const char* json;
        // Big or small, 1 or 0, and the code, with the big entries first.
        std::vector<std::pair<int, std::string>> entries;
    } cases[] = {
        {R"({"BOND_MAX": ["A.X"], "BOND": ["B.X", "C.X"]})", {{1, "A.X"}, {0, "B.X"}, {0, "C.X"}}},
        {R"({"BOND": ["B.X", 7, null]})", {{0, "B.X"}, {0, ""}, {0, ""}}},
        {R"({"BOND_MAX": "A.X", "BOND": {"x": 1}})", {}},
        {R"({"GOODS": ["B.X"]})", {}},
        {R"([1, 2])", {}},
    };
    // An item that is not a text keeps its place with an empty code. A value that is not an array,
    // a missing name or a root that is not an object gives no entries and no error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        rapidjson::Document json;
        json.Parse(c.json);
        std::vector<std::pair<int, std::string>> entries;
        for (const QuoteWallEntry& entry : QuoteWallLayer::parseGroup(json, "BOND"))
            entries.emplace_back(entry.big, entry.code);
        EXPECT_EQ(entries, c.entries);
    }
}

TEST_F(QuoteWallTest, SmallTilesCutNamesLongerThanSixCharacters)
{
    StockInfo* gold = StockData::getInstance()->getStockInfo("XAGUSD.GOODS");
    StockInfo* oil = StockData::getInstance()->getStockInfo("USOIL.GOODS");
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(oil, nullptr);
    // The names are changed in the store's own symbols, so the old ones are kept and put back at
    // the end.
    const std::string goldName = gold->name, oilName = oil->name;
    // Seven characters of three bytes each in UTF-8: the cut has to count characters, as six bytes
    // would leave two of them.
    gold->name = "一二三四五六七";
    oil->name = "一二三四五六";
    loadWall(R"({"GOODS_MAX": ["XAGUSD.GOODS"], "GOODS": ["XAGUSD.GOODS", "USOIL.GOODS"]})");
    showWall();
    ASSERT_EQ(wall->getSmallTiles().size(), 2u);
    EXPECT_EQ(labelText(wall->getSmallTiles()[0], RowTag::QuoteName), "一二三四五六...");
    EXPECT_EQ(labelText(wall->getSmallTiles()[1], RowTag::QuoteName), "一二三四五六");
    EXPECT_EQ(labelText(wall->getBigTiles()[0], RowTag::QuoteName), "一二三四五六七") << "big tiles show it whole";
    EXPECT_EQ(labelText(wall->getSmallTiles()[0], RowTag::TileCode), "XAGUSD");
    gold->name = goldName;
    oil->name = oilName;
}

// The board's tiles name their symbols in the language in force where the
// language table holds both names, and again after a language change.
TEST_F(QuoteWallTest, TilesNameTheirSymbolsInTheLanguageInForce)
{
    ScaleAndLanguageRestore restore;
    // The key is made from the name the symbol has in the list, which is the Chinese one.
    ASSERT_TRUE(loadLanguageTable({{"listName_伦敦银", "", "伦敦银", "Spot Silver"}}, false));
    loadWall(R"({"GOODS_MAX": ["XAGUSD.GOODS"], "GOODS": ["XAGUSD.GOODS"]})");
    showWall();
    // English comes twice, so the names are changed away from it and back on a board that is
    // already built.
    const std::pair<int, std::string> cases[] = {
        {LanguageDataBase::kEnglish, "Spot Silver"},
        {LanguageDataBase::kChinese, "伦敦银"},
        {LanguageDataBase::kEnglish, "Spot Silver"},
    };
    for (const auto& [language, name] : cases) {
        SCOPED_TRACE(language);
        // As a language change ends: the event after the new index.
        LanguageDataBase::setCurLanguage(language);
        postCustomEventToAllViews("setLanguage");
        ASSERT_EQ(wall->getBigTiles().size(), 1u);
        EXPECT_EQ(labelText(wall->getBigTiles()[0], RowTag::QuoteName), name);
    }
}

TEST_F(QuoteWallTest, TilesShowTheLiveQuotesOfTheirSymbols)
{
    loadWall(R"({"GOODS_MAX": ["XAUUSD.GOODS"], "GOODS": ["XAUUSD.GOODS"]})");
    showWall();
    // The numbers are in millionths: 2400500000 is 2400.50. The change from 2400 is 0.50, and 0.5
    // / 2400 is 0.0208 percent, shown as 0.02%. The tiles were built before the quote came, so
    // they must take it up while shown.
    ASSERT_TRUE(StockData::getInstance()->applyShortQuote(
        "XAUUSD.GOODS", ShortQuote::make("XAUUSD.GOODS", 1, 2400500000, 2400000000)));
    for (PanelButton* tile : {wall->getBigTiles()[0], wall->getSmallTiles()[0]}) {
        EXPECT_EQ(labelText(tile, RowTag::QuotePrice), "2400.50");
        EXPECT_EQ(labelText(tile, RowTag::QuoteChange), "0.50");
        EXPECT_EQ(labelText(tile, RowTag::QuotePercent), "0.02%");
    }
}

TEST_F(QuoteWallTest, ASecondShowKeepsTheBoardAndANewDownloadRebuildsItAtTheNextShow)
{
    loadWall(kTwoGroups);
    showWall();
    // The pointers are compared below: equal ones mean that the very same tiles were kept, not
    // like ones built again.
    const std::vector<PanelButton*> first = wall->getSmallTiles();
    showWall();
    EXPECT_FALSE(wall->isShown());
    showWall();
    EXPECT_EQ(wall->getSmallTiles(), first);

    loadWall(R"({"FORCE_MAX": ["EURUSD.FXCM"]})");
    EXPECT_EQ(wall->getGroups().size(), 4u) << "the groups are replaced, never appended";
    EXPECT_EQ(keysOf(wall->getWallSymbols()), std::vector<std::string>{"EURUSD.FXCM"});
    // The wall is open while the new groups come, so the first call closes it and the second shows
    // the new board.
    showWall();
    showWall();
    EXPECT_TRUE(wall->getSmallTiles().empty());
    ASSERT_EQ(wall->getBigTiles().size(), 1u);
    // The third group starts the second row, under two empty groups.
    EXPECT_EQ(wall->getBigTiles()[0]->getPosition(), Vec2(10, 960));
    EXPECT_EQ(wall->getBoardView()->getItems().size(), 1u);
}

// The four groups of the peer's file: two deep columns first.
const char* const kFourGroups = R"J({
    "GOODS_MAX": ["XAUUSD.GOODS"],
    "GOODS": ["XAGUSD.GOODS", "USOIL.GOODS", "UKOIL.GOODS", "Au(T+D).ICBCM", "Ag(T+D).ICBCM"],
    "INDEX_MAX": ["DXY.NYF"], "INDEX": ["HSI.INDEX", "DJI.INDEX", "NAS.INDEX", "SPX.INDEX"],
    "FORCE_MAX": ["EURUSD.FXCM"], "FORCE": ["USDJPY.FXCM"],
    "BOND": ["FTSE.INDEX", "N225.INDEX"]
})J";

// Where a tile stands in the window.
engine::Rect boxOf(engine::Node* tile)
{
    // Both corners are converted instead of adding the size to one, so that a scale on the tile or
    // a parent counts in the width and height.
    const Vec2 low = tile->convertToWorldSpace(Vec2(0, 0));
    const Vec2 high = tile->convertToWorldSpace(Vec2(tile->getContentSize().width, tile->getContentSize().height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Every tile inside the wall's width and none over another: a column past
// the right edge was cut, and grid tiles drawn at their image's size
// overlapped in stripes.
void expectSideBySide(const std::vector<engine::Node*>& tiles, const engine::Rect& wallBox, const char* what)
{
    // Each pair is compared once, with j below i.
    for (size_t i = 0; i < tiles.size(); ++i) {
        const engine::Rect box = boxOf(tiles[i]);
        EXPECT_GE(box.origin.x, wallBox.origin.x) << what << " tile " << i;
        EXPECT_LE(box.getMaxX(), wallBox.getMaxX() + 0.5f) << what << " tile " << i;
        for (size_t j = 0; j < i; ++j) {
            const engine::Rect other = boxOf(tiles[j]);
            // The shared width is the smaller right edge less the larger left edge, and below zero
            // when the tiles stand apart. Tiles overlap only when they share more than half a
            // point both ways, so touching edges and rounding pass.
            const float across = std::min(box.getMaxX(), other.getMaxX()) - std::max(box.origin.x, other.origin.x);
            const float down = std::min(box.getMaxY(), other.getMaxY()) - std::max(box.origin.y, other.origin.y);
            EXPECT_FALSE(across > 0.5f && down > 0.5f) << what << " tiles " << j << " and " << i << " overlap";
        }
    }
}

TEST_F(QuoteWallTest, TheBoardAndTheTypesTilesStandSideBySideInsideTheWallAtEachScale)
{
    installSymbols(60);
    // Without this call the type bar would still hold the groups of the list just replaced.
    wall->onSymbolListReady();
    // A row of n columns takes 10 + 410 n points times the scale. At scale 1 four columns need
    // 1650, so 1540 holds three and 1660 four; at 1.5 they need 2475, which 2500 holds, while 1510
    // ends at two.
    const struct {
        float scale;
        float width;
        int columns;
    } cases[] = {{1, 1540, 3}, {1, 1660, 4}, {1.5f, 1510, 2}, {1.5f, 2500, 4}, {1, 510, 1}, {1.5f, 700, 1}};
    // In this mode the wall takes the size relayout() hands it; otherwise it would cover the chart
    // area and the widths above would have no effect.
    SettingData::getInstance()->miniWindowOpen.set(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", width " << c.width);
        Quorvan::UIScale = c.scale;
        // Loaded again in each pass, after the scale is set, so that showing the wall builds a new
        // board at that scale instead of keeping the last one.
        loadWall(kFourGroups);
        // The pass before ended on the currency pairs, which hide the board.
        wall->getTypeBar()->onTypeSelected(typeItem("Global markets"));
        wall->showPanel();
        wall->relayout(c.width, 900);
        const engine::Rect wallBox = boxOf(wall);

        std::vector<engine::Node*> board(wall->getBigTiles().begin(), wall->getBigTiles().end());
        board.insert(board.end(), wall->getSmallTiles().begin(), wall->getSmallTiles().end());
        // Three big tiles and twelve small ones, each code known to the store.
        ASSERT_EQ(board.size(), 15u);
        expectSideBySide(board, wallBox, "board");
        // The groups' columns: the first group's left edge, then one
        // column on for each next group while the row holds it.
        std::vector<float> lefts;
        // Divided by the scale, the left edges can be compared with the same numbers at 1 and 1.5.
        for (PanelButton* tile : wall->getBigTiles())
            lefts.push_back(std::round(tile->getPositionX() / c.scale));
        std::vector<float> expected;
        // Only three groups have a big tile. With two columns the third group starts the next row,
        // at 10 again; with one column all three stand at 10.
        for (int group = 0; group < 3; ++group)
            expected.push_back(10 + 410 * float(group % c.columns));
        EXPECT_EQ(lefts, expected);
        // Rows below the first stay reachable: the board is as high as they.
        const engine::Rect last = boxOf(wall->getSmallTiles().back());
        // The last small tile belongs to the last group, so its lower edge must not pass that of
        // the board's item.
        EXPECT_GE(last.origin.y, boxOf(wall->getBoardView()->getItems()[0]).origin.y);

        wall->getTypeBar()->onTypeSelected(typeItem("Currency pairs"));
        StockScrollView* tiles = wall->getGroupTileView();
        ASSERT_TRUE(tiles->isVisible());
        std::vector<ScrollViewItem*> shown;
        tiles->getVisibleItems(shown);
        // With fewer tiles the overlap check would have little to compare.
        ASSERT_GT(shown.size(), 3u);
        for (ScrollViewItem* tile : shown)
            EXPECT_EQ(tile->getContentSize(), tiles->getItemSize());
        expectSideBySide(std::vector<engine::Node*>(shown.begin(), shown.end()), wallBox, "type");
        wall->hidePanel();
    }
}

TEST_F(QuoteWallTest, ShownTheWallCoversTheChartAreaOrInMiniWindowModeTheSizeItIsGiven)
{
    showWall();
    const engine::Rect area = world->getChartArea();
    EXPECT_EQ(wall->getPosition(), area.origin);
    // The area's size is cut to whole points, and the band's middle is an integer division, so a
    // width of 941 would give 470.
    EXPECT_EQ(wall->getContentSize(), Size(float(int(area.size.width)), float(int(area.size.height))));
    EXPECT_EQ(wall->getBand()->getPosition(), Vec2(float(int(area.size.width) / 2), 0)) << "in whole points";
    // The board's view, the type's tiles, the list and the search's results
    // end above the band, and above the type bar once it opens: no tile or
    // row lies under them.
    for (int open = 0; open < 2; ++open) {
        // The first pass has the type bar closed, the second open; the click at the end of each
        // pass toggles it, which leaves it closed after the loop.
        SCOPED_TRACE(open);
        const float bandTop = wall->getBand()->getPositionY() + wall->getBand()->getContentSize().height;
        EXPECT_GT(bandTop, 0.0f);
        // The height left for the views. The band is 30 high and stands at 0 or, above the open
        // bar, at 88, so 30 or 118 points are taken off.
        const Size above(wall->getContentSize().width, wall->getContentSize().height - bandTop);
        EXPECT_EQ(wall->getBoardView()->getPositionY(), bandTop);
        EXPECT_EQ(wall->getBoardView()->getViewSize(), above);
        EXPECT_EQ(wall->getGroupTileView()->getPositionY(), bandTop);
        EXPECT_EQ(wall->getGroupTileView()->getViewSize(), above);
        EXPECT_EQ(wall->getList()->getPositionY(), bandTop);
        EXPECT_EQ(wall->getList()->getContentSize(), above);
        EXPECT_EQ(wall->getSearchPanel()->getPositionY(), bandTop);
        EXPECT_EQ(wall->getSearchPanel()->getContentSize(), above);
        wall->getBand()->clickCallback(wall->getBand());
    }
    EXPECT_FALSE(wall->getTypeBar()->isVisible()) << "opened and closed again";
    showWall();

    SettingData::getInstance()->miniWindowOpen.set(true);
    // The wall was closed just above, so this size must be ignored and not kept for the next show.
    wall->relayout(640, 480);
    EXPECT_EQ(wall->getContentSize(), Size(float(int(area.size.width)), float(int(area.size.height))))
        << "a hidden wall is not laid out";
    wall->showPanel();
    EXPECT_EQ(wall->getContentSize(), Size(float(int(area.size.width)), float(int(area.size.height))))
        << "showing leaves the size to the mini window";
    wall->relayout(640, 480);
    // In its own window the wall starts at the corner, not at the chart area's origin.
    EXPECT_EQ(wall->getPosition(), Vec2(0, 0));
    EXPECT_EQ(wall->getContentSize(), Size(640, 480));
    EXPECT_EQ(wall->getList()->getTable()->getViewSize().width, 640 - 40);
    wall->hidePanel();
    SettingData::getInstance()->miniWindowOpen.set(false);
}

// A docked panel opened or closed beside the shown wall moves the chart
// area's edge: the wall follows it, and its board with it.
TEST_F(QuoteWallTest, TheShownWallFollowsTheChartAreaWhenTheDockOpensAndCloses)
{
    loadWall(kTwoGroups);
    showWall();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Choosing the news panel opens it in the first round and closes it in the second, so the
        // area's left edge moves both ways while the wall stays shown.
        world->switchLeftPanel(WorldScene::kNews, false);
        const engine::Rect area = world->getChartArea();
        EXPECT_EQ(wall->getPosition(), area.origin);
        EXPECT_EQ(wall->getContentSize(), Size(float(int(area.size.width)), float(int(area.size.height))));
        ASSERT_FALSE(wall->getBigTiles().empty());
        // The board has to move with the wall: a tile left of the area would lie under the dock.
        EXPECT_GE(boxOf(wall->getBigTiles()[0]).origin.x, area.origin.x);
    }
    wall->hidePanel();
}

// A chart pane under the wall opens its menu on a right press: the shown
// wall keeps the press, the hidden one lets it through.
TEST_F(QuoteWallTest, ARightPressOnTheShownWallReachesNoChartUnderIt)
{
    showWall();
    int presses = 0;
    engine::Node* below = engine::Node::create();
    // Stands in for a chart: order -1 puts it under the wall, and with scene graph priority the
    // node on top is offered the press first.
    scene->addChild(below, -1);
    engine::EventListenerMouse* chart = engine::EventListenerMouse::create(mainView);
    chart->onMouseDown = [&](engine::EventMouse*) { ++presses; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(chart, below);
    // The wall's centre in window coordinates, worked out once so that both presses hit the same
    // point.
    const Vec2 inside = wall->convertToWorldSpace(Vec2(wall->getContentSize().width / 2, wall->getContentSize().height / 2));
    const auto press = [&] {
        engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_DOWN, mainView);
        event.setCursorPosition(inside.x, inside.y);
        event.setMouseButton(engine::EventMouse::kButtonRight);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    };
    press();
    EXPECT_EQ(presses, 0);
    wall->hidePanel();
    press();
    // The same press now arrives, which also proves that the 0 above came from the wall and not
    // from a listener that never worked.
    EXPECT_EQ(presses, 1);
    // The listener writes to a local variable, so its node is removed before the test returns.
    below->removeFromParent();
}

TEST_F(QuoteWallTest, ATileOpensItsSymbolAndClosesTheWall)
{
    loadWall(kTwoGroups);
    showWall();
    PanelButton* tile = wall->getSmallTiles()[1];
    ASSERT_EQ(symbolOf(tile)->fullKey, "HSI.INDEX");
    wall->onTileClicked(tile);
    // Exactly one call, so a click does not open the symbol twice.
    EXPECT_EQ(std::count(fakes.charts.calls.begin(), fakes.charts.calls.end(), "addStock HSI.INDEX"), 1);
    EXPECT_FALSE(wall->isShown());
    EXPECT_FALSE(wall->isVisible());

    // In the mini window the wall stays.
    SettingData::getInstance()->miniWindowOpen.set(true);
    wall->showPanel();
    wall->onTileClicked(wall->getBigTiles()[0]);
    EXPECT_EQ(fakes.charts.calls.back(), "addStock XAUUSD.GOODS");
    EXPECT_TRUE(wall->isShown());
    wall->hidePanel();
    SettingData::getInstance()->miniWindowOpen.set(false);
}

TEST_F(QuoteWallTest, TheTicksAskedForAreTheWallsSymbolsOrTheTilesOnViewAndNoneInListMode)
{
    loadWall(kTwoGroups);
    showWall();
    // The global-market type shows the board.
    EXPECT_EQ(wall->getTypeBar()->getChosenTypeRecord(), wall->getTypeBar()->getGlobalMarketType());
    // shownCodes() names the symbols that need live ticks; for the board that is all of the wall's
    // symbols, scrolled into view or not.
    EXPECT_EQ(shownCodes(), keysOf(wall->getWallSymbols()));
    showWall();
    EXPECT_EQ(shownCodes(), keysOf(wall->getWallSymbols())) << "hidden, the wall keeps its symbols";
    showWall();

    // Another type: only the tiles on view.
    installSymbols(60);
    // The bar must take up the larger list before Shanghai, now with enough stocks to fill more
    // than the view, is chosen.
    wall->onSymbolListReady();
    loadWall(kTwoGroups);
    wall->getTypeBar()->onTypeSelected(typeItem("Shanghai"));
    StockScrollView* tiles = wall->getGroupTileView();
    ASSERT_TRUE(tiles->isVisible());
    EXPECT_FALSE(wall->getBoardView()->isVisible());
    const std::vector<std::string> onView = shownCodes();
    EXPECT_GT(onView.size(), 0u);
    // Fewer codes than symbols proves that tiles outside the view are left out.
    EXPECT_LT(onView.size(), tiles->getSymbols().size());
    EXPECT_EQ(onView.front(), tiles->getSymbols().front()->fullKey);
    // Scrolled, the view is asked for again.
    const Vec2 before = wall->getLastTileViewOffset();
    tiles->setContentOffset(Vec2(0, tiles->getContentOffset().y + 300), false);
    // The wall notes the offset it last asked for, so a changed value shows that it noticed the
    // scroll.
    EXPECT_NE(wall->getLastTileViewOffset(), before);
    EXPECT_NE(shownCodes(), onView);

    wall->setDisplayMode(QuoteWallLayer::kListMode);
    // In list mode no ticks are asked for; the rows get their prices through onQuotes() instead,
    // as the next test shows.
    EXPECT_TRUE(shownCodes().empty());
    wall->hidePanel();
}

TEST_F(QuoteWallTest, TheQuotesAskedForAreTheListsAndTheSearchsRowsWhileTheWallShows)
{
    loadWall(kTwoGroups);
    // The groups are loaded but the wall is hidden, so no quotes are wanted yet.
    EXPECT_TRUE(quoteCodes().empty());
    showWall();
    EXPECT_TRUE(quoteCodes().empty()) << "tile mode";
    wall->setDisplayMode(QuoteWallLayer::kListMode);
    EXPECT_EQ(quoteCodes(), keysOf(wall->getWallSymbols())) << "the list shows the wall's symbols";

    wall->getSearchPanel()->showPanel();
    wall->getSearchPanel()->search("usoil");
    // The rows of a search are there after a frame has run.
    advance(0);
    std::vector<std::string> codes = quoteCodes();
    // The search's rows come after the list's. USOIL is in neither of the two groups, so it adds
    // exactly one code.
    EXPECT_EQ(codes.back(), "USOIL.GOODS");
    EXPECT_EQ(codes.size(), wall->getWallSymbols().size() + 1);

    wall->hidePanel();
    EXPECT_TRUE(quoteCodes().empty());
    EXPECT_FALSE(wall->getSearchPanel()->isVisible()) << "hiding the wall hides the results";
    wall->setDisplayMode(QuoteWallLayer::kTileMode);
}

TEST_F(QuoteWallTest, TheSwitchTurnsListModeOnAndOff)
{
    loadWall(kTwoGroups);
    showWall();
    wall->onSwitchClicked(wall->getSwitchButton());
    EXPECT_EQ(wall->getDisplayMode(), QuoteWallLayer::kListMode);
    EXPECT_TRUE(wall->getList()->isVisible());
    EXPECT_FALSE(wall->getBoardView()->isVisible());
    EXPECT_FALSE(wall->getGroupTileView()->isVisible());
    // The mode is still the list afterwards, so a call without the button must not toggle it.
    wall->onSwitchClicked(nullptr);
    EXPECT_EQ(wall->getDisplayMode(), QuoteWallLayer::kListMode) << "no sender, no switch";
    wall->onSwitchClicked(wall->getSwitchButton());
    EXPECT_EQ(wall->getDisplayMode(), QuoteWallLayer::kTileMode);
    EXPECT_FALSE(wall->getList()->isVisible());
    EXPECT_TRUE(wall->getBoardView()->isVisible());
    wall->hidePanel();
}

TEST_F(QuoteWallTest, TheBandIsAtLeast128WideAndOpensTheTypeBar)
{
    showWall();
    for (const char* title : {"A", "A title wide enough for the band to grow past its least width"}) {
        SCOPED_TRACE(title);
        wall->setBandTitle(title);
        const float width = wall->getBandTitle()->getContentSize().width;
        // The band is the title's width and 60 more, but at least 128, so it starts to grow with
        // titles wider than 68 points.
        EXPECT_EQ(wall->getBand()->getContentSize().width, std::max(128.0f, width + 60));
        EXPECT_EQ(wall->getBand()->getContentSize().height, 30);
    }
    // After the loop the band holds the long title; this makes sure it really passed the least
    // width, or the growth would have gone untested.
    EXPECT_GT(wall->getBand()->getContentSize().width, 128);

    EXPECT_FALSE(wall->getTypeBar()->isVisible());
    wall->onBandClicked();
    EXPECT_TRUE(wall->getTypeBar()->isVisible());
    // Opened, the type bar lies under the band and lifts it by 88 points; closed, the band drops
    // back to the wall's lower edge.
    EXPECT_EQ(wall->getBand()->getPositionY(), 88);
    wall->onBandClicked();
    EXPECT_FALSE(wall->getTypeBar()->isVisible());
    EXPECT_EQ(wall->getBand()->getPositionY(), 0);
    wall->hidePanel();
}

}  // namespace
