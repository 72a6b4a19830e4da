/*
 * Checks how a favourites panel and its add popup show the lists of one shared store,
 * FavoritesData. A test fills the store through the fixture, makes a panel and drives it by direct
 * calls such as onSortHeaderClicked, selectListByName or onFavoritesChanged, then reads back rows,
 * tabs, colours and the bindings between symbols and rows. The popup is reached through the
 * panel's showAddPanel, and its star acts on the list the panel has chosen, so a list is selected
 * before the popup opens.
 */
#include "FavoriteFixture.h"

#include "Classes/DataBase/FavoriteRecords.h"
#include "Classes/DataBase/ShowStockNodeEx.h"
#include "Classes/UIModule/Favorite/FavoriteAddPanel.h"
#include "Classes/UIModule/Favorite/FavoriteGroupPanel.h"
#include "Classes/UIModule/Favorite/FavoriteSearchScrollView.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/SearchStockBar.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class FavoritePanelTest : public FavoriteTest {
protected:
    // The symbol's last price, through its quote (which rewrites its rows).
    static void setLast(const std::string& key, float last)
    {
        StockInfo* known = symbol(key);
        // A copy of the whole quote is changed and applied, so the symbol's other values go back
        // in as they were.
        QuoteRecord quote = known->quote;
        quote.last = last;
        known->applyQuote(quote, false);
    }
};

// Two symbols share the price 10, which shows whether the sort is stable. Descending gives 12, 10,
// 10, 9 and ascending 9, 10, 10, 12, with XAUUSD before EURUSD both times because the store has it
// first. Reversing the descending rows would swap the two and fail. The third click takes the sort
// away.
TEST_F(FavoritePanelTest, PriceSortGoesDescendingAscendingAndBackWithEqualPricesInStoreOrder)
{
    const std::vector<std::string> store = {"XAUUSD.GOODS", "XAGUSD.GOODS", "EURUSD.FXCM", "DXY.NYF"};
    setFavorites(store);
    const float prices[] = {10.0f, 12.0f, 10.0f, 9.0f};
    for (size_t i = 0; i < store.size(); ++i)
        setLast(store[i], prices[i]);
    FavoritePanel* panel = makePanel();
    ASSERT_EQ(panel->getCurrentListName(), typeName(0));
    EXPECT_EQ(rowKeys(panel->getRowList()), store);

    const std::vector<std::vector<std::string>> clicks = {
        {"XAGUSD.GOODS", "XAUUSD.GOODS", "EURUSD.FXCM", "DXY.NYF"},
        {"DXY.NYF", "XAUUSD.GOODS", "EURUSD.FXCM", "XAGUSD.GOODS"},
        store,
    };
    for (size_t click = 0; click < clicks.size(); ++click) {
        panel->onSortHeaderClicked(panel->getPriceHeader());
        EXPECT_EQ(rowKeys(panel->getRowList()), clicks[click]) << "click " << click + 1;
        std::vector<std::string> codes;
        // Sorting reorders the rows alone: the codes collected from the panel keep the store's
        // order after each click.
        panel->collectSymbols(codes);
        EXPECT_EQ(codes, store) << "click " << click + 1;
        // Each symbol writes into the one row that shows it, whatever row
        // showed it before.
        for (ScrollViewItem* row : panel->getRowList()->getItems()) {
            auto* shown = static_cast<StockInfo*>(row->getItemData());
            const std::vector<ShowStockNodeEx*> bindings = shown->getShowNodes();
            // A binding left from an earlier order would make the count 2. The assertion also
            // protects the bindings[0] below from an empty vector.
            ASSERT_EQ(bindings.size(), 1u) << shown->fullKey;
            EXPECT_EQ(bindings[0]->priceLabel(), row->getChildByTag(RowTag::QuotePrice)) << shown->fullKey;
        }
    }
}

