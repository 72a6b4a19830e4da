/*
 * Drives the panel for picking a symbol: its categories, exchange filter, text search, favourites
 * button and pick callback. Tests open the popup layer's panel, choose a category or type a text,
 * and compare the keys in the list with what StockData gives for the same group. A search advances
 * with the frames, so the tests step frames by hand and read the list in between. Picks arrive in
 * a vector through the callback, and requests to neighbouring parts are counted in a log.
 * Favourites, language and interface scale are shared state, so tests that rest on them set them
 * first.
 */
#include "SymbolPickerFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/SearchStockBar.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "engine/core/EventKeyboard.h"
#include "engine/scene/Label.h"
#include "support/ScaleAndLanguage.h"

#include <algorithm>
#include <functional>
#include <set>

using namespace engine;

namespace {

class AddStockPanelTest : public SymbolPickerTest {
protected:
    // The layer's panel, opened with a callback that notes the picks.
    AddStockPanel* open()
    {
        // The layer hands out the same panel at each call, so opening again within a test keeps
        // its category. A pick is noted by its key, which compares by value and reads well in a
        // failure.
        AddStockPanel* panel = PopupLayer::getInstance()->getAddStockPanel();
        EXPECT_NE(panel, nullptr);
        panel->setPosition(kWidth / 2, kHeight);
        panel->showWithCallback([this](StockInfo* symbol) { picked.push_back(symbol->fullKey); });
        return panel;
    }

    // The category row of that name; null when none.
    static ScrollViewItem* categoryRow(AddStockPanel* panel, const std::string& name)
    {
        // The row type is tested before the name is read, and that order matters: a header row's
        // data need not be a StockGroup, and the cast alone does not check it. The name compared
        // is the group's stored one, not the label on the row, which may be translated.
        for (ScrollViewItem* row : panel->getCategoryList()->getItems()) {
            auto* group = static_cast<StockGroup*>(row->getItemData());
            if (row->getItemType() == AddStockPanel::kCategoryItemType && group->showName == name)
                return row;
        }
        return nullptr;
    }

    // The order is kept, so comparing two results checks the sorting as well as the contents.
    static std::vector<std::string> keysOf(const std::vector<StockInfo*>& symbols)
    {
        std::vector<std::string> keys;
        for (const StockInfo* symbol : symbols)
            keys.push_back(symbol->fullKey);
        return keys;
    }
    // These are the symbols the list holds, which can be far more than the rows it has made for
    // them.
    static std::vector<std::string> listed(AddStockPanel* panel) { return keysOf(panel->getSymbolList()->getSymbols()); }

    // The category's symbols under the exchange filter, as the store gives them.
    static std::vector<std::string> stored(const std::string& type, const std::string& name,
                                           const std::string& filter = "")
    {
        std::vector<StockInfo*> symbols;
        // An empty filter asks for the whole category. The names must match the store's own, or
        // the lookup fails here instead of giving an empty list that might pass.
        EXPECT_TRUE(StockData::getInstance()->getGroupSymbols(type, name, filter, symbols));
        return keysOf(symbols);
    }

    // Frames until the search's first step has added symbols (a timer's
    // first frame only starts its clock).
    void firstStep(AddStockPanel* panel)
    {
        // Five frames at most, so a search that never starts fails below and does not hang. That
        // fatal check leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        for (int frames = 0; frames < 5 && panel->getSymbolList()->getSymbols().empty(); ++frames)
            frame();
        ASSERT_FALSE(panel->getSymbolList()->getSymbols().empty());
    }

    // Frames until the search has walked the whole list; the frames it took.
    int finishSearch(AddStockPanel* panel)
    {
        int frames = 0;
        // The cap of 100 frames keeps a search that never ends from blocking the run. The result
        // is 0 when the search was already over.
        while (panel->isSearching() && frames < 100) {
            frame();
            ++frames;
        }
        return frames;
    }

    // The row button of the list's first row.
    static PanelButton* firstRowButton(AddStockPanel* panel)
    {
        // Null for an empty list, and also when the row's child is not a PanelButton, so callers
        // check before using it.
        const std::vector<ScrollViewItem*>& rows = panel->getSymbolList()->getItems();
        if (rows.empty())
            return nullptr;
        return dynamic_cast<PanelButton*>(rows.front()->getChildByTag(RowTag::RowButton));
    }

