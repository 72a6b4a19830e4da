/*
 * Fills the demo account's position list: one row for each entry of the position map that
 * OrderRecordManager hands out, with six labels on two lines. getRecordCount reads the map and
 * keeps a pointer to it, getRecords passes that pointer on, and fillRow walks to the entry and
 * stores its key as the row's text. From then on the key alone ties a row to its position, and
 * applySkin uses it to find the record again for the colours.
 */
#include "Classes/UIModule/Transaction/SimulatedPositionScroll.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

#include <iterator>

using namespace engine;
using OrderRowCells::Cell;

namespace {

constexpr float kFontSize = 11;
constexpr int kFontSizeCount = 6;
constexpr int kTextSkinColour = 5;
constexpr int kSubTextSkinColour = 10;

const Cell kPositionCells[] = {
    {SimulatedPositionScroll::kNameTag, 0, OrderRowCells::kUpper, 0, false},
    {SimulatedPositionScroll::kCodeTag, 0, OrderRowCells::kLower, 3, false},
    {SimulatedPositionScroll::kSideTag, 1, OrderRowCells::kUpper, 1, true},
    {SimulatedPositionScroll::kHandsTag, 1, OrderRowCells::kLower, 4, false},
    {SimulatedPositionScroll::kProfitTag, 2, OrderRowCells::kUpper, 2, false},
    {SimulatedPositionScroll::kPriceTag, 2, OrderRowCells::kLower, 5, false},
};

// The display text of the cell: name, code, side key, hands, profit,
// price are texts 1 to 6.
size_t textOf(int tag)
{
    switch (tag) {
    case SimulatedPositionScroll::kNameTag: return 1;
    case SimulatedPositionScroll::kCodeTag: return 2;
    case SimulatedPositionScroll::kSideTag: return 3;
    case SimulatedPositionScroll::kHandsTag: return 4;
    case SimulatedPositionScroll::kProfitTag: return 5;
    default: return 6;
    }
}

int skinColourOf(int tag)
{
    return tag == SimulatedPositionScroll::kNameTag || tag == SimulatedPositionScroll::kSideTag ||
                   tag == SimulatedPositionScroll::kProfitTag
               ? kTextSkinColour
               : kSubTextSkinColour;
}

}  // namespace

SimulatedPositionScroll::SimulatedPositionScroll()
{
    m_columnFontSizes.assign(kFontSizeCount, kFontSize * Quorvan::UIScale);
}

SimulatedPositionScroll* SimulatedPositionScroll::create(const Size& viewSize, unsigned rowHeight)
{
    return initList(new SimulatedPositionScroll(), viewSize, rowHeight);
}

const OrderRecordManager::PositionRows& SimulatedPositionScroll::readPositions()
{
    // Keeps a pointer to the manager's own map, not a copy. A pending reload is handed over once
    // and then cleared, so later reads pass false until the flag is set again.
    m_positions = &OrderRecordManager::getInstance()->getPositionList(m_listMode, m_reloadNeeded);
    m_reloadNeeded = false;
    return *m_positions;
}

int SimulatedPositionScroll::getDataCount()
{
    return int(readPositions().size());
}

int SimulatedPositionScroll::getRecordCount()
{
    // No menu row is added here, so a row index and a data index are the same number.
    return getDataCount();
}

OrderScrollView::Records SimulatedPositionScroll::getRecords()
{
    // Reuses the map of the last read, which keeps the records in step with the count taken from
    // them; only a list that has read nothing yet reads now.
    return m_positions != nullptr ? m_positions : &readPositions();
}

int SimulatedPositionScroll::rowCountOf(Records records) const
{
    const auto* rows = static_cast<const OrderRecordManager::PositionRows*>(records);
    return rows != nullptr ? int(rows->size()) : 0;
}

std::string SimulatedPositionScroll::keyAt(int dataIndex)
{
    const OrderRecordManager::PositionRows& rows = readPositions();
    if (dataIndex < 0 || size_t(dataIndex) >= rows.size())
        return std::string();
    return std::next(rows.begin(), dataIndex)->first;
}