// Slot 5 of the skin colours an arrow at rest, kMarkSlot the direction in force. A header's first
// click sorts descending and marks its down arrow, so the percent header has to start its own
// cycle there instead of going on from the price header's state.
TEST_F(FavoritePanelTest, TheOtherHeaderResetsTheSortAndItsArrows)
{
    setFavorites({"XAUUSD.GOODS", "XAGUSD.GOODS"});
    FavoritePanel* panel = makePanel();
    panel->onSortHeaderClicked(panel->getPriceHeader());
    EXPECT_EQ(panel->getPriceHeader()->getChildByName("down")->getColor(), skin()[FavoriteWidgets::kMarkSlot]);
    panel->onSortHeaderClicked(panel->getPercentHeader());
    for (const char* arrow : {"up", "down"})
        EXPECT_EQ(panel->getPriceHeader()->getChildByName(arrow)->getColor(), skin()[5]) << arrow;
    EXPECT_EQ(panel->getPercentHeader()->getChildByName("down")->getColor(), skin()[FavoriteWidgets::kMarkSlot]);
    EXPECT_EQ(panel->getPercentHeader()->getChildByName("up")->getColor(), skin()[5]);
}

TEST_F(FavoritePanelTest, TheWidthStaysWithinTheMainWindow)
{
    struct Case {
        float window;
        float asked;
        bool clamping;
        float width;
    };
    // A clamped width stays between 380 and the window's width less 60: at 1000, 300 becomes 380
    // and 990 becomes 940. At 400 the two bounds cross, since 400 - 60 = 340 lies below 380; the
    // small request then ends at 340 and the large one at 380. Without clamping the request is
    // taken as it is.
    const Case cases[] = {{1000, 300, true, 380}, {1000, 990, true, 940}, {1000, 500, true, 500},
                          {400, 300, true, 340},  {400, 500, true, 380},  {1000, 300, false, 300}};
    for (const Case& c : cases) {
        mainView->setFrameSize(c.window, kHeight);
        FavoritePanel* panel = makePanel(c.clamping);
        panel->setPanelSize(c.asked, kPanelHeight);
        EXPECT_EQ(panel->getContentSize().width, c.width) << c.window << " " << c.asked;
        panel->removeFromParent();
    }
    // The last case leaves a frame 1000 wide, so the fixture's own size is set again.
    mainView->setFrameSize(kWidth, kHeight);
}

// The price header's sort arrows keep clear of the percent header in both
// languages at both interface scales, and both headers stay in the panel.
TEST_F(FavoritePanelTest, TheSortHeadersAndTheirArrowsDoNotOverlap)
{
    setFavorites({"XAUUSD.GOODS"});
    // The right edge of a header's arrows, in the header bar.
    const auto arrowsRight = [](const LangLabelButton* header) {
        float right = header->getBoundingBox().getMaxX();
        for (const char* name : {"up", "down"}) {
            const Node* arrow = header->getChildByName(name);
            // An arrow is a child of its header and its box is in the header's coordinates, so the
            // header's left edge is added before the two are compared.
            right = std::max(right, header->getBoundingBox().origin.x + arrow->getBoundingBox().getMaxX());
        }
        return right;
    };
    // A panel made in one language and shown in the other.
    for (float scale : {1.0f, 2.0f}) {
        // Each scale gets a panel of its own, while both languages are checked on that same panel.
        Quorvan::UIScale = scale;
        changeLanguage(0);
        // Clamping is off so that the panel keeps exactly the scaled width; a width raised to a
        // minimum could hide an overlap.
        FavoritePanel* panel = makePanel(false);
        panel->setPanelSize(kPanelWidth * scale, kPanelHeight * scale);
        for (int language : {0, 1}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", language " + std::to_string(language));
            changeLanguage(language);
            const LangLabelButton* price = panel->getPriceHeader();
            const LangLabelButton* percent = panel->getPercentHeader();
            // Edges that just touch still pass.
            EXPECT_LE(arrowsRight(price), percent->getBoundingBox().origin.x);
            EXPECT_LE(arrowsRight(percent), panel->getContentSize().width);
        }
        panel->removeFromParent();
    }
}

