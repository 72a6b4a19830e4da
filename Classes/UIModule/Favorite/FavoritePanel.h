#pragma once

#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/WorldNeighbours.h"

#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Sprite;
}  // namespace engine
class FavoriteAddPanel;
class FavoriteEditPanel;
class FavoriteGroupEditPanel;
class FavoriteGroupPanel;
class LangLabelButton;
class LangLabelTTF;
class MyScrollView;
class PanelButton;
class ScrollViewItem;
class StockInfo;

// The watch-list docked in the left column (and a second one in the mini
// window): a strip of tabs, the four list types of the favourites and the
// user's groups, over the rows of the chosen list with live prices and
// changes. The column headers sort by price or change; a row opens its
// symbol in a chart window; the bottom buttons and the tab strip's arrow
// open the add, edit and group popups. The panel owns no data: the lists
// are the favourites store's, the symbols the symbol store's. Main thread
// only.
class FavoritePanel : public LeftPanelBase, public WatchList {
public:
    static constexpr int kRowItemType = 11;
    static constexpr int kPriceHeaderTag = 1;
    static constexpr int kPercentHeaderTag = 2;
    // Points between the price header's arrows and the percent header.
    static constexpr float kHeaderGap = 6;

    // Autoreleased; null when the panel cannot be made. With width clamping
    // the width stays within the main window.
    static FavoritePanel* create(const engine::Color3B& colour, int width, int height, bool widthClamping);
    // The scenes make their watch-lists with this panel.
    static void install();

    using CPanelBase::initPanel;
    virtual bool initPanel(const engine::Color3B& colour, int width, int height, bool widthClamping);
    virtual void showEditPanel();
    virtual void showAddPanel();
    // The rows of the list (in the store's order), sorted for display when
    // a column sort is on.
    virtual void showList(const std::vector<StockInfo*>& symbols);
    virtual void onRowClicked(ScrollViewItem* row);
    virtual void showGroupEditPanel();

    void setPanelSize(float width, float height) override;
    void onShow() override;
    void onHide() override;
    void applySkin() override;

    // WatchList
    LeftPanelBase* getPanel() override { return this; }
    void clearList() override;
    void collectSymbols(std::vector<std::string>& codes) override { getShowCodes(codes); }

    void toggleGroupPanel(PanelButton* button);
    void selectTab(ScrollViewItem* tab);
    void selectListByName(const std::string& name);
    void rebuildTabs();
    void scrollTabsToEnd();
    void setDimVisible(bool visible);
    // The full codes of the list shown, in the store's order.
    void getShowCodes(std::vector<std::string>& codes) const;
    void onFavoritesChanged(int kind);
    void onSortHeaderClicked(LangLabelButton* header);
    void updateSortArrows(LangLabelButton* header, const bool sort[2]);
    void onLanguageChanged();
    void onEditDone(std::vector<StockInfo*>& edited);
    void onAddPanelClosed();
    void onGroupEditClosed();

    // The whole favourites after an edit of one list type's favourites:
    // the edited order fills the places that type's favourites held, the
    // ones left out leave, the others keep their places.
    static std::vector<StockInfo*> mergeTypeEdit(const std::vector<StockInfo*>& favorites,
                                                 const std::vector<StockInfo*>& typeBefore,
                                                 const std::vector<StockInfo*>& edited);

    const std::string& getCurrentListName() const { return m_currentName; }
    const std::vector<StockInfo*>& getShownSymbols() const { return m_shownSymbols; }
    MyScrollView* getRowList() const { return m_rowList; }
    MyScrollView* getTabStrip() const { return m_tabStrip; }
    ScrollViewItem* getCurrentTab() const { return m_currentTab; }
    PanelButton* getEmptyAddButton() const { return m_emptyAddButton; }
    PanelButton* getAddButton() const { return m_addButton; }
    PanelButton* getEditButton() const { return m_editButton; }
    PanelButton* getGroupButton() const { return m_groupButton; }
    LangLabelButton* getPriceHeader() const { return m_priceHeader; }
    LangLabelButton* getPercentHeader() const { return m_percentHeader; }
    engine::Sprite* getDimLayer() const { return m_dimLayer; }
    const std::vector<engine::Sprite*>& getSeparators() const { return m_separators; }
    FavoriteAddPanel* getAddPanel() const { return m_addPanel; }
    FavoriteEditPanel* getEditPanel() const { return m_editPanel; }
    FavoriteGroupPanel* getGroupPanel() const { return m_groupPanel; }
    FavoriteGroupEditPanel* getGroupEditPanel() const { return m_groupEditPanel; }

protected:
    FavoritePanel() = default;
    ~FavoritePanel() override;

private:
    ScrollViewItem* makeRow(StockInfo* symbol);
    void fillRow(ScrollViewItem* row, StockInfo* symbol);
    void placeRowCells(ScrollViewItem* row, float width);
    LangLabelButton* addSortHeader(const std::string& key, int tag);
    void placeArrows(LangLabelButton* header);
    // The two sort headers at the right of the header bar, clear of each
    // other.
    void placeHeaders();
    // How far a header's sort arrows reach past its caption.
    float arrowsWidth(LangLabelButton* header) const;
    void setTabLook(ScrollViewItem* tab, bool current);
    // The tab strip and the rows take input and show (on) or not.
    void setListsOn(bool on);
    // The current list again from the store.
    void refillCurrentList();
    // A popup covering the panel, added once at the z-order.
    void addCovering(engine::Node* popup, int zOrder);

    bool m_widthClamping = false;
    engine::Sprite* m_headerBar = nullptr;
    PanelButton* m_emptyAddButton = nullptr;
    engine::Sprite* m_dimLayer = nullptr;
    std::vector<engine::Sprite*> m_separators;
    LangLabelTTF* m_nameHeader = nullptr;
    LangLabelButton* m_priceHeader = nullptr;
    LangLabelButton* m_percentHeader = nullptr;
    MyScrollView* m_rowList = nullptr;
    MyScrollView* m_tabStrip = nullptr;
    FavoriteEditPanel* m_editPanel = nullptr;
    FavoriteAddPanel* m_addPanel = nullptr;
    FavoriteGroupPanel* m_groupPanel = nullptr;
    ScrollViewItem* m_currentTab = nullptr;
    PanelButton* m_groupButton = nullptr;
    std::string m_currentName;
    std::vector<StockInfo*> m_shownSymbols;
    FavoriteGroupEditPanel* m_groupEditPanel = nullptr;
    PanelButton* m_addButton = nullptr;
    PanelButton* m_editButton = nullptr;
    // Ascending, descending.
    bool m_priceSort[2] = {false, false};
    bool m_percentSort[2] = {false, false};
    int m_listenerId = -1;
    engine::EventListenerCustom* m_languageListener = nullptr;
};
