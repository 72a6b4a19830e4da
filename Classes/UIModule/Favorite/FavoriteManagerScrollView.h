#pragma once

#include "Classes/UIModule/GeneralModule/StockScrollView.h"

#include <functional>
#include <set>

class PanelButton;

// The rows of the edit popup: each symbol with a ring that selects it, its
// name and code, a button that puts it first and, in edit mode, a handle to
// drag it elsewhere. The selection belongs to the symbols, so it survives
// the rows being re-filled while scrolling. Nothing here changes a symbol's
// positions: the edited order is the list's own until the owner applies it.
// Main thread only.
class FavoriteManagerScrollView : public StockScrollView {
public:
    static constexpr int kRowItemType = 11;

    // Autoreleased; null when the view does not initialise.
    static FavoriteManagerScrollView* create(const engine::Size& viewSize, unsigned rowHeight,
                                             const std::function<void()>& selectionChanged);

    void UpdateList() override;
    void updateRow(ScrollViewItem* row, StockInfo* symbol) override;
    // The handles come and go; the symbols keep their positions.
    void exitEditMode(bool restoreButtons) override;
    void addEditButtons(ScrollViewItem* row, bool replaceButton) override;
    void removeEditButtons(ScrollViewItem* row, bool restoreButton) override;
    ScrollViewItem* makeDraggedCopy(ScrollViewItem* pressed) override;
    void applySkin() override;

    void onSelectClicked(PanelButton* ring);
    void onPlaceTopClicked(PanelButton* button);
    // Selects every symbol, or, once that was done, clears every one.
    void toggleSelectAll();
    // The selected symbols leave the list.
    void deleteSelected();
    int getSelectedCount() const;
    bool isSelected(const StockInfo* symbol) const { return m_selected.count(symbol) > 0; }
    // No symbol selected, and the next select-all selects.
    void clearSelection();
    void refreshSelectRings();
    int getSelectAllState() const { return m_selectAllState; }

protected:
    FavoriteManagerScrollView() = default;

private:
    ScrollViewItem* makeRow(StockInfo* symbol);
    void setRing(ScrollViewItem* row);

    std::function<void()> m_selectionChanged;
    std::set<const StockInfo*> m_selected;
    int m_selectAllState = 0;
};