TEST_F(FavoritePanelTest, AnEmptyListShowsTheLargeAddButtonAndAFullOneTheBottomButtons)
{
    FavoritePanel* panel = makePanel();
    const auto lowerLinesShown = [panel] {
        return panel->getSeparators()[2]->isVisible() && panel->getSeparators()[3]->isVisible();
    };
    EXPECT_TRUE(panel->getEmptyAddButton()->isVisible());
    EXPECT_FALSE(panel->getAddButton()->isVisible());
    EXPECT_FALSE(panel->getEditButton()->isVisible());
    EXPECT_FALSE(lowerLinesShown());
    EXPECT_EQ(labelText(panel->getEmptyAddButton(), "name"), text("addFavorite"));

    setFavorites({"XAUUSD.GOODS"});
    // The test hands the notification to the panel itself; the buttons are checked after it
    // because this call is where the panel looks at the store again.
    panel->onFavoritesChanged(FavoritesData::KindFavorites);
    EXPECT_FALSE(panel->getEmptyAddButton()->isVisible());
    EXPECT_TRUE(panel->getAddButton()->isVisible());
    EXPECT_TRUE(panel->getEditButton()->isVisible());
    EXPECT_TRUE(lowerLinesShown());
}

// A language change shows the list types' captions in the new language, on
// the list that was chosen; the rows keep the store's name and every row
// its symbol's one binding.
TEST_F(FavoritePanelTest, TheListTypesCaptionsFollowTheLanguage)
{
    setFavorites({"XAUUSD.GOODS"});
    StockInfo* gold = symbol("XAUUSD.GOODS");
    FavoritePanel* panel = makePanel();
    // The second list is chosen, not the first, so that a language change that fell back to the
    // first tab would be noticed.
    panel->selectListByName(typeName(1));
    struct Case {
        int language;
        std::string caption;
    };
    const Case cases[] = {
        {LanguageDataBase::kChinese, LanguageDataBase::getTextByIndex("goods", LanguageDataBase::kChinese)},
        {LanguageDataBase::kEnglish, LanguageDataBase::getTextByIndex("goods", LanguageDataBase::kEnglish)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        changeLanguage(c.language);
        EXPECT_EQ(panel->getCurrentListName(), typeName(1));
        ASSERT_NE(panel->getCurrentTab(), nullptr);
        EXPECT_EQ(labelText(panel->getCurrentTab(), "name"), c.caption);
        ASSERT_EQ(panel->getRowList()->getItems().size(), 1u);
        EXPECT_EQ(labelText(panel->getRowList()->getItems()[0], "name"), gold->shownName());
        // A refill that kept the old row's binding would make this 2, and quotes would go on being
        // written into a row that is no longer shown.
        EXPECT_EQ(gold->getShowNodes().size(), 1u);
    }

    // Out of the scene the panel binds no quotes; it shows the new captions
    // when it shows again.
    panel->retain();
    panel->removeFromParent();
    EXPECT_TRUE(gold->getShowNodes().empty());
    changeLanguage(LanguageDataBase::kChinese);
    EXPECT_TRUE(gold->getShowNodes().empty());
    scene->addChild(panel);
    // The scene holds the panel again, so the reference that kept it alive without a parent can
    // go. Released before addChild, the panel could be destroyed.
    panel->release();
    panel->onShow();
    ASSERT_NE(panel->getCurrentTab(), nullptr);
    // Coming back after the change, the panel stands on the first list and no longer on the goods
    // list chosen earlier.
    EXPECT_EQ(labelText(panel->getCurrentTab(), "name"),
              LanguageDataBase::getTextByIndex("allStock", LanguageDataBase::kChinese));
    ASSERT_EQ(panel->getRowList()->getItems().size(), 1u);
    EXPECT_EQ(labelText(panel->getRowList()->getItems()[0], "name"), gold->name);
    EXPECT_EQ(gold->getShowNodes().size(), 1u);
}

TEST_F(FavoritePanelTest, ALongNameIsCutInTheRows)
{
    symbol("XAUUSD.GOODS")->name = "ABCDEFGHIJ";
    setFavorites({"XAUUSD.GOODS"});
    FavoritePanel* panel = makePanel();
    ASSERT_EQ(panel->getRowList()->getItems().size(), 1u);
    // Ten characters are one too many: the row keeps the first nine and puts three dots after
    // them.
    EXPECT_EQ(labelText(panel->getRowList()->getItems()[0], "name"), "ABCDEFGHI...");
}

TEST_F(FavoritePanelTest, ListTypesChooseTheirExchangesAndGroupsTheirMembers)
{
    setFavorites({"XAUUSD.GOODS", "EURUSD.FXCM", "XAGUSD.GOODS", "DXY.NYF", "000001.SH"});
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->newGroup("Metals"));
    favorites->setGroupStocks("Metals", {symbol("XAGUSD.GOODS")});
    FavoritePanel* panel = makePanel();
    // The list types pick by exchange suffix: GOODS for the second, FXCM and NYF together for the
    // third, SH for the fourth. Rows keep the store's order within a list. The first list comes
    // last here because a new panel already stands on it, so selecting it is a real change by
    // then.
    const std::vector<std::pair<std::string, std::vector<std::string>>> lists = {
        {typeName(1), {"XAUUSD.GOODS", "XAGUSD.GOODS"}},
        {typeName(2), {"EURUSD.FXCM", "DXY.NYF"}},
        {typeName(3), {"000001.SH"}},
        {"Metals", {"XAGUSD.GOODS"}},
        {typeName(0), {"XAUUSD.GOODS", "EURUSD.FXCM", "XAGUSD.GOODS", "DXY.NYF", "000001.SH"}},
    };
    for (const auto& [name, keys] : lists) {
        panel->selectListByName(name);
        EXPECT_EQ(panel->getCurrentListName(), name);
        EXPECT_EQ(rowKeys(panel->getRowList()), keys) << name;
        EXPECT_EQ(panel->getCurrentTab()->getChildByName("name")->getColor(), skin()[FavoriteWidgets::kMarkSlot]) << name;
        EXPECT_TRUE(panel->getCurrentTab()->getChildByName("underline")->isVisible()) << name;
    }
}

