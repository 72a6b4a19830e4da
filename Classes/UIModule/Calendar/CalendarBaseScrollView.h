#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "engine/extension/ScrollViewDelegate.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// The recycling vertical list under the calendar's lists: only as many rows
// exist as fit into the view plus two, and while the user scrolls, the rows
// that leave one edge move to the other and show the next records. Derived
// lists give the record count, each record's row height, the row factory and
// the row binder; the base keeps the rows, the content size, the places and
// three callbacks that rows call. A row's user value is the index of the
// record it shows. Main thread only.
class CalendarBaseScrollView : public MyScrollView, public engine::extension::ScrollViewDelegate {
public:
    using RowCallback = std::function<void(engine::Node* sender)>;
    // The tag of the empty-state picture in the container; its caption is
    // the child named kEmptyCaptionName.
    static constexpr int kEmptyStateTag = -1008;
    static constexpr const char* kEmptyCaptionName = "riliLab";

    // Reads the records again (count and heights) unless keepSize is set and
    // a reload was made before, sizes the content (at least the view), fills
    // the row pool, lays it out and scrolls to the top.
    virtual void reloadRows(bool keepSize);
    // Binds the pool's rows to the first records (making the rows missing),
    // and lets the rows beyond the pool go at the next frame.
    virtual void rebindRows();
    // Places every row at its record's place.
    virtual void layoutRows();
    // Moves the rows that left the view to its other edge.
    virtual void recycleRows(bool scrolledUp);
    // count x gap + the rows' heights, the view's width.
    virtual engine::Size contentSizeFor(int count);

    // Of the records as last read.
    virtual int rowCount() { return 0; }
    // The height of the record's row; the base row height here.
    virtual float rowHeight(int index);
    // A new row for the record, appended to the list; null here.
    virtual ScrollViewItem* newRow(int index);
    // Shows the record in the row.
    virtual void bindRow(ScrollViewItem* row, int index);
    // Reads the records of the list again (clears the pending reload).
    virtual void loadRowsData() { m_reloadPending = false; }
    // How many rows the list keeps for that many records.
    virtual int poolSizeFor(int count);

    bool isReloadPending() const { return m_reloadPending; }
    void setReloadPending(bool pending) { m_reloadPending = pending; }
    const RowCallback& getFirstCallback() const { return m_firstCallback; }
    void setFirstCallback(RowCallback callback) { m_firstCallback = std::move(callback); }
    const RowCallback& getSecondRowCallback() const { return m_secondRowCallback; }
    void setSecondRowCallback(RowCallback callback) { m_secondRowCallback = std::move(callback); }
    const RowCallback& getThirdRowCallback() const { return m_thirdRowCallback; }
    void setThirdRowCallback(RowCallback callback) { m_thirdRowCallback = std::move(callback); }
    int getPoolSize() const { return m_poolSize; }

    // New view size; rows of the item height, as wide as the view; reloads.
    void resize(float width, float height);

    // The y of the record's row in the content, for a row of that anchor.
    float rowY(int index, float anchorY) const;

    // Enables the tooltip-carrying second child of every row's first child
    // (flag lists only: rows of item type 18).
    void setOptionA(bool on) override;
    // Recycles while the user scrolls.
    void scrollViewDidScroll(engine::extension::ScrollView* view) override;
    // Hiding stops every row's actions and shows every row.
    void setVisible(bool visible) override;

protected:
    CalendarBaseScrollView() = default;
    ~CalendarBaseScrollView() override;

    // The height of the text in the program's font wrapped at the width;
    // `lines` gets its line count.
    float textHeight(const std::string& text, float fontSize, float width, int* lines = nullptr);
    // A row of the item size appended to the list, anchored at its top left,
    // transparent and not clickable, tag -1, the day key as its text.
    ScrollViewItem* addRow(int index, const std::string& dayKey);

    // Initialises the view and makes the list its own scroll delegate.
    bool initList(const engine::Size& viewSize, unsigned rowHeight);
    // The empty state: a picture and a caption under it, made once, shown
    // only while the list has no records. A picture hung from its top sits
    // 80 points (scaled) under the view's top; otherwise centred.
    void setEmptyState(const std::string& frameName, const std::string& captionKey, bool hangFromTop);
    void updateEmptyState();
    engine::Sprite* getEmptyState() const { return m_emptyState; }

    int m_poolSize = 0;
    int m_cachedCount = -1;
    engine::Size m_cachedSize;
    engine::Vec2 m_lastOffset;

private:
    // The record whose slot holds the view's top.
    int firstShownIndex() const;
    // The row's edges in the list's own space.
    float bottomInView(ScrollViewItem* row) const;
    float topInView(ScrollViewItem* row) const;
    void place(ScrollViewItem* row);

    bool m_reloadPending = true;
    RowCallback m_firstCallback;
    RowCallback m_secondRowCallback;
    RowCallback m_thirdRowCallback;
    // Where each record's slot starts, from the content's top; one more
    // than the records.
    std::vector<float> m_slotTops;
    std::string m_emptyFrame;
    std::string m_emptyKey;
    bool m_emptyHangs = false;
    engine::Sprite* m_emptyState = nullptr;
    // A measuring label per font size.
    std::map<float, engine::Label*> m_measures;
};
