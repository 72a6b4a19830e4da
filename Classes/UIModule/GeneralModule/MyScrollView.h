#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/core/Color3B.h"
#include "engine/extension/ScrollView.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventListenerMouse;
class EventMouse;
class Scale9Sprite;
class Sprite;
}  // namespace engine
class OrderScrollView;
class PanelButton;
class ScrollViewBG;
class ScrollViewItem;
class StockInfo;

// The application's list: a clipped scroll view that holds an ordered list
// of rows (ScrollViewItem) in its container (ScrollViewBG, which draws only
// the rows inside the view). On top of the engine's view it lays the rows
// out along its direction, draws and drags its own scroll bar, tracks hover
// over rows, scrolls by whole rows on the wheel, clicks, long-presses and
// double-clicks rows, reorders rows in an edit mode, refreshes when a
// vertical list is pulled past its top, decelerates a flick by one of two
// rates, and re-colours its rows by item type on a skin change. Many lists
// derive from it. Main thread only.
class MyScrollView : public engine::extension::ScrollView, public SkinNode {
public:
    using ViewCallback = std::function<void(MyScrollView* view)>;
    using RightClickCallback = std::function<void(engine::Touch* touch, ScrollViewItem* row)>;
    using RowCallback = std::function<void(ScrollViewItem* row)>;
    // The click callbacks of a row's buttons.
    using ButtonCallback = std::function<void(PanelButton* button)>;

    // Action tags of the list (its rows' child tags are in RowTags.h).
    static constexpr int kLayoutActionTag = 982403;
    static constexpr int kEdgeScrollActionTag = 542158;
    static constexpr int kDraggedCopyZOrder = 9999;
    static constexpr int kRefreshHeaderZOrder = 10000;
    // The width of the strips of the scroll bars that drag the bar, in
    // points of scale 1.
    static constexpr float kBarStripWidth = 18.0f;
    // The cursor shape while the pointer is over a list.
    static constexpr int kArrowCursor = 0x36001;
    // Deceleration: a flick faster than this many inches per frame slows by
    // the fast rate, a slower one by the slow rate.
    static constexpr float kFastFlickInches = 0.21f;
    static constexpr float kFastDecay = 0.98f;
    static constexpr float kSlowDecay = 0.92f;
    // How far past its top (points of scale 1) a pulled list refreshes.
    static constexpr float kPullToRefreshDistance = 60.0f;