    // The window point at the middle of a node.
    static Vec2 middleOf(Node* node)
    {
        const Size& size = node->getContentSize();
        // The point is in window coordinates and stays usable after the node is gone, which the
        // favourites test relies on.
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    std::vector<std::string> picked;
};

TEST_F(AddStockPanelTest, TheLayerMakesItOnceHiddenAndItOpensOnTheFirstCategoryWithEveryCount)
{
    // The sizes below hold at scale 1, and the layer makes its panel once, so the scale is set
    // before the first request for it.
    Quorvan::UIScale = 1;
    AddStockPanel* panel = PopupLayer::getInstance()->getAddStockPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(700, 600));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(PopupLayer::getInstance()->getAddStockPanel(), panel);
    EXPECT_EQ(AddStockPanel::getAllText(), text("allStock"));

    PopupLayer::getInstance()->showAddStockPanel(nullptr, Vec2(50, 580));
    ASSERT_TRUE(panel->isVisible());
    // Opened through the layer with a null first argument, the panel still has a pick callback.
    EXPECT_TRUE(panel->hasPickCallback());

    // A header per symbol type, then that type's categories.
    const std::vector<ScrollViewItem*>& rows = panel->getCategoryList()->getItems();
    // Checked fatally because the second row is read further down.
    ASSERT_GE(rows.size(), 2u);
    const auto* types = StockData::getInstance()->getAllStockType();
    // One index runs through the rows while the loops walk the store's types and groups. Each step
    // must match, and the final comparison with the row count shows that no rows are left over.
    size_t row = 0;
    for (const auto& type : *types) {
        ASSERT_LT(row, rows.size());
        EXPECT_EQ(rows[row]->getItemType(), AddStockPanel::kHeaderItemType);
        EXPECT_FALSE(rows[row]->isClickable());
        auto* header = dynamic_cast<Label*>(rows[row]->getChildByTag(AddStockPanel::kHeaderLabelTag));
        ASSERT_NE(header, nullptr);
        // The type's words from the language table, its id only where the
        // table has none.
        EXPECT_EQ(header->getString(), LanguageDataBase::getTextOr(type->name, type->name));
        ++row;
        for (const auto& group : type->groups) {
            ASSERT_LT(row, rows.size());
            // The row points at the store's own group, not at a copy, so the two can be compared
            // by address.
            ASSERT_EQ(rows[row]->getItemData(), group.get());
            auto* count = dynamic_cast<Label*>(rows[row]->getChildByTag(RowTag::CountFrame)->getChildByName("num"));
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->getString(), std::to_string(StockData::getInstance()->getGroupSymbolCount(*group)))
                << group->showName;
            ++row;
        }
    }
    EXPECT_EQ(row, rows.size());

    // The first category under the first header is the one shown.
    EXPECT_EQ(panel->getSelectedRow(), rows[1]);
    EXPECT_EQ(panel->getCurrentCategory(), rows[1]->getItemData());

    // A category of many symbols keeps only the rows that fit, plus two.
    panel->selectCategoryRow(categoryRow(panel, "Shanghai"));
    EXPECT_EQ(listed(panel), stored("stock", "Shanghai"));
    EXPECT_EQ(panel->getSymbolList()->getSymbols().size(), 2100u);
    // With the filter shown the view is 450 high: 450 / 60 is 7 in whole numbers, and two more
    // make 9 rows for 2100 symbols.
    EXPECT_EQ(panel->getSymbolList()->getItems().size(), size_t(450 / 60 + 2));
}

