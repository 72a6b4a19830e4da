/*
 * Keeps an ordered list of widgets inside a scroll view, lays them out in a row or column and can
 * snap scrolling to an item. Adding or removing a child keeps the item list in step with the
 * scroll view's children, and layout waits for a dirty flag until doLayout runs. That pass
 * refreshes each item's layout parameter, sizes the inner container and then has the container
 * place the items. Jumps and item scrolls run it first, because they depend on up-to-date sizes
 * and positions. Snapping either adjusts the end of a flick or starts a scroll of its own after a
 * release.
 */
#include "engine/ui/ListView.h"

#include "engine/ui/LinearLayoutParameter.h"

#include <cmath>

namespace engine::ui {

namespace {

bool fuzzyZero(const Vec2& v) { return std::fabs(v.x) <= 0.0001f && std::fabs(v.y) <= 0.0001f; }

// The same anchor marks a point in the view and a point on the item, and snapping brings the two
// together. BOTH_END gives the top left corner here; a flick swaps it for a definite side first.
Vec2 anchorPointOf(ListView::MagneticType type)
{
    switch (type) {
    case ListView::MagneticType::CENTER:
        return Vec2(0.5f, 0.5f);
    case ListView::MagneticType::BOTH_END:
        return Vec2(0, 1);
    case ListView::MagneticType::LEFT:
        return Vec2(0, 0.5f);
    case ListView::MagneticType::RIGHT:
        return Vec2(1, 0.5f);
    case ListView::MagneticType::TOP:
        return Vec2(0.5f, 1);
    case ListView::MagneticType::BOTTOM:
        return Vec2(0.5f, 0);
    case ListView::MagneticType::NONE:
        break;
    }
    return Vec2::ZERO;
}

// The item's point at the anchor, in the inner container's coordinates.
Vec2 itemPositionWithAnchor(Widget* item, const Vec2& anchor)
{
    const Size& size = item->getContentSize();
    return Vec2(item->getLeftBoundary() + size.width * anchor.x, item->getBottomBoundary() + size.height * anchor.y);
}

// Halves the range between two items of known distances to the target
// until one or two are left.
Widget* findClosestItem(const Vector<Widget*>& items, const Vec2& target, const Vec2& anchor, ptrdiff_t first,
                        float distanceFromFirst, ptrdiff_t last, float distanceFromLast)
{
    while (true) {
        if (last - first == 0)
            return items.at(size_t(first));
        // A tie goes to the earlier item.
        if (last - first == 1)
            return distanceFromFirst <= distanceFromLast ? items.at(size_t(first)) : items.at(size_t(last));
        // With more than one step between the ends, the middle lies strictly inside them, so the
        // range shrinks on each turn.
        const ptrdiff_t middle = (first + last) / 2;
        const float distanceFromMiddle = (target - itemPositionWithAnchor(items.at(size_t(middle)), anchor)).length();
        // Dropping the half at the farther end relies on the items lying in list order along one
        // line. For points at 0, 100, 200, 300 and 400 and a target of 130, the range goes from
        // 0..4 to 0..2 to 1..2, and item 1 wins with 30 against 70.
        if (distanceFromFirst <= distanceFromLast) {
            last = middle;
            distanceFromLast = distanceFromMiddle;
        } else {
            first = middle;
            distanceFromFirst = distanceFromMiddle;
        }
    }
}

}  // namespace

ListView::~ListView()
{
    if (m_model)
        m_model->release();
}

ListView* ListView::create()
{
    auto* view = new ListView();
    return autoreleasedIf(view, view->init());
}

bool ListView::init()
{
    if (!ScrollView::init())
        return false;
    setDirection(Direction::VERTICAL);
    return true;
}

std::string ListView::getDescription() const { return "ListView"; }

void ListView::setItemModel(Widget* model)
{
    if (!model)
        return;
    // Retaining before the release keeps the model alive when the same one is set again and this
    // list holds its last reference.
    model->retain();
    if (m_model)
        m_model->release();
    m_model = model;
}

// The layout type has to follow the scroll direction so that items are lined up the way they
// scroll. Directions other than these two leave the layout type unchanged.
void ListView::setDirection(Direction direction)
{
    switch (direction) {
    case Direction::VERTICAL:
        setLayoutType(Type::VERTICAL);
        break;
    case Direction::HORIZONTAL:
        setLayoutType(Type::HORIZONTAL);
        break;
    default:
        break;
    }
    ScrollView::setDirection(direction);
}

// ---------------------------------------------------------------- items

void ListView::pushBackCustomItem(Widget* item)
{
    // The item isn't in the list yet, so it gets the margin of a later item; doLayout goes over it
    // again and clears the margin if it turns out to be first.
    remedyLayoutParameter(item);
    addChild(item);
    requestDoLayout();
}

Widget* ListView::getItem(ptrdiff_t index) const
{
    if (index < 0 || size_t(index) >= m_items.size())
        return nullptr;
    return m_items.at(size_t(index));
}

ptrdiff_t ListView::getIndex(Widget* item) const { return item ? m_items.getIndex(item) : -1; }

void ListView::addChild(Node* child, int localZOrder, int tag)
{
    ScrollView::addChild(child, localZOrder, tag);
    // Only widgets become items. Other nodes still go to the scroll view, but they have no index
    // and add nothing to the container's computed size.
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        m_items.pushBack(widget);
        onItemListChanged();
    }
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name)
{
    ScrollView::addChild(child, localZOrder, name);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        m_items.pushBack(widget);
        onItemListChanged();
    }
}

