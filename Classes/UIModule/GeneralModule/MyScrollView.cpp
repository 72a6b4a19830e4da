/*
 * Runs a scrolling list of rows inside a culling container, with its own scroll bars, hover
 * tracking, pull to refresh, entry animations and recolouring. addItem records a row but does not
 * position it; a layout pass (relayout, stackWithGap or stackFromBottom) then sizes the container
 * and places the rows in list order. Offset changes from setContentOffset, bar drags, flicks and
 * animated scrolls lead to updateScrollBar, which moves the sliders, tells the container which
 * bars show and fires the scroll callback. A flick that ends far enough past the lower limit
 * starts the refresh sequence instead of settling. The row list, the container's children and the
 * hovered row describe the same nodes, so removals have to keep them in step.
 */
#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/OwnListeners.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewBG.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/platform/Device.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/CallFuncN.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/EaseBackOut.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/Hide.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/OrbitCamera.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Show.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Skin slots of the scroll bar.
constexpr int kSliderSkinSlot = 12;
constexpr int kTrackSkinSlot = 6;
// Out of 255, so rows under the slider still show through it.
constexpr uint8_t kSliderOpacity = 160;
constexpr int kBarZOrder = 10;
// Both tracks carry this tag and both sliders share kSliderTag, so a lookup by tag cannot tell the
// vertical bar from the horizontal one. The code here goes through the member pointers instead.
constexpr int kTrackTag = 2;
constexpr int kSliderTag = 5;
// The slider's distance from the view's edge, points of scale 1.
constexpr float kSliderInset = 3.0f;
// Shared by the row slides of relayout and the flash slides of stackFromBottom.
constexpr float kLayoutSeconds = 0.2f;
// At scale 1; stackWithGap multiplies it by the UI scale, whereas relayout uses m_itemGap as it
// stands.
constexpr float kStackGap = 5.0f;
constexpr float kSideStripX = 16.0f;

// Children of the refresh header.
constexpr const char* kStillSpriteName = "stopSprite";
// The refresh steps look the header's children up by these names and change nothing unless the two
// sprites and the label are all found.
constexpr const char* kAnimatedSpriteName = "actionSprite";
constexpr const char* kRefreshLabelName = "topRefresh";
// These two are language keys for the label's text, not node names.
constexpr const char* kReleaseKey = "releaseRefresh";
constexpr const char* kRefreshingKey = "refreshing";

// Children of the flashed last row of a stacked list.
constexpr int kFlashContentTag = 98431;
constexpr const char* kFlashFrameName = "scale9Bg";

// The bounds may come in either order. That matters when a slider is longer than its view: the
// range is then negative, and clampTo(5, 0, -20) gives 0 rather than a value outside the two
// bounds.
float clampTo(float value, float a, float b)
{
    return std::max(std::min(a, b), std::min(value, std::max(a, b)));
}

// A missing child is skipped, which lets the same colouring code serve rows that were built with
// different sets of children.
void colourChild(Node* parent, int tag, int slot)
{
    if (Node* child = parent->getChildByTag(tag))
        child->setColor(SkinDataBase::getCurColor(slot));
}

// Lookup by name yields a plain Node, so the cast checks the type first; any other kind of node is
// left as it is.
void setHeaderKey(Node* label, const char* key)
{
    if (auto* text = dynamic_cast<LangLabelTTF*>(label))
        text->setLangKey(key, true);
}

}  // namespace

MyScrollView::MyScrollView() : m_valueC(int(80 * Quorvan::UIScale)) {}

// The timer, the hover bookkeeping and the event dispatcher live outside this object, so the view
// is withdrawn from them before its memory goes.
MyScrollView::~MyScrollView()
{
    unschedule(scheduleSelector(&MyScrollView::onLongPressTick));
    EventBaseNode::forgetHover(this);
    removeOwnListener(m_eventDispatcher, m_mouseListener);
}

// A constructor cannot report failure, so the setup that can fail sits in initWithViewSize, and
// its result is handed to autoreleasedIf together with the object.
MyScrollView* MyScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* view = new MyScrollView();
    return autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight));
}

bool MyScrollView::initWithViewSize(const Size& viewSize, unsigned rowHeight)
{
    m_rowHeight = rowHeight;
    m_viewSize = viewSize;
    m_containerBg = ScrollViewBG::create();
    // Gives up before the base class is initialised, since the base is to be given this node as
    // its container.
    if (!m_containerBg)
        return false;
    m_containerBg->setPosition(0, 0);
    m_containerBg->setAnchorPoint(Vec2::ZERO);
    m_containerBg->setViewSize(viewSize);
    // The base scrolls the node passed here. Keeping it in m_containerBg as well gives access to
    // the culling calls that a plain container node lacks.
    if (!ScrollView::initWithViewSize(viewSize, m_containerBg))
        return false;
    // With bouncing on, a flick is limited by the insets rather than by the container offsets,
    // which leaves room to travel past the edge, as pull to refresh requires.
    m_bounceable = true;
    // Content starts exactly as large as the view, so isContentTaller and isContentWider are both
    // false until a layout pass sets the real size.
    setContentSize(viewSize);
    return true;
}

// ---------------------------------------------------------------- sizes

void MyScrollView::setContentSize(const Size& size)
{
    // Without a container the new size is dropped entirely; the base class is not told either.
    if (!m_container)
        return;
    m_container->setContentSize(size);
    // The header hangs above the top edge of the content, so it comes into sight when the list is
    // pulled down beyond its first row. It depends on the content height and must be moved at each
    // resize: at scale 1, content of 300 by 1200 puts it at (135, 1230).
    if (m_refreshHeader)
        m_refreshHeader->setPosition(size.width * 0.45f, size.height + 30 * Quorvan::UIScale);
    ScrollView::setContentSize(size);
}

