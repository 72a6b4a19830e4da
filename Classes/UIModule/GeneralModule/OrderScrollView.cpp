#include "Classes/UIModule/GeneralModule/OrderScrollView.h"

#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

std::vector<OrderScrollView*>& liveLists()
{
    static std::vector<OrderScrollView*> lists;
    return lists;
}

}  // namespace

OrderScrollView::OrderScrollView()
{
    liveLists().push_back(this);
}

OrderScrollView::~OrderScrollView()
{
    std::vector<OrderScrollView*>& lists = liveLists();
    const auto found = std::find(lists.begin(), lists.end(), this);
    if (found != lists.end())
        lists.erase(found);
    m_delegate = nullptr;
}

bool OrderScrollView::initWithViewSize(const Size& viewSize, unsigned rowHeight)
{
    if (!MyScrollView::initWithViewSize(viewSize, rowHeight))
        return false;
    // The engine view's initialisation forgets any delegate.
    m_delegate = this;
    return true;
}

void OrderScrollView::refreshAll()
{
    // A refresh may make or destroy lists: each is asked whether it lives.
    const std::vector<OrderScrollView*> walk = liveLists();
    for (OrderScrollView* list : walk) {
        const std::vector<OrderScrollView*>& live = liveLists();
        if (std::find(live.begin(), live.end(), list) != live.end())
            list->refreshView();
    }
}

Size OrderScrollView::getContentSizeFor(int count)
{
    const float stride = float(m_rowHeight) + float(m_itemGap);
    const Size& content = m_container->getContentSize();
    Size size;
    switch (m_direction) {
    case Direction::VERTICAL: size = Size(content.width, float(count) * stride); break;
    case Direction::HORIZONTAL: size = Size(float(count) * stride, content.height); break;
    case Direction::BOTH: size = Size(m_itemSize.width, float(count) * stride); break;
    }
    if (!m_columns.empty())
        size.height = float(count) * float(m_itemGap) + m_extraHeight;
    return size;
}

void OrderScrollView::reload(bool keepCount)
{
    int count = m_cachedRecordCount;
    Size size = m_cachedContentSize;
    if (m_cachedRecordCount == -1 || !keepCount) {
        count = getRecordCount();
        size = getContentSizeFor(count);
        m_cachedRecordCount = count;
        m_cachedContentSize = size;
    }
    size.width = std::max(size.width, m_viewSize.width);
    size.height = std::max(size.height, m_viewSize.height);
    setContentSize(size);
    if (m_viewSize.height > 0)
        m_pageCount = int(std::ceil(size.height / m_viewSize.height));

    // Rows without height would all fit: every record gets one.
    const float stride = float(m_itemGap) + (m_rowHeightOverride != 0 ? float(m_rowHeightOverride) : float(m_rowHeight));
    const int wanted = stride > 0 ? int(m_viewSize.height / stride + kSpareRows) : count;
    m_visibleRowCount = std::max(std::min(0, count), std::min(wanted, std::max(0, count)));

    syncRows();
    layoutRows(false);

    // There and back: the scroll notification re-fills the rows for the
    // offset the list shows.
    const Vec2 remembered = getContentOffset();
    setContentOffset(Vec2(0, minContainerOffset().y), false);
    setContentOffset(remembered, false);
}

void OrderScrollView::syncRows()
{
    const size_t kept = size_t(std::max(0, m_visibleRowCount));
    Records records = getRecords();
    for (size_t i = 0; i < kept; ++i) {
        if (i < m_items.size()) {
            m_items[i]->setUserValue(int(i));
            fillRow(m_items[i], int(i), records);
        } else if (ScrollViewItem* row = createRow(int(i), records)) {
            row->setUserValue(int(i));
        }
    }
    if (m_items.size() <= kept)
        return;
    // Removed a frame later: never inside the handler that caused it.
    for (size_t i = kept; i < m_items.size(); ++i) {
        if (m_hoverItem == m_items[i])
            m_hoverItem = nullptr;
        removeNextFrame(m_items[i]);
    }
    m_items.resize(kept);
}

void OrderScrollView::refreshView()
{
    for (ScrollViewItem* row : m_items) {
        if (m_hoverItem == row)
            m_hoverItem = nullptr;
        removeNextFrame(row);
    }
    m_items.clear();
}

void OrderScrollView::scrollViewDidScroll(engine::extension::ScrollView* /*view*/)
{
    const Vec2 offset = getContentOffset();
    if (m_items.size() >= 3)
        updateVisibleRows(offset.y > m_lastOffset.y);
    m_lastOffset = offset;
}

void OrderScrollView::updateVisibleRows(bool /*scrollingForward*/)
{
    const int kept = int(m_items.size());
    const int count = m_cachedRecordCount;
    if (kept == 0 || count <= 0)
        return;
    const float stride = float(m_rowHeight) + float(m_itemGap);
    if (stride <= 0)
        return;

    // The first record whose row reaches into the view: rows run from the
    // content's top down (from its left edge for a horizontal list).
    const Vec2 offset = getContentOffset();
    float before = 0;
    if (m_direction == Direction::HORIZONTAL)
        before = -offset.x;
    else
        before = m_container->getContentSize().height - (m_viewSize.height - offset.y);
    int first = int(std::floor(before / stride));
    first = std::max(0, std::min(first, count - kept));
    const int end = first + kept;

    // Rows whose record is still in the range stay as they are; the others
    // take the records that entered it.
    m_missing.clear();
    for (int index = first; index < end; ++index) {
        const bool shown = std::any_of(m_items.begin(), m_items.end(),
                                       [index](ScrollViewItem* row) { return row->getUserValue() == index; });
        if (!shown)
            m_missing.push_back(index);
    }
    if (m_missing.empty())
        return;
    Records records = getRecords();
    size_t next = 0;
    for (ScrollViewItem* row : m_items) {
        const int index = row->getUserValue();
        if (index >= first && index < end)
            continue;
        if (next == m_missing.size())
            break;
        row->setUserValue(m_missing[next]);
        fillRow(row, m_missing[next], records);
        ++next;
    }
    layoutRows(true);
}

void OrderScrollView::layoutRows(bool /*flag*/)
{
    const float stride = float(m_rowHeight) + float(m_itemGap);
    const float contentHeight = m_container->getContentSize().height;
    for (ScrollViewItem* row : m_items) {
        const float index = float(row->getUserValue()) + 0.5f;
        if (m_direction == Direction::HORIZONTAL)
            row->setPosition(stride * index, m_viewSize.height * 0.5f);
        else
            row->setPosition(row->getAnchorPoint().x * row->getContentSize().width, contentHeight - stride * index);
    }
}

ScrollViewItem* OrderScrollView::createRow(int /*index*/, Records /*records*/)
{
    return nullptr;
}

void OrderScrollView::fillRow(ScrollViewItem* /*row*/, int /*index*/, Records /*records*/) {}

void OrderScrollView::setTextColor(const Color3B& colour)
{
    m_ownTextColour = colour;
    m_ownTextColourSet = true;
}
