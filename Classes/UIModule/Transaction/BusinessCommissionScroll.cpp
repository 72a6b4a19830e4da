/*
 * Fills a scrolling list with the bank orders of one list type. The type picks the
 * BusinessCommissionManager that supplies the rows and decides whether there are date headers, so
 * it should be set before rows are built. buildRows hands the rows over, updateRow fills the seven
 * labels of one row from a shared cell table, and applySkin recolours the rows that exist. An
 * order that can still be withdrawn shows a cancel button in place of its status. A press on it
 * goes out through m_menuCallback, and orderOf leads from the button back to the order.
 */
#include "Classes/UIModule/Transaction/BusinessCommissionScroll.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

using namespace engine;
using OrderRowCells::Cell;

namespace {

constexpr float kFontSize = 11;
constexpr int kFontSizeCount = 10;
// The last of the ten font slots, so kFontSizeCount cannot drop below ten while the button caption
// uses it.
constexpr int kCancelFontIndex = 9;
constexpr float kCancelWidth = 80;
constexpr float kCancelHeight = 32;
constexpr float kCancelInset = 36;
constexpr int kTextSkinColour = 5;
constexpr int kSubTextSkinColour = 10;
constexpr int kCaptionSkinColour = 0;

// Four columns: three hold an upper and a lower line, the fourth a single middle one, which gives
// way to the cancel button. The column count must agree with the 4 passed to geometry in
// updateRow.
const Cell kOrderCells[] = {
    {BusinessCommissionScroll::kContractTag, 0, OrderRowCells::kUpper, 2, false},
    {BusinessCommissionScroll::kTimeTag, 0, OrderRowCells::kLower, 5, false},
    {BusinessCommissionScroll::kDirectionTag, 1, OrderRowCells::kUpper, 3, true},
    {BusinessCommissionScroll::kPriceTag, 1, OrderRowCells::kLower, 6, false},
    {BusinessCommissionScroll::kEntrustTag, 2, OrderRowCells::kUpper, 4, false},
    {BusinessCommissionScroll::kRemnantTag, 2, OrderRowCells::kLower, 7, false},
    {BusinessCommissionScroll::kStatusTag, 3, OrderRowCells::kMiddle, 8, true},
};

// The result refers into the record and is valid only as long as the record is.
const std::string& textOf(int tag, const BankOrderRecord& record)
{
    switch (tag) {
    case BusinessCommissionScroll::kContractTag: return record.contractId;
    case BusinessCommissionScroll::kTimeTag: return record.timeText;
    case BusinessCommissionScroll::kDirectionTag: return record.typeText;
    case BusinessCommissionScroll::kPriceTag: return record.priceText;
    case BusinessCommissionScroll::kEntrustTag: return record.entrustText;
    case BusinessCommissionScroll::kRemnantTag: return record.remnantText;
    default: return record.statusText;
    }
}

// Fresh rows show their lower line and status in the secondary colour.
int skinColourOf(int tag)
{
    return tag == BusinessCommissionScroll::kContractTag || tag == BusinessCommissionScroll::kDirectionTag ||
                   tag == BusinessCommissionScroll::kEntrustTag
               ? kTextSkinColour
               : kSubTextSkinColour;
}

// buildRows returns a reference, so the empty result needs storage that outlives the call.
const BusinessCommissionManager::Rows& noRows()
{
    static const BusinessCommissionManager::Rows none;
    return none;
}

}  // namespace

BusinessCommissionScroll::BusinessCommissionScroll()
{
    m_columnFontSizes.assign(kFontSizeCount, kFontSize * Quorvan::UIScale);
}

BusinessCommissionScroll* BusinessCommissionScroll::create(const Size& viewSize, unsigned rowHeight)
{
    return initList(new BusinessCommissionScroll(), viewSize, rowHeight);
}

const BusinessCommissionScroll::Rows& BusinessCommissionScroll::buildRows(int mode, bool force)
{
    // A list type without a manager gives an empty list instead of a null access.
    BusinessCommissionManager* orders = BusinessCommissionManager::getTypeInstance(m_listType);
    return orders != nullptr ? orders->buildShowList(mode, force) : noRows();
}

const char* BusinessCommissionScroll::pagingKey() const
{
    return BusinessCommissionManager::kMoreKey;
}

const BankOrderRecord* BusinessCommissionScroll::findOrder(const std::string& key)
{
    // The first hit wins, so a key held by both a current list and a date-range list yields the
    // current order.
    for (int type : {3, 2, 7, 6})
        if (const BankOrderRecord* record = BusinessCommissionManager::getTypeInstance(type)->findOrder(key))
            return record;
    return nullptr;
}