// The strip and the tracks are resized here, but the sliders are not; updateScrollBar computes
// their place from the new view size.
void MyScrollView::setViewSize(const Size& size)
{
    m_viewSize = size;
    if (m_containerBg)
        m_containerBg->setViewSize(size);
    ScrollView::setViewSize(size);
    if (m_sideStrip) {
        m_sideStrip->setPositionX(kSideStripX * Quorvan::UIScale);
        // Changing the texture rectangle gives the strip the view's height while its width stays
        // the same.
        m_sideStrip->setTextureRect(Rect(0, 0, m_sideStrip->getContentSize().width, size.height));
    }
    if (m_verticalTrack) {
        // A track keeps its thickness and takes its length from the view.
        m_verticalTrack->setPreferredSize(Size(m_verticalTrack->getContentSize().width, size.height));
        m_verticalTrack->setPositionX(size.width);
    }
    if (m_horizontalTrack) {
        const float trackWidth = m_verticalTrack ? m_verticalTrack->getContentSize().width : 0.0f;
        // Stops where the vertical track begins, so the two do not overlap in the corner: a 300
        // wide view with a 10 wide vertical track leaves 290.
        m_horizontalTrack->setPreferredSize(Size(size.width - trackWidth, m_horizontalTrack->getContentSize().height));
        m_horizontalTrack->setPositionX(0);
    }
}

// The rectangle is in the parent's coordinates and leaves out the tracks' thickness, whether or
// not they are visible. With size 300 by 400, anchor (0, 0), position (20, 30) and just a 10 wide
// vertical track, the result is (20, 30, 290, 400).
Rect MyScrollView::getLocalRect()
{
    const float width = m_contentSize.width - (m_verticalTrack ? m_verticalTrack->getContentSize().width : 0.0f);
    const float height =
        m_contentSize.height - (m_horizontalTrack ? m_horizontalTrack->getContentSize().height : 0.0f);
    return Rect(m_position.x - m_anchorPoint.x * width, m_position.y - m_anchorPoint.y * height, width, height);
}

bool MyScrollView::hitTest(int x, int y)
{
    // A point that the enclosing node rejects is rejected here too, so parts of this view that lie
    // outside that node do not react.
    if (m_hitParent && !m_hitParent->hitTest(x, y))
        return false;
    const Vec2 point = convertToNodeSpace(Vec2(float(x), float(y)));
    const Rect local = getLocalRect();
    const float trackWidth = m_verticalTrack ? m_verticalTrack->getContentSize().width : 0.0f;
    const float trackHeight = m_horizontalTrack ? m_horizontalTrack->getContentSize().height : 0.0f;
    // Adds back the track width that getLocalRect took off, so the vertical bar counts as a hit.
    // The bottom strip of the horizontal track does not: with a 10 high track and a height of 400,
    // the accepted y runs from 10 to 400.
    return Rect(0, trackHeight, local.size.width + trackWidth, local.size.height).containsPoint(point);
}

Vec2 MyScrollView::maxContainerOffset()
{
    const Vec2 engineMax = ScrollView::maxContainerOffset();
    // A visible track raises the upper limit to its own thickness, so the content can be scrolled
    // clear of the bar that would cover its edge. Visibility is set by updateScrollBar, so the
    // limits follow the last call to it.
    const float x = m_verticalTrack && m_verticalTrack->isVisible() ? m_verticalTrack->getContentSize().width
                                                                     : engineMax.x;
    const float y = m_horizontalTrack && m_horizontalTrack->isVisible() ? m_horizontalTrack->getContentSize().height
                                                                         : engineMax.y;
    return Vec2(x, y);
}

bool MyScrollView::isContentWider()
{
    // Strictly wider: content exactly as wide as the view needs no bar. The same holds for the
    // height below.
    return m_container->getContentSize().width > m_viewSize.width;
}

bool MyScrollView::isContentTaller()
{
    return m_container->getContentSize().height > m_viewSize.height;
}

void MyScrollView::setDirection(Direction direction)
{
    ScrollView::setDirection(direction);
    // The direction's number is used directly as the cull mode, so the enum's order and the modes
    // of ScrollViewBG have to agree. createScrollBar also reads the direction to decide on a
    // horizontal slider, so set it before creating the bars.
    m_containerBg->setCullMode(int(direction));
}

// ---------------------------------------------------------------- layout

