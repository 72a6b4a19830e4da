/*
 * Turns the order store's history list into scroll rows. readHistory fetches the list, keeps a
 * pointer to it in m_history and rebuilds the row heights; counting and getRecords work from that
 * list. fillRow checks the index and passes the entry to updateHistoryRow, which clears what an
 * earlier use left on the row and draws an end row, a day header or a ticket by the record's id.
 * applySkin later finds the parts of the rows by name or tag and looks the ticket up again by the
 * key the row carries.
 */
#include "Classes/UIModule/Transaction/SimulatedHistoryScroll.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Label.h"
#include "engine/scene/RepeatForever.h"

using namespace engine;
using OrderRowCells::Cell;

namespace {

constexpr int kFontSizeCount = 8;
constexpr float kFirstFontSize = 14;
constexpr float kFontSize = 11;
constexpr int kTextSkinColour = 5;
constexpr int kSubTextSkinColour = 10;
constexpr float kHeaderTextX = 20;

// Tag, column, line, font index, language key. Three columns hold two lines each; the profit
// stands alone in the fourth. Font indexes run from 2 to 8, so the constructor must supply nine
// sizes.
const Cell kHistoryCells[] = {
    {SimulatedHistoryScroll::kNameTag, 0, OrderRowCells::kUpper, 2, false},
    {SimulatedHistoryScroll::kCodeTag, 0, OrderRowCells::kLower, 5, false},
    {SimulatedHistoryScroll::kSideTag, 1, OrderRowCells::kUpper, 3, true},
    {SimulatedHistoryScroll::kTimeTag, 1, OrderRowCells::kLower, 6, false},
    {SimulatedHistoryScroll::kClosePriceTag, 2, OrderRowCells::kUpper, 8, false},
    {SimulatedHistoryScroll::kHandsTag, 2, OrderRowCells::kLower, 7, false},
    {SimulatedHistoryScroll::kProfitTag, 3, OrderRowCells::kMiddle, 4, false},
};

int skinColourOf(int tag)
{
    return tag == SimulatedHistoryScroll::kNameTag || tag == SimulatedHistoryScroll::kClosePriceTag ||
                   tag == SimulatedHistoryScroll::kSideTag || tag == SimulatedHistoryScroll::kProfitTag
               ? kTextSkinColour
               : kSubTextSkinColour;
}

// The status is a character code, so it is compared with '4' and not with the number 4.
bool cancelled(const DemoOrderDetail& detail) { return detail.status == '4'; }

std::string textOf(int tag, const DemoOrderDetail& detail)
{
    using D = DemoOrderDetail;
    switch (tag) {
    case SimulatedHistoryScroll::kNameTag: return detail.texts[D::kNameText];
    case SimulatedHistoryScroll::kCodeTag: return detail.texts[D::kCodeText];
    case SimulatedHistoryScroll::kSideTag: return detail.texts[D::kSideText];
    case SimulatedHistoryScroll::kTimeTag: {
        // A blank and the time: the open text from its first blank on.
        const std::string& when = detail.texts[D::kOpenTimeText];
        const size_t blank = when.find(' ');
        // substr throws when it starts past the end, so a text without a blank has to give an
        // empty cell. "day 09:30" gives " 09:30".
        return blank == std::string::npos ? std::string() : when.substr(blank);
    }
    // A cancelled order never traded: it shows the price it waited at and
    // that it was cancelled, not a close price and a profit of 0.
    case SimulatedHistoryScroll::kClosePriceTag:
        return detail.texts[cancelled(detail) ? D::kOrderPriceText : D::kClosePriceText];
    case SimulatedHistoryScroll::kHandsTag: return detail.texts[D::kHandsText];
    default: return cancelled(detail) ? LanguageDataBase::getText("OrderStatus_Canceled") : detail.texts[D::kProfitText];
    }
}

}  // namespace

