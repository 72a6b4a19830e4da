/*
 * Keeps a small pool of row nodes and reuses them for a long list of records with differing
 * heights. reloadRows reads the records, sums their heights into m_slotTops, sizes the content,
 * then binds and places the pool. Scrolling arrives at scrollViewDidScroll, which compares the
 * offset with m_lastOffset and lets recycleRows move rows from one end of m_items to the other.
 * The user value of a row links it to its record, and place turns that index into a position
 * through m_slotTops. Derived lists supply the records and fill the rows.
 */
#include "Classes/UIModule/Calendar/CalendarBaseScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// The item type of rows whose first child carries the tooltip buttons.
constexpr int kFlagRowType = 18;

}  // namespace

bool CalendarBaseScrollView::initList(const Size& viewSize, unsigned rowHeight)
{
    if (!initWithViewSize(viewSize, rowHeight))
        return false;
    // The items start out square; resize later makes them as wide as the view.
    setItemSize(Size(float(rowHeight), float(rowHeight)));
    m_delegate = this;
    return true;
}

CalendarBaseScrollView::~CalendarBaseScrollView()
{
    // The measuring labels are not added to a parent, so the retain in textHeight is what keeps
    // them alive and is balanced here.
    for (auto& [size, measure] : m_measures)
        measure->release();
}

void CalendarBaseScrollView::resize(float width, float height)
{
    setViewSize(Size(width, height));
    m_rowHeight = unsigned(m_itemSize.height);
    setItemSize(Size(width, m_itemSize.height));
    // A new width can change how texts wrap, so counts and heights are read again instead of kept.
    reloadRows(false);
}

float CalendarBaseScrollView::textHeight(const std::string& text, float fontSize, float width, int* lines)
{
    // A reference into the map: a size not seen before gets a null entry, and the label made below
    // is stored through it for later calls.
    Label*& measure = m_measures[fontSize];
    if (measure == nullptr) {
        measure = Label::create("", Quorvan::MainFontFile, fontSize);
        measure->retain();
    }
    measure->setDimensions(width, 0);
    measure->setString(text);
    if (lines != nullptr)
        *lines = measure->getStringNumLines();
    return measure->getContentSize().height;
}

ScrollViewItem* CalendarBaseScrollView::addRow(int index, const std::string& dayKey)
{
    ScrollViewItem* row = ScrollViewItem::create(m_itemSize);
    if (row == nullptr)
        return nullptr;
    row->setAnchorPoint(Vec2(0, 1));
    row->setClickable(false);
    // The list built on this class uses the tag for the id of the record shown; -1 marks a row not
    // yet filled, so its first build counts as a change of record.
    row->setTag(-1);
    row->setText(dayKey);
    row->setOpacity(0);
    row->setUserValue(index);
    addItem(row);
    return row;
}

float CalendarBaseScrollView::rowHeight(int /*index*/) { return float(m_rowHeight); }

ScrollViewItem* CalendarBaseScrollView::newRow(int /*index*/) { return nullptr; }

void CalendarBaseScrollView::bindRow(ScrollViewItem* /*row*/, int /*index*/) {}

int CalendarBaseScrollView::poolSizeFor(int count)
{
    const float slot = float(m_rowHeight) + float(m_itemGap);
    // Two more than fit, for the rows cut by the top and bottom edges: a 300 high view with slots
    // of 60 gives 5 + 2 = 7 rows, or 3 if there are just 3 records. The base row height is used,
    // so a list with rows lower than that would need a larger pool. With no slot height, one row
    // per record is kept.
    const int pool = slot > 0 ? int(m_viewSize.height / slot) + 2 : count;
    return std::clamp(pool, 0, std::max(count, 0));
}

Size CalendarBaseScrollView::contentSizeFor(int count)
{
    const float height = count > 0 && size_t(count) < m_slotTops.size() ? m_slotTops[size_t(count)] : 0;
    return Size(m_direction == Direction::HORIZONTAL ? m_itemSize.width : m_viewSize.width, height);
}