void MyScrollView::relayout(bool animate)
{
    const float gap = float(m_itemGap);
    // Hidden rows are moved to a negative coordinate, two row heights outside the content, so they
    // do not sit among the placed ones.
    const float parked = -2.0f * float(m_rowHeight);
    const auto place = [animate](ScrollViewItem* row, const Vec2& target) {
        // Stops a slide left from an earlier layout, which would otherwise pull the row to its old
        // target. Going by tag leaves the row's other actions running.
        row->stopActionByTag(kLayoutActionTag);
        if (animate) {
            Action* move = MoveTo::create(kLayoutSeconds, target);
            move->setTag(kLayoutActionTag);
            row->runAction(move);
        } else {
            row->setPosition(target);
        }
    };

    // Two passes are needed: a reversed row of items starts from the far end, so the total length
    // must be known before the first one can be placed.
    if (m_direction == Direction::HORIZONTAL) {
        float length = 0;
        for (ScrollViewItem* row : m_items) {
            if (row->isVisible())
                length += row->getContentSize().width;
            else
                row->setPositionX(parked);
        }
        // The gap counts for every row of the list, hidden ones too.
        length += float(m_items.size()) * gap;
        setContentSize(Size(length, m_container->getContentSize().height));
        // p is the edge where the next row begins. Three rows 100 wide with a gap of 10 make a
        // length of 330; with a centred anchor they land at x 50, 160 and 270, or reversed at 280,
        // 170 and 60.
        float p = m_reversed ? length : 0.0f;
        for (ScrollViewItem* row : m_items) {
            if (!row->isVisible())
                continue;
            const float width = row->getContentSize().width;
            const float anchorX = row->getAnchorPoint().x;
            // The position is cut to a whole number while p keeps its fraction, so the rounding
            // does not add up along the list.
            const float x = m_reversed ? std::trunc(p - anchorX * width) : std::trunc(p + anchorX * width);
            place(row, Vec2(x, m_viewSize.height * 0.5f));
            p += m_reversed ? -(width + gap) : width + gap;
        }
        // Rounds up, so a partly filled last page counts: 1000 of content in a 300 wide view gives
        // 4 pages. A view of width 0 keeps the previous count instead of dividing by zero.
        if (m_viewSize.width > 0)
            m_pageCount = int(std::ceil(m_container->getContentSize().width / m_viewSize.width));
    } else if (m_direction == Direction::VERTICAL || m_direction == Direction::BOTH) {
        float length = 0;
        for (ScrollViewItem* row : m_items) {
            if (row->isVisible())
                length += row->getContentSize().height;
            else
                row->setPositionY(parked);
        }
        length += float(m_items.size()) * gap;
        // The width stays as it was; a vertical layout decides the height alone.
        setContentSize(Size(m_container->getContentSize().width, length));
        // The first row at the top (reversed: at the bottom).
        float p = m_reversed ? 0.0f : length;
        // Upwards is positive, so a list that reads downwards starts at the full length and
        // subtracts. Three rows 40 high with a gap of 5 make 135; with a centred anchor they land
        // at y 115, 70 and 25, and the last gap stays free at the bottom.
        for (ScrollViewItem* row : m_items) {
            if (!row->isVisible())
                continue;
            const float height = row->getContentSize().height;
            const float above = height * (1 - row->getAnchorPoint().y);
            const float y = m_reversed ? std::trunc(p + above) : std::trunc(p - above);
            place(row, Vec2(row->getPositionX(), y));
            p += m_reversed ? height + gap : -(height + gap);
        }
        if (m_viewSize.height > 0)
            m_pageCount = int(std::ceil(m_container->getContentSize().height / m_viewSize.height));
    }
    // Comes after the resize because bar visibility and slider position depend on the new
    // container size. It also fires the scroll callback, so listeners hear about a layout even if
    // nobody scrolled.
    updateScrollBar();
    // The rows have moved under the pointer, so the remembered one may no longer be right. The row
    // itself gets no leave call here; where that is needed, clearHoverItem has to run first, as
    // removeItem does.
    m_hoverItem = nullptr;
}

// Stacks upwards from 0, so the first row ends up at the bottom. Hidden rows take up space too,
// unlike in relayout. At scale 1, three rows 40 high begin at 0, 45 and 90, and the content is 135
// high. Other directions are left untouched.
void MyScrollView::stackWithGap()
{
    if (m_direction != Direction::VERTICAL)
        return;
    const float gap = kStackGap * Quorvan::UIScale;
    float length = 0;
    for (ScrollViewItem* row : m_items)
        length += row->getContentSize().height + gap;
    setContentSize(Size(m_container->getContentSize().width, length));
    float y = 0;
    for (ScrollViewItem* row : m_items) {
        const float height = row->getContentSize().height;
        // y is the row's lower edge; the anchor share of its height is added because a node's
        // position refers to its anchor point.
        row->setPositionY(row->getAnchorPoint().y * height + y);
        y += gap + height;
    }
    if (m_sideStrip)
        m_sideStrip->setPosition(kSideStripX * Quorvan::UIScale, 0);
}

// Works like stackWithGap without the gap. With flashLast set, the last row's content and frame
// also slide into place, for a row that has just been appended.
void MyScrollView::stackFromBottom(bool flashLast)
{
    if (m_direction != Direction::VERTICAL)
        return;
    float length = 0;
    for (ScrollViewItem* row : m_items)
        length += row->getContentSize().height;
    setContentSize(Size(m_container->getContentSize().width, length));
    float y = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        ScrollViewItem* row = m_items[i];
        const float height = row->getContentSize().height;
        row->setPositionY(row->getAnchorPoint().y * height + y);
        y += height;
        if (!flashLast || i + 1 != m_items.size())
            continue;
        if (Node* content = row->getChildByTag(kFlashContentTag)) {
            const Vec2 home = content->getPosition();
            // Starts one row height above its place and slides down to it: a child at y 20 in a
            // row 40 high begins at 60. The place is saved first because the move has to end
            // there.
            content->setPositionY(home.y + height);
            content->runAction(MoveTo::create(kLayoutSeconds, home));
        }
        if (Node* frame = row->getChildByName(kFlashFrameName)) {
            const Vec2 home = frame->getPosition();
            frame->setPositionY(home.y + height);
            frame->runAction(MoveTo::create(kLayoutSeconds, home));
            // Runs alongside the slide: fade in, hold, fade out, about 2.1 seconds in total, and
            // then the frame removes itself. A later flash of the same row therefore finds no
            // frame unless a new one has been added.
            frame->runAction(Sequence::create(FadeTo::create(0.1f, 255), DelayTime::create(1.0f),
                                              FadeTo::create(1.0f, 0), RemoveSelf::create()));
        }
    }
    if (m_sideStrip)
        m_sideStrip->setPosition(kSideStripX * Quorvan::UIScale, 0);
}

// ---------------------------------------------------------------- scroll bar

