#pragma once

#include "Classes/DataBase/StockData.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "engine/core/Vec2.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class CCCursorTextField;
class DropList;
class LangLabelTTF;
class MyScrollView;
class PanelButton;
class ScrollViewItem;
class SearchStockBar;
class StockInfo;
class StockScrollView;
struct StockGroup;

// The popup in which the user finds a symbol and picks it: the categories of
// the symbol list with their counts on the left, the chosen category's
// symbols on the right with an exchange filter over them, and a search box
// that looks for a text among all symbols, a bounded number of symbols per
// frame. A click on a row hands the symbol to the callback of this opening;
// the button on each row adds the symbol to the favourites or removes it.
// Made once and kept hidden between openings. Main thread only.
class AddStockPanel : public PopuPanelBase {
public:
    using PickCallback = std::function<void(StockInfo* symbol)>;

    // The header rows of the category list (one per symbol type) and their
    // label.
    static constexpr int kHeaderItemType = 38;
    static constexpr int kHeaderLabelTag = 1002;
    // The rows of the categories (RowBuilder's group rows with a count).
    static constexpr int kCategoryItemType = 19;

    // Autoreleased; null when it cannot be made.
    static AddStockPanel* create(const engine::Size& size);
    // The first item of the exchange filter, which stands for no filter: the
    // language text of "allStock" as the last made panel read it.
    static const std::string& getAllText();

    ~AddStockPanel() override;

    // Shows the panel for one opening: the callback gets the symbol picked.
    void showWithCallback(const PickCallback& callback);
    void showPanel() override;
    // Hidden, the panel forgets the callback: each opening passes its own.
    void hidePanel() override;
    // Appends the full key of every symbol whose row is inside the visible
    // part of the symbol list.
    void getVisibleCodes(std::vector<std::string>& codes) const;
    // A row of the symbol list was clicked.
    void onListCallback(ScrollViewItem* row);

    virtual StockScrollView* getSymbolList() const { return m_symbolList; }
    virtual MyScrollView* getCategoryList() const { return m_categoryList; }
    virtual engine::Sprite* getLeftBackground() const { return m_leftBackground; }

    void applySkin() override;

    SearchStockBar* getSearchBar() const { return m_searchBar; }
    DropList* getExchangeFilter() const { return m_exchangeFilter; }
    StockGroup* getCurrentCategory() const { return m_currentCategory; }
    ScrollViewItem* getSelectedRow() const { return m_selectedRow; }
    // The upper-case text of the search under way; empty when none runs.
    const std::string& getSearchText() const { return m_searchText; }
    bool isSearching() const;
    const std::vector<std::string>& getFilterNames() const { return m_filterNames; }
    const std::vector<engine::Label*>& getHeaderLabels() const { return m_headerLabels; }
    engine::Sprite* getSeparator() const { return m_separator; }
    bool hasPickCallback() const { return bool(m_pickCallback); }

    // Reached by the panel's own widgets; public for the tests that drive
    // them.
    void selectCategoryRow(ScrollViewItem* row);
    void onFilterChosen(int index);
    void onSearchTextChanged(CCCursorTextField* field);
    void refreshFavoriteButton(PanelButton* button);
    void onFavoriteButtonClicked(PanelButton* button);

protected:
    AddStockPanel();

private:
    void fitHeaderLabels();
    bool initWithSize(const engine::Size& size);
    void buildCategoryList();
    void updateCategoryCounts();
    void showCategory(StockGroup* category);
    void startSearch(const std::string& text);
    void stopSearch();
    void searchStep(float elapsed);
    // The list's rows again from its symbols, each row button following the
    // pointer.
    void rebuildSymbolList();
    void requestVisibleQuotes(bool onlyWhenMoved);
    bool isFavoriteCategory() const;
    // The symbol list, the headers and the separator placed for a filter
    // shown or hidden.
    void layoutForFilter(bool filterShown);

    StockScrollView* m_symbolList = nullptr;
    MyScrollView* m_categoryList = nullptr;
    engine::Sprite* m_leftBackground = nullptr;
    StockData::SearchCursor m_searchCursor;
    SearchStockBar* m_searchBar = nullptr;
    DropList* m_exchangeFilter = nullptr;
    PickCallback m_pickCallback;
    engine::Vec2 m_lastListOffset{-1, -1};
    StockGroup* m_currentCategory = nullptr;
    StockGroup* m_categoryBeforeSearch = nullptr;
    // The text last typed (without "/"), and the upper-case text of the
    // search under way.
    std::string m_typedText;
    std::string m_searchText;
    std::vector<std::string> m_filterNames;
    std::vector<engine::Label*> m_headerLabels;
    engine::Sprite* m_separator = nullptr;
    ScrollViewItem* m_selectedRow = nullptr;
    int m_favoritesListener = -1;
    // The language the categories were named in: another one names them anew.
    int m_categoryLanguage = -1;
};
