/*
 * Shows demo orders as scroll rows and opens an action menu as an extra row beneath the chosen
 * one. While a menu is open, row and entry indexes differ: openMenuRow tells where the menu is,
 * and dataIndexOf turns a row index into an entry index. Rows carry a key text, by which recordOf
 * looks the ticket up in OrderRecordManager when it is needed. Filling goes from createRow through
 * fillRow to the ticket cells or the menu, while a new quote takes the shorter way through
 * refreshPositionProfit. Opening or closing the menu changes the selection first and then reloads
 * the list.
 */
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "engine/scene/Label.h"

#include <algorithm>

using namespace engine;
using OrderRowCells::Cell;

namespace {

constexpr int kRowSkinColour = 7;
constexpr int kHighlightSkinColour = 9;
constexpr int kTextSkinColour = 5;
constexpr int kSubTextSkinColour = 10;
constexpr int kButtonSkinColour = 8;
constexpr int kPressedSkinColour = 6;
constexpr int kCaptionSkinColour = 0;
// Taken off the row's size as a whole, not per side: at a UI scale of 1 a row of 320 by 60 gets a
// button of 280 by 42.
constexpr float kButtonInsetX = 40;
constexpr float kButtonInsetY = 18;
constexpr float kRowInset = 20;
constexpr int kHeaderFontIndex = 1;
constexpr float kFontSize = 11;
constexpr int kFontSizeCount = 8;
// Rows within this many row heights of the list's bottom move up to show
// the menu opened under them (closing one: within one more).
constexpr float kOpenNearBottomRows = 2;
constexpr float kCloseNearBottomRows = 3;

// Tag, column, line, font index, language key.
const Cell kTicketCells[] = {
    {SimulatedOrderScroll::kNameTag, 0, OrderRowCells::kUpper, 0, false},
    {SimulatedOrderScroll::kCodeTag, 0, OrderRowCells::kLower, 3, false},
    {SimulatedOrderScroll::kSideTag, 1, OrderRowCells::kUpper, 4, true},
    {SimulatedOrderScroll::kHandsTag, 1, OrderRowCells::kLower, 1, false},
    {SimulatedOrderScroll::kDateTag, 2, OrderRowCells::kUpper, 6, false},
    {SimulatedOrderScroll::kTimeTag, 2, OrderRowCells::kLower, 5, false},
    {SimulatedOrderScroll::kProfitTag, 3, OrderRowCells::kUpper, 2, false},
    {SimulatedOrderScroll::kPriceTag, 3, OrderRowCells::kLower, 7, false},
};

// The colour a ticket cell is made in (rise and fall cells take theirs on
// every fill).
int skinColourOf(int tag)
{
    switch (tag) {
    case SimulatedOrderScroll::kNameTag:
    case SimulatedOrderScroll::kDateTag:
    case SimulatedOrderScroll::kSideTag:
    case SimulatedOrderScroll::kProfitTag: return kTextSkinColour;
    default: return kSubTextSkinColour;
    }
}

std::string part(const std::string& text, size_t from, size_t length)
{
    // substr throws when from lies past the end, so that case gives an empty string. A text that
    // ends early gives what is left: part("abcdef", 2, 8) is "cdef".
    return from < text.size() ? text.substr(from, length) : std::string();
}

// The current quote of the symbol key; zero when the symbol is not known.
QuoteRecord quoteOf(const std::string& key)
{
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(key);
    return symbol != nullptr ? symbol->quote : QuoteRecord{};
}

}  // namespace

SimulatedOrderScroll::SimulatedOrderScroll()
{
    // The ticket cells use font indexes 0 to 7, which these eight sizes just cover; a cell with a
    // higher index needs a longer list.
    m_columnFontSizes.assign(kFontSizeCount, kFontSize * Quorvan::UIScale);
}

SimulatedOrderScroll* SimulatedOrderScroll::create(const Size& viewSize, unsigned rowHeight)
{
    return initList(new SimulatedOrderScroll(), viewSize, rowHeight);
}

const std::vector<OrderRow>& SimulatedOrderScroll::readOrders()
{
    // m_orders points at the list the store returns and is set again on each read. The reload flag
    // goes along once and is then cleared.
    m_orders = &OrderRecordManager::getInstance()->getOrderList(m_listMode, m_reloadNeeded);
    m_reloadNeeded = false;
    return *m_orders;
}