Sprite* MyScrollView::createScrollBar(const std::string& sliderImage, const Size& barSize)
{
    // Old sliders leave the view first, so a repeated call replaces them.
    if (m_verticalSlider)
        m_verticalSlider->removeFromParent();
    if (m_horizontalSlider)
        m_horizontalSlider->removeFromParent();
    // Cleared because not each slider is sure to be made again: the horizontal one exists just for
    // Direction::BOTH, and a sprite can fail to load. updateScrollBar treats null as no bar.
    m_verticalSlider = nullptr;
    m_horizontalSlider = nullptr;

    if (m_scrollBarWanted) {
        m_verticalTrack = Scale9Sprite::createWithSpriteFrameName("slider_bg.png");
        if (m_verticalTrack) {
            m_verticalTrack->setPreferredSize(Size(barSize.width, m_viewSize.height));
            // Fully transparent, yet the track still counts: hitTest, getLocalRect and the offset
            // limits use its size.
            m_verticalTrack->setOpacity(0);
            // Anchored at its lower right corner, so an x equal to the view width sets it flush
            // with the right edge.
            m_verticalTrack->setAnchorPoint(Vec2(1, 0));
            m_verticalTrack->setPositionX(m_viewSize.width);
            Layer::addChild(m_verticalTrack, kBarZOrder, kTrackTag);
        }
    }
    m_verticalSlider = Sprite::createWithSpriteFrameName(sliderImage);
    if (m_verticalSlider) {
        m_verticalSlider->setOpacity(kSliderOpacity);
        m_verticalSlider->setAnchorPoint(Vec2(1, 0));
        // Starts at the top; updateScrollBar later works out the real place from the offset.
        m_verticalSlider->setPositionY(m_viewSize.height);
        Layer::addChild(m_verticalSlider, kBarZOrder, kSliderTag);
    }
    if (m_direction == Direction::BOTH) {
        if (m_scrollBarWanted) {
            m_horizontalTrack = Scale9Sprite::createWithSpriteFrameName("slider_bg.png");
            if (m_horizontalTrack) {
                m_horizontalTrack->setPreferredSize(Size(m_viewSize.width, barSize.width));
                m_horizontalTrack->setOpacity(0);
                m_horizontalTrack->setAnchorPoint(Vec2::ZERO);
                Layer::addChild(m_horizontalTrack, kBarZOrder, kTrackTag);
            }
        }
        m_horizontalSlider = Sprite::createWithSpriteFrameName(sliderImage);
        if (m_horizontalSlider) {
            m_horizontalSlider->setAnchorPoint(Vec2(1, 1));
            m_horizontalSlider->setPositionY(m_viewSize.height);
            m_horizontalSlider->setOpacity(kSliderOpacity);
            // The horizontal slider is the same image turned by a quarter, which is why
            // updateScrollBar takes the sprite's height as its length along the x axis.
            m_horizontalSlider->setRotation(90);
            Layer::addChild(m_horizontalSlider, kBarZOrder, kSliderTag);
        }
    }
    applyScrollBarColors();
    // May be null if the image was not found. The horizontal slider is not returned.
    return m_verticalSlider;
}

void MyScrollView::applyScrollBarColors()
{
    // The casts give both pointers one type so that they fit in a single list; bars that were not
    // created are null and are skipped.
    for (Node* slider : {static_cast<Node*>(m_verticalSlider), static_cast<Node*>(m_horizontalSlider)}) {
        if (slider)
            slider->setColor(SkinDataBase::getCurColor(kSliderSkinSlot));
    }
    for (Node* track : {static_cast<Node*>(m_verticalTrack), static_cast<Node*>(m_horizontalTrack)}) {
        if (track)
            track->setColor(SkinDataBase::getCurColor(kTrackSkinSlot));
    }
}

void MyScrollView::updateScrollBar()
{
    const float scale = Quorvan::UIScale;
    const Vec2 offset = getContentOffset();
    const Size& content = m_container->getContentSize();
    bool verticalShown = false;
    bool horizontalShown = false;
    if (m_verticalSlider) {
        verticalShown = isContentTaller();
        m_verticalSlider->setVisible(verticalShown);
        // Has to be set before the horizontal part below, which reserves width for the vertical
        // track if it is visible.
        if (m_verticalTrack)
            m_verticalTrack->setVisible(verticalShown);
        const float range = m_viewSize.height - m_verticalSlider->getContentSize().height;
        // Content no taller than the view has nothing to follow.
        const float scrollable = content.height - m_viewSize.height;
        // The offset runs from 0, showing the bottom of the content, to minus the scrollable
        // height, showing the top. With a 400 high view, 1200 of content and a slider 40 high, an
        // offset of -800 gives ratio 1 and y 360, and -400 gives y 180.
        const float ratio = scrollable != 0 ? -(offset.y / scrollable) : 0.0f;
        // Clamped because bouncing takes the offset past its limits, and the slider should stay
        // inside the view.
        const float y = clampTo(ratio * range, 0, range);
        m_verticalSlider->setPosition(m_viewSize.width - kSliderInset * scale, y);
    }
    if (m_horizontalSlider) {
        const float trackWidth =
            m_verticalTrack && m_verticalTrack->isVisible() ? m_verticalTrack->getContentSize().width : 0.0f;
        horizontalShown = isContentWider();
        m_horizontalSlider->setVisible(horizontalShown);
        if (m_horizontalTrack)
            m_horizontalTrack->setVisible(horizontalShown);
        const float range = m_viewSize.width - trackWidth;
        const float scrollable = content.width - m_viewSize.width;
        const float ratio = scrollable != 0 ? offset.x / scrollable : 0.0f;
        // x is the slider's leading edge, so it starts at the slider's own length. With a range of
        // 400, 800 to scroll and a length of 40, an offset of 0 gives x 40 and -400 gives 240;
        // near the end the clamp holds it at 400.
        const float x = clampTo(m_horizontalSlider->getContentSize().height - ratio * range, 0, range);
        m_horizontalSlider->setPosition(x, kSliderInset * scale);
    }
    // The container needs to know which bars are showing, so this waits until both have been
    // decided.
    if (verticalShown && horizontalShown)
        m_containerBg->setCullSubMode(ScrollViewBG::kBothBars);
    else if (verticalShown)
        m_containerBg->setCullSubMode(ScrollViewBG::kOnlyVerticalBar);
    else if (horizontalShown)
        m_containerBg->setCullSubMode(ScrollViewBG::kOnlyHorizontalBar);
    else
        m_containerBg->setCullSubMode(ScrollViewBG::kNoBar);
    // Last, so the callback sees bars that are already up to date. A callback that calls
    // setContentOffset comes straight back here and needs a condition that ends the loop.
    if (m_scrollCallback)
        m_scrollCallback(this);
}