    // Autoreleased, or null when the engine view does not initialise.
    static MyScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    virtual bool initWithViewSize(const engine::Size& viewSize, unsigned rowHeight);
    // Places and shows or hides the sliders and tracks, sets the container's
    // cull sub-mode, runs the scroll callback.
    virtual void updateScrollBar();
    // Forgets the rows, removes every child of the container (the refresh
    // header is made again when pull-to-refresh is on).
    virtual void refreshView();
    virtual void setViewSize(const engine::Size& size);
    virtual void scrollToOffsetAnimated(const engine::Vec2& offset, float seconds);
    // End and start of a refresh.
    virtual void showReleaseToRefresh(engine::Node* sender);
    virtual void showRefreshing(engine::Node* sender);
    virtual void setRefreshCallback(ViewCallback callback) { m_refreshCallback = std::move(callback); }
    // A hook for derived lists; nothing here.
    virtual void onItemsChanged() {}
    // The hovered row at a window point, or null.
    virtual ScrollViewItem* hoverItemAt(float x, float y);
    // The wheel: scrolls by whole rows; whether the turn was taken.
    virtual bool scrollByWheel(int scrollX, int scrollY, int x, int y);
    // A double-click at a window point: clicks the row there in
    // double-click mode.
    virtual void clickItemAt(int x, int y);
    // The copy of the pressed row that edit mode drags, made in the
    // container but not appended; null here: a list without one drags
    // nothing.
    virtual ScrollViewItem* makeDraggedCopy(ScrollViewItem* pressed);
    virtual void enterEditMode(bool replaceButtons);
    virtual void exitEditMode(bool restoreButtons);
    virtual void addEditButtons(ScrollViewItem* row, bool replaceButton);
    virtual void removeEditButtons(ScrollViewItem* row, bool restoreButton);
    // Unbinds the symbol's row and drops it from the list; it leaves its
    // parent at the next frame. Whether a row was found.
    virtual bool removeStockItem(StockInfo* symbol);
    // Entry animations.
    virtual void playPopIn();
    // Stacks the rows from the bottom up without gaps; flashLast animates
    // the last row.
    virtual void stackFromBottom(bool flashLast);
    // The rows drawn inside the view at the last draw, in list order.
    virtual int getVisibleItems(std::vector<ScrollViewItem*>& out);
    // Moves the pressed row to the dragged copy's place in the list.
    virtual void dropDraggedItem(engine::Node* draggedCopy);
    virtual void onAnimatedScrollStopped(engine::Node* sender);
    virtual bool isOptionA() const { return m_optionA; }
    virtual void setOptionA(bool on) { m_optionA = on; }
    virtual bool isScrollBarWanted() const { return m_scrollBarWanted; }
    virtual void setScrollBarWanted(bool wanted) { m_scrollBarWanted = wanted; }
    virtual bool isEditing() const { return m_editing; }
    virtual bool isRefreshing() const { return m_refreshing; }
    virtual uint8_t getEditMode() const { return m_editModeValue; }
    virtual bool isDragScrollEnabled() const { return m_dragScrollEnabled; }
    virtual void setDragScrollEnabled(bool enabled) { m_dragScrollEnabled = enabled; }
    virtual int getValueC() const { return m_valueC; }
    virtual void setValueC(int value) { m_valueC = value; }
    virtual bool isDoubleClickMode() const { return m_doubleClickMode; }
    virtual void setDoubleClickMode(bool on) { m_doubleClickMode = on; }
    virtual bool isHoverLocked() const { return m_hoverLocked; }
    virtual void setHoverLocked(bool locked) { m_hoverLocked = locked; }
    virtual int getItemGap() const { return m_itemGap; }
    virtual void setItemGap(int gap) { m_itemGap = gap; }
    virtual OrderScrollView* getLinkedView() const { return m_linkedView; }
    virtual void setLinkedView(OrderScrollView* view) { m_linkedView = view; }
    virtual engine::Node* getHitParent() const { return m_hitParent; }
    virtual void setHitParent(engine::Node* node) { m_hitParent = node; }
    virtual unsigned getRowHeight() const { return m_rowHeight; }
    virtual ScrollViewBG* getContainerBg() const { return m_containerBg; }
    virtual bool isEditAnimating() const { return m_edgeScrollPending; }
    virtual engine::Sprite* getVerticalSlider() const { return m_verticalSlider; }
    virtual engine::Sprite* getHorizontalSlider() const { return m_horizontalSlider; }
    virtual engine::Scale9Sprite* getVerticalTrack() const { return m_verticalTrack; }
    virtual engine::Scale9Sprite* getHorizontalTrack() const { return m_horizontalTrack; }
    virtual RightClickCallback getRightClickCallback() const { return m_rightClickCallback; }
    virtual void setRightClickCallback(RightClickCallback callback) { m_rightClickCallback = std::move(callback); }
    virtual ViewCallback getSecondCallback() const { return m_secondCallback; }
    virtual void setSecondCallback(ViewCallback callback) { m_secondCallback = std::move(callback); }
    virtual bool isReversed() const { return m_reversed; }
    virtual void setReversed(bool reversed) { m_reversed = reversed; }
    virtual engine::Size getItemSize() const { return m_itemSize; }
    virtual void setItemSize(const engine::Size& size) { m_itemSize = size; }
    // Registers or removes the view's own mouse listener (once the node has
    // a window); the wish is kept for onEnter.
    virtual void setMouseEnabled(bool on);
    virtual bool isMouseListening() const { return m_mouseListening; }
    virtual ViewCallback getHoverCallback() const { return m_hoverCallback; }
    virtual void setHoverCallback(ViewCallback callback) { m_hoverCallback = std::move(callback); }
    virtual ViewCallback getThirdCallback() const { return m_thirdCallback; }
    virtual void setThirdCallback(ViewCallback callback) { m_thirdCallback = std::move(callback); }
    virtual void onMouseMove(engine::EventMouse* event);
    virtual void onMouseScroll(engine::EventMouse* event);
    virtual void onMouseButton(engine::EventMouse* event);
    virtual void setScrollCallback(ViewCallback callback) { m_scrollCallback = std::move(callback); }
    // The text colours of the rows: white here.
    virtual engine::Color3B getDefaultColor() const { return engine::Color3B::WHITE; }
    virtual engine::Color3B getDefaultColor2() const { return engine::Color3B::WHITE; }
    // Stores the wish and, once the node has a window, switches the engine
    // view's touch listener.
    virtual void setTouchEnabled(bool on);
    virtual int getTouchState() const { return m_touchState; }
    virtual void setTouchState(int state) { m_touchState = state; }
    virtual int getMouseState() const { return m_mouseState; }
    virtual void setMouseState(int state) { m_mouseState = state; }
    virtual ScrollViewItem* getHoverItem() const { return m_hoverItem; }
    virtual void setHoverItem(ScrollViewItem* row) { m_hoverItem = row; }
    // Forgets the rows (they stay in the container) and the hover item.
    virtual void clearItems();

    // The hit test leaves out the horizontal bar's strip.
    bool hitTest(int x, int y) override;
    // The view's rectangle in its parent without the bar strips.
    engine::Rect getLocalRect() override;
    void setContentSize(const engine::Size& size) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void setContentOffset(const engine::Vec2& offset, bool animated) override;
    engine::Vec2 maxContainerOffset() override;
    void deaccelerateScrolling(float dt) override;
    void setDirection(Direction direction) override;
    void performedAnimatedScroll(float dt) override;
    // The scroll bar's colours, then every row by its item type.
    void applySkin() override;

    using engine::extension::ScrollView::getContentOffset;
    using engine::extension::ScrollView::minContainerOffset;