int SimulatedOrderScroll::getDataCount()
{
    return int(readOrders().size());
}

int SimulatedOrderScroll::openMenuRow() const
{
    // An open menu needs both an index and a selected key, so clearing the key alone is enough to
    // make it count as closed.
    return m_menuIndex != -1 && !m_selectedKey.empty() ? m_menuIndex : -1;
}

int SimulatedOrderScroll::dataIndexOf(int rowIndex) const
{
    // Rows below the menu stand one further down than their entries. With the menu at row 3, row 2
    // shows entry 2 and row 4 shows entry 3. The menu row has no entry, so callers must deal with
    // it first.
    const int menuRow = openMenuRow();
    return menuRow >= 0 && rowIndex > menuRow ? rowIndex - 1 : rowIndex;
}

int SimulatedOrderScroll::getRecordCount()
{
    const int count = getDataCount();
    return openMenuRow() >= 0 ? count + 1 : count;
}

OrderScrollView::Records SimulatedOrderScroll::getRecords()
{
    return m_orders != nullptr ? m_orders : &readOrders();
}

std::string SimulatedOrderScroll::keyAt(int dataIndex)
{
    // Takes an entry index, not a row index. An index out of range or an entry without a record
    // gives an empty key, which toggleRowMenu takes as no ticket.
    const std::vector<OrderRow>& rows = readOrders();
    if (dataIndex < 0 || size_t(dataIndex) >= rows.size() || rows[size_t(dataIndex)].record == nullptr)
        return std::string();
    return rows[size_t(dataIndex)].record->id;
}

ScrollViewItem* SimulatedOrderScroll::makeRow(int itemType)
{
    ScrollViewItem* row = ScrollViewItem::createWithColor(m_itemSize, SkinDataBase::getCurColor(kRowSkinColour));
    if (row == nullptr)
        return nullptr;
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setPosition(Vec2::ZERO);
    OrderRowCells::sizeRow(row, m_itemSize);
    row->setItemType(itemType);
    row->setPressEffectEnabled(false);
    row->setClickable(true);
    addItem(row);
    return row;
}

int SimulatedOrderScroll::rowCountOf(Records records) const
{
    const auto* rows = static_cast<const std::vector<OrderRow>*>(records);
    // A null list counts 0 rows even with a menu open, so the index checks in createRow and
    // fillRow turn it away.
    return rows != nullptr ? int(rows->size()) + (openMenuRow() >= 0 ? 1 : 0) : 0;
}

void SimulatedOrderScroll::removeNamedChildren(ScrollViewItem* row, std::initializer_list<const char*> names)
{
    // Several children can bear the same name and getChildByName gives one at a time, so the
    // search goes on until none is left.
    for (const char* name : names)
        while (Node* child = row->getChildByName(name))
            child->removeFromParent();
}

ScrollViewItem* SimulatedOrderScroll::createRow(int index, Records records)
{
    if (index < 0 || index >= rowCountOf(records))
        return nullptr;
    // rowItemType, rowCountOf and fillRow are virtual, so a derived list gets its own kind of row
    // from this one method.
    ScrollViewItem* row = makeRow(rowItemType());
    if (row != nullptr)
        fillRow(row, index, records);
    return row;
}

void SimulatedOrderScroll::bindCallbacks(ScrollViewItem* row, bool withClickHandler) const
{
    // Set on every fill, so a callback changed later reaches a reused row when it is next filled.
    // Without the click handler the third callback is left as it was.
    row->setClickCallback(m_rowClickCallback);
    row->setHoverHoldCallback(m_rowHoverHandler);
    if (withClickHandler)
        row->setThirdCallback(m_rowClickHandler);
}

void SimulatedOrderScroll::takeKey(ScrollViewItem* row, const std::string& key)
{
    // A row reused for another ticket must not keep the hover state of the last one, while a
    // refill with the same key leaves the hover alone. The old key is needed for this, so the test
    // comes before setText.
    if (row->getText() != key) {
        row->clearHover();
        row->onMouseLeave();
    }
    row->setText(key);
}