// At interface scales 1 and 2, in both languages: each type's heading
// starts inside the category list, whole, and each column header ends
// before the next column, the last inside the panel.
TEST_F(AddStockPanelTest, HeadingsAndColumnHeadersShowWhole)
{
    ScaleAndLanguageRestore restore;
    for (const ScaleAndLanguage& c : kScalesAndLanguages) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", language " << c.language);
        Quorvan::UIScale = c.scale;
        LanguageDataBase::setCurLanguage(c.language);
        // The layer's panel keeps the size it was made with, so each combination gets a panel of
        // its own, built after the scale and the language are set.
        AddStockPanel* panel = AddStockPanel::create(Size(700 * c.scale, 600 * c.scale));
        ASSERT_NE(panel, nullptr);
        panel->setPosition(kWidth / 2, kHeight / 2);
        scene->addChild(panel);
        panel->showPanel();
        MyScrollView* categories = panel->getCategoryList();
        const float listLeft = categories->convertToWorldSpace(Vec2::ZERO).x;
        int headings = 0;
        for (ScrollViewItem* row : categories->getItems()) {
            if (row->getItemType() != AddStockPanel::kHeaderItemType)
                continue;
            ++headings;
            const Node* heading = row->getChildByTag(AddStockPanel::kHeaderLabelTag);
            ASSERT_NE(heading, nullptr);
            // The heading's box is in the row's coordinates, so its origin is taken to the window
            // to compare it with the list's left edge. The small allowance is for float rounding.
            EXPECT_GE(row->convertToWorldSpace(heading->getBoundingBox().origin).x, listLeft - 0.01f);
        }
        // Without this the test would pass on a list that has no headings.
        EXPECT_GT(headings, 0);
        const std::vector<Label*>& headers = panel->getHeaderLabels();
        for (size_t i = 0; i < headers.size(); ++i) {
            // A header may reach up to the start of the next one; the last is measured against the
            // panel's width.
            const float end = i + 1 < headers.size() ? headers[i + 1]->getPositionX() : panel->getContentSize().width;
            EXPECT_LE(headers[i]->getBoundingBox().getMaxX(), end) << headers[i]->getString();
            // A header may be shrunk to fit, but not to half its size or less.
            EXPECT_GT(headers[i]->getScale(), 0.5f) << headers[i]->getString();
        }
        // Taken out of the scene before the next round, so that panels do not pile up.
        panel->hidePanel();
        panel->removeFromParent();
    }
}

TEST_F(AddStockPanelTest, ACategoryWithoutExchangeNamesHidesTheFilterAndTheListStartsHigher)
{
    AddStockPanel* panel = open();
    struct Case {
        const char* category;
        std::vector<std::string> filterNames;
        float listHeight, headerY, separatorY;
    };
    // The numbers are offsets from the panel's height of 600. With a filter the list is 450 high,
    // the headers stand at 470 and the separator at 452. Without one they are 500, 520 and 500, so
    // the list gains the 50 points the filter's row took.
    const Case cases[] = {
        {"Precious metals", {AddStockPanel::getAllText(), "Gold", "Silver"}, 600 - 150, 600 - 130, 600 - 148},
        {"Energy", {AddStockPanel::getAllText()}, 600 - 100, 600 - 80, 600 - 100},
        {"Shenzhen", {AddStockPanel::getAllText(), "Main", "Growth", "Star"}, 600 - 150, 600 - 130, 600 - 148},
    };
    for (const Case& c : cases) {
        panel->selectCategoryRow(categoryRow(panel, c.category));
        // The entry for all symbols is there in each case, so a single name means there is nothing
        // to filter by.
        const bool filtered = c.filterNames.size() > 1;
        EXPECT_EQ(panel->getFilterNames(), c.filterNames) << c.category;
        EXPECT_EQ(panel->getExchangeFilter()->isVisible(), filtered) << c.category;
        // Hidden is not enough: the filter must also stop listening, or it could still take
        // touches meant for what lies under it.
        EXPECT_EQ(panel->getExchangeFilter()->isTouchListening(), filtered) << c.category;
        EXPECT_EQ(panel->getSymbolList()->getViewSize(), Size(460, c.listHeight)) << c.category;
        EXPECT_EQ(panel->getSymbolList()->getPosition(), Vec2(240, 0));
        for (size_t i = 0; i < 4; ++i) {
            // The four columns share 460 points, 115 each, and start at 240 with an inset of 70:
            // the headers stand at 310, 425, 540 and 655.
            EXPECT_EQ(panel->getHeaderLabels()[i]->getPosition(), Vec2(240 + float(i) * 460 / 4 + 70, c.headerY))
                << c.category;
        }
        EXPECT_EQ(panel->getSeparator()->getPositionY(), c.separatorY) << c.category;
    }
}