const BankOrderRecord* BusinessCommissionScroll::orderOf(const Node* button) const
{
    BusinessCommissionManager* orders = BusinessCommissionManager::getTypeInstance(m_listType);
    // The order is looked up by the row's key at each call and not stored with the button, so an
    // order that has left the list gives null. An empty key is never looked up.
    const std::string key = rowKeyOf(button);
    return orders != nullptr && !key.empty() ? orders->findOrder(key) : nullptr;
}

void BusinessCommissionScroll::updateRow(ScrollViewItem* row, const BankOrderRecord& record)
{
    Node* cells = row->getChildByTag(kCellContainerTag);
    const OrderRowCells::Geometry g = geometry(4, {16, 20, 36, 36}, 1);
    for (const Cell& cell : kOrderCells) {
        Label* label = OrderRowCells::ensureLabel(cells, cell, g, *this, SkinDataBase::getCurColor(skinColourOf(cell.tag)));
        OrderRowCells::setText(label, textOf(cell.tag, record));
    }
    // The direction has its own colour: businessDirection 1 counts as a rise, every other value as
    // a fall.
    if (Label* direction = OrderRowCells::labelOf(row, kDirectionTag))
        direction->setColor(riseOrFall(record.businessDirection == 1));
    // Only the current lists offer withdrawal, and only in status 3 or 4. An order with status 4
    // gets the button in list type 3, but not in type 7, which has date headers.
    const bool cancellable = !hasDateHeaders() && (record.status == 3 || record.status == 4);
    showCancelButton(row, cells, cancellable);
}

// The button is made at the row's first update, even if it is to stay hidden, and reused
// afterwards. Each call sets its visibility anew, so a row whose order changes state switches
// between status and button.
void BusinessCommissionScroll::showCancelButton(ScrollViewItem* row, Node* cells, bool shown)
{
    auto* button = dynamic_cast<LangLabelButton*>(cells->getChildByTag(kCancelTag));
    if (button == nullptr) {
        const float s = Quorvan::UIScale;
        button = LangLabelButton::createWithImages(kCancelKey, "", "", "", true, getColumnFontSize(kCancelFontIndex));
        // Returns before the status label is touched, so a row that got no button still shows its
        // status.
        if (button == nullptr)
            return;
        button->setButtonSize(Size(kCancelWidth * s, kCancelHeight * s));
        button->setAnchorPoint(Vec2(1, 0.5f));
        const Color3B& caption = SkinDataBase::getCurColor(kCaptionSkinColour);
        button->setTextColor(caption, caption);
        // The menu callback is read at the press, so one set after the button was made still takes
        // effect.
        button->clickCallback = [this](LangLabelButton* pressed) {
            if (m_menuCallback)
                m_menuCallback(pressed);
        };
        cells->addChild(button, 2, kCancelTag);
    }
    if (Node* status = cells->getChildByTag(kStatusTag))
        status->setVisible(!shown);
    if (!shown) {
        button->setVisible(false);
        button->setEventsEnabled(false);
        return;
    }
    const float s = Quorvan::UIScale;
    const float width = m_itemSize.width / 4;
    // The anchor is the middle of the right edge, so this places the button's right side. With an
    // item width of 400 and a scale of 1, x is 364 and the button spans 284 to 364.
    button->setPosition(4 * width - kCancelInset * s, row->getContentSize().height / 2);
    // The inner test covers a second callback that is cleared after the hover handler was set.
    if (m_secondCallback)
        button->hoverCallback = [this](LangLabelButton*) {
            if (m_secondCallback)
                m_secondCallback(this);
        };
    // Touches and hover count only where the list shows the button.
    button->setHitArea(this);
    button->setVisible(true);
    button->setEventsEnabled(true);
}

void BusinessCommissionScroll::applySkin()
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
        // The row's text is its order key. A row whose text finds no order has no cells to
        // recolour and is done here.
        const BankOrderRecord* record = findOrder(row->getText());
        if (record == nullptr)
            continue;
        for (const Cell& cell : kOrderCells)
            if (Label* label = OrderRowCells::labelOf(row, cell.tag))
                label->setColor(SkinDataBase::getCurColor(kTextSkinColour));
        // Has to follow the loop, which has just given the direction label the plain text colour.
        if (Label* direction = OrderRowCells::labelOf(row, kDirectionTag))
            direction->setColor(riseOrFall(record->businessDirection == 1));
    }
}