// The inverse of updateScrollBar: turns a point on the bar into an offset. Axis 0 changes x, 1
// changes y and 2 changes both; other values keep the current offset.
void MyScrollView::dragBarTo(const Vec2& point, int axis)
{
    const float trackWidth = m_verticalTrack ? m_verticalTrack->getContentSize().width : 0.0f;
    const float trackHeight = m_horizontalTrack ? m_horizontalTrack->getContentSize().height : 0.0f;
    const float usableWidth = m_viewSize.width - trackWidth;
    const float usableHeight = m_viewSize.height - trackHeight;
    const float x = clampTo(point.x - trackWidth, 0, usableWidth);
    const float y = clampTo(point.y, 0, m_viewSize.height);
    const Vec2 lowest = minContainerOffset();
    Vec2 offset = getContentOffset();
    // The share of the bar's length is applied to the lowest offset: with 400 usable, a lowest
    // offset of -800 and y 100, the result is -200. A usable length of zero is skipped to avoid
    // the division.
    if ((axis == 1 || axis == 2) && usableHeight != 0)
        offset.y = y / usableHeight * lowest.y;
    if ((axis == 0 || axis == 2) && usableWidth != 0)
        offset.x = x / usableWidth * lowest.x;
    // At the very bottom the content is lifted by the bar's height, matching maxContainerOffset,
    // so the horizontal bar does not cover the last row.
    if (m_horizontalTrack && m_horizontalTrack->isVisible() && offset.y == 0)
        offset.y = trackHeight;
    setContentOffset(offset, false);
}

// ---------------------------------------------------------------- offsets

void MyScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        Vec2 target = offset;
        // A list with one direction must not drift sideways, so the other axis is forced to 0. The
        // direct path below passes the offset on as given.
        if (m_direction == Direction::VERTICAL)
            target.x = 0;
        else if (m_direction == Direction::HORIZONTAL)
            target.y = 0;
        scrollToOffsetAnimated(target, ANIMATED_OFFSET_DURATION);
    } else {
        ScrollView::setContentOffset(offset, false);
    }
    // For an animated scroll this shows the starting state; performedAnimatedScroll keeps the bar
    // moving afterwards.
    updateScrollBar();
}

void MyScrollView::scrollToOffsetAnimated(const Vec2& offset, float seconds)
{
    // A running scroll is stopped first, because two moves on the container would fight over its
    // position and the stored action pointer is about to be replaced.
    if (m_animatedScrollAction)
        stopAnimatedContentOffset();
    auto* done = CallFuncN::create([this](Node* sender) { onAnimatedScrollStopped(sender); });
    m_animatedScrollAction = m_container->runAction(Sequence::createWithTwoActions(MoveTo::create(seconds, offset), done));
    // The pointer is kept after the container lets go of a finished action, so it needs its own
    // reference.
    m_animatedScrollAction->retain();
    // Dropping the timer before setting it again means a restarted scroll does not depend on
    // whether one was still registered.
    unschedule(scheduleSelector(&MyScrollView::performedAnimatedScroll));
    schedule(scheduleSelector(&MyScrollView::performedAnimatedScroll));
}

void MyScrollView::onAnimatedScrollStopped(Node* sender)
{
    ScrollView::stoppedAnimatedScroll(sender);
    updateScrollBar();
}

// During an animated scroll the move action changes the container's position directly, bypassing
// setContentOffset, so the bar has to be refreshed on each tick.
void MyScrollView::performedAnimatedScroll(float dt)
{
    ScrollView::performedAnimatedScroll(dt);
    updateScrollBar();
}

void MyScrollView::deaccelerateScrolling(float /*dt*/)
{
    // One tick of a flick: move by the current distance, shrink that distance, then check whether
    // to stop.
    m_container->setPosition(m_container->getPosition() + m_scrollDistance);
    const Vec2 maxLimit = m_bounceable ? m_maxInset : maxContainerOffset();
    const Vec2 minLimit = m_bounceable ? m_minInset : minContainerOffset();
    const float x = m_container->getPositionX();
    const float y = m_container->getPositionY();

    // A fast flick glides long, a slow one settles quickly.
    const bool fast = m_scrollDistance.length() > kFastFlickInches * float(Device::getDPI());
    m_scrollDistance *= fast ? kFastDecay : kSlowDecay;
    // x and y were read before this call and remain the raw position for the tests below.
    setContentOffset(Vec2(x, y), false);

    const bool vertical = m_direction == Direction::VERTICAL || m_direction == Direction::BOTH;
    const bool horizontal = m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH;
    // Both axes have to be slow; a diagonal flick goes on while either one still moves noticeably.
    const bool slow = std::fabs(m_scrollDistance.x) <= STOP_DISTANCE && std::fabs(m_scrollDistance.y) <= STOP_DISTANCE;
    // Touching a limit counts as out. When both limits are equal the axis has no room and each
    // position would count, which would end a flick along the other axis at its first tick, so
    // that case is excluded.
    const bool outY = vertical && (y >= maxLimit.y || y <= minLimit.y) && maxLimit.y != minLimit.y;
    const bool outX = horizontal && (x >= maxLimit.x || x <= minLimit.x) && maxLimit.x != minLimit.x;
    if (slow || outY || outX) {
        unschedule(scheduleSelector(&MyScrollView::deaccelerateScrolling));
        // If a drag is in progress the content goes back without animation, so that no tween
        // competes with the finger.
        if (m_dragging) {
            relocateContainer(false);
        } else if (m_pullToRefreshEnabled && m_direction == Direction::VERTICAL &&
                   y < minContainerOffset().y - kPullToRefreshDistance * Quorvan::UIScale) {
            startRefresh();
        } else {
            relocateContainer(true);
        }
        // Fires after the return movement or the refresh has been set going, so the content may
        // still be moving when it is called.
        if (m_scrollStoppedCallback)
            m_scrollStoppedCallback(this);
    }
    updateScrollBar();
}

// ---------------------------------------------------------------- pull to refresh

