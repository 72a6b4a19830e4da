/*
 * Fills a scrolling list with matched bank trades, taken from one of two BusinessHistoryManager
 * instances according to the list type. buildRows fetches the rows, updateRow creates or refills
 * the seven labels of a row, and applySkin finds each row's trade again by its key to recolour it.
 * The list type should be set before rows are built.
 */
#include "Classes/UIModule/Transaction/BusinessHistoryScroll.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

using namespace engine;
using OrderRowCells::Cell;

namespace {

constexpr float kFontSize = 11;
constexpr int kFontSizeCount = 9;
constexpr float kMatchInset = 20;
constexpr int kTextSkinColour = 5;
constexpr int kSubTextSkinColour = 10;

// Three columns with an upper and a lower line, and a fourth with the match number alone in the
// middle. updateRow asks geometry for the same four columns.
const Cell kTradeCells[] = {
    {BusinessHistoryScroll::kContractTag, 0, OrderRowCells::kUpper, 2, false},
    {BusinessHistoryScroll::kTimeTag, 0, OrderRowCells::kLower, 5, false},
    {BusinessHistoryScroll::kDirectionTag, 1, OrderRowCells::kUpper, 3, true},
    {BusinessHistoryScroll::kPriceTag, 1, OrderRowCells::kLower, 6, false},
    {BusinessHistoryScroll::kAmountTag, 2, OrderRowCells::kUpper, 4, false},
    {BusinessHistoryScroll::kQuantityTag, 2, OrderRowCells::kLower, 7, false},
    {BusinessHistoryScroll::kMatchTag, 3, OrderRowCells::kMiddle, 8, false},
};

// Returns by value because the time is cut out of a longer text and has no string of its own in
// the record.
std::string textOf(int tag, const BankTradeRecord& record)
{
    switch (tag) {
    case BusinessHistoryScroll::kContractTag: return record.contractId;
    case BusinessHistoryScroll::kTimeTag: {
        // The time: the date and time text from its first blank on.
        const size_t blank = record.dateTimeText.find(' ');
        // The blank itself is kept: "2020-01-02 09:30:00" gives " 09:30:00". A text without a
        // blank gives an empty time, not the whole text.
        return blank == std::string::npos ? std::string() : record.dateTimeText.substr(blank);
    }
    case BusinessHistoryScroll::kDirectionTag: return record.typeText;
    case BusinessHistoryScroll::kPriceTag: return record.priceText;
    case BusinessHistoryScroll::kAmountTag: return record.amountText;
    case BusinessHistoryScroll::kQuantityTag: return record.quantityText;
    default: return record.matchNo;
    }
}

int skinColourOf(int tag)
{
    return tag == BusinessHistoryScroll::kContractTag || tag == BusinessHistoryScroll::kDirectionTag ||
                   tag == BusinessHistoryScroll::kAmountTag
               ? kTextSkinColour
               : kSubTextSkinColour;
}

BusinessHistoryManager* tradesOf(int listType)
{
    // Only type 5 selects the first list; every other value falls back to the type 4 list.
    return listType == 5 ? BusinessHistoryManager::getInstance5() : BusinessHistoryManager::getInstance4();
}

}  // namespace

BusinessHistoryScroll::BusinessHistoryScroll()
{
    m_columnFontSizes.assign(kFontSizeCount, kFontSize * Quorvan::UIScale);
}

BusinessHistoryScroll* BusinessHistoryScroll::create(const Size& viewSize, unsigned rowHeight)
{
    return initList(new BusinessHistoryScroll(), viewSize, rowHeight);
}

const BusinessHistoryScroll::Rows& BusinessHistoryScroll::buildRows(int mode, bool force)
{
    return tradesOf(m_listType)->buildShowList(mode, force);
}

const char* BusinessHistoryScroll::pagingKey() const
{
    // Trades share the paging key of the order lists.
    return BusinessCommissionManager::kMoreKey;
}

const BankTradeRecord* BusinessHistoryScroll::findTrade(const std::string& key)
{
    // Both lists are searched whatever type is shown, and type 5 wins if a key is in both. The
    // pointer leads into the manager's own container, so it is for immediate use and not for
    // keeping.
    for (int type : {5, 4}) {
        const auto& trades = tradesOf(type)->trades();
        const auto found = trades.find(key);
        if (found != trades.end())
            return &found->second;
    }
    return nullptr;
}

void BusinessHistoryScroll::updateRow(ScrollViewItem* row, const BankTradeRecord& record)
{
    Node* cells = row->getChildByTag(kCellContainerTag);
    const OrderRowCells::Geometry g = geometry(4, {16, 20, 36, 36}, 1);
    const float width = m_itemSize.width / 4;
    for (const Cell& cell : kTradeCells) {
        // Must be asked before ensureLabel, after which the label exists in any case. It limits
        // the size and alignment settings below to the first update of a row.
        const bool made = cells->getChildByTag(cell.tag) != nullptr;
        Label* label = OrderRowCells::ensureLabel(cells, cell, g, *this, SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        if (label == nullptr)
            continue;
        if (!made && cell.tag == kTimeTag) {
            // Keeps the height of the fresh label and fixes the width to one column, so a long
            // time shrinks instead of running into the next column.
            label->setDimensions(width, label->getContentSize().height);
            label->setOverflow(Label::Overflow::SHRINK);
        } else if (!made && cell.tag == kMatchTag) {
            // Height 0 leaves the height open, so a long match number wraps within the width. With
            // an item width of 400 and a scale of 1, that width is 100 - 20 = 80.
            label->setDimensions(width - kMatchInset * Quorvan::UIScale, 0);
            label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::CENTER);
        }
        OrderRowCells::setText(label, textOf(cell.tag, record));
    }
    // Set on every update, as a reused row may now hold a trade of the other direction.
    if (Label* direction = OrderRowCells::labelOf(row, kDirectionTag))
        direction->setColor(riseOrFall(record.businessDirection == 1));
}

void BusinessHistoryScroll::applySkin()
{
    MyScrollView::applySkin();
    if (m_items.empty())
        return;
    for (ScrollViewItem* row : m_items) {
        if (row->getItemType() != kItemType)
            continue;
        reskinRow(row, false);
        reskinDateHeader(row);
        reskinPagingButton(row, kPagingTag, kPagingLabelTag);
        // The row's text is its trade key; rows that match no trade stop after the general
        // reskinning above.
        const BankTradeRecord* record = findTrade(row->getText());
        if (record == nullptr)
            continue;
        reskinRow(row, true);
        // The match number is left out and keeps the colour it has.
        for (const Cell& cell : kTradeCells)
            if (cell.tag != kMatchTag)
                if (Label* label = OrderRowCells::labelOf(row, cell.tag))
                    label->setColor(SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        // Comes after the loop, which has just put the plain text colour on the direction label.
        if (Label* direction = OrderRowCells::labelOf(row, kDirectionTag))
            direction->setColor(riseOrFall(record->businessDirection == 1));
    }
}