void SimulatedOrderScroll::fillRow(ScrollViewItem* row, int index, Records records)
{
    const auto* rows = static_cast<const std::vector<OrderRow>*>(records);
    if (row == nullptr || index < 0 || index >= rowCountOf(records))
        return;
    const int menuRow = openMenuRow();
    // The menu row is handled before the entry lookup, which would fail on it: with 3 entries and
    // the menu under the last, the menu is row 3, and entry 3 does not exist.
    if (index == menuRow) {
        buildTicketMenu(row, m_menuCallback);
        return;
    }
    const OrderRow& entry = (*rows)[size_t(dataIndexOf(index))];
    if (entry.key.empty() || entry.record == nullptr)
        return;
    entry.record->rowIndex = index;
    detachMenu(row);
    bindCallbacks(row, true);
    updateSimulatedOrder(row, entry.record, m_menuCallback);
}

void SimulatedOrderScroll::buildTicketMenu(ScrollViewItem* row, const MenuCallback& menuCallback)
{
    const DemoOrderRecord* selected = getSelectedRecord();
    if (selected == nullptr)
        return;
    row->setItemType(kItemType);
    row->setItemData(nullptr);
    OrderRowCells::sizeRow(row, m_itemSize);
    // recordOf takes this key to mean the selected ticket, so the menu row answers for the ticket
    // it belongs to.
    takeKey(row, kMenuKey);
    // Names and icons are matched by position, so they must grow together. Sending is offered in
    // each case; a new order adds cancel, and one that is not new but has status '2' adds close
    // and modify and changes the menu kind to 2.
    std::vector<std::string> names{kSendAction};
    std::vector<std::string> icons{"ic_send_order.png"};
    int kind = 4;
    if (selected->detail.isNew != 0) {
        names.push_back(kCancelAction);
        icons.push_back("ic_cancel_order.png");
    } else if (selected->detail.status == '2') {
        kind = 2;
        names.insert(names.end(), {kCloseAction, kModifyAction});
        icons.insert(icons.end(), {"ic_close_order.png", "ic_modify_order.png"});
    }
    setMenuKind(kind);
    setItemCount(int(names.size()));
    m_icons = icons;
    buildMenu(row, m_itemSize, menuCallback);
    setItemNames(names);
    setItemIcons(icons);
}

void SimulatedOrderScroll::updateSimulatedOrder(ScrollViewItem* row, DemoOrderRecord* record,
                                                const MenuCallback& /*menuCallback*/)
{
    if (row == nullptr || record == nullptr)
        return;
    row->setItemType(kItemType);
    // The row keeps the ticket's id, never a pointer into the store.
    row->setItemData(nullptr);
    OrderRowCells::sizeRow(row, m_itemSize);
    DemoOrderDetail& detail = record->detail;
    takeKey(row, detail.texts[DemoOrderDetail::kIdText]);
    fillTicketCells(row, *record);
}

OrderRowCells::Geometry SimulatedOrderScroll::geometry(int columns, std::vector<float> insets, int leftColumns) const
{
    OrderRowCells::Geometry g;
    g.rowSize = m_itemSize;
    g.columns = columns;
    g.insets = std::move(insets);
    g.leftColumns = leftColumns;
    g.upperRatio = m_upperLineRatio;
    g.lowerRatio = m_lowerLineRatio;
    return g;
}