void MyScrollView::setPullToRefreshEnabled(bool on)
{
    if (!on) {
        if (m_refreshHeader)
            m_refreshHeader->removeFromParent();
        // The null pointer also tells a later enabling call to build a new header; while one
        // exists, enabling again does not add a second.
        m_refreshHeader = nullptr;
    } else if (!m_refreshHeader) {
        const float scale = Quorvan::UIScale;
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        Size icon;
        if (SpriteFrame* frame = frames->getSpriteFrameByName("topLoginIcon.png"))
            icon = frame->getOriginalSize();
        m_refreshHeader = Node::create();
        // Room for twice the icon plus a little: a 30 by 30 icon at scale 1 gives 61 by 61.
        const float width = 2 * icon.width + scale;
        const float height = 2 * icon.height + scale;
        m_refreshHeader->setContentSize(Size(width, height));
        const Size& content = m_container->getContentSize();
        // A provisional place; the next setContentSize puts the header above the content's top
        // edge.
        m_refreshHeader->setPosition(content.width * 0.45f, content.height * 0.5f);
        // As a child of the container the header scrolls with the rows, and it is also destroyed
        // with them in refreshView.
        m_container->addChild(m_refreshHeader, kRefreshHeaderZOrder);

        if (Sprite* still = Sprite::createWithSpriteFrameName("topLogin01.png")) {
            still->setAnchorPoint(Vec2(0.5f, 0.5f));
            still->setPosition(width / 2, width / 2);
            still->setName(kStillSpriteName);
            m_refreshHeader->addChild(still);
        }
        // Lies at the same spot as the still sprite; the two are swapped by visibility, so the
        // header's layout does not change during a refresh.
        if (Sprite* animated = Sprite::createWithSpriteFrameName("topLogin01.png")) {
            animated->setPosition(width / 2, width / 2);
            animated->setName(kAnimatedSpriteName);
            animated->setVisible(false);
            Vector<SpriteFrame*> steps;
            for (int i = 1; i <= 4; ++i) {
                // A frame missing from the cache is left out, and the animation runs with the
                // remaining ones. With all four, one round takes 0.8 seconds.
                if (SpriteFrame* frame = frames->getSpriteFrameByName("topLogin0" + std::to_string(i) + ".png"))
                    steps.pushBack(frame);
            }
            animated->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(steps, 0.2f))));
            m_refreshHeader->addChild(animated);
        }
        if (LangLabelTTF* label = LangLabelTTF::create(kReleaseKey, Quorvan::MainFontFile, 14 * scale)) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(width + 15 * scale, height / 2);
            label->setName(kRefreshLabelName);
            m_refreshHeader->addChild(label, 1);
        }
    }
    m_pullToRefreshEnabled = on;
}

void MyScrollView::startRefresh()
{
    // Ends any running scroll before its stored action is replaced below.
    if (m_animatedScrollAction)
        stopAnimatedContentOffset();
    const Vec2 lowest = minContainerOffset();
    const Vec2 pulled(lowest.x, lowest.y - kPullToRefreshDistance * Quorvan::UIScale);
    // Holds the list open at the pull distance, reports the refresh, waits and closes again, about
    // 0.9 seconds in total. The time is fixed: the sequence does not wait for work that the
    // refresh callback has started.
    Action* sequence = Sequence::create(
        MoveTo::create(0.2f, pulled), CallFuncN::create([this](Node* sender) { showRefreshing(sender); }),
        DelayTime::create(0.5f), MoveTo::create(0.2f, lowest),
        CallFuncN::create([this](Node* sender) { showReleaseToRefresh(sender); }));
    m_animatedScrollAction = m_container->runAction(sequence);
    m_animatedScrollAction->retain();
    unschedule(scheduleSelector(&MyScrollView::performedAnimatedScroll));
    schedule(scheduleSelector(&MyScrollView::performedAnimatedScroll));
    // Keeps a finger from moving the container against the sequence. The last step,
    // showReleaseToRefresh, switches touch on again.
    setTouchEnabled(false);
    m_refreshing = true;
}

void MyScrollView::showRefreshing(Node* /*sender*/)
{
    if (m_refreshHeader) {
        Node* still = m_refreshHeader->getChildByName(kStillSpriteName);
        Node* animated = m_refreshHeader->getChildByName(kAnimatedSpriteName);
        Node* label = m_refreshHeader->getChildByName(kRefreshLabelName);
        if (still && animated && label) {
            setHeaderKey(label, kRefreshingKey);
            still->setVisible(false);
            animated->setVisible(true);
        }
    }
    // Called even if there is no header to change, since the refresh itself does not depend on the
    // display.
    if (m_refreshCallback)
        m_refreshCallback(this);
}

void MyScrollView::showReleaseToRefresh(Node* sender)
{
    setTouchEnabled(true);
    if (m_refreshHeader) {
        Node* still = m_refreshHeader->getChildByName(kStillSpriteName);
        Node* animated = m_refreshHeader->getChildByName(kAnimatedSpriteName);
        Node* label = m_refreshHeader->getChildByName(kRefreshLabelName);
        if (still && animated && label) {
            setHeaderKey(label, kReleaseKey);
            still->setVisible(true);
            animated->setVisible(false);
        }
    }
    m_refreshing = false;
    // Lets the base class close the animated scroll, now that the header and the flags are back in
    // their resting state.
    ScrollView::stoppedAnimatedScroll(sender);
}

// ---------------------------------------------------------------- rows

ScrollViewItem* MyScrollView::makeDraggedCopy(ScrollViewItem* /*pressed*/)
{
    // No copy is made here, so a caller has to be ready for null.
    return nullptr;
}

// Null is ignored. The position in m_items decides where a layout puts the row, and no layout runs
// here, so many rows can be added before a single pass.
void MyScrollView::addItem(ScrollViewItem* row)
{
    if (!row)
        return;
    m_container->addChild(row);
    m_items.push_back(row);
}

// Empties the list but leaves the nodes in the container; refreshView removes those as well.
void MyScrollView::clearItems()
{
    m_items.clear();
    m_hoverItem = nullptr;
}

void MyScrollView::refreshView()
{
    // The list is emptied before the nodes are destroyed, so no stale row pointers remain in it.
    clearItems();
    m_container->removeAllChildrenWithCleanup(true);
    // The header has just gone with the other children. The pointer must be null, because
    // setPullToRefreshEnabled builds a new one just in that case.
    m_refreshHeader = nullptr;
    if (m_pullToRefreshEnabled)
        setPullToRefreshEnabled(true);
}

