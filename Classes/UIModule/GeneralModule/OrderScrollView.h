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
    // The records of a derived list, of the type that list knows.
    using Records = const void*;

    // Rows kept beyond those the view holds.
    static constexpr int kSpareRows = 2;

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
    // Places every row by its user value (its record index).
    virtual void layoutRows(bool flag);
    // A new row for the record at the index, added to the container and
    // appended to the list; null here.
    virtual ScrollViewItem* createRow(int index, Records records);
    // Shows the record at the index on the row; nothing here.
    virtual void fillRow(ScrollViewItem* row, int index, Records records);
    virtual Records getRecords() { return nullptr; }
    virtual void setTextColor(const engine::Color3B& colour);
    virtual int getValueA() const { return m_valueA; }
    virtual void setValueA(int value) { m_valueA = value; }
    virtual int getValueB() const { return m_valueB; }
    virtual void setValueB(int value) { m_valueB = value; }
    virtual bool getFlagC() const { return m_flagC; }
    virtual void setFlagC(bool flag) { m_flagC = flag; }
    virtual RowCallback getRowClickCallback() const { return m_rowClickCallback; }
    virtual void setRowClickCallback(RowCallback callback) { m_rowClickCallback = std::move(callback); }
    virtual ViewCallback getSecondListCallback() const { return m_secondListCallback; }
    virtual void setSecondListCallback(ViewCallback callback) { m_secondListCallback = std::move(callback); }
    virtual ViewCallback getThirdListCallback() const { return m_thirdListCallback; }
    virtual void setThirdListCallback(ViewCallback callback) { m_thirdListCallback = std::move(callback); }

    bool initWithViewSize(const engine::Size& viewSize, unsigned rowHeight) override;
    // Drops every row at the next frame; the container keeps its other
    // children.
    void refreshView() override;
    engine::Color3B getDefaultColor() const override { return m_textColour; }
    engine::Color3B getDefaultColor2() const override { return m_secondColour; }
    // Re-fills the rows when at least three exist.
    void scrollViewDidScroll(engine::extension::ScrollView* view) override;

    // refreshView on every live order list, in the order they were made.
    static void refreshAll();

    int getVisibleRowCount() const { return m_visibleRowCount; }
    int getCachedRecordCount() const { return m_cachedRecordCount; }
    const engine::Size& getCachedContentSize() const { return m_cachedContentSize; }
    int getRowHeightOverride() const { return m_rowHeightOverride; }
    void setRowHeightOverride(int height) { m_rowHeightOverride = height; }
    float getExtraHeight() const { return m_extraHeight; }
    void setExtraHeight(float height) { m_extraHeight = height; }
    std::vector<int>& getColumns() { return m_columns; }
    const engine::Color3B& getOwnTextColor() const { return m_ownTextColour; }
    bool isOwnTextColorSet() const { return m_ownTextColourSet; }

protected:
    OrderScrollView();
    ~OrderScrollView() override;

    int m_valueA = 0;
    int m_valueB = -1;
    bool m_flagC = true;
    RowCallback m_rowClickCallback;
    ViewCallback m_secondListCallback;
    ViewCallback m_thirdListCallback;
    int m_firstFreeValue = 0;
    int m_visibleRowCount = 0;
    int m_furtherValueA = 0;
    int m_furtherValueB = 0;
    engine::Color3B m_textColour = engine::Color3B::BLACK;
    engine::Color3B m_secondColour = engine::Color3B::BLACK;
    engine::Color3B m_ownTextColour = engine::Color3B::BLACK;
    bool m_ownTextColourSet = false;
    std::vector<int> m_columns;
    int m_cachedRecordCount = -1;
    engine::Size m_cachedContentSize;
    int m_rowHeightOverride = 0;
    float m_extraHeight = 0;
    std::vector<int> m_auxiliary;

private:
    // The offset at the last scroll notification.
    engine::Vec2 m_lastOffset;
    // Record indices that entered the view, reused between scrolls.
    std::vector<int> m_missing;
};
