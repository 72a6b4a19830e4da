#pragma once

#include "Classes/DataBase/SymbolList.h"
#include "Classes/UIModule/GeneralModule/CPanelBase.h"

#include <functional>
#include <string>

namespace engine {
class Sprite;
}  // namespace engine
class CCCursorTextField;
class MyScrollView;
class QuoteWallLayer;
class ScrollViewItem;
class SearchStockBar;

// The quote wall's type bar, a drawer along the wall's bottom edge: the
// upper row lists the symbol types (the wall's own board, "global market",
// first; never the favourites) beside a search box, the lower row the
// sub-types of the chosen type, "all" first. Choosing one makes the wall
// show it, as tiles or in the list by the mode the bar keeps. Main thread
// only.
class QuoteExpandPanel : public CPanelBase {
public:
    static constexpr float kHeight = 88;
    static constexpr float kSearchWidth = 300;
    static constexpr float kSearchHeight = 32;
    static constexpr float kRowHeight = 80;
    static constexpr float kSubTypeHeight = 40;

    // Autoreleased; null when it cannot be made.
    static QuoteExpandPanel* create(QuoteWallLayer* wall);

    virtual const StockGroup* getGlobalMarketType() const { return &m_globalMarket; }
    virtual int getMode() const { return m_mode; }
    virtual void setMode(int mode) { m_mode = mode; }
    virtual MyScrollView* getTypeList() const { return m_typeList; }
    virtual MyScrollView* getSubTypeList() const { return m_subTypeList; }

    using CPanelBase::init;
    bool init(QuoteWallLayer* wall);
    // The type items again from the symbol store; none is chosen after.
    void buildTypeList();
    // The type items named anew when the language in force is another than
    // the one they were named in, the chosen type chosen again; true when
    // it was chosen again.
    bool followLanguage();
    // The first type when none is chosen.
    void ensureSelection();
    // The chosen type chosen again.
    void reselectType();
    void onTypeSelected(ScrollViewItem* item);
    void subTypeListBtnCallback(ScrollViewItem* item);
    void onSearchTextChanged(CCCursorTextField* field);

    void setPanelSize(float width, float height) override;
    void onShow() override;
    void onHide() override;
    void applySkin() override;
    // Which window the bar lives in.
    void setInMainWindow(bool inMainWindow) { m_inMainWindow = inMainWindow; }
    bool isInMainWindow() const { return m_inMainWindow; }

    ScrollViewItem* getChosenType() const { return m_chosenType; }
    ScrollViewItem* getChosenSubType() const { return m_chosenSubType; }
    const StockGroup* getChosenTypeRecord() const { return m_chosenRecord; }
    SearchStockBar* getSearchBox() const { return m_searchBox; }

private:
    QuoteExpandPanel() = default;

    void addTypeItem(const StockGroup* type);
    void addSubTypeItem(const std::string& name);
    // The global market, then the list's types, in the language in force.
    void fillTypeList();
    // The sub-type row as wide as its items, within the bar.
    void fitSubTypeList();

    StockGroup m_globalMarket;
    int m_mode = 1;
    MyScrollView* m_typeList = nullptr;
    MyScrollView* m_subTypeList = nullptr;
    QuoteWallLayer* m_wall = nullptr;
    ScrollViewItem* m_chosenType = nullptr;
    ScrollViewItem* m_chosenSubType = nullptr;
    const StockGroup* m_chosenRecord = nullptr;
    SearchStockBar* m_searchBox = nullptr;
    engine::Sprite* m_separator = nullptr;
    bool m_inMainWindow = true;
    // The language the type items were named in.
    int m_namedIn = -1;
};