// Tells the row that the pointer has left before forgetting it, so the row does not keep its
// hovered look.
void MyScrollView::clearHoverItem()
{
    if (!m_hoverItem)
        return;
    ScrollViewItem* row = m_hoverItem;
    row->onMouseLeave();
    row->clearHover();
    m_hoverItem = nullptr;
}

void MyScrollView::removeItem(ScrollViewItem* row)
{
    // Must come before the removal, while the hovered row still exists, because it may be the one
    // that is about to go.
    clearHoverItem();
    const auto found = std::find(m_items.begin(), m_items.end(), row);
    if (found != m_items.end())
        m_items.erase(found);
    // Also done for a row that was not found in the list. With null, the call comes down to a
    // fresh layout.
    if (row)
        row->removeFromParentAndCleanup(true);
    relayout(false);
}

// The counterpart of removeItem for lists stacked from the bottom: it closes the hole with
// stackFromBottom and without the flash.
void MyScrollView::eraseItem(ScrollViewItem* row)
{
    const auto found = std::find(m_items.begin(), m_items.end(), row);
    if (found != m_items.end())
        m_items.erase(found);
    if (row)
        row->removeFromParentAndCleanup(true);
    stackFromBottom(false);
}

void MyScrollView::removeNextFrame(Node* row)
{
    // The row leaves through an action, not inside this call, so code of the row that is still
    // running, such as the handler that asked for the removal, can finish first.
    row->runAction(Sequence::createWithTwoActions(DelayTime::create(0), RemoveSelf::create()));
}

bool MyScrollView::removeStockItem(StockInfo* symbol)
{
    if (!symbol || m_items.empty())
        return false;
    // Rows are matched by their text, which has to equal the symbol's full key; the first match is
    // taken.
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [symbol](ScrollViewItem* row) { return row->getText() == symbol->fullKey; });
    if (found == m_items.end())
        return false;
    ScrollViewItem* row = *found;
    if (m_hoverItem == row)
        m_hoverItem = nullptr;
    // The symbol's links to the row and its price node are undone before the row goes, so that
    // later updates do not reach a removed node.
    symbol->bindRow(nullptr);
    if (Node* price = row->getChildByName("price"))
        symbol->removeShowNode(price);
    m_items.erase(found);
    removeNextFrame(row);
    // True means that a row is gone but its space is still open; the caller has to run a layout.
    return true;
}

// The output list is emptied first, so a hidden view gives an empty list and 0.
int MyScrollView::getVisibleItems(std::vector<ScrollViewItem*>& out)
{
    out.clear();
    if (!isVisible())
        return 0;
    for (ScrollViewItem* row : m_items) {
        if (!row->isVisible() || !row->isInView())
            continue;
        // A row's position is relative to the container, so it goes through world space into this
        // view's coordinates, where the scroll offset is accounted for.
        const Vec2 world = row->getParent()->convertToWorldSpace(row->getPosition());
        const float y = convertToNodeSpace(world).y;
        // The test looks at the row's anchor point, not its whole box. In a 400 high view, 400
        // counts and 0 does not, and a row that shows partly while its anchor lies outside is left
        // out.
        if (y > 0 && y <= m_viewSize.height)
            out.push_back(row);
    }
    return int(out.size());
}

// Takes a point in world space and converts it for the rows one by one. Where rows overlap, the
// earlier one in the list wins; null means that no clickable row was hit.
ScrollViewItem* MyScrollView::itemAtPoint(const Vec2& point)
{
    for (ScrollViewItem* row : m_items) {
        if (!row->isClickable())
            continue;
        const Size& size = row->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(row->convertToNodeSpace(point)))
            return row;
    }
    return nullptr;
}

void MyScrollView::setItemsHoverEnabled(bool enabled)
{
    for (ScrollViewItem* row : m_items)
        row->setHoverEnabled(enabled);
}

void MyScrollView::resetItemsHighlight()
{
    for (ScrollViewItem* row : m_items)
        row->setSelectedHighlight(false, 255);
}

// With null, or a row that is not in the list, all rows get the off state. The opacities are cut
// to 8 bits, so keep them within 0 to 255: 256 would become 0.
void MyScrollView::highlightOnly(ScrollViewItem* selected, int opacityOn, int opacityOff)
{
    for (ScrollViewItem* row : m_items)
        row->setSelectedHighlight(row == selected, uint8_t(row == selected ? opacityOn : opacityOff));
}

// ---------------------------------------------------------------- entry animations

void MyScrollView::playPopIn()
{
    int k = 0;
    for (ScrollViewItem* row : m_items) {
        // Rows hidden on purpose stay hidden. On a second call this also skips rows still waiting
        // for their turn, which carry on with the first animation.
        if (!row->isVisible())
            continue;
        row->setVisible(false);
        row->setScale(0.7f);
        row->stopAllActions();
        // k counts animated rows, so the starts are 0.05 seconds apart without pauses for hidden
        // ones.
        row->runAction(Sequence::create(DelayTime::create(0.05f * float(k)), Show::create(),
                                        ScaleTo::create(0.15f, 1.25f), ScaleTo::create(0.1f, 1.0f)));
        // Stops after 13 rows, the last of which starts at 0.6 seconds. Rows further down stay
        // visible and unanimated.
        if (++k > 12)
            break;
    }
}

void MyScrollView::playPopInFirst(bool forward)
{
    // Covers at most five rows. Forward, they start at 0, 0.03 and so on up to 0.12 seconds;
    // backward, the fifth goes first at 0.03 and the first row last at 0.15.
    const size_t count = std::min<size_t>(m_items.size(), 5);
    for (size_t j = 0; j < count; ++j) {
        ScrollViewItem* row = forward ? m_items[j] : m_items[count - 1 - j];
        const float delay = 0.03f * float(forward ? j : j + 1);
        // Makes the fade reach the row's children; otherwise labels and icons would appear at full
        // strength at once.
        row->setCascadeOpacityEnabled(true);
        row->setOpacity(0);
        row->setScale(0.8f);
        row->runAction(Sequence::createWithTwoActions(DelayTime::create(delay), FadeTo::create(0.15f, 250)));
        row->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0.15f, 1.2f),
                                        ScaleTo::create(0.1f, 1.0f)));
    }
}