SimulatedHistoryScroll::SimulatedHistoryScroll()
{
    // assign drops the eight sizes the base constructor set. Index 0 becomes 14 for the paging
    // button's caption, and the sizes of 11 follow at indexes 1 to 8, all times the UI scale.
    m_columnFontSizes.assign(1, kFirstFontSize * Quorvan::UIScale);
    m_columnFontSizes.insert(m_columnFontSizes.end(), kFontSizeCount, kFontSize * Quorvan::UIScale);
}

SimulatedHistoryScroll* SimulatedHistoryScroll::create(const Size& viewSize, unsigned rowHeight)
{
    return initList(new SimulatedHistoryScroll(), viewSize, rowHeight);
}

const std::vector<OrderRow>& SimulatedHistoryScroll::readHistory()
{
    m_history = &OrderRecordManager::getInstance()->getHistoryList(m_listMode, m_reloadNeeded);
    m_reloadNeeded = false;
    // Heights go by position: they are cleared and added again in list order, one per entry.
    // Skipping an entry here would shift the heights of the rows after it.
    clearRowHeights();
    const int header = int(float(kHeaderHeight) * Quorvan::UIScale);
    for (const OrderRow& entry : *m_history) {
        const bool isHeader = entry.record != nullptr && entry.record->id == OrderRecordManager::kDayHeaderKey;
        addRowHeight(isHeader ? header : int(m_itemSize.height));
    }
    return *m_history;
}

int SimulatedHistoryScroll::getDataCount()
{
    return int(readHistory().size());
}

int SimulatedHistoryScroll::getRecordCount()
{
    // No menu row is added, unlike in the base class, as these rows open no menu.
    return getDataCount();
}

OrderScrollView::Records SimulatedHistoryScroll::getRecords()
{
    // Before the first read there is no list yet, so it is fetched here; afterwards the last list
    // is returned and the heights stay as they are.
    return m_history != nullptr ? m_history : &readHistory();
}

int SimulatedHistoryScroll::rowCountOf(Records records) const
{
    const auto* rows = static_cast<const std::vector<OrderRow>*>(records);
    return rows != nullptr ? int(rows->size()) : 0;
}

void SimulatedHistoryScroll::fillRow(ScrollViewItem* row, int index, Records records)
{
    const auto* rows = static_cast<const std::vector<OrderRow>*>(records);
    // rowCountOf gives 0 for a null list, so this test also keeps a null rows pointer from being
    // used below.
    if (row == nullptr || index < 0 || index >= rowCountOf(records))
        return;
    const OrderRow& entry = (*rows)[size_t(index)];
    if (entry.key.empty() || entry.record == nullptr)
        return;
    entry.record->rowIndex = index;
    bindCallbacks(row, false);
    updateHistoryRow(row, entry);
}

void SimulatedHistoryScroll::updateHistoryRow(ScrollViewItem* row, const OrderRow& entry)
{
    // A row may have shown another kind of entry before. Header parts and spinner are created anew
    // on each showing and would pile up; the paging button goes too, as it carries kLoadMoreName.
    removeNamedChildren(row, {kLoadingName, kLoadMoreName, kHeaderLabelName, kHeaderBackgroundName});
    row->setItemType(kItemType);
    row->setItemData(nullptr);
    // Back to the full row size first, since a row that last showed a date header was given the
    // header's height.
    OrderRowCells::sizeRow(row, m_itemSize);
    const std::string& id = entry.record->id;
    if (id == OrderRecordManager::kHistoryEndKey)
        showEndRow(row);
    else if (id == OrderRecordManager::kDayHeaderKey)
        showDateHeader(row, entry.key, kHeaderTextX);
    else
        showTicket(row, *entry.record);
}