// The kind of the notification decides how much is rebuilt. A change of members keeps the chosen
// tab and refills its rows, while a change of names builds the tabs again and gives up the choice,
// even though the group Metals still exists.
TEST_F(FavoritePanelTest, ChangeNotificationsRebuildTheTabsOrRefillTheList)
{
    setFavorites({"XAUUSD.GOODS"});
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->newGroup("Metals"));
    FavoritePanel* panel = makePanel();
    panel->selectListByName("Metals");
    ASSERT_EQ(panel->getCurrentListName(), "Metals");

    // Members changed: the same tab, its rows again from the store.
    favorites->setGroupStocks("Metals", {symbol("XAGUSD.GOODS")});
    panel->onFavoritesChanged(FavoritesData::KindGroupMembers);
    EXPECT_EQ(panel->getCurrentListName(), "Metals");
    EXPECT_EQ(rowKeys(panel->getRowList()), std::vector<std::string>{"XAGUSD.GOODS"});

    // Names changed: the tabs again, the first one chosen.
    panel->onFavoritesChanged(FavoritesData::KindGroupNames);
    EXPECT_EQ(panel->getCurrentListName(), typeName(0));
    // Four list types and the one group.
    EXPECT_EQ(panel->getTabStrip()->getItems().size(), 5u);
    EXPECT_EQ(rowKeys(panel->getRowList()), std::vector<std::string>{"XAUUSD.GOODS"});
}

