/*
 * Shows the bank's positions as a scrolling list in which a row stores only a key, not a record.
 * BusinessManager builds the rows, updateRow fills their cells, and later steps such as a quote, a
 * skin change or a menu pick look the position up again by the row's key. A position that has gone
 * in the meantime is therefore skipped. The menu row is the exception: its text is kMenuKey, and
 * it stands for the position under m_selectedKey.
 */
#include "Classes/UIModule/Transaction/BusinessPositionScroll.h"

#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/BusinessDeal/BankPositionBook.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

using namespace engine;
using OrderRowCells::Cell;

namespace {

constexpr float kFontSize = 11;
constexpr int kFontSizeCount = 8;
constexpr int kMenuKind = 3;
constexpr int kTextSkinColour = 5;
constexpr int kSubTextSkinColour = 10;

// The first three columns stack two cells each, and the last holds the profit alone at mid height.
// Labels are found again by tag, so a new cell also needs its case in updateRow and its place in
// applySkin.
const Cell kPositionCells[] = {
    {BusinessPositionScroll::kContractTag, 0, OrderRowCells::kUpper, 1, false},
    {BusinessPositionScroll::kPriceTag, 0, OrderRowCells::kLower, 4, false},
    {BusinessPositionScroll::kAvailableTag, 1, OrderRowCells::kUpper, 2, false},
    {BusinessPositionScroll::kHeldTag, 1, OrderRowCells::kLower, 5, false},
    {BusinessPositionScroll::kSideTag, 2, OrderRowCells::kUpper, 3, true},
    {BusinessPositionScroll::kCostTag, 2, OrderRowCells::kLower, 6, false},
    {BusinessPositionScroll::kProfitTag, 3, OrderRowCells::kMiddle, 7, false},
};

// The three lower cells take the subdued colour. For price, profit and side this is only a
// starting colour, since riseOrFall replaces it afterwards.
int skinColourOf(int tag)
{
    switch (tag) {
    case BusinessPositionScroll::kPriceTag:
    case BusinessPositionScroll::kHeldTag:
    case BusinessPositionScroll::kCostTag: return kSubTextSkinColour;
    default: return kTextSkinColour;
    }
}

// Hands of 0 show as "--".
std::string handsText(const std::string& text)
{
    // The comparison is with the exact text: "0" becomes "--", while "0.00" or an empty text
    // passes through unchanged.
    return text == "0" ? "--" : text;
}

}  // namespace

BusinessPositionScroll::BusinessPositionScroll()
{
    m_columnFontSizes.assign(kFontSizeCount, kFontSize * Quorvan::UIScale);
    setMenuKind(kMenuKind);
    setItemCount(3);
}

BusinessPositionScroll* BusinessPositionScroll::create(const Size& viewSize, unsigned rowHeight)
{
    return initList(new BusinessPositionScroll(), viewSize, rowHeight);
}

const BusinessPositionScroll::Rows& BusinessPositionScroll::buildRows(int mode, bool force)
{
    return BusinessManager::getInstance()->buildPositionList(mode, force);
}

const char* BusinessPositionScroll::pagingKey() const
{
    return BankPositionBook::kMoreKey;
}

const BankPosition* BusinessPositionScroll::findPosition(const std::string& key)
{
    const auto& positions = BusinessManager::getInstance()->getPositions();
    const auto found = positions.find(key);
    // The pointer leads into the manager's map, so use it at once and do not keep it across a
    // rebuild of the positions.
    return found != positions.end() ? &found->second : nullptr;
}

const BankPosition* BusinessPositionScroll::positionOf(const ScrollViewItem* row) const
{
    if (row == nullptr)
        return nullptr;
    return findPosition(row->getText() == kMenuKey ? m_selectedKey : row->getText());
}