void ListView::removeChild(Node* child, bool cleanup)
{
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        const ptrdiff_t index = getIndex(widget);
        if (index >= 0) {
            // Keeps the selection on the same item: with index 3 selected, removing item 1 makes
            // it 2, while removing item 3 itself leaves -1 for no selection.
            if (index < m_curSelectedIndex)
                --m_curSelectedIndex;
            else if (index == m_curSelectedIndex)
                m_curSelectedIndex = -1;
            m_items.eraseObject(widget);
            onItemListChanged();
        }
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup)
{
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    m_curSelectedIndex = -1;
    m_items.clear();
    onItemListChanged();
}

void ListView::setGravity(Gravity gravity)
{
    if (gravity == m_gravity)
        return;
    m_gravity = gravity;
    requestDoLayout();
}

void ListView::setItemsMargin(float margin)
{
    if (margin == m_itemsMargin)
        return;
    m_itemsMargin = margin;
    requestDoLayout();
}

void ListView::setMagneticType(MagneticType type)
{
    m_magneticType = type;
    onItemListChanged();
}

void ListView::setMagneticAllowedOutOfBoundary(bool allowed)
{
    m_magneticAllowedOutOfBoundary = allowed;
    onItemListChanged();
}

// Overwrites the item's margin, so a margin set on it by hand does not survive a layout pass. A
// gravity that doesn't fit the direction leaves the parameter's own gravity in place.
void ListView::remedyLayoutParameter(Widget* item)
{
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
    const bool existed = parameter != nullptr;
    if (!existed)
        parameter = LinearLayoutParameter::create();
    const bool first = getIndex(item) == 0;
    using LinearGravity = LinearLayoutParameter::LinearGravity;

    switch (m_direction) {
    case Direction::VERTICAL:
        switch (m_gravity) {
        case Gravity::LEFT:
            parameter->setGravity(LinearGravity::LEFT);
            break;
        case Gravity::RIGHT:
            parameter->setGravity(LinearGravity::RIGHT);
            break;
        case Gravity::CENTER_HORIZONTAL:
            parameter->setGravity(LinearGravity::CENTER_HORIZONTAL);
            break;
        default:
            break;
        }
        // The gap goes before each item except the first, so n items have n - 1 gaps, the number
        // updateInnerContainerSize counts.
        parameter->setMargin(first ? Margin() : Margin(0, m_itemsMargin, 0, 0));
        break;
    case Direction::HORIZONTAL:
        switch (m_gravity) {
        case Gravity::TOP:
            parameter->setGravity(LinearGravity::TOP);
            break;
        case Gravity::BOTTOM:
            parameter->setGravity(LinearGravity::BOTTOM);
            break;
        case Gravity::CENTER_VERTICAL:
            parameter->setGravity(LinearGravity::CENTER_VERTICAL);
            break;
        default:
            break;
        }
        parameter->setMargin(first ? Margin() : Margin(m_itemsMargin, 0, 0, 0));
        break;
    default:
        break;
    }
    // An existing parameter was changed in place; only a new one has to be attached.
    if (!existed)
        item->setLayoutParameter(parameter);
}