void SimulatedOrderScroll::fillTicketCells(ScrollViewItem* row, const DemoOrderRecord& record)
{
    // The const is cast away because isGain is stored back into the record: applySkin reads it to
    // pick the profit colour without a quote.
    DemoOrderDetail& detail = const_cast<DemoOrderRecord&>(record).detail;
    std::string profit = "0";
    std::string price = "0";
    bool gain = true;
    // Status '2' gets profit and price from the current quote. Otherwise a new order shows a
    // profit of 0 and its own price, and the rest show 0 for both. gain then stays true, so the 0
    // appears in the rise colour.
    if (detail.status == '2')
        gain = OrderRecordManager::getInstance()->formatPositionProfit(profit, price, quoteOf(detail.key), detail);
    else if (detail.isNew)
        // A pending order waits at its own price.
        price = detail.texts[DemoOrderDetail::kOrderPriceText];
    detail.isGain = gain ? 1 : 0;

    Node* cells = OrderRowCells::ensureContainer(row, *this);
    const OrderRowCells::Geometry g = geometry(4, {20, 23, 22, 30}, 1);
    const std::string& when = detail.texts[DemoOrderDetail::kOpenTimeText];
    for (const Cell& cell : kTicketCells) {
        const bool made = cells->getChildByTag(cell.tag) != nullptr;
        Label* label = OrderRowCells::ensureLabel(cells, cell, g, *this, SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        if (label == nullptr)
            continue;
        // The profit is what a row is read for.
        if (!made && cell.tag == kProfitTag)
            label->enableBold();
        if (!made && cell.tag == kNameTag) {
            const float s = Quorvan::UIScale;
            label->setDimensions(m_itemSize.width * 0.3f, 2 * getColumnFontSize(cell.fontIndex) - 4 * s);
            label->setOverflow(Label::Overflow::SHRINK);
            label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        }
        std::string text;
        switch (cell.tag) {
        case kNameTag: text = detail.texts[DemoOrderDetail::kNameText]; break;
        case kCodeTag: text = detail.texts[DemoOrderDetail::kCodeText]; break;
        case kSideTag: text = detail.texts[DemoOrderDetail::kSideText]; break;
        case kHandsTag: text = detail.texts[DemoOrderDetail::kHandsText]; break;
        // The positions are fixed: a text laid out as yyyy-mm-dd hh:mm:ss gives yy-mm-dd here and
        // hh:mm:ss in the time cell. With 11 characters or fewer the time stays empty.
        case kDateTag: text = part(when, 2, 8); break;
        case kTimeTag: text = part(when, 11, 8); break;
        case kProfitTag: text = profit; break;
        default: text = price; break;
        }
        OrderRowCells::setText(label, text);
    }
    if (Label* side = OrderRowCells::labelOf(row, kSideTag))
        side->setColor(riseOrFall(detail.isBuy != 0));
    if (Label* profitLabel = OrderRowCells::labelOf(row, kProfitTag))
        profitLabel->setColor(riseOrFall(gain));
}

bool SimulatedOrderScroll::refreshPositionProfit(const std::string& code, const QuoteRecord& quote)
{
    bool changed = false;
    OrderRecordManager* store = OrderRecordManager::getInstance();
    for (ScrollViewItem* row : m_items) {
        // The menu row is skipped by its key, because recordOf would give it the selected ticket.
        if (row->getText() == OrderRecordManager::kHistoryEndKey || row->getText() == kMenuKey)
            continue;
        DemoOrderRecord* record = recordOf(row);
        Label* profitLabel = OrderRowCells::labelOf(row, kProfitTag);
        Label* priceLabel = OrderRowCells::labelOf(row, kPriceTag);
        // Only positions of the quoted symbol move with the price. The label tests pass over rows
        // that have no ticket cells.
        if (record == nullptr || record->detail.key != code || record->detail.status != '2' || profitLabel == nullptr ||
            priceLabel == nullptr)
            continue;
        std::string profit;
        std::string price;
        const bool gain = store->formatPositionProfit(profit, price, quote, record->detail);
        record->detail.isGain = gain ? 1 : 0;
        OrderRowCells::setText(profitLabel, profit);
        OrderRowCells::setText(priceLabel, price);
        profitLabel->setColor(riseOrFall(gain));
        changed = true;
    }
    return changed;
}

DemoOrderRecord* SimulatedOrderScroll::recordOf(const ScrollViewItem* row) const
{
    if (row == nullptr)
        return nullptr;
    const std::string key = row->getText() == kMenuKey ? m_selectedKey : row->getText();
    return key.empty() ? nullptr : OrderRecordManager::getInstance()->findRecord(key);
}

DemoOrderRecord* SimulatedOrderScroll::getSelectedRecord() const
{
    return m_selectedKey.empty() ? nullptr : OrderRecordManager::getInstance()->findRecord(m_selectedKey);
}

bool SimulatedOrderScroll::closeMenuIfStale()
{
    if (m_selectedKey.empty() || m_menuIndex == -1)
        return false;
    // The entry right above the menu must still be the selected one. With the menu at row 3, entry
    // 2 is checked; if a new ticket has pushed the list down by one, entry 2 has another key and
    // the menu closes. A menu at row 0 has no entry above it and counts as stale.
    if (m_menuIndex > 0 && keyAt(m_menuIndex - 1) == m_selectedKey)
        return false;
    refreshOwner();
    return true;
}

void SimulatedOrderScroll::refreshOwner()
{
    // The key goes before the reload, since rows are counted through openMenuRow and the menu
    // would otherwise still be given one.
    m_selectedKey.clear();
    clearSelection();
    reload(false);
}

bool SimulatedOrderScroll::toggleRowMenu(ScrollViewItem* row)
{
    if (row == nullptr || !hasRowMenu() || row->getText() == kMenuKey)
        return false;
    const int index = row->getUserValue();
    const float rowHeight = m_itemSize.height;
    // Where the row stands in the view, measured before the reload. With rows 60 high, opening
    // compares it with 120 and closing with 180.
    const float rowY = row->getPositionY() + getContentOffset().y;
    Vec2 offset = getContentOffset();
    bool opened = false;
    if (openMenuRow() == index + 1) {
        m_selectedKey.clear();
        clearSelection();
        if (rowY >= kCloseNearBottomRows * rowHeight)
            offset.y += rowHeight;
    } else {
        const std::string key = keyAt(dataIndexOf(index));
        if (key.empty())
            return false;
        // Rows below an open menu show the entry above their index: the new
        // menu goes under the entry the row shows.
        const int dataIndex = dataIndexOf(index);
        // The lookups above depend on the open menu, so they are done before the selection
        // changes. With a menu at row 2, a click on row 4 means entry 3, and the new menu goes to
        // row 4, not 5.
        clearSelection();
        m_selectedKey = key;
        m_menuIndex = dataIndex + 1;
        // The menu makes the content one row taller. Shifting the offset by a row height holds the
        // rows where they are; near the bottom there is no shift, and they move up to leave room
        // for the menu.
        if (rowY >= kOpenNearBottomRows * rowHeight)
            offset.y -= rowHeight;
        opened = true;
    }
    reload(false);
    // The limits are read after the reload, because they depend on the number of rows; an offset
    // outside them is pulled back to the nearer one.
    offset.y = std::max(minContainerOffset().y, std::min(maxContainerOffset().y, offset.y));
    setContentOffset(offset, false);
    setMenuActive(true);
    return opened;
}

void SimulatedOrderScroll::closeRowMenu()
{
    if (isMenuActive())
        refreshOwner();
}

void SimulatedOrderScroll::clickItemAt(int x, int y)
{
    if (!isOptionA())
        return;
    ScrollViewItem* row = itemAtPoint(Vec2(float(x), float(y)));
    // Rows bound without the click handler have no third callback and ignore the click.
    if (row != nullptr && row->getThirdCallback())
        row->getThirdCallback()(row);
}

void SimulatedOrderScroll::showDateHeader(ScrollViewItem* row, const std::string& date, float textX) const
{
    const float s = Quorvan::UIScale;
    const float width = m_itemSize.width;
    const float height = float(kHeaderHeight) * s;
    const float inset = kRowInset * s;
    // The row is made as low as a header, so reusing it for another kind means sizing it again.
    // The named children must be removed before the next call too, since a new background and
    // label are added each time.
    row->setContentSize(Size(width, height));
    row->setHighlightRect(SkinDataBase::getCurColor(kHighlightSkinColour), Rect(0, 0, width - inset, height));
    row->setSelectedHighlight(true, 255);
    takeKey(row, OrderRecordManager::kDayHeaderKey);
    row->setChildVisible(kCellContainerTag, false);
    Sprite* background = Sprite::create();
    background->setTextureRect(Rect(0, 0, width - inset, height));
    // The strip starts at the left edge and leaves the inset free on the right: a width of 320
    // with an inset of 20 gives 300, centred at 160 - 10 = 150.
    background->setPosition(width / 2 - inset / 2, height / 2);
    background->setColor(SkinDataBase::getCurColor(kButtonSkinColour));
    background->setName(kHeaderBackgroundName);
    row->addChild(background, 10);
    Label* label = createTextLabelAt(date, getColumnFontSize(kHeaderFontIndex),
                                     SkinDataBase::getCurColor(kSubTextSkinColour), Vec2(textX * s, height / 2),
                                     Vec2(0, 0.5f), 0, row, 11);
    if (label != nullptr)
        label->setName(kHeaderLabelName);
}

void SimulatedOrderScroll::reskinDateHeader(ScrollViewItem* row)
{
    if (Node* label = row->getChildByName(kHeaderLabelName))
        label->setColor(SkinDataBase::getCurColor(kSubTextSkinColour));
    if (Node* background = row->getChildByName(kHeaderBackgroundName))
        background->setColor(SkinDataBase::getCurColor(kButtonSkinColour));
}

void SimulatedOrderScroll::placePagingButton(ScrollViewItem* row, int tag, int labelTag) const
{
    const float s = Quorvan::UIScale;
    const Size& size = row->getContentSize();
    const Size buttonSize = Size(size.width - kButtonInsetX * s, size.height - kButtonInsetY * s);
    const Vec2 centre(size.width / 2, size.height / 2);
    // A button already on the row is used again; its size, place and visibility are set below in
    // both cases, and the caption is centred anew to match.
    auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(tag));
    if (button == nullptr) {
        button = createColorButtonAt(tag, centre, Vec2(0.5f, 0.5f), buttonSize,
                                     SkinDataBase::getCurColor(kButtonSkinColour),
                                     SkinDataBase::getCurColor(kButtonSkinColour), row, pressInto(m_menuCallback));
        if (button == nullptr)
            return;
        button->setName(kLoadMoreName);
        if (LangLabelTTF* caption = LangLabelTTF::create(kLoadMoreName, Quorvan::MainFontFile, getColumnFontSize(0))) {
            caption->setColor(SkinDataBase::getCurColor(kCaptionSkinColour));
            caption->setAnchorPoint(Vec2(0.5f, 0.5f));
            button->addChild(caption, 10, labelTag);
        }
    }
    button->setContentSize(buttonSize);
    button->setPosition(centre);
    if (Node* caption = button->getChildByTag(labelTag))
        caption->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    button->setVisible(true);
}

