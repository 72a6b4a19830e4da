/*
 * Checks the quote wall's type bar: the rows of types and sub-types, their names in each language,
 * and the search box. Choosing an item in the bar changes the rest of the wall, so the tests call
 * the bar's callbacks directly and then read the band's title, the tiles, the list or the search
 * panel. Type items carry a pointer to a StockGroup of the installed symbol list, which is why a
 * new list has to rebuild them. The fixture supplies the world, the wall and the generated
 * symbols.
 */
#include "QuoteWallFixture.h"

#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/SearchStockBar.h"
#include "support/ScaleAndLanguage.h"

namespace {

TEST_F(QuoteWallTest, TheTypesAreTheGlobalMarketThenTheListsGroupsWithoutTheFavourites)
{
    QuoteExpandPanel* bar = wall->getTypeBar();
    std::vector<std::string> names;
    // The cast relies on each type item holding a StockGroup, the global market's item included.
    for (ScrollViewItem* item : bar->getTypeList()->getItems())
        names.push_back(static_cast<const StockGroup*>(item->getItemData())->showName);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Global markets");
    const std::string favorites = StockData::getInstance()->getFavoriteTypeName();
    EXPECT_EQ(std::count(names.begin(), names.end(), favorites), 0);
    // The expected number is counted from the store itself, over the groups of all types except
    // the favourites. The one added below is the global market, which belongs to no stock type.
    size_t groups = 0;
    for (const auto& type : *StockData::getInstance()->getAllStockType())
        for (const auto& group : type->groups)
            groups += group->showName != favorites ? 1 : 0;
    EXPECT_EQ(names.size(), groups + 1);
    EXPECT_NE(typeItem("Currency pairs"), nullptr);
}

TEST_F(QuoteWallTest, EveryTypesSubTypesStartWithAllWhichShowsTheWholeType)
{
    showWall();
    QuoteExpandPanel* bar = wall->getTypeBar();
    // Choosing a type also picks its first sub-type, so the tiles show the whole group before any
    // sub-type is clicked.
    bar->onTypeSelected(typeItem("Precious metals"));
    EXPECT_EQ(subTypeNames(), (std::vector<std::string>{"All", "Gold", "Silver"}));
    EXPECT_EQ(wall->getBandTitle()->getString(), "Precious metals");
    std::vector<StockInfo*> whole;
    StockData::getInstance()->getGroupSymbols("goods", "Precious metals", "", whole);
    EXPECT_EQ(keysOf(wall->getGroupTileView()->getSymbols()), keysOf(whole));

    // Item 2 is Silver, after All and Gold, which leaves a single symbol.
    bar->subTypeListBtnCallback(bar->getSubTypeList()->getItems()[2]);
    EXPECT_EQ(keysOf(wall->getGroupTileView()->getSymbols()), std::vector<std::string>{"XAGUSD.GOODS"});
    // The chosen one again changes nothing.
    bar->subTypeListBtnCallback(bar->getSubTypeList()->getItems()[2]);
    EXPECT_EQ(bar->getChosenSubType(), bar->getSubTypeList()->getItems()[2]);

    // Forex as tiles: its symbols on view, the board away.
    bar->onTypeSelected(typeItem("Currency pairs"));
    EXPECT_EQ(subTypeNames(), std::vector<std::string>{"All"});
    EXPECT_TRUE(wall->getGroupTileView()->isVisible());
    EXPECT_FALSE(wall->getBoardView()->isVisible());
    std::vector<ScrollViewItem*> tiles;
    wall->getGroupTileView()->getVisibleItems(tiles);
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(static_cast<StockInfo*>(tiles[0]->getItemData())->fullKey, "EURUSD.FXCM");
    wall->hidePanel();
}

std::string nameOf(ScrollViewItem* item)
{
    auto* label = dynamic_cast<engine::Label*>(item->getChildByName("name"));
    return label != nullptr ? label->getString() : std::string("<none>");
}

std::vector<std::string> namesOf(MyScrollView* row)
{
    std::vector<std::string> names;
    for (ScrollViewItem* item : row->getItems())
        names.push_back(nameOf(item));
    return names;
}

// The bar named its types when the symbol list came, in English. The
// language in force when the wall first shows names them, and each switch
// while it shows names them again; the band follows, the chosen type stays
// chosen, and its first sub-type still shows the whole type.
TEST_F(QuoteWallTest, TheTypeBarAndTheBandNameTheTypesInTheLanguageInForce)
{
    ScaleAndLanguageRestore restore;
    // The rows hold the key, a blank, the Chinese and the English text, and a key is "listName_"
    // and the group's name in the list. The global market and All still take their texts from the
    // fixture's table, so these rows add to it.
    ASSERT_TRUE(loadLanguageTable({{"listName_Precious metals", "", "贵金属", "Precious metals"},
                                   {"listName_Gold", "", "黄金", "Gold"},
                                   {"listName_Silver", "", "白银", "Silver"}},
                                  false));
    QuoteExpandPanel* bar = wall->getTypeBar();
    // Set without the change announced, as at start-up.
    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    // The first show has to pick up the language, since no change was announced.
    showWall();
    wall->onBandClicked();
    EXPECT_EQ(wall->getBandTitle()->getString(), "全球市场");
    bar->onTypeSelected(typeItem("Precious metals"));
    // Silver is chosen on purpose: a language switch must bring the bar back to the first
    // sub-type, which could not be seen if All were still chosen.
    bar->subTypeListBtnCallback(bar->getSubTypeList()->getItems()[2]);

    // The first entry is the state after showing, without a switch; the next two switch to English
    // and back, so that renaming is tried in both directions.
    const struct {
        int language;
        const char* global;
        std::vector<std::string> subTypes;
    } cases[] = {
        {LanguageDataBase::kChinese, "全球市场", {"全部", "黄金", "白银"}},
        {LanguageDataBase::kEnglish, "Global markets", {"All", "Gold", "Silver"}},
        {LanguageDataBase::kChinese, "全球市场", {"全部", "黄金", "白银"}},
    };
    std::vector<StockInfo*> whole;
    StockData::getInstance()->getGroupSymbols("goods", "Precious metals", "", whole);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        if (i > 0)
            changeLanguage(c.language);
        // The type's own name is told from the sub-types' language: "Gold" means the English case.
        const std::string metals = c.subTypes[1] == "Gold" ? "Precious metals" : "贵金属";
        const std::vector<std::string> types = namesOf(bar->getTypeList());
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.front(), c.global);
        // typeItem() looks for the list's name, which no language changes, so the same text finds
        // the item in each case while nameOf() reads what is drawn.
        EXPECT_EQ(nameOf(typeItem("Precious metals")), metals);
        // Names differ in length between languages, so an item must be sized again with its text:
        // at least the label's width and 15 more.
        for (ScrollViewItem* item : bar->getTypeList()->getItems())
            EXPECT_GE(item->getContentSize().width,
                      static_cast<engine::Label*>(item->getChildByName("name"))->getContentSize().width + 15)
                << nameOf(item) << " fits its item";
        EXPECT_EQ(bar->getChosenType(), typeItem("Precious metals"));
        EXPECT_EQ(wall->getBandTitle()->getString(), metals);
        EXPECT_EQ(namesOf(bar->getSubTypeList()), c.subTypes);
        // In the first pass Silver is still the chosen sub-type, as no switch has happened yet.
        if (i > 0) {
            EXPECT_EQ(bar->getChosenSubType(), bar->getSubTypeList()->getItems()[0]);
            EXPECT_EQ(keysOf(wall->getGroupTileView()->getSymbols()), keysOf(whole)) << "all of the type";
        }
    }
    // The last case left the bar in Chinese. Item 1 is drawn as 黄金, yet it has to find the group
    // the list calls Gold.
    bar->subTypeListBtnCallback(bar->getSubTypeList()->getItems()[1]);
    EXPECT_EQ(keysOf(wall->getGroupTileView()->getSymbols()), std::vector<std::string>{"XAUUSD.GOODS"})
        << "a sub-type shown in Chinese picks the list's own group";
    wall->hidePanel();
}