void SimulatedHistoryScroll::showEndRow(ScrollViewItem* row)
{
    takeKey(row, OrderRecordManager::kHistoryEndKey);
    row->setChildVisible(kCellContainerTag, false);
    row->setSelectedHighlight(true, 255);
    const Size& size = row->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    // While a page is loading the method returns before the button is placed, so a second request
    // cannot be pressed from this row.
    if (OrderRecordManager::getInstance()->isHistoryLoading()) {
        if (Sprite* spinner = Sprite::createWithSpriteFrameName("loading_00.png")) {
            spinner->setName(kLoadingName);
            spinner->setScale(0.7f);
            spinner->setPosition(centre);
            spinner->setColor(SkinDataBase::getCurColor(kTextSkinColour));
            row->addChild(spinner, 100);
            if (Animate* animate = AnimationMgr::getAnimate("loading"))
                spinner->runAction(RepeatForever::create(animate));
        }
        return;
    }
    placePagingButton(row, kLoadMoreTag, kLoadMoreLabelTag);
}

void SimulatedHistoryScroll::showTicket(ScrollViewItem* row, DemoOrderRecord& record)
{
    const DemoOrderDetail& detail = record.detail;
    row->setSelectedHighlight(false, 255);
    // The id text becomes the row's key, by which recordOf finds the ticket again when the skin
    // changes.
    takeKey(row, detail.texts[DemoOrderDetail::kIdText]);
    Node* cells = OrderRowCells::ensureContainer(row, *this);
    const OrderRowCells::Geometry g = geometry(4, {20, 23, 16, 36}, 1);
    for (const Cell& cell : kHistoryCells) {
        // Asked before ensureLabel, which makes a missing label: the bold face and the name's box
        // are set up only when the label is new.
        const bool made = cells->getChildByTag(cell.tag) != nullptr;
        Label* label = OrderRowCells::ensureLabel(cells, cell, g, *this, SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        if (label == nullptr)
            continue;
        // The profit is what a row is read for.
        if (!made && cell.tag == kProfitTag)
            label->enableBold();
        if (!made && cell.tag == kNameTag) {
            const float s = Quorvan::UIScale;
            // The name gets 30% of the row's width and shrinks to fit. At a UI scale of 2 the font
            // size is 22, so the box is 2 * 22 - 8 = 36 high.
            label->setDimensions(m_itemSize.width * 0.3f, 2 * getColumnFontSize(cell.fontIndex) - 4 * s);
            label->setOverflow(Label::Overflow::SHRINK);
            label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        }
        OrderRowCells::setText(label, textOf(cell.tag, detail));
    }
    if (Label* side = OrderRowCells::labelOf(row, kSideTag))
        side->setColor(riseOrFall(detail.isBuy != 0));
    colourProfit(row, detail);
}

void SimulatedHistoryScroll::colourProfit(ScrollViewItem* row, const DemoOrderDetail& detail) const
{
    // A profit of exactly 0 takes the rise colour. Cancelled is tested first, or the profit would
    // pick a colour for an order that never traded.
    if (Label* profit = OrderRowCells::labelOf(row, kProfitTag))
        profit->setColor(cancelled(detail) ? SkinDataBase::getCurColor(kSubTextSkinColour)
                                           : riseOrFall(detail.profit >= 0));
}

void SimulatedHistoryScroll::applySkin()
{
    // The skin step of SimulatedOrderScroll is passed over, because it works with that class's
    // item type and cell table.
    MyScrollView::applySkin();
    if (m_items.empty())
        return;
    for (ScrollViewItem* row : m_items) {
        if (row->getItemType() != kItemType)
            continue;
        reskinRow(row, true);
        if (Node* spinner = row->getChildByName(kLoadingName))
            spinner->setColor(SkinDataBase::getCurColor(kTextSkinColour));
        reskinPagingButton(row, kLoadMoreTag, kLoadMoreLabelTag);
        reskinDateHeader(row);
        const DemoOrderRecord* record = recordOf(row);
        if (record == nullptr)
            continue;
        for (const Cell& cell : kHistoryCells)
            if (Label* label = OrderRowCells::labelOf(row, cell.tag))
                label->setColor(SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        // The loop has just put the plain colour on side and profit too, so their own colours must
        // be set after it.
        if (Label* side = OrderRowCells::labelOf(row, kSideTag))
            side->setColor(riseOrFall(record->detail.isBuy != 0));
        colourProfit(row, record->detail);
    }
}