void BusinessPositionScroll::fillMenuRow(ScrollViewItem* row)
{
    const BankPosition* selected = findPosition(m_selectedKey);
    // When the selected position has gone, the row is left exactly as it was.
    if (selected == nullptr)
        return;
    row->setItemType(kItemType);
    row->setItemData(nullptr);
    OrderRowCells::sizeRow(row, m_itemSize);
    // The row may have served as a header or paging row before, and what those left behind would
    // show through the menu.
    removeNamedChildren(row, {kHeaderLabelName, kHeaderBackgroundName});
    row->setChildVisible(kPagingTag, false);
    takeKey(row, kMenuKey);
    // The icons stand in the same order as the action names below. A stopId of 0 gives the third
    // entry the setting icon, any other value the modify icon; the action is the same for both.
    const std::vector<std::string> icons{"ic_close_order.png", "ic_send_order.png",
                                         selected->stopId != 0 ? "ic_modify_order.png" : "ic_setting_order.png"};
    m_icons = icons;
    buildMenu(row, m_itemSize, m_menuCallback);
    setItemNames({kCloseAction, kSendAction, kModifyAction});
    setItemIcons(icons);
}

void BusinessPositionScroll::updateRow(ScrollViewItem* row, const BankPosition& record)
{
    Node* cells = row->getChildByTag(kCellContainerTag);
    const OrderRowCells::Geometry g = geometry(4, {16, 16, 16, 36}, 1);
    for (const Cell& cell : kPositionCells) {
        Label* label = OrderRowCells::ensureLabel(cells, cell, g, *this, SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        switch (cell.tag) {
        case kContractTag: OrderRowCells::setText(label, record.contractId); break;
        case kAvailableTag: OrderRowCells::setText(label, handsText(record.availableText)); break;
        case kHeldTag: OrderRowCells::setText(label, handsText(record.positionText)); break;
        case kSideTag: OrderRowCells::setText(label, record.sideText); break;
        case kCostTag: OrderRowCells::setText(label, record.costText); break;
        // Price and profit fall through here because showQuote fills them at the end, the same way
        // it does when only a quote arrives.
        default: break;
        }
    }
    if (Label* side = OrderRowCells::labelOf(row, kSideTag))
        side->setColor(riseOrFall(record.isLong));
    showQuote(row, record);
}

void BusinessPositionScroll::showQuote(ScrollViewItem* row, const BankPosition& record) const
{
    // The quote table knows the contract by its full symbol, so contract "X" is looked up as
    // "X.ICBCM". A symbol not found counts as a last price of 0.
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(record.contractId + "." + kBankExchange);
    const double last = symbol != nullptr ? double(symbol->quote.last) : 0;
    if (Label* price = OrderRowCells::labelOf(row, kPriceTag)) {
        OrderRowCells::setText(price, FormatDouble2(last, false));
        price->setColor(riseOrFall(last > 0));
    }
    if (Label* profit = OrderRowCells::labelOf(row, kProfitTag)) {
        // The profit is not worked out from the price above but taken from the record, so the
        // record must be up to date before refreshQuotes is called.
        OrderRowCells::setText(profit, record.profitText);
        profit->setColor(riseOrFall(!record.loss));
    }
}

void BusinessPositionScroll::refreshQuotes(const std::string& code)
{
    // The loop does not stop at the first match, because a contract can have a long and a short
    // row. The code is the bare contract, without the exchange, and the menu row is passed over as
    // it has no price cells.
    for (ScrollViewItem* row : m_items) {
        const BankPosition* position = row->getText() == kMenuKey ? nullptr : findPosition(row->getText());
        if (position != nullptr && position->contractId == code)
            showQuote(row, *position);
    }
}

void BusinessPositionScroll::applySkin()
{
    MyScrollView::applySkin();
    if (m_items.empty())
        return;
    applyMenuSkin();
    for (ScrollViewItem* row : m_items) {
        if (row->getItemType() != kItemType || row->getText() == kMenuKey)
            continue;
        reskinRow(row, false);
        // The paging row's key belongs to no position, so it is handled before the lookup would
        // drop it.
        if (row->getText() == BankPositionBook::kMoreKey) {
            reskinPagingButton(row, kPagingTag, kPagingLabelTag);
            continue;
        }
        const BankPosition* position = findPosition(row->getText());
        if (position == nullptr)
            continue;
        reskinRow(row, true);
        // Price and profit are left out, as their colours depend on the quote and are set by
        // showQuote. The side gets the plain colour here and its rise or fall colour just after.
        for (int tag : {kContractTag, kAvailableTag, kSideTag, kHeldTag, kCostTag})
            if (Label* label = OrderRowCells::labelOf(row, tag))
                label->setColor(SkinDataBase::getCurColor(skinColourOf(tag)));
        if (Label* side = OrderRowCells::labelOf(row, kSideTag))
            side->setColor(riseOrFall(position->isLong));
    }
}