void MyScrollView::playFlipIn(bool reverse)
{
    std::vector<ScrollViewItem*> rows;
    // Takes just the rows in sight, so the delays are counted from the first visible row and not
    // from the start of a long list.
    getVisibleItems(rows);
    if (reverse)
        std::reverse(rows.begin(), rows.end());
    for (size_t k = 0; k < rows.size(); ++k) {
        ScrollViewItem* row = rows[k];
        row->stopAllActions();
        // Row k waits 0.1 + 0.05 * k seconds, so the fourth (k = 3) appears at 0.25. It then turns
        // from -90 degrees to 0 and swings slightly past the end before it settles.
        row->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f + 0.05f * float(k)), Show::create(),
                                        EaseBackOut::create(OrbitCamera::create(0.5f, 1, 0, 0, 0, -90, 90))));
    }
}

// Cuts the entry animations short. It shows rows that were hidden on purpose as well, and it stops
// layout slides, so rows caught in mid-move need a new layout.
void MyScrollView::showAllItems()
{
    for (ScrollViewItem* row : m_items) {
        row->stopAllActions();
        row->setVisible(true);
    }
}

// ---------------------------------------------------------------- skin

void MyScrollView::applySkin()
{
    applyScrollBarColors();
    for (ScrollViewItem* row : m_items)
        applySkinToRow(row);
}

// Recolours one row for the current skin. The item type selects which children are touched, and
// the numbers passed on are skin colour slots.
void MyScrollView::applySkinToRow(ScrollViewItem* row)
{
    const auto highlight = [row](int slot) {
        if (Sprite* node = row->getHighlightNode())
            node->setColor(SkinDataBase::getCurColor(slot));
    };
    const auto refreshSymbol = [row] {
        // The cast is unchecked: rows of types 1 and 2 must hold a StockInfo or null as their item
        // data.
        if (auto* symbol = static_cast<StockInfo*>(row->getItemData()))
            symbol->refreshShowNodes();
    };
    const auto buttonLabel = [row](int tag, int slot) {
        if (auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(tag)))
            button->setLabelColor(SkinDataBase::getCurColor(slot));
    };
    // Shared by types 19 and 30; just type 19 has its own background coloured as well.
    const auto common = [&](bool background) {
        if (background) {
            row->setColor(SkinDataBase::getCurColor(7));
            highlight(8);
        }
        colourChild(row, RowTag::MainLabel, 5);
        colourChild(row, RowTag::SecondLabel, 10);
        buttonLabel(RowTag::NewsButton, 5);
        if (Node* frame = row->getChildByTag(RowTag::CountFrame)) {
            frame->setColor(SkinDataBase::getCurColor(10));
            if (Node* number = frame->getChildByName("num"))
                number->setColor(SkinDataBase::getCurColor(5));
        }
        highlight(8);
    };

    switch (row->getItemType()) {
    case 1:
        colourChild(row, RowTag::BottomLine, 7);
        refreshSymbol();
        break;
    case 2:
        highlight(8);
        buttonLabel(RowTag::RowButton, 17);
        refreshSymbol();
        colourChild(row, RowTag::BottomLine, 11);
        colourChild(row, RowTag::QuoteName, 5);
        colourChild(row, RowTag::QuoteCode, 10);
        break;
    case 3:
        colourChild(row, RowTag::BottomLine, 7);
        colourChild(row, RowTag::TimeLabel, 5);
        // The same tag is used on two levels here: the text to colour is a child of the node found
        // first, and that outer node keeps its colour.
        if (Node* flag = row->getChildByTag(RowTag::MainLabel))
            colourChild(flag, RowTag::MainLabel, 5);
        break;
    case 4:
        colourChild(row, RowTag::BottomLine, 7);
        colourChild(row, RowTag::MainLabel, 5);
        break;
    case 13:
        row->setColor(SkinDataBase::getCurColor(7));
        colourChild(row, RowTag::Name, 5);
        break;
    case 19: common(true); break;
    case 25:
        colourChild(row, RowTag::QuoteName, 5);
        colourChild(row, RowTag::TileCode, 5);
        break;
    case 26: colourChild(row, RowTag::Name, 10); break;
    case 29:
        colourChild(row, RowTag::CloseButton, 5);
        colourChild(row, RowTag::CloseLine, 7);
        if (auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(RowTag::ImageButton)))
            button->setImageColor(SkinDataBase::getCurColor(5));
        break;
    case 30: common(false); break;
    case 37:
        colourChild(row, RowTag::MainLabel, 5);
        highlight(8);
        break;
    case 38:
        row->setColor(SkinDataBase::getCurColor(7));
        colourChild(row, RowTag::SecondLabel, 10);
        break;
    // Rows of other types keep the colours they have.
    default: break;
    }
}

// ---------------------------------------------------------------- life cycle

void MyScrollView::onEnter()
{
    ScrollView::onEnter();
    // 0 means that the view has not left a scene yet, so the current setting stands. Otherwise 1
    // restores input as on and 2 as off.
    if (m_touchState != 0)
        setTouchEnabled(m_touchState == 1);
    if (m_mouseState != 0)
        setMouseEnabled(m_mouseState == 1);
}

void MyScrollView::onExit()
{
    // Both states are read before input is switched off below; read later, they would be stored as
    // off and onEnter could not bring them back.
    const bool touchWasOn = isTouchEnabled();
    const bool mouseWasOn = m_mouseListening;
    setTouchEnabled(false);
    setMouseEnabled(false);
    m_touchState = touchWasOn ? 1 : 2;
    m_mouseState = mouseWasOn ? 1 : 2;
    ScrollView::onExit();
}