// The lists the service keeps arrive once the connection is through, after
// the panel may have chosen its first tab over the lists of before: shown
// or hidden then, it shows them, with no other tab clicked first.
TEST_F(FavoritePanelTest, ListsThatArriveFromTheServiceShowOnTheChosenTab)
{
    for (const bool shownWhenTheyCome : {false, true}) {
        SCOPED_TRACE(shownWhenTheyCome ? "shown" : "hidden");
        // The store outlives a pass, so the record downloaded in the first pass would otherwise be
        // there before the second begins.
        setFavorites({});
        FavoritePanel* panel = makePanel();
        ASSERT_EQ(panel->getCurrentListName(), typeName(0));
        ASSERT_TRUE(panel->getRowList()->getItems().empty());
        if (!shownWhenTheyCome)
            panel->onHide();

        FavoritesData* favorites = FavoritesData::getInstance();
        // The records are handed over first and the lists applied after; the panel is checked once
        // both calls are through.
        favorites->applyDownload(FavoritesData::KindFavorites, {{"DXY.NYF", positionRecord(0)}});
        favorites->applyDownloadedLists();
        if (!shownWhenTheyCome)
            panel->onShow();
        EXPECT_EQ(panel->getCurrentListName(), typeName(0));
        EXPECT_EQ(rowKeys(panel->getRowList()), std::vector<std::string>{"DXY.NYF"});
    }
}

// clearList leaves neither tabs nor a list name, so the next onShow has no choice to return to. It
// begins on the first list although Metals, chosen before, is still in the store.
TEST_F(FavoritePanelTest, AfterSignOutTheNextShowStartsAgainOnTheFirstList)
{
    ASSERT_TRUE(FavoritesData::getInstance()->newGroup("Metals"));
    FavoritePanel* panel = makePanel();
    panel->selectListByName("Metals");
    panel->onHide();
    panel->clearList();
    EXPECT_TRUE(panel->getTabStrip()->getItems().empty());
    EXPECT_EQ(panel->getCurrentListName(), "");
    panel->onShow();
    EXPECT_EQ(panel->getCurrentListName(), typeName(0));
    EXPECT_TRUE(panel->isShown());
}

TEST_F(FavoritePanelTest, TheMakerThatTheProgramRegistersMakesTheDocksPanel)
{
    FavoritePanel::install();
    ASSERT_TRUE(WorldNeighbours::favoritePanel);
    WatchList* made = WorldNeighbours::favoritePanel(skin()[7], Size(380, 500));
    // The maker is static and would stay set for the tests that follow. It is cleared before the
    // checks on the result, so a failing assertion cannot leave it behind.
    WorldNeighbours::favoritePanel = nullptr;
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<FavoritePanel*>(made->getPanel()), nullptr);
    // Making the panel does not show it; that is left to whoever holds it.
    EXPECT_FALSE(made->getPanel()->isShown());
}

// ---- the add popup

class FavoriteAddPanelTest : public FavoriteTest {
protected:
    // Expectations are used here instead of assertions because Google Test's ASSERT macros return
    // without a value and so cannot stand in a function that returns one.
    FavoriteAddPanel* openAdd(FavoritePanel* panel)
    {
        panel->showAddPanel();
        FavoriteAddPanel* add = panel->getAddPanel();
        EXPECT_NE(add, nullptr);
        EXPECT_TRUE(add->isVisible());
        return add;
    }

    // Types the text and lets the search walk the whole store.
    void search(const std::string& typed)
    {
        type(typed);
        // The search goes on in the frames after the typing, so the results are read once these
        // have run.
        for (int frames = 0; frames < 10; ++frames)
            frame();
    }

    // Gives null both when the symbol has no row among the results and when the row's child is not
    // a button, so callers assert on the result before they click it.
    static PanelButton* starOf(FavoriteAddPanel* add, const std::string& key)
    {
        ScrollViewItem* row = rowOf(add->getResultList(), key);
        return row != nullptr ? dynamic_cast<PanelButton*>(row->getChildByName("addFavorite")) : nullptr;
    }
};