// ---------------------------------------------------------------- layout

void ListView::doLayout()
{
    if (!m_refreshViewDirty)
        return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        Widget* item = m_items.at(i);
        // Drawing order and list order are kept the same, also after a removal has shifted the
        // indices.
        item->setLocalZOrder(int(i));
        remedyLayoutParameter(item);
    }
    // The container needs its final size before the items are placed, since a column is stacked
    // downwards from the layout's height.
    updateInnerContainerSize();
    m_innerContainer->requestDoLayout();
    m_innerContainer->forceDoLayout();
    // Cleared last, so setting the flag during the steps above leaves no second pass pending.
    m_refreshViewDirty = false;
}

void ListView::updateInnerContainerSize()
{
    // The empty case is handled apart because size() - 1 would wrap round to a huge unsigned
    // number. Three items 50 high with a margin of 10 make 20 + 150 = 170.
    const float margins = m_items.empty() ? 0 : m_itemsMargin * float(m_items.size() - 1);
    switch (m_direction) {
    case Direction::VERTICAL: {
        float height = margins;
        for (size_t i = 0; i < m_items.size(); ++i)
            height += m_items.at(i)->getContentSize().height;
        setInnerContainerSize(Size(m_contentSize.width, height));
        break;
    }
    case Direction::HORIZONTAL: {
        float width = margins;
        for (size_t i = 0; i < m_items.size(); ++i)
            width += m_items.at(i)->getContentSize().width;
        setInnerContainerSize(Size(width, m_contentSize.height));
        break;
    }
    default:
        break;
    }
}

void ListView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    requestDoLayout();
}

// Pending changes are laid out first, as in the other jumps, because where an end or a percentage
// lies depends on the inner container's size.
void ListView::jumpToBottom()
{
    doLayout();
    ScrollView::jumpToBottom();
}

void ListView::jumpToTop()
{
    doLayout();
    ScrollView::jumpToTop();
}

void ListView::jumpToLeft()
{
    doLayout();
    ScrollView::jumpToLeft();
}

void ListView::jumpToRight()
{
    doLayout();
    ScrollView::jumpToRight();
}

void ListView::jumpToTopLeft()
{
    doLayout();
    ScrollView::jumpToTopLeft();
}

void ListView::jumpToTopRight()
{
    doLayout();
    ScrollView::jumpToTopRight();
}

void ListView::jumpToBottomLeft()
{
    doLayout();
    ScrollView::jumpToBottomLeft();
}

void ListView::jumpToBottomRight()
{
    doLayout();
    ScrollView::jumpToBottomRight();
}

void ListView::jumpToPercentVertical(float percent)
{
    doLayout();
    ScrollView::jumpToPercentVertical(percent);
}

void ListView::jumpToPercentHorizontal(float percent)
{
    doLayout();
    ScrollView::jumpToPercentHorizontal(percent);
}

void ListView::jumpToPercentBothDirection(const Vec2& percent)
{
    doLayout();
    ScrollView::jumpToPercentBothDirection(percent);
}

// ---------------------------------------------------------------- magnetic scrolling

Widget* ListView::getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const
{
    if (m_items.empty())
        return nullptr;
    const ptrdiff_t last = ptrdiff_t(m_items.size()) - 1;
    const float distanceFromFirst = (targetPosition - itemPositionWithAnchor(m_items.front(), itemAnchorPoint)).length();
    const float distanceFromLast = (targetPosition - itemPositionWithAnchor(m_items.back(), itemAnchorPoint)).length();
    return findClosestItem(m_items, targetPosition, itemAnchorPoint, 0, distanceFromFirst, last, distanceFromLast);
}

