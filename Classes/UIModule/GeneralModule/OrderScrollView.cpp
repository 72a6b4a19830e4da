/*
 * Turns a record count into a content size and a short run of recycled rows, each tied to its
 * record by the index in its user value. reload measures the content and binds the rows from index
 * 0, then moves the offset so that the rows are bound again to the records in view.
 * updateVisibleRows finds the first record from the offset and hands rows that fell out of range
 * to the records that came in; layoutRows places rows by index. Variable heights come from
 * addRowHeight and must be complete before reload measures.
 */
#include "Classes/UIModule/GeneralModule/OrderScrollView.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kRiseSkinColour = 1;
constexpr int kFallSkinColour = 2;
constexpr int kLineSkinColour = 11;
constexpr float kFallbackFontSize = 14;

std::vector<OrderScrollView*>& liveLists()
{
    static std::vector<OrderScrollView*> lists;
    return lists;
}

}  // namespace

OrderScrollView::OrderScrollView()
{
    // Registration follows construction order, which is the order refreshAll walks.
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
    // Ten records with rows of 30 and a gap of 2 have a stride of 32 and a length of 320. Heights
    // of 30, 50 and 40 replace the height by 3 x 2 + 120 = 126.
    const float stride = float(m_rowHeight) + float(m_itemGap);
    const Size& content = m_container->getContentSize();
    Size size;
    switch (m_direction) {
    case Direction::VERTICAL: size = Size(content.width, float(count) * stride); break;
    case Direction::HORIZONTAL: size = Size(float(count) * stride, content.height); break;
    case Direction::BOTH: size = Size(m_itemSize.width, float(count) * stride); break;
    }
    if (!m_rowHeights.empty())
        size.height = float(count) * float(m_itemGap) + float(m_totalRowHeight);
    return size;
}

void OrderScrollView::reload(bool keepCount)
{
    int count = m_cachedRecordCount;
    Size size = m_cachedContentSize;
    // A cached count of -1 means nothing was counted yet, so the first reload counts even with
    // keepCount.
    if (m_cachedRecordCount == -1 || !keepCount) {
        count = getRecordCount();
        size = getContentSizeFor(count);
        m_cachedRecordCount = count;
        m_cachedContentSize = size;
    }
    // Only the local copy grows to the view; the cached size stays the bare measure, so a later
    // reload with keepCount fits it to the view size of that moment.
    size.width = std::max(size.width, m_viewSize.width);
    size.height = std::max(size.height, m_viewSize.height);
    setContentSize(size);
    if (m_viewSize.height > 0)
        m_pageCount = int(std::ceil(size.height / m_viewSize.height));

    // Rows without height would all fit: every record gets one.
    const float stride = float(m_itemGap) + (m_firstRowHeight != 0 ? float(m_firstRowHeight) : float(m_rowHeight));
    // A view of 300 over a stride of 32 gives 9.375 + 2, cut to 11 rows.
    const int wanted = stride > 0 ? int(m_viewSize.height / stride + kSpareRows) : count;
    // With 11 rows wanted, 5 records give 5 rows, 100 records give 11 and a negative count gives
    // 0.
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
            // The user value is the record index that layoutRows and updateVisibleRows go by, so
            // it must change together with the row's contents.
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
        // The row is about to go, so the hover pointer must not outlive it.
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
    // Emptied at once although the nodes leave a frame later: a reload in between then makes new
    // rows and does not re-fill leaving ones.
    m_items.clear();
}

void OrderScrollView::scrollViewDidScroll(engine::extension::ScrollView* /*view*/)
{
    const Vec2 offset = getContentOffset();
    if (m_items.size() >= 3)
        updateVisibleRows(offset.y > m_lastOffset.y);
    // Stored after the comparison, so the direction is measured from the previous notification.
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
    // For a content height of 3200, a view of 300 and an offset of -2500, the hidden part above
    // the view is 3200 - (300 + 2500) = 400. With a stride of 32 that makes record 12 the first.
    if (m_direction == Direction::HORIZONTAL)
        before = -offset.x;
    else
        before = m_container->getContentSize().height - (m_viewSize.height - offset.y);
    int first = firstRowBelow(before);
    // Near the end the range stops at the last record: 100 records on 11 rows start at 89 at most.
    // An offset pulled beyond the top gives a negative index, which becomes 0.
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
    // When the range moves from 0-10 to 2-12, the rows of records 0 and 1 take 11 and 12 and the
    // other nine are left alone. As long as no two rows share an index, there are as many rows to
    // spare as missing records.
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

int OrderScrollView::firstRowBelow(float before) const
{
    if (m_rowHeights.empty() || m_direction == Direction::HORIZONTAL) {
        const float stride = float(m_rowHeight) + float(m_itemGap);
        return int(std::floor(before / stride));
    }
    // The last row whose top (heights and gaps above it) lies at or above
    // the point.
    int low = 0;
    int high = int(m_rowTops.size());
    // Rows before low start at or above the point, rows from high on start below it. With heights
    // 30, 50, 40 and a gap of 2 the tops are 0, 32 and 84, so a point at 50 ends with low at 2 and
    // the answer is row 1.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (float(m_rowTops[size_t(middle)]) + float(middle) * float(m_itemGap) <= before)
            low = middle + 1;
        else
            high = middle;
    }
    return std::max(0, low - 1);
}