TEST_F(QuoteWallTest, AModeSwitchChoosesTheCurrentTypeAgainFromItsFirstSubType)
{
    showWall();
    QuoteExpandPanel* bar = wall->getTypeBar();
    bar->onTypeSelected(typeItem("Precious metals"));
    bar->subTypeListBtnCallback(bar->getSubTypeList()->getItems()[1]);
    // A marker text: the band can show the type's name again only if the mode switch really
    // chooses the type anew.
    wall->setBandTitle("changed");

    wall->setDisplayMode(QuoteWallLayer::kListMode);
    EXPECT_EQ(bar->getChosenType(), typeItem("Precious metals"));
    EXPECT_EQ(bar->getChosenSubType(), bar->getSubTypeList()->getItems()[0]);
    EXPECT_EQ(wall->getBandTitle()->getString(), "Precious metals");
    std::vector<std::string> rows;
    wall->getList()->collectSymbols(rows);
    EXPECT_EQ(rows, (std::vector<std::string>{"XAUUSD.GOODS", "XAGUSD.GOODS"}));

    // The global market in the list: the wall's symbols.
    loadWall(R"({"FORCE_MAX": ["EURUSD.FXCM"], "FORCE": ["USDJPY.FXCM"]})");
    // Item 0 is the global market, whose rows come from the groups just loaded, the big tile's
    // symbol ahead of the small one's.
    bar->onTypeSelected(bar->getTypeList()->getItems()[0]);
    rows.clear();
    wall->getList()->collectSymbols(rows);
    EXPECT_EQ(rows, (std::vector<std::string>{"EURUSD.FXCM", "USDJPY.FXCM"}));
    wall->setDisplayMode(QuoteWallLayer::kTileMode);
    wall->hidePanel();
}

