#pragma once

#include "Classes/DataBase/StockData.h"
#include "Classes/UIModule/Favorite/FavoriteBasePanel.h"

#include <functional>
#include <string>

class CCCursorTextField;
class FavoriteSearchScrollView;
class PanelButton;
class SearchStockBar;

// The popup that adds symbols to the list the watch-list panel shows: the
// user types a code, a name or a name's initials and presses a row's star
// to put the symbol into that list or take it out. A list type acts on the
// whole favourites, a group on that group. The search walks the symbol store
// a slice per frame, so typing never stalls the window. Main thread only.
class FavoriteAddPanel : public FavoriteBasePanel {
public:
    // Autoreleased; null when it cannot be made.
    static FavoriteAddPanel* create(const engine::Size& size);

    bool initPopup(const engine::Size& size) override;
    // Opens the popup on the target list; the callback runs after its close
    // button closed it.
    virtual void show(const std::string& listName, const std::function<void()>& closeCallback);
    void onClose() override;
    void hidePanel() override;
    void setPanelSize(float width, float height) override;
    void applySkin() override;

    void onSearchTextChanged(CCCursorTextField* field);
    // Starts a search of the text (none for an empty text, which stops the
    // running one); the same text again lets the running one go on.
    void startSearch(const std::string& text);
    void searchStep(float elapsed);
    void onAddButtonClicked(PanelButton* button);

    bool isSearching() const;
    SearchStockBar* getSearchBar() const { return m_searchBar; }
    FavoriteSearchScrollView* getResultList() const { return m_resultList; }
    const std::string& getSearchText() const { return m_searchText; }

protected:
    FavoriteAddPanel() = default;
    ~FavoriteAddPanel() override;

private:
    void stopSearch();

    SearchStockBar* m_searchBar = nullptr;
    FavoriteSearchScrollView* m_resultList = nullptr;
    std::string m_lastText;
    std::string m_searchText;
    StockData::SearchCursor m_cursor;
    std::function<void()> m_closeCallback;
    std::string m_listName;
};