float OrderScrollView::centreOfIndex(int index) const
{
    const float contentHeight = m_container->getContentSize().height;
    const float gap = float(m_itemGap);
    if (m_rowHeights.empty() || index < 0 || size_t(index) >= m_rowHeights.size())
        return contentHeight - (float(m_rowHeight) + gap) * (float(index) + 0.5f);
    const float height = float(m_rowHeights[size_t(index)]);
    // The distance from the content's top to the row's end, gap included. In a content of 126 with
    // heights 30, 50, 40 and a gap of 2, row 1 ends at 30 + 50 + 4 = 84 and its centre is 126 - 84
    // + 26 = 68.
    const float through = float(m_rowTops[size_t(index)]) + height + float(index + 1) * gap;
    return contentHeight - through + (height + gap) / 2;
}

float OrderScrollView::rowCenterY(const ScrollViewItem* row) const
{
    return row == nullptr ? 0.0f : centreOfIndex(row->getUserValue());
}

void OrderScrollView::layoutRows(bool /*flag*/)
{
    const float stride = float(m_rowHeight) + float(m_itemGap);
    for (ScrollViewItem* row : m_items) {
        // A vertical row is shifted by its anchor so that its left edge lies at 0: a width of 200
        // with anchor 0.5 gives x = 100.
        if (m_direction == Direction::HORIZONTAL)
            row->setPosition(stride * (float(row->getUserValue()) + 0.5f), m_viewSize.height * 0.5f);
        else
            row->setPosition(row->getAnchorPoint().x * row->getContentSize().width, rowCenterY(row));
    }
}

void OrderScrollView::clearRowHeights()
{
    m_rowHeights.clear();
    m_rowTops.clear();
    m_firstRowHeight = 0;
    m_totalRowHeight = 0;
}

void OrderScrollView::addRowHeight(int height)
{
    const int previous = m_totalRowHeight;
    m_rowHeights.push_back(height);
    // One top goes with each height, as the lookups use the same index in both tables. The gaps
    // are not in it; readers add index x gap themselves.
    m_rowTops.push_back(previous);
    m_totalRowHeight += height;
    if (std::min(height, previous) == 0)
        m_firstRowHeight = std::max(height, previous);
}

Color3B OrderScrollView::getRowColor() const
{
    return m_separatorColourSet ? m_separatorColour : SkinDataBase::getCurColor(kLineSkinColour);
}

float OrderScrollView::getColumnFontSize(int index) const
{
    // Only the fallback is multiplied by the UI scale here; stored sizes are returned as they were
    // given.
    if (index < 0 || size_t(index) >= m_columnFontSizes.size())
        return kFallbackFontSize * Quorvan::UIScale;
    return m_columnFontSizes[size_t(index)];
}

void OrderScrollView::setRiseFallColors(bool inverted)
{
    m_colourInverted = inverted;
    // Both colours are read from the skin again before the swap, so repeated calls with the same
    // flag give the same result.
    m_riseColour = SkinDataBase::getCurColor(kRiseSkinColour);
    m_fallColour = SkinDataBase::getCurColor(kFallSkinColour);
    if (inverted)
        std::swap(m_riseColour, m_fallColour);
}

void OrderScrollView::setColorInverted(bool inverted)
{
    // The colours must be in place before the skin pass runs.
    setRiseFallColors(inverted);
    applySkin();
}

void OrderScrollView::setOptionA(bool on)
{
    if (on != m_optionA)
        m_optionA = on;
}

void OrderScrollView::setSeparatorColor(const Color3B& colour)
{
    m_separatorColour = colour;
    // From here on getRowColor answers with this colour and no longer follows the skin.
    m_separatorColourSet = true;
    for (ScrollViewItem* row : m_items) {
        Node* cells = row->getChildByTag(kCellContainerTag);
        Node* line = cells != nullptr ? cells->getChildByTag(kSeparatorTag) : nullptr;
        if (line != nullptr)
            line->setColor(colour);
    }
}

ScrollViewItem* OrderScrollView::createRow(int /*index*/, Records /*records*/)
{
    // Nothing is appended to the row list either, so syncRows leaves a list without its own
    // createRow empty.
    return nullptr;
}

void OrderScrollView::fillRow(ScrollViewItem* /*row*/, int /*index*/, Records /*records*/) {}
