#pragma once

#include "engine/ui/ScrollView.h"

#include <cstddef>
#include <functional>

namespace engine::ui {

// A scroll view whose inner container lines its items up in one direction
// with a gravity and a margin between them, keeps the item list, reports
// the selection of an item and can snap an item into place after a flick.
class ListView : public ScrollView {
public:
    enum class Gravity {
        LEFT = 0,
        RIGHT = 1,
        CENTER_HORIZONTAL = 2,
        TOP = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
    };
    // Which point of the view an item snaps to.
    enum class MagneticType {
        NONE = 0,
        CENTER = 1,
        BOTH_END = 2,
        LEFT = 3,
        RIGHT = 4,
        TOP = 5,
        BOTTOM = 6,
    };
    enum class EventType {
        ON_SELECTED_ITEM_START = 0,
        ON_SELECTED_ITEM_END = 1,
    };
    // What the member-callback listener hears: the same two codes.
    enum class ListViewEventType {
        ONSELECTEDITEM_START = 0,
        ONSELECTEDITEM_END = 1,
    };
    using ListViewCallback = std::function<void(Ref* sender, EventType type)>;
    using ListViewSelector = void (Ref::*)(Ref* sender, ListViewEventType type);

    static ListView* create();

    // The template widget; retained.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return m_model; }
    void pushBackCustomItem(Widget* item);
    // Null outside the list.
    Widget* getItem(ptrdiff_t index) const;
    Vector<Widget*>& getItems() { return m_items; }
    ptrdiff_t getIndex(Widget* item) const;
    ptrdiff_t getCurSelectedIndex() const { return m_curSelectedIndex; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return m_gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_itemsMargin; }
    void setMagneticType(MagneticType type);
    MagneticType getMagneticType() const { return m_magneticType; }
    // Whether snapping may pull the first and last items past the limits.
    void setMagneticAllowedOutOfBoundary(bool allowed);
    bool getMagneticAllowedOutOfBoundary() const { return m_magneticAllowedOutOfBoundary; }
    // The seconds a snap takes.
    void setScrollDuration(float time) { m_scrollTime = time; }
    float getScrollDuration() const { return m_scrollTime; }

    // The item whose point at the anchor lies nearest the position (in the
    // inner container's coordinates); null without items.
    Widget* getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const;
    // Scrolls until the item's anchor point stands at that fraction of the view.
    void scrollToItem(ptrdiff_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                      float timeInSec);

    using ScrollView::addEventListener;
    void addEventListener(const ListViewCallback& callback) { m_listViewEventCallback = callback; }
    void addEventListenerListView(Ref* target, ListViewSelector selector);

    // 1 also lines the items up vertically, 2 horizontally.
    void setDirection(Direction direction) override;
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void requestDoLayout() override { m_refreshViewDirty = true; }
    void doLayout() override;
    void jumpToBottom() override;
    void jumpToTop() override;
    void jumpToLeft() override;
    void jumpToRight() override;
    void jumpToTopLeft() override;
    void jumpToTopRight() override;
    void jumpToBottomLeft() override;
    void jumpToBottomRight() override;
    void jumpToPercentVertical(float percent) override;
    void jumpToPercentHorizontal(float percent) override;
    void jumpToPercentBothDirection(const Vec2& percent) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void onSizeChanged() override;
    bool init() override;
    std::string getDescription() const override;

protected:
    ListView() = default;
    ~ListView() override;

    // The cached out-of-boundary amount no longer holds.
    virtual void onItemListChanged() { m_outOfBoundaryAmountDirty = true; }
    // The item's linear parameter for its place in the list.
    virtual void remedyLayoutParameter(Widget* item);

    Vec2 getHowMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO) override;
    void startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) override;
    void handleReleaseLogic(Touch* touch) override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

    void updateInnerContainerSize();
    void startMagneticScroll();
    void selectedItemEvent(TouchEventType event);

    Widget* m_model = nullptr;
    Vector<Widget*> m_items;
    Gravity m_gravity = Gravity::CENTER_VERTICAL;
    MagneticType m_magneticType = MagneticType::NONE;
    bool m_magneticAllowedOutOfBoundary = true;
    float m_itemsMargin = 0;
    float m_scrollTime = 1.0f;
    ptrdiff_t m_curSelectedIndex = -1;
    bool m_refreshViewDirty = true;
    // Not owned.
    Ref* m_listViewEventListener = nullptr;
    ListViewSelector m_listViewEventSelector = nullptr;
    ListViewCallback m_listViewEventCallback;
};

}  // namespace engine::ui