OrderRecordManager::PositionValue* SimulatedPositionScroll::positionOf(const ScrollViewItem* row) const
{
    return row != nullptr ? OrderRecordManager::getInstance()->findPosition(row->getText()) : nullptr;
}

void SimulatedPositionScroll::fillRow(ScrollViewItem* row, int index, Records records)
{
    const auto* rows = static_cast<const OrderRecordManager::PositionRows*>(records);
    // Null records count as 0 rows, so every index fails this test and the map below is not
    // touched.
    if (row == nullptr || index < 0 || index >= rowCountOf(records))
        return;
    // The map is walked from its start: a list holds few positions.
    const auto entry = std::next(rows->begin(), index);
    if (entry->first.empty() || entry->second == nullptr)
        return;
    entry->second->rowIndex = index;
    bindCallbacks(row, false);
    row->setItemType(kItemType);
    // No pointer is left in the row: positionOf looks the key up each time, and a position that
    // has gone comes back as null.
    row->setItemData(nullptr);
    OrderRowCells::sizeRow(row, m_itemSize);
    // The row keeps the position's key (the exchange text it shows first is
    // not unique).
    takeKey(row, entry->first);
    updatePositionRow(row, *entry->second);
}

void SimulatedPositionScroll::updatePositionRow(ScrollViewItem* row, const OrderRecordManager::PositionValue& position)
{
    const DemoPositionRecord& record = position.record;
    Node* cells = OrderRowCells::ensureContainer(row, *this);
    const OrderRowCells::Geometry g = geometry(3, {10, 65, 30}, 2);
    for (const Cell& cell : kPositionCells) {
        // Has to be asked before ensureLabel, which supplies the missing label; the box below is
        // then set up once and not on each refill.
        const bool made = cells->getChildByTag(cell.tag) != nullptr;
        Label* label = OrderRowCells::ensureLabel(cells, cell, g, *this, SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        if (label == nullptr)
            continue;
        if (!made && cell.tag == kNameTag) {
            const float s = Quorvan::UIScale;
            // The name gets 40% of the row's width and nearly two lines of height: with font size
            // 11 and scale 1 that is 2 * 11 - 4 = 18. Longer names shrink to fit.
            label->setDimensions(m_itemSize.width * 0.4f, 2 * getColumnFontSize(cell.fontIndex) - 4 * s);
            label->setOverflow(Label::Overflow::SHRINK);
            label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        }
        const size_t text = textOf(cell.tag);
        // A missing text is written as an empty one, so a reused row does not go on showing the
        // previous position's value.
        OrderRowCells::setText(label, text < record.texts.size() ? record.texts[text] : std::string());
    }
    colourByPosition(row, record);
}

void SimulatedPositionScroll::colourByPosition(ScrollViewItem* row, const DemoPositionRecord& record) const
{
    if (Label* side = OrderRowCells::labelOf(row, kSideTag))
        side->setColor(riseOrFall(record.isLong));
    if (Label* profit = OrderRowCells::labelOf(row, kProfitTag))
        profit->setColor(riseOrFall(!record.profitNegative));
}

void SimulatedPositionScroll::applySkin()
{
    // Goes past SimulatedOrderScroll to the view's own skinning, because the tags differ: 2 is the
    // side here but the hands in a ticket row.
    MyScrollView::applySkin();
    if (m_items.empty())
        return;
    for (ScrollViewItem* row : m_items) {
        if (row->getItemType() != kItemType)
            continue;
        reskinRow(row, true);
        const OrderRecordManager::PositionValue* position = positionOf(row);
        if (position == nullptr)
            continue;
        for (const Cell& cell : kPositionCells)
            if (Label* label = OrderRowCells::labelOf(row, cell.tag))
                label->setColor(SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        // Comes after the loop, which has just given the side and profit cells the plain text
        // colour.
        colourByPosition(row, position->record);
    }
}