TEST_F(AddStockPanelTest, TheExchangeFilterNarrowsTheCategory)
{
    AddStockPanel* panel = open();
    panel->selectCategoryRow(categoryRow(panel, "Precious metals"));
    EXPECT_EQ(listed(panel), stored("goods", "Precious metals"));
    // The argument is an index into the filter names, where 0 stands for all symbols, 1 is Gold
    // and 2 is Silver.
    panel->onFilterChosen(1);
    EXPECT_EQ(listed(panel), (std::vector<std::string>{"XAUUSD.GOODS"}));
    EXPECT_EQ(panel->getExchangeFilter()->getCaptionLabel()->getString(), "Gold");
    panel->onFilterChosen(2);
    EXPECT_EQ(listed(panel), (std::vector<std::string>{"XAGUSD.GOODS"}));
    panel->onFilterChosen(0);
    EXPECT_EQ(listed(panel), stored("goods", "Precious metals"));
    // The exchange flags belong to search results, where symbols of many categories mix; a
    // filtered category goes without them.
    EXPECT_FALSE(panel->getSymbolList()->isExchangeFlagShown());
}

TEST_F(AddStockPanelTest, TypedTextFindsSymbolsByNameCodeInitialsOrLettersInOrder)
{
    struct Case {
        const char* typed;
        const char* running;
        std::vector<const char*> found;
    };
    // The middle text is what the panel searches for: Latin letters in capitals and the slash
    // dropped, so usd/jpy becomes USDJPY. It must be read before the search ends, because an ended
    // search forgets it.
    const Case cases[] = {
        {"xauusd", "XAUUSD", {"XAUUSD.GOODS"}},                         // code, lower case
        {"usd/jpy", "USDJPY", {"USDJPY.FXCM"}},                         // "/" left out
        {"伦敦", "伦敦", {"XAUUSD.GOODS", "XAGUSD.GOODS"}},             // name
        {"zgpa", "ZGPA", {"600016.SH", "000001.SZ"}},                   // pinyin initials of 中国平安
        {"egp", "EGP", {"EURGBP.FXCM"}},                                // letters in order within the name
    };
    AddStockPanel* panel = open();
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(panel->getSearchText(), c.running) << c.typed;
        finishSearch(panel);
        const std::vector<std::string> found = listed(panel);
        // Other symbols may match as well, so each expected key is looked for and the whole list
        // is not compared.
        for (const char* key : c.found)
            EXPECT_NE(std::find(found.begin(), found.end(), key), found.end()) << c.typed << " finds " << key;
        EXPECT_TRUE(panel->getSymbolList()->isExchangeFlagShown()) << c.typed;
        // The handler is called by hand after the text is set, so each case starts from a cleared
        // search.
        panel->getSearchBar()->getTextField()->setText("");
        panel->onSearchTextChanged(panel->getSearchBar()->getTextField());
    }
}

TEST_F(AddStockPanelTest, TheSearchWalksTheListAFewThousandSymbolsAFrame)
{
    AddStockPanel* panel = open();
    const size_t total = 4529;
    type("a");
    EXPECT_TRUE(panel->getSymbolList()->getSymbols().empty()) << "nothing is looked at before the next frame";
    ASSERT_NO_FATAL_FAILURE(firstStep(panel));
    const size_t afterOne = panel->getSymbolList()->getSymbols().size();
    EXPECT_TRUE(panel->isSearching());
    // The first step was taken by firstStep, so it is added to the frames counted here.
    const int frames = 1 + finishSearch(panel);
    // Division rounded up, since a last part-filled batch still takes a frame. If the batch were
    // 2000, (4529 + 1999) / 2000 would give 3.
    EXPECT_EQ(frames, int((total + StockData::kSearchBatch - 1) / StockData::kSearchBatch));
    EXPECT_GT(panel->getSymbolList()->getSymbols().size(), afterOne);
    EXPECT_TRUE(panel->getSearchText().empty()) << "the ended search forgets its text";
    // The visible rows' quotes were asked at every step.
    EXPECT_GE(std::count(neighbours.log.begin(), neighbours.log.end(), "panel quotes"), frames);
}