void CalendarBaseScrollView::reloadRows(bool keepSize)
{
    loadRowsData();
    // With keepSize the earlier count and heights stay in force although loadRowsData has just
    // run, so it suits only records whose number and heights are unchanged.
    if (m_cachedCount == -1 || !keepSize) {
        m_cachedCount = rowCount();
        // Running sums: heights 60 and 80 with a gap of 5 give 0, 65, 150. The last entry is the
        // end of the list, which contentSizeFor takes as the content height.
        m_slotTops.assign(1, 0.0f);
        m_slotTops.reserve(size_t(m_cachedCount) + 1);
        for (int i = 0; i < m_cachedCount; ++i)
            m_slotTops.push_back(m_slotTops.back() + rowHeight(i) + float(m_itemGap));
        m_cachedSize = contentSizeFor(m_cachedCount);
    }
    const Size size(std::max(m_cachedSize.width, m_viewSize.width), std::max(m_cachedSize.height, m_viewSize.height));
    // Must come before layoutRows, because rowY measures down from the height of the container.
    setContentSize(size);
    m_pageCount = m_viewSize.height > 0 ? int(std::ceil(size.height / m_viewSize.height)) : 0;
    m_poolSize = poolSizeFor(m_cachedCount);
    rebindRows();
    layoutRows();
    // The y axis points up, so the lowest container offset is the one that shows the first record.
    setContentOffset(Vec2(0, minContainerOffset().y), false);
    m_lastOffset = getContentOffset();
}

void CalendarBaseScrollView::rebindRows()
{
    for (int j = 0; j < m_poolSize; ++j) {
        // Existing rows are bound again to the first records; newRow runs for the missing ones and
        // appends to m_items itself, so nothing is pushed here.
        if (size_t(j) < m_items.size()) {
            m_items[size_t(j)]->setUserValue(j);
            bindRow(m_items[size_t(j)], j);
        } else if (ScrollViewItem* row = newRow(j)) {
            row->setUserValue(j);
        }
    }
    while (m_items.size() > size_t(std::max(m_poolSize, 0))) {
        ScrollViewItem* row = m_items.back();
        // The hover pointer is dropped first so that it does not outlive the row.
        if (row == m_hoverItem)
            clearHoverItem();
        removeNextFrame(row);
        m_items.pop_back();
    }
}

float CalendarBaseScrollView::rowY(int index, float anchorY) const
{
    // An unknown record gives 0; the second test also covers the closing entry of m_slotTops,
    // which has no slot after it.
    if (index < 0 || size_t(index) + 1 >= m_slotTops.size())
        return 0;
    const float contentHeight = m_container->getContentSize().height;
    const float slot = m_slotTops[size_t(index) + 1] - m_slotTops[size_t(index)];
    // With a content height of 300 and slot tops 0, 65, 150, record 1 lies at 300 - 65 = 235 for a
    // top anchor and at 300 - 65 - 85 = 150 for a bottom one. The slot includes the gap, which a
    // top-anchored row leaves below itself.
    return contentHeight - m_slotTops[size_t(index)] - (1 - anchorY) * slot;
}

void CalendarBaseScrollView::place(ScrollViewItem* row)
{
    row->setPosition(row->getAnchorPoint().x * row->getContentSize().width,
                     rowY(row->getUserValue(), row->getAnchorPoint().y));
}

void CalendarBaseScrollView::layoutRows()
{
    for (ScrollViewItem* row : m_items)
        place(row);
    m_lastOffset = getContentOffset();
    updateEmptyState();
}

float CalendarBaseScrollView::bottomInView(ScrollViewItem* row) const
{
    // The container's position is the scroll offset, so 0 means the bottom edge of the view and
    // m_viewSize.height its top.
    return m_container->getPositionY() + row->getPositionY() -
           row->getAnchorPoint().y * row->getContentSize().height;
}

float CalendarBaseScrollView::topInView(ScrollViewItem* row) const
{
    return bottomInView(row) + row->getContentSize().height;
}

int CalendarBaseScrollView::firstShownIndex() const
{
    // The view's top, measured from the content's top.
    const float fromTop = m_container->getContentSize().height + m_container->getPositionY() - m_viewSize.height;
    // Finds the first slot starting below the view's top and steps back one: tops 0, 65, 150 and a
    // distance of 70 give index 1. Dragged past the first record the distance is negative, and the
    // result is held at 0.
    const auto after = std::upper_bound(m_slotTops.begin(), m_slotTops.end(), fromTop);
    return std::max(0, int(after - m_slotTops.begin()) - 1);
}

