/*
 * Lists the contracts in the bank's storage, with a row's texts copied straight from its record.
 * BusinessManager supplies the rows, updateRow writes the cells, and applySkin later recolours
 * them without needing the records. The same cell table drives both, so a column added there is
 * created and recoloured without further code but also needs its own case in textOf.
 */
#include "Classes/UIModule/Transaction/BusinessStorageScroll.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/BusinessDeal/BankStorageBook.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

using namespace engine;
using OrderRowCells::Cell;

namespace {

constexpr float kFontSize = 11;
constexpr int kFontSizeCount = 5;
constexpr int kTextSkinColour = 5;

const Cell kStorageCells[] = {
    {BusinessStorageScroll::kContractTag, 0, OrderRowCells::kMiddle, 1, false},
    {BusinessStorageScroll::kAvailableTag, 1, OrderRowCells::kMiddle, 2, false},
    {BusinessStorageScroll::kTotalTag, 2, OrderRowCells::kMiddle, 3, false},
    {BusinessStorageScroll::kValueTag, 3, OrderRowCells::kMiddle, 4, false},
};

// The reference points into the record and is valid only as long as the record is. A tag without a
// case of its own gets the market value, which is how kValueTag is served.
const std::string& textOf(int tag, const BankStorage& record)
{
    switch (tag) {
    case BusinessStorageScroll::kContractTag: return record.contractId;
    case BusinessStorageScroll::kAvailableTag: return record.availableText;
    case BusinessStorageScroll::kTotalTag: return record.totalText;
    default: return record.marketValueText;
    }
}

}  // namespace

BusinessStorageScroll::BusinessStorageScroll()
{
    m_columnFontSizes.assign(kFontSizeCount, kFontSize * Quorvan::UIScale);
}

BusinessStorageScroll* BusinessStorageScroll::create(const Size& viewSize, unsigned rowHeight)
{
    return initList(new BusinessStorageScroll(), viewSize, rowHeight);
}

const BusinessStorageScroll::Rows& BusinessStorageScroll::buildRows(int mode, bool force)
{
    return BusinessManager::getInstance()->buildStorageList(mode, force);
}

const char* BusinessStorageScroll::pagingKey() const
{
    return BankStorageBook::kMoreKey;
}

void BusinessStorageScroll::updateRow(ScrollViewItem* row, const BankStorage& record)
{
    Node* cells = row->getChildByTag(kCellContainerTag);
    const OrderRowCells::Geometry g = geometry(4, {16, 16, 16, 36}, 1);
    for (const Cell& cell : kStorageCells) {
        // The label is looked up or made on each update, so a row that is filled again keeps its
        // cells and only the texts change.
        Label* label = OrderRowCells::ensureLabel(cells, cell, g, *this, SkinDataBase::getCurColor(kTextSkinColour));
        OrderRowCells::setText(label, textOf(cell.tag, record));
    }
}

void BusinessStorageScroll::applySkin()
{
    MyScrollView::applySkin();
    if (m_items.empty())
        return;
    for (ScrollViewItem* row : m_items) {
        // The paging row shares the item type of the storage rows, so it has to be told apart by
        // its key.
        if (row->getItemType() != kItemType || row->getText() == BankStorageBook::kMoreKey)
            continue;
        reskinRow(row, true);
        for (const Cell& cell : kStorageCells)
            if (Label* label = OrderRowCells::labelOf(row, cell.tag))
                label->setColor(SkinDataBase::getCurColor(kTextSkinColour));
    }
}