TEST_F(AddStockPanelTest, TheSameTextGoesOnWhileTheSearchRunsAndStartsAgainOnceItEnded)
{
    AddStockPanel* panel = open();
    type("a");
    ASSERT_NO_FATAL_FAILURE(firstStep(panel));
    // Kept to tell a search that goes on from one that starts over, which would empty the list.
    const std::vector<std::string> stepped = listed(panel);
    // A "/" leaves the same text: the running search goes on where it was.
    type("/");
    EXPECT_TRUE(panel->isSearching());
    EXPECT_EQ(listed(panel), stepped);
    finishSearch(panel);
    const std::vector<std::string> whole = listed(panel);
    // A set drops repeats, so equal sizes mean that the pause in typing made no symbol appear
    // twice.
    EXPECT_EQ(std::set<std::string>(whole.begin(), whole.end()).size(), whole.size()) << "no symbol twice";

    // The same text once more after the end: a new walk from the start.
    type("/");
    // The ended search has forgotten its text, so the same letters now count as new and the list
    // is emptied first.
    EXPECT_TRUE(panel->isSearching());
    EXPECT_TRUE(panel->getSymbolList()->getSymbols().empty());
    finishSearch(panel);
    EXPECT_EQ(listed(panel), whole);
}

TEST_F(AddStockPanelTest, ClearingTheBoxBringsBackTheCategoryShownBeforeWithItsFilter)
{
    AddStockPanel* panel = open();
    ScrollViewItem* metals = categoryRow(panel, "Precious metals");
    panel->selectCategoryRow(metals);
    type("usd");
    // During a search the filter must not react: its names belong to the category that is out of
    // sight.
    EXPECT_FALSE(panel->getExchangeFilter()->isTouchListening());
    ASSERT_NO_FATAL_FAILURE(firstStep(panel));
    // Cleared while the walk still runs: the walk stops with it.
    for (int i = 0; i < 3; ++i)
        IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_FALSE(panel->isSearching());
    EXPECT_EQ(panel->getCurrentCategory(), metals->getItemData());
    EXPECT_EQ(listed(panel), stored("goods", "Precious metals"));
    EXPECT_EQ(panel->getFilterNames(), (std::vector<std::string>{AddStockPanel::getAllText(), "Gold", "Silver"}));
    EXPECT_TRUE(panel->getExchangeFilter()->isVisible());
    EXPECT_TRUE(panel->getExchangeFilter()->isTouchListening());
    EXPECT_FALSE(panel->getSymbolList()->isExchangeFlagShown());
    // One more frame shows that no leftover search step adds its finds to the restored category.
    frame();
    EXPECT_EQ(listed(panel), stored("goods", "Precious metals"));
}

TEST_F(AddStockPanelTest, TheRowButtonShowsWhatAClickWillDo)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    favorites->addFavorites(symbol("XAUUSD.GOODS"), false);
    AddStockPanel* panel = open();
    struct Case {
        const char* category;
        const char* symbol;
        const char* frame;
        const char* tip;
    };
    // Held in a variable because the table below keeps only a pointer to its characters, which
    // must stay valid through the loop.
    const std::string favouritesName = StockData::getInstance()->getFavoriteTypeName();
    const Case cases[] = {
        {"Precious metals", "XAUUSD.GOODS", "addFavorites_sel.png", "alreadyAtFavorites"},
        {"Energy", "USOIL.GOODS", "addFavorites.png", "clickAddFavorites"},
        {favouritesName.c_str(), "XAUUSD.GOODS", "btnRemove.png", "deleteFav"},
    };
    for (const Case& c : cases) {
        panel->selectCategoryRow(categoryRow(panel, c.category));
        PanelButton* button = firstRowButton(panel);
        ASSERT_NE(button, nullptr) << c.category;
        // Makes sure the first row holds the symbol this case is about before its button is
        // judged.
        ASSERT_EQ(static_cast<StockInfo*>(button->getUserData())->fullKey, c.symbol);
        // The hover handler is called directly, so the test does not depend on where the row lies
        // in the window.
        button->onMouseEnter();
        EXPECT_EQ(button->getTipsString(), c.tip) << c.category;
        // The same sprite is read again after the mouse leaves: hovering swaps the frame on the
        // image and does not replace the image.
        auto* image = static_cast<Sprite*>(button->getNormalImage());
        EXPECT_EQ(image->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame))
            << c.category;
        // Left, it shows the symbol's icon again.
        button->onMouseLeave();
        EXPECT_EQ(image->getSpriteFrame(), GetStockIconFrame(*symbol(c.symbol))) << c.category;
    }
}