    // The rows in list order (children of the container, not retained).
    const std::vector<ScrollViewItem*>& getItems() const { return m_items; }
    // Appends a row made by the owner: added to the container, then to the
    // list.
    void addItem(ScrollViewItem* row);
    // The hover item gets its mouse-leave and loses its press effect; none
    // is hovered after.
    void clearHoverItem();
    // Drops the row from the list and the container, then lays out again.
    void removeItem(ScrollViewItem* row);
    // The same without touching the hover item; stacks from the bottom after.
    void eraseItem(ScrollViewItem* row);
    // The first clickable row containing the window point (or touch).
    ScrollViewItem* itemAtPoint(const engine::Vec2& point);
    ScrollViewItem* itemAtTouch(engine::Touch* touch);
    // The first clickable row whose move button contains the touch.
    ScrollViewItem* itemByMoveButtonAt(engine::Touch* touch);
    void setItemsHoverEnabled(bool enabled);
    void resetItemsHighlight();
    // Selects the row: it takes opacityOn, every other row opacityOff.
    void highlightOnly(ScrollViewItem* row, int opacityOn, int opacityOff);
    bool isContentWider();
    bool isContentTaller();
    // Makes the slider (and, when the bar is wanted, the track) of the
    // vertical bar, and of the horizontal one for a list that scrolls both
    // ways; the vertical slider.
    engine::Sprite* createScrollBar(const std::string& sliderImage, const engine::Size& barSize);
    void applyScrollBarColors();
    // Lays the rows out along the direction (0.2 s moves when animated).
    void relayout(bool animate);
    // Stacks a vertical list's rows from the bottom with a 5-point gap.
    void stackWithGap();
    void setPullToRefreshEnabled(bool on);
    bool isPullToRefreshEnabled() const { return m_pullToRefreshEnabled; }
    engine::Node* getRefreshHeader() const { return m_refreshHeader; }
    void playPopInFirst(bool forward);
    void playFlipIn(bool reverse);
    void showAllItems();
    // The bar follows a point in view space along the axis (0 x, 1 y, 2 both).
    void dragBarTo(const engine::Vec2& point, int axis);
    int getPageCount() const { return m_pageCount; }
    void setSideStrip(engine::Sprite* strip) { m_sideStrip = strip; }
    void setScrollStoppedCallback(ViewCallback callback) { m_scrollStoppedCallback = std::move(callback); }
    const engine::Size& getViewSize() const { return m_viewSize; }

protected:
    MyScrollView();
    ~MyScrollView() override;

    // Half-second ticks while a row is held: the third one long-presses it.
    void onLongPressTick(float dt);
    // Moves the dragged copy of edit mode; scrolls by a row at the edges.
    void dragEditedItem(const engine::Vec2& movement);
    void onEdgeScrollDone(bool pending);
    // The dragged copy of edit mode: made outside the list, its user data
    // the pressed row.
    bool isDraggedCopy(ScrollViewItem* row) const;
    // The recoloured row of one item type.
    void applySkinToRow(ScrollViewItem* row);
    // Drops a row at the next frame (a zero pause, then removal).
    static void removeNextFrame(engine::Node* row);
    void startRefresh();

    bool m_optionA = true;
    bool m_scrollBarWanted = false;
    bool m_editing = false;
    bool m_refreshing = false;
    uint8_t m_editModeValue = 0;
    bool m_dragScrollEnabled = true;
    int m_valueC = 0;
    bool m_doubleClickMode = false;
    bool m_hoverLocked = false;
    int m_itemGap = 0;
    OrderScrollView* m_linkedView = nullptr;
    engine::Node* m_hitParent = nullptr;
    unsigned m_rowHeight = 0;
    ScrollViewBG* m_containerBg = nullptr;
    bool m_edgeScrollPending = false;
    engine::Sprite* m_verticalSlider = nullptr;
    engine::Sprite* m_horizontalSlider = nullptr;
    engine::Scale9Sprite* m_verticalTrack = nullptr;
    engine::Scale9Sprite* m_horizontalTrack = nullptr;
    RightClickCallback m_rightClickCallback;
    ViewCallback m_secondCallback;
    bool m_reversed = false;
    engine::Size m_itemSize;
    bool m_mouseListening = false;
    ViewCallback m_hoverCallback;
    ViewCallback m_thirdCallback;
    int m_touchState = 0;
    int m_mouseState = 0;
    ScrollViewItem* m_hoverItem = nullptr;
    std::vector<ScrollViewItem*> m_items;
    engine::Vec2 m_lastDragPoint;
    engine::Sprite* m_sideStrip = nullptr;
    bool m_touchActive = false;
    engine::EventListenerMouse* m_mouseListener = nullptr;
    int m_pageCount = 0;
    ViewCallback m_scrollCallback;
    int m_barDragAxis = -1;
    bool m_dragAxisLocked = false;
    int m_dragAxis = -1;
    int m_longPressCount = 0;
    bool m_longPressed = false;
    bool m_pullToRefreshEnabled = false;
    ViewCallback m_refreshCallback;
    engine::Node* m_refreshHeader = nullptr;
    ViewCallback m_scrollStoppedCallback;
    // The touch in progress was made by the right button (moves carry no button).
    bool m_rightButtonTouch = false;
};