TEST_F(FavoriteAddPanelTest, TypedTextIsSearchedUpperCasedWithoutSlashes)
{
    FavoritePanel* panel = makePanel();
    FavoriteAddPanel* add = openAdd(panel);
    EXPECT_FALSE(panel->getRowList()->isVisible());
    type("xag/");
    EXPECT_EQ(add->getSearchText(), "XAG");
    // The limit of ten frames turns a search that does not finish into a failed expectation below
    // instead of an endless loop.
    for (int frames = 0; frames < 10 && add->isSearching(); ++frames)
        frame();
    EXPECT_FALSE(add->isSearching());
    // The text counts as pending work: it is there while the search runs and empty once it has
    // finished, although the results stay.
    EXPECT_EQ(add->getSearchText(), "");
    EXPECT_NE(rowOf(add->getResultList(), "XAGUSD.GOODS"), nullptr);
}

// The symbol is both a favourite and a member of Metals. With Metals chosen the star starts
// marked, and a click takes the symbol out of the group, leaves it in the favourites and gives the
// star the colour of slot 10.
TEST_F(FavoriteAddPanelTest, OnAGroupTheStarActsOnThatGroupOnly)
{
    setFavorites({"XAUUSD.GOODS"});
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->newGroup("Metals"));
    favorites->setGroupStocks("Metals", {symbol("XAUUSD.GOODS")});
    FavoritePanel* panel = makePanel();
    panel->selectListByName("Metals");
    FavoriteAddPanel* add = openAdd(panel);
    search("xauusd");
    PanelButton* star = starOf(add, "XAUUSD.GOODS");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getNormalImage()->getColor(), skin()[FavoriteWidgets::kMarkSlot]);
    add->onAddButtonClicked(star);
    EXPECT_FALSE(favorites->isInGroup("Metals", symbol("XAUUSD.GOODS")));
    EXPECT_TRUE(favorites->isFavorite(symbol("XAUUSD.GOODS")));
    EXPECT_EQ(star->getNormalImage()->getColor(), skin()[10]);
    // One request of this kind in the whole test: a click must not send the group twice.
    ASSERT_EQ(requests.ofKind(FavoritesData::KindGroupMembers).size(), 1u);
}

// A list type has no members of its own to edit. The star therefore adds 000001.SH to the
// favourites even though its exchange does not belong to the chosen list, which goes on being the
// chosen one after the popup closes.
TEST_F(FavoriteAddPanelTest, OnAListTypeTheStarActsOnTheWholeFavourites)
{
    FavoritePanel* panel = makePanel();
    panel->selectListByName(typeName(2));
    FavoriteAddPanel* add = openAdd(panel);
    search("000001");
    PanelButton* star = starOf(add, "000001.SH");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getNormalImage()->getColor(), skin()[10]);
    add->onAddButtonClicked(star);
    EXPECT_TRUE(FavoritesData::getInstance()->isFavorite(symbol("000001.SH")));
    EXPECT_EQ(star->getNormalImage()->getColor(), skin()[FavoriteWidgets::kMarkSlot]);

    // Closed by its button: the lists come back and show the store.
    add->onClose();
    EXPECT_FALSE(add->isVisible());
    EXPECT_TRUE(panel->getRowList()->isVisible());
    EXPECT_EQ(panel->getCurrentListName(), typeName(2));
}

TEST_F(FavoriteAddPanelTest, ClearingTheFieldStopsTheSearchAndEmptiesTheList)
{
    FavoritePanel* panel = makePanel();
    FavoriteAddPanel* add = openAdd(panel);
    type("x");
    // No frame has run since the key, so the search is still under way and there is something to
    // stop.
    ASSERT_TRUE(add->isSearching());
    add->getSearchBar()->getTextField()->setText("");
    // The change handler is called by hand after the text is set, standing in for the report of a
    // user's edit.
    add->onSearchTextChanged(add->getSearchBar()->getTextField());
    EXPECT_FALSE(add->isSearching());
    EXPECT_TRUE(add->getResultList()->getSymbols().empty());
    EXPECT_FALSE(add->getResultList()->isVisible());
}

}  // namespace