TEST_F(AddStockPanelTest, InTheFavouritesTheRowButtonRemovesTheSymbolAndItsRowAtOnce)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    // Gold is added after silver and yet listed first: the favourites show the newest at the top.
    favorites->addFavorites(symbol("XAGUSD.GOODS"), false);
    favorites->addFavorites(symbol("XAUUSD.GOODS"), false);
    AddStockPanel* panel = open();
    panel->selectCategoryRow(categoryRow(panel, StockData::getInstance()->getFavoriteTypeName()));
    ASSERT_EQ(listed(panel), (std::vector<std::string>{"XAUUSD.GOODS", "XAGUSD.GOODS"}));

    PanelButton* button = firstRowButton(panel);
    ASSERT_NE(button, nullptr);
    // Worked out before the click, because the row and its button go away with it.
    const Vec2 point = middleOf(button);
    // The mouse moves over the button first, as a user's would, so the button shows its action
    // before it is pressed.
    moveMouse(point.x, point.y);
    ASSERT_EQ(button->getTipsString(), "deleteFav");
    click(point.x, point.y);
    EXPECT_FALSE(favorites->isFavorite(symbol("XAUUSD.GOODS")));
    EXPECT_EQ(listed(panel), (std::vector<std::string>{"XAGUSD.GOODS"}));
    EXPECT_TRUE(panel->isVisible()) << "the button picks nothing";
    EXPECT_TRUE(picked.empty());
}

TEST_F(AddStockPanelTest, ElsewhereTheRowButtonAddsAndRemovesAndKeepsTheRow)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    AddStockPanel* panel = open();
    panel->selectCategoryRow(categoryRow(panel, "Energy"));
    PanelButton* button = firstRowButton(panel);
    ASSERT_NE(button, nullptr);
    const Vec2 point = middleOf(button);
    moveMouse(point.x, point.y);
    click(point.x, point.y);
    EXPECT_TRUE(favorites->isFavorite(symbol("USOIL.GOODS")));
    // Read after the symbol was added, so the comparison at the end shows that removing it leaves
    // the category as it was.
    const std::vector<std::string> energy = listed(panel);
    // The row stays in place, so the same point serves again; this click finds the symbol among
    // the favourites and takes it out.
    moveMouse(point.x, point.y);
    click(point.x, point.y);
    EXPECT_FALSE(favorites->isFavorite(symbol("USOIL.GOODS")));
    EXPECT_EQ(listed(panel), energy);
}

TEST_F(AddStockPanelTest, AClickedRowIsPickedOnceAndThePanelHides)
{
    AddStockPanel* panel = open();
    panel->selectCategoryRow(categoryRow(panel, "Energy"));
    ScrollViewItem* row = panel->getSymbolList()->getItems().front();
    // Six tenths along the row keeps the click clear of the row button, which would change the
    // favourites and pick nothing.
    const Vec2 point = row->convertToWorldSpace(Vec2(row->getContentSize().width * 0.6f, row->getContentSize().height / 2));
    click(point.x, point.y);
    EXPECT_EQ(picked, (std::vector<std::string>{"USOIL.GOODS"}));
    EXPECT_FALSE(panel->isVisible());
    // The callback is dropped with the pick, so a later showing cannot report to a caller that has
    // finished.
    EXPECT_FALSE(panel->hasPickCallback());
    EXPECT_NE(std::find(neighbours.log.begin(), neighbours.log.end(), "subscribe, checked"), neighbours.log.end())
        << "hidden, the charts' subscription follows what stays open";
}

TEST_F(AddStockPanelTest, EscOrAPressOutsideClosesItWithoutThePickCallback)
{
    // Esc pressed and released, then a press outside the panel.
    const std::function<void()> closers[] = {
        [this] {
            EventKeyboard down(EventKeyboard::KeyCode::KEY_ESCAPE, true);
            director->getEventDispatcher()->dispatchEvent(&down, mainView);
            EventKeyboard up(EventKeyboard::KeyCode::KEY_ESCAPE, false);
            director->getEventDispatcher()->dispatchEvent(&up, mainView);
        },
        [this] { click(kWidth - 5, 5); },
    };
    for (const std::function<void()>& close : closers) {
        // Opening anew for each way of closing sets the callback again, so the second round does
        // not rest on the first.
        AddStockPanel* panel = open();
        panel->selectCategoryRow(categoryRow(panel, "Energy"));
        close();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(panel->hasPickCallback());
        // Opened again without a callback, a click picks nothing.
        panel->showPanel();
        // The row's click is handed straight to the handler. The list is filled and the panel
        // shown, so an empty result can only come from the missing callback.
        panel->onListCallback(panel->getSymbolList()->getItems().front());
        EXPECT_TRUE(picked.empty());
    }
}