// An index outside the list does nothing. The first ratio picks a point of the view, the anchor a
// point of the item, and the scroll makes them meet.
void ListView::scrollToItem(ptrdiff_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                            float timeInSec)
{
    Widget* item = getItem(itemIndex);
    if (!item)
        return;
    doLayout();
    const Vec2 positionInView(m_contentSize.width * positionRatioInView.x,
                              m_contentSize.height * positionRatioInView.y);
    // The destination is the container's position, not the item's: a view point at 100 and an item
    // point at 340 inside the container call for a container at -240.
    startAutoScrollToDestination(positionInView - itemPositionWithAnchor(item, itemAnchorPoint), timeInSec, true);
}

Vec2 ListView::getHowMuchOutOfBoundary(const Vec2& addition)
{
    if (!m_magneticAllowedOutOfBoundary || m_items.empty() || m_magneticType == MagneticType::NONE ||
        m_magneticType == MagneticType::BOTH_END)
        return ScrollView::getHowMuchOutOfBoundary(addition);

    // Snapping may bring the first or last item to the snap point, so the
    // limits widen by what lies between.
    const float left = m_leftBoundary;
    const float right = m_rightBoundary;
    const float top = m_topBoundary;
    const float bottom = m_bottomBoundary;
    const Size first = m_items.front()->getContentSize();
    const Size last = m_items.back()->getContentSize();
    switch (m_magneticType) {
    case MagneticType::CENTER:
        // In a view 300 wide, a first item 100 wide needs 100 more on the left for its middle to
        // reach the view's middle.
        m_leftBoundary += (m_contentSize.width - first.width) / 2;
        m_rightBoundary -= (m_contentSize.width - last.width) / 2;
        m_topBoundary -= (m_contentSize.height - first.height) / 2;
        m_bottomBoundary += (m_contentSize.height - last.height) / 2;
        break;
    case MagneticType::LEFT:
    case MagneticType::TOP:
        // For the last item to reach the left side, the right limit moves by the rest of the view:
        // 200 for an item 100 wide in a view of 300.
        m_rightBoundary -= m_contentSize.width - last.width;
        m_bottomBoundary += m_contentSize.height - last.height;
        break;
    case MagneticType::RIGHT:
    case MagneticType::BOTTOM:
        m_leftBoundary += m_contentSize.width - first.width;
        m_topBoundary -= m_contentSize.height - first.height;
        break;
    default:
        break;
    }
    // The widened limits are passed through the members, so they hold for this one call and must
    // be put back before any return.
    const Vec2 result = ScrollView::getHowMuchOutOfBoundary(addition);
    m_leftBoundary = left;
    m_rightBoundary = right;
    m_topBoundary = top;
    m_bottomBoundary = bottom;
    return result;
}

// Changes where a flick will end, not how it starts: the distance is adjusted to stop on an item
// and the initial velocity is passed on untouched.
void ListView::startAttenuatingAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity)
{
    Vec2 delta = deltaMove;
    if (!m_items.empty() && m_magneticType != MagneticType::NONE) {
        delta = flattenVectorByDirection(delta);
        // A flick that ends past the limits bounces back instead.
        if (fuzzyZero(getHowMuchOutOfBoundary(delta))) {
            MagneticType type = m_magneticType;
            // The direction of travel picks the end to align. Content moving right settles against
            // the left side, and content moving up settles against the bottom.
            if (type == MagneticType::BOTH_END) {
                if (m_direction == Direction::HORIZONTAL)
                    type = delta.x > 0 ? MagneticType::LEFT : MagneticType::RIGHT;
                else if (m_direction == Direction::VERTICAL)
                    type = delta.y > 0 ? MagneticType::BOTTOM : MagneticType::TOP;
            }
            const Vec2 anchor = anchorPointOf(type);
            // Negating the container's position turns a view point into container coordinates:
            // with the container at y -200 and a view 300 high, the centre is at 200 + 150 = 350.
            const Vec2 magneticPosition = -getInnerContainerPosition() +
                                          Vec2(m_contentSize.width * anchor.x, m_contentSize.height * anchor.y);
            // Moving the content by delta shifts the snap point by -delta within it. From 350 with
            // a delta of 80 the flick would end at 270; if the closest item point is at 250, delta
            // becomes 100 and the two meet.
            if (Widget* target = getClosestItemToPosition(magneticPosition - delta, anchor))
                delta = magneticPosition - itemPositionWithAnchor(target, anchor);
        }
    }
    ScrollView::startAttenuatingAutoScroll(delta, initialVelocity);
}