void SimulatedOrderScroll::reskinPagingButton(ScrollViewItem* row, int tag, int labelTag)
{
    auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(tag));
    if (button == nullptr)
        return;
    button->setNormalImageColor(SkinDataBase::getCurColor(kButtonSkinColour));
    button->setSelectedImageColor(SkinDataBase::getCurColor(kPressedSkinColour));
    if (Node* caption = button->getChildByTag(labelTag))
        caption->setColor(SkinDataBase::getCurColor(kCaptionSkinColour));
}

std::string SimulatedOrderScroll::rowKeyOf(const Node* button)
{
    // Climbs from the button to the nearest row around it, however deeply it is nested. A null
    // button or one outside a row gives an empty key.
    for (const Node* node = button; node != nullptr; node = node->getParent())
        if (const auto* row = dynamic_cast<const ScrollViewItem*>(node))
            return row->getText();
    return std::string();
}

void SimulatedOrderScroll::reskinRow(ScrollViewItem* row, bool withLine) const
{
    row->setColor(SkinDataBase::getCurColor(kRowSkinColour));
    if (Sprite* highlight = row->getHighlightNode())
        highlight->setColor(SkinDataBase::getCurColor(kHighlightSkinColour));
    const Node* cells = row->getChildByTag(kCellContainerTag);
    // The separator sits inside the cell container, so a row without cells has no line to
    // recolour. withLine lets a caller leave the line as it is.
    if (Node* line = withLine && cells != nullptr ? cells->getChildByTag(kSeparatorTag) : nullptr)
        line->setColor(getRowColor());
}

void SimulatedOrderScroll::applySkin()
{
    MyScrollView::applySkin();
    if (m_items.empty())
        return;
    applyMenuSkin();
    for (ScrollViewItem* row : m_items) {
        // applyMenuSkin has taken care of the menu; by its key the menu row would be coloured as
        // if it were the selected ticket.
        if (row->getItemType() != kItemType || row->getText() == kMenuKey)
            continue;
        reskinRow(row, true);
        const DemoOrderRecord* record = recordOf(row);
        if (record == nullptr)
            continue;
        for (const Cell& cell : kTicketCells)
            if (Label* label = OrderRowCells::labelOf(row, cell.tag))
                label->setColor(SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        // Side and profit must follow the loop, which sets the plain colour on them. The profit
        // goes by the stored isGain, so no quote has to be asked for.
        if (Label* side = OrderRowCells::labelOf(row, kSideTag))
            side->setColor(riseOrFall(record->detail.isBuy != 0));
        if (Label* profit = OrderRowCells::labelOf(row, kProfitTag))
            profit->setColor(riseOrFall(record->detail.isGain != 0));
    }
}
