#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "engine/extension/ScrollViewDelegate.h"

#include <vector>

// The list base of the trading pages' order, position and history lists: it
// knows how many records it shows and asks its derived class for them, but
// keeps only as many row nodes as fit into the view plus two, re-filling them
// by index as the view scrolls. It is its own scroll delegate, and every live
// order list is registered so that all can be refreshed at once. Main thread
// only.
class OrderScrollView : public MyScrollView, public engine::extension::ScrollViewDelegate {
public:
    using MenuCallback = std::function<void(engine::Node* button)>;
    // The records of a derived list, of the type that list knows.
    using Records = const void*;

    // Rows kept beyond those the view holds.
    static constexpr int kSpareRows = 2;
    // A row's cells sit in one container child, which also holds the row's
    // separator line.
    static constexpr int kCellContainerTag = 1;
    static constexpr int kSeparatorTag = 2002;

    // The content size for a number of records: rows of (row height + gap)
    // along the direction; with columns, count x gap plus the extra height.
    virtual engine::Size getContentSizeFor(int count);
    // Sizes the content for the records (counted again unless keepCount and
    // a count is known), keeps view + 2 rows, re-fills them for the current
    // offset.
    virtual void reload(bool keepCount);
    // Re-fills the kept rows from index 0, makes missing ones and drops the
    // surplus (at the next frame).
    virtual void syncRows();
    // Gives the rows that left the view the records that entered it and
    // places them; scrollingForward tells which way the offset moved.
    virtual void updateVisibleRows(bool scrollingForward);
    virtual int getRecordCount() { return 0; }
    // Places every row at the centre of its user value (its record index).
    virtual void layoutRows(bool flag);
    // A new row for the record at the index, added to the container and
    // appended to the list; null here.
    virtual ScrollViewItem* createRow(int index, Records records);
    // Shows the record at the index on the row; nothing here.
    virtual void fillRow(ScrollViewItem* row, int index, Records records);
    virtual Records getRecords() { return nullptr; }
    // The page that owns the list (not owned).
    virtual engine::Node* getOwnerPanel() const { return m_ownerPanel; }
    virtual void setOwnerPanel(engine::Node* panel) { m_ownerPanel = panel; }
    // Handed to the store when the list reads its records.
    virtual int getListMode() const { return m_listMode; }
    virtual void setListMode(int mode) { m_listMode = mode; }
    // The store rebuilds its list at the next read; every read clears it.
    virtual bool isReloadNeeded() const { return m_reloadNeeded; }
    virtual void setReloadNeeded(bool needed) { m_reloadNeeded = needed; }
    virtual RowCallback getRowClickCallback() const { return m_rowClickCallback; }
    virtual void setRowClickCallback(RowCallback callback) { m_rowClickCallback = std::move(callback); }
    // Given to the row-menu buttons, the paging buttons and the cancel
    // buttons of the derived lists; it receives the pressed button, whose
    // name tells the action.
    virtual MenuCallback getMenuCallback() const { return m_menuCallback; }
    virtual void setMenuCallback(MenuCallback callback) { m_menuCallback = std::move(callback); }
    // Kept for the owner.
    virtual ViewCallback getExtraCallback() const { return m_extraCallback; }
    virtual void setExtraCallback(ViewCallback callback) { m_extraCallback = std::move(callback); }
    // Rise from skin colour 1 and fall from skin colour 2, swapped when
    // inverted.
    virtual void setRiseFallColors(bool inverted);
    // The same, then the list's skin pass again.
    virtual void setColorInverted(bool inverted);
    // The line colour of every row (the separator, child 2002 of the cell
    // container, child 1), re-coloured at once on the rows that exist.
    virtual void setSeparatorColor(const engine::Color3B& colour);
    // The centre of the row at the index along the content's height; 0 for a
    // null row.
    virtual float rowCenterY(const ScrollViewItem* row) const;

    // Variable row heights: none means every row has the fixed height.
    void clearRowHeights();
    void addRowHeight(int height);
    const std::vector<int>& getRowHeights() const { return m_rowHeights; }
    // The separator colour when one was set, else skin colour 11.
    engine::Color3B getRowColor() const;
    // Entry i of the label font sizes; 14 x scale out of range.
    float getColumnFontSize(int index) const;
    void setColumnFontSizes(std::vector<float> sizes) { m_columnFontSizes = std::move(sizes); }
    const engine::Color3B& getRiseColor() const { return m_riseColour; }
    const engine::Color3B& getFallColor() const { return m_fallColour; }
    bool isColorInverted() const { return m_colourInverted; }
    bool isSeparatorColorSet() const { return m_separatorColourSet; }

    bool initWithViewSize(const engine::Size& viewSize, unsigned rowHeight) override;
    // Drops every row at the next frame; the container keeps its other
    // children.
    void refreshView() override;
    engine::Color3B getDefaultColor() const override { return m_riseColour; }
    engine::Color3B getDefaultColor2() const override { return m_fallColour; }
    // Stores the flag only when it changes.
    void setOptionA(bool on) override;
    // Re-fills the rows when at least three exist.
    void scrollViewDidScroll(engine::extension::ScrollView* view) override;

    // refreshView on every live order list, in the order they were made.
    static void refreshAll();

    int getVisibleRowCount() const { return m_visibleRowCount; }
    int getCachedRecordCount() const { return m_cachedRecordCount; }
    const engine::Size& getCachedContentSize() const { return m_cachedContentSize; }
    int getFirstRowHeight() const { return m_firstRowHeight; }
    int getTotalRowHeight() const { return m_totalRowHeight; }

protected:
    OrderScrollView();
    ~OrderScrollView() override;

    engine::Node* m_ownerPanel = nullptr;
    int m_listMode = -1;
    bool m_reloadNeeded = true;
    RowCallback m_rowClickCallback;
    MenuCallback m_menuCallback;
    ViewCallback m_extraCallback;
    int m_visibleRowCount = 0;
    bool m_colourInverted = false;
    engine::Color3B m_riseColour = engine::Color3B::BLACK;
    engine::Color3B m_fallColour = engine::Color3B::BLACK;
    engine::Color3B m_separatorColour = engine::Color3B::BLACK;
    bool m_separatorColourSet = false;
    std::vector<int> m_rowHeights;
    // The content above each row: the heights of the rows before it.
    std::vector<int> m_rowTops;
    int m_firstRowHeight = 0;
    int m_totalRowHeight = 0;
    std::vector<float> m_columnFontSizes;
    int m_cachedRecordCount = -1;
    engine::Size m_cachedContentSize;

private:
    // The index of the row at that distance below the content's top.
    int firstRowBelow(float before) const;
    float centreOfIndex(int index) const;

    // The offset at the last scroll notification.
    engine::Vec2 m_lastOffset;
    // Record indices that entered the view, reused between scrolls.
    std::vector<int> m_missing;
};