// The categories are named in the language in force at each showing: the
// list's groups where the language table holds their names, and the store's
// own history and favourites, which it named in the language of the moment
// the list was read.
TEST_F(AddStockPanelTest, CategoriesAreNamedInTheLanguageOfTheShowing)
{
    ScaleAndLanguageRestore restore;
    // Read once and used as a key: the row is found by the stored name in either language, while
    // its label changes with the language.
    const std::string history = StockData::getInstance()->getHistoryTypeName();
    const struct {
        int language;
        std::string group;
        const char* shown;
    } cases[] = {
        {LanguageDataBase::kEnglish, "Currency pairs", "Currency pairs"},
        {LanguageDataBase::kChinese, "Currency pairs", "货币对"},
        {LanguageDataBase::kChinese, "Shanghai", "上海"},
        {LanguageDataBase::kChinese, history, "最近浏览"},
        {LanguageDataBase::kEnglish, history, "Recently viewed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        LanguageDataBase::setCurLanguage(c.language);
        // The panel is opened after each change of language because the labels are named at the
        // showing. Hiding it at the end of the round makes the next opening a new one.
        AddStockPanel* panel = open();
        ScrollViewItem* row = categoryRow(panel, c.group);
        ASSERT_NE(row, nullptr);
        auto* name = dynamic_cast<Label*>(row->getChildByTag(RowTag::MainLabel));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), c.shown);
        panel->hidePanel();
    }
}

TEST_F(AddStockPanelTest, ReopeningShowsTheCategoryThatWasCurrent)
{
    AddStockPanel* panel = open();
    ScrollViewItem* futures = categoryRow(panel, "Futures");
    panel->selectCategoryRow(futures);
    panel->hidePanel();
    open();
    EXPECT_EQ(panel->getCurrentCategory(), futures->getItemData());
    // The same row object is expected, so the category rows must outlive the hiding; a rebuilt
    // list would break this and other kept row pointers.
    EXPECT_EQ(panel->getSelectedRow(), futures);
    EXPECT_EQ(listed(panel), stored("goods", "Futures"));
}

TEST_F(AddStockPanelTest, QuotesAreAskedForTheVisibleRowsOnlyWhenTheListMoved)
{
    AddStockPanel* panel = open();
    panel->selectCategoryRow(categoryRow(panel, "Futures"));
    const std::vector<std::string> futures = stored("goods", "Futures");
    std::vector<std::string> codes;
    PopupLayer::getInstance()->refreshAddStockPanel(codes);
    // Without a filter the view is 500 points high: eight whole 60-point rows
    // and a third of the ninth.
    EXPECT_EQ(codes, std::vector<std::string>(futures.begin(), futures.begin() + 9));

    StockScrollView* list = panel->getSymbolList();
    const auto asked = [this] { return std::count(neighbours.log.begin(), neighbours.log.end(), "panel quotes"); };
    const auto before = asked();
    // The smallest offset is the top of the list, and 120 points more scroll past two rows of 60.
    // The view then covers 120 to 620, which touches the third to the eleventh row, nine again.
    list->setContentOffset(Vec2(0, list->minContainerOffset().y + 120), false);
    EXPECT_EQ(asked(), before + 1);
    // Setting the offset the list already has must not count as a move; otherwise idle scrolling
    // would keep asking for quotes.
    list->setContentOffset(list->getContentOffset(), false);
    EXPECT_EQ(asked(), before + 1) << "not moved, not asked";
    codes.clear();
    PopupLayer::getInstance()->refreshAddStockPanel(codes);
    EXPECT_EQ(codes, std::vector<std::string>(futures.begin() + 2, futures.begin() + 11));

    // Hidden, the panel adds nothing to the panels' quotes.
    panel->hidePanel();
    // The refresh adds to the vector it is given, so it is emptied before each call; left over
    // codes would hide the result.
    codes.clear();
    PopupLayer::getInstance()->refreshAddStockPanel(codes);
    EXPECT_TRUE(codes.empty());
}

}  // namespace
