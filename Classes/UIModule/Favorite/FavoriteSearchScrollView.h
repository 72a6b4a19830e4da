#pragma once

#include "Classes/UIModule/GeneralModule/StockScrollView.h"

#include <string>

// The matches of the add popup: a symbol list that keeps only the rows its
// view needs, each row with the symbol's name and code and a star that puts
// the symbol into the target list or takes it out. The star is skin colour 4
// while the symbol belongs to the target list (the favourites for a list
// type, the group for a group name), else 10. Main thread only.
class FavoriteSearchScrollView : public StockScrollView {
public:
    static constexpr int kRowItemType = 11;

    // Autoreleased; null when the view does not initialise.
    static FavoriteSearchScrollView* create(const engine::Size& viewSize, unsigned rowHeight,
                                            const ButtonCallback& addButton);

    virtual std::string getListName() const { return m_listName; }
    virtual void setListName(const std::string& name) { m_listName = name; }

    void UpdateList() override;
    void updateRow(ScrollViewItem* row, StockInfo* symbol) override;
    void applySkin() override;
    // The star's colour by the store, and the symbol as its user data.
    void updateAddButton(StockInfo* symbol, ScrollViewItem* row);
    // Whether the symbol belongs to the target list.
    bool isInTargetList(const StockInfo* symbol) const;

protected:
    FavoriteSearchScrollView() = default;

private:
    ScrollViewItem* makeRow(StockInfo* symbol);

    ButtonCallback m_addButton;
    std::string m_listName;
};
