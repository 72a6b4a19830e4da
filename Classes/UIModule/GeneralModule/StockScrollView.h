#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "engine/extension/ScrollViewDelegate.h"

#include <vector>

// The scrolling list of symbols with live quotes, as one column of rows or
// as a grid of quote tiles. It keeps only the rows that fit in the view plus
// two: rows that scroll out at one edge come back at the other, re-filled
// with the next symbol, and rows no longer needed wait in a pool. Rows never
// copy quotes: each is bound to its symbol, whose quotes rewrite the bound
// labels. The owner puts the symbols in display order; only a drop in edit
// mode or a move to the front or end reorders them. Main thread only.
class StockScrollView : public MyScrollView, public engine::extension::ScrollViewDelegate {
public:
    // What rows the list builds.
    enum RowStyle {
        kQuoteRows = 0,
        kSymbolRows = 1,
        kQuoteTiles = 2,
        // The one-column scrolling without rows of its own.
        kNoRows = 3,
    };
    static constexpr int kTileItemType = 7;

    // Autoreleased; null when the view does not initialise.
    static StockScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    // One column: sizes the content for the symbols, fills the rows and
    // shows the first ones.
    virtual void reloadList();
    // Fills, reuses and pools rows for the first symbols that fit.
    virtual void UpdateList();
    // Every row unbound, hidden and pooled; no symbols.
    virtual void recycleAllRows();
    virtual bool isFavoriteIndexOrder() const { return m_favoriteIndexOrder; }
    virtual void setFavoriteIndexOrder(bool on) { m_favoriteIndexOrder = on; }
    virtual int getRowStyle() const { return m_rowStyle; }
    virtual void setRowStyle(int style) { m_rowStyle = style; }
    virtual const RowCallback& getRowClickCallback() const { return m_rowClickCallback; }
    virtual void setRowClickCallback(const RowCallback& callback) { m_rowClickCallback = callback; }
    virtual const ButtonCallback& getButtonCallback() const { return m_buttonCallback; }
    virtual void setButtonCallback(const ButtonCallback& callback) { m_buttonCallback = callback; }
    virtual const ButtonCallback& getButtonSecondCallback() const { return m_buttonSecondCallback; }
    virtual void setButtonSecondCallback(const ButtonCallback& callback) { m_buttonSecondCallback = callback; }
    virtual bool isReservedFlag() const { return m_reservedFlag; }
    virtual void setReservedFlag(bool flag) { m_reservedFlag = flag; }
    virtual bool isExchangeFlagShown() const { return m_exchangeFlagShown; }
    virtual void setExchangeFlagShown(bool shown) { m_exchangeFlagShown = shown; }
    // Re-fills the row for the symbol.
    virtual void updateRow(ScrollViewItem* row, StockInfo* symbol);
    // Moves rows from the edge that left the view to the other one.
    virtual void recycleOnScroll(bool down);

    // The grid of quote tiles in the size; animate slides the tiles in.
    void initGrid(float width, float height, bool animate);
    void recycleGridOnScroll(bool down);
    // Moves the row's symbol to the front or the end and renumbers.
    void moveRowSymbol(ScrollViewItem* row, bool toFront);
    // Switches the events of every row's button, from the last row to the
    // first.
    void setItemsButtonEnabled(bool enabled);

    void refreshView() override;
    // Leaves edit mode; the symbols' positions become their places in the list.
    void exitEditMode(bool restoreButtons) override;
    // A symbol row of the pressed row's symbol.
    ScrollViewItem* makeDraggedCopy(ScrollViewItem* pressed) override;
    void addEditButtons(ScrollViewItem* row, bool replaceButton) override;
    void removeEditButtons(ScrollViewItem* row, bool restoreButton) override;
    bool removeStockItem(StockInfo* symbol) override;
    void playPopIn() override;
    // Every row when the view is visible, none otherwise.
    int getVisibleItems(std::vector<ScrollViewItem*>& out) override;
    void dropDraggedItem(engine::Node* draggedCopy) override;
    void applySkin() override;
    void scrollViewDidScroll(engine::extension::ScrollView* view) override;

    // The symbols in display order; the owner fills them, then reloads.
    std::vector<StockInfo*>& getSymbols() { return m_symbols; }
    const std::vector<ScrollViewItem*>& getRowPool() const { return m_rowPool; }
    int getRowsToKeep() const { return m_rowsToKeep; }
    int getColumns() const { return m_columns; }
    int getGridRows() const { return m_gridRows; }
    float getGapX() const { return m_gapX; }
    float getGapY() const { return m_gapY; }

protected:
    StockScrollView() = default;
    // No symbol keeps a row of a list that goes.
    ~StockScrollView() override;

private:
    // A row's place in the list (one column) or the grid, by its index.
    engine::Vec2 rowPosition(ScrollViewItem* row, int index) const;
    // Releases the row's bindings to its symbol.
    static void unbindRow(ScrollViewItem* row);
    void poolRow(ScrollViewItem* row);
    ScrollViewItem* buildRow(StockInfo* symbol, int index);
    ScrollViewItem* addQuoteTile(StockInfo* symbol, int index);
    // The grid position of every tile, sliding in with animate.
    void placeTiles(bool animate);
    void enableInput();

    bool m_favoriteIndexOrder = false;
    int m_rowStyle = kQuoteRows;
    RowCallback m_rowClickCallback;
    ButtonCallback m_buttonCallback;
    ButtonCallback m_buttonSecondCallback;
    bool m_reservedFlag = false;
    bool m_exchangeFlagShown = false;
    std::vector<StockInfo*> m_symbols;
    std::vector<ScrollViewItem*> m_rowPool;
    int m_rowsToKeep = 0;
    engine::Vec2 m_lastOffset;
    float m_gapX = 0;
    float m_gapY = 0;
    float m_marginX = 0;
    float m_marginTop = 0;
    int m_columns = 1;
    int m_gridRows = 1;
};