void CalendarBaseScrollView::recycleRows(bool scrolledUp)
{
    // The rows in m_items stand in record order with consecutive user values; the tests on front()
    // and back() depend on this, and both loops below preserve it.
    const int count = m_cachedCount;
    if (m_items.empty())
        return;
    // A jump past the whole pool (the scroll bar dragged, the list sent to
    // its other end) binds the pool at once where the view is now.
    const int shown = firstShownIndex();
    const int pool = int(m_items.size());
    if (shown < m_items.front()->getUserValue() - pool || shown > m_items.back()->getUserValue() + pool) {
        // Held back so that the last pool row does not pass the last record: 50 records and 7 rows
        // allow at most 43 as the first.
        const int first = std::clamp(shown, 0, std::max(count - pool, 0));
        for (int i = 0; i < pool; ++i) {
            ScrollViewItem* row = m_items[size_t(i)];
            row->setUserValue(first + i);
            bindRow(row, first + i);
            place(row);
        }
        return;
    }
    if (scrolledUp) {
        // Rows gone over the top come back under the last one.
        while (m_items.size() >= 2 && m_items.back()->getUserValue() < count - 1 &&
               bottomInView(m_items.front()) >= m_viewSize.height) {
            ScrollViewItem* row = m_items.front();
            m_items.erase(m_items.begin());
            // The index is set before binding and placing, since place reads it from the row. The
            // row was taken out first, so back() is the former last row; the loop's minimum of two
            // rows keeps that valid.
            row->setUserValue(m_items.back()->getUserValue() + 1);
            m_items.push_back(row);
            bindRow(row, row->getUserValue());
            place(row);
        }
    } else {
        // Rows gone under the bottom come back over the first one.
        while (m_items.size() >= 2 && m_items.front()->getUserValue() >= 1 && topInView(m_items.back()) <= 0) {
            ScrollViewItem* row = m_items.back();
            m_items.pop_back();
            row->setUserValue(m_items.front()->getUserValue() - 1);
            m_items.insert(m_items.begin(), row);
            bindRow(row, row->getUserValue());
            place(row);
        }
    }
}

void CalendarBaseScrollView::scrollViewDidScroll(extension::ScrollView* /*view*/)
{
    // Lists of one or two rows are left as they are bound.
    if (m_items.size() < 3)
        return;
    const Vec2 offset = getContentOffset();
    if (offset.y != m_lastOffset.y)
        recycleRows(offset.y > m_lastOffset.y);
    m_lastOffset = offset;
}

void CalendarBaseScrollView::setOptionA(bool on)
{
    if (on == m_optionA)
        return;
    // The first row stands for the whole list here; an empty list passes and still remembers the
    // setting.
    if (!m_items.empty() && m_items.front()->getItemType() != kFlagRowType)
        return;
    m_optionA = on;
    for (ScrollViewItem* row : m_items) {
        Node* holder = row->getChildByTag(1);
        auto* button = holder != nullptr ? dynamic_cast<PanelButton*>(holder->getChildByTag(2)) : nullptr;
        // Buttons without a tooltip text keep their event state.
        if (button != nullptr && !button->getTipsString().empty())
            button->setEventsEnabled(on);
    }
}

void CalendarBaseScrollView::setVisible(bool visible)
{
    MyScrollView::setVisible(visible);
    if (visible)
        return;
    for (ScrollViewItem* row : m_items)
        row->stopAllActions();
    showAllItems();
}

void CalendarBaseScrollView::setEmptyState(const std::string& frameName, const std::string& captionKey,
                                           bool hangFromTop)
{
    // Nothing is created yet: updateEmptyState makes the picture at the first layout without
    // records, so this has to be called before that.
    m_emptyFrame = frameName;
    m_emptyKey = captionKey;
    m_emptyHangs = hangFromTop;
}

void CalendarBaseScrollView::updateEmptyState()
{
    if (m_emptyFrame.empty())
        return;
    const bool empty = m_cachedCount <= 0;
    if (m_emptyState == nullptr) {
        if (!empty)
            return;
        m_emptyState = Sprite::createWithSpriteFrameName(m_emptyFrame);
        if (m_emptyState == nullptr)
            return;
        const float scale = Quorvan::UIScale;
        m_emptyState->setAnchorPoint(Vec2(0.5f, m_emptyHangs ? 1.0f : 0.5f));
        m_emptyState->setColor(SkinDataBase::getCurColor(5));
        m_emptyState->setTag(kEmptyStateTag);
        if (LangLabelTTF* caption = LangLabelTTF::create(m_emptyKey, Quorvan::MainFontFile, 14 * scale)) {
            caption->setAnchorPoint(Vec2(0.5f, 1));
            caption->setColor(SkinDataBase::getCurColor(5));
            caption->setName(kEmptyCaptionName);
            caption->setPosition(m_emptyState->getContentSize().width * 0.5f, -20 * scale);
            m_emptyState->addChild(caption);
        }
        m_container->addChild(m_emptyState, -1);
    }
    // Runs on each layout, so the picture goes away once records arrive and is placed anew for the
    // current view size when they are gone.
    m_emptyState->setVisible(empty);
    if (!empty)
        return;
    // The container's origin is the view's bottom when the content is the view.
    if (m_emptyHangs)
        m_emptyState->setPosition(m_viewSize.width * 0.5f, m_viewSize.height - 80 * Quorvan::UIScale);
    else
        m_emptyState->setPosition(float(int(m_viewSize.width) / 2), float(int(m_viewSize.height) / 2));
}