// Brings the nearest item to the snap point from a standstill. The list isn't empty past the first
// check, so the search has an item to return.
void ListView::startMagneticScroll()
{
    if (m_items.empty() || m_magneticType == MagneticType::NONE)
        return;
    const Vec2 anchor = anchorPointOf(m_magneticType);
    const Vec2 magneticPosition =
        -getInnerContainerPosition() + Vec2(m_contentSize.width * anchor.x, m_contentSize.height * anchor.y);
    Widget* item = getClosestItemToPosition(magneticPosition, anchor);
    scrollToItem(getIndex(item), anchor, anchor, m_scrollTime);
}

void ListView::handleReleaseLogic(Touch* touch)
{
    ScrollView::handleReleaseLogic(touch);
    // Comes after the base logic, which may itself have started an auto scroll; a second scroll
    // would then replace that one.
    if (!m_autoScrolling)
        startMagneticScroll();
}

// ---------------------------------------------------------------- selection

void ListView::addEventListenerListView(Ref* target, ListViewSelector selector)
{
    // The target isn't retained here, so it has to stay alive for as long as it is registered.
    m_listViewEventListener = target;
    m_listViewEventSelector = selector;
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (!m_touchEnabled || event == TouchEventType::MOVED)
        return;
    // The touch may come from a widget nested deep in an item, such as a button in a row, so the
    // walk climbs to the direct child of the inner container. If it finds none, the selection
    // stays as it was.
    for (Widget* widget = sender; widget; widget = dynamic_cast<Widget*>(widget->getParent())) {
        if (widget->getParent() == m_innerContainer) {
            m_curSelectedIndex = getIndex(widget);
            break;
        }
    }
    if (sender->isHighlighted())
        selectedItemEvent(event);
}

void ListView::selectedItemEvent(TouchEventType event)
{
    // A callback may drop the last outside reference to the list; this one keeps it alive until
    // the remaining callbacks have run.
    retain();
    // Any event other than BEGAN is reported as the end of a selection.
    const bool start = event == TouchEventType::BEGAN;
    if (m_listViewEventListener && m_listViewEventSelector)
        (m_listViewEventListener->*m_listViewEventSelector)(
            this, start ? ListViewEventType::ONSELECTEDITEM_START : ListViewEventType::ONSELECTEDITEM_END);
    if (m_listViewEventCallback)
        m_listViewEventCallback(this, start ? EventType::ON_SELECTED_ITEM_START : EventType::ON_SELECTED_ITEM_END);
    if (m_eventCallback)
        m_eventCallback(this, start ? 0 : 1);
    release();
}

// ---------------------------------------------------------------- cloning

Widget* ListView::createCloneInstance() { return ListView::create(); }

// The item model is shared with the source, not cloned, and retained by this list as well. The
// event listener and callback are carried over too, so both lists report to the same receivers.
void ListView::copySpecialProperties(Widget* model)
{
    ScrollView::copySpecialProperties(model);
    auto* view = dynamic_cast<ListView*>(model);
    if (!view)
        return;
    setItemModel(view->m_model);
    setItemsMargin(view->m_itemsMargin);
    setGravity(view->m_gravity);
    setMagneticType(view->m_magneticType);
    setMagneticAllowedOutOfBoundary(view->m_magneticAllowedOutOfBoundary);
    m_scrollTime = view->m_scrollTime;
    m_listViewEventListener = view->m_listViewEventListener;
    m_listViewEventSelector = view->m_listViewEventSelector;
    m_listViewEventCallback = view->m_listViewEventCallback;
}

void ListView::copyClonedWidgetChildren(Widget* model)
{
    auto* view = dynamic_cast<ListView*>(model);
    if (!view) {
        ScrollView::copyClonedWidgetChildren(model);
        return;
    }
    // The loop runs over a copy of the list, so its length is fixed before any clone is added.
    const Vector<Widget*> items = view->m_items;
    // Adding through pushBackCustomItem registers each clone as an item and gives it a layout
    // parameter that suits this list. Children that aren't items are not cloned.
    for (size_t i = 0; i < items.size(); ++i)
        pushBackCustomItem(items.at(i)->clone());
}

}  // namespace engine::ui