TEST_F(QuoteWallTest, TheSearchBoxShowsTheResultsAndEmptiedHidesThemAndStopsTheSearch)
{
    showWall();
    wall->onBandClicked();
    CCCursorTextField* field = wall->getTypeBar()->getSearchBox()->getTextField();
    QuoteWallSearchPanel* results = wall->getSearchPanel();
    field->setString("xau/usd");
    wall->getTypeBar()->onSearchTextChanged(field);
    // The slash is dropped and the letters raised before the search. The panel is shown and
    // searching at once, but the rows are read after advance(0) has run a frame.
    EXPECT_EQ(results->getSearchText(), "XAUUSD");
    EXPECT_TRUE(results->isVisible());
    EXPECT_TRUE(results->isSearching());
    advance(0);
    std::vector<std::string> codes;
    results->collectCodes(codes);
    EXPECT_EQ(codes, std::vector<std::string>{"XAUUSD.GOODS"});

    // An empty box is not a search for nothing: it ends the one under way and hides the panel, and
    // leaves the found rows alone.
    field->setString("");
    wall->getTypeBar()->onSearchTextChanged(field);
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(results->isSearching());
    codes.clear();
    results->collectCodes(codes);
    EXPECT_EQ(codes, std::vector<std::string>{"XAUUSD.GOODS"}) << "the rows stay until the next search";
    wall->hidePanel();
}

}  // namespace

namespace {

TEST_F(QuoteWallTest, ANewSymbolListBuildsTheTypesAgainFromItsGroups)
{
    showWall();
    wall->getTypeBar()->onTypeSelected(typeItem("Precious metals"));
    // The list is replaced first and announced second, as the bar reads the groups from the store
    // when the event comes.
    ASSERT_TRUE(installSymbols(10));
    director->getEventDispatcher()->dispatchCustomEvent(mainView, "on_parse_symble_list", nullptr);
    // Looked up after the install, so this is the group of the new list; the item must hold this
    // very pointer.
    const StockGroup* metals = StockData::getInstance()->findGroup("goods", "Precious metals");
    ASSERT_NE(typeItem("Precious metals"), nullptr);
    EXPECT_EQ(typeItem("Precious metals")->getItemData(), metals) << "the items point at the new list's groups";
    // The tiles' symbols came from the old list, so the view is emptied until a type is chosen
    // again.
    EXPECT_TRUE(wall->getGroupTileView()->getSymbols().empty());
    wall->hidePanel();
}

TEST_F(QuoteWallTest, MovedToAWindowTheWallsTooltipsAndTypeBarGoWithIt)
{
    // The argument is whether the window is the main one. The tooltip node has to change with it,
    // as it belongs to the window the wall stands in.
    wall->attachToWindow(false);
    EXPECT_FALSE(wall->getTypeBar()->isInMainWindow());
    EXPECT_EQ(wall->getSwitchButton()->getTipsNode(), nullptr) << "no mini window here";
    wall->attachToWindow(true);
    EXPECT_TRUE(wall->getTypeBar()->isInMainWindow());
    EXPECT_EQ(wall->getSwitchButton()->getTipsNode(), MainScene::getInstance()->getTips());
}

}  // namespace
