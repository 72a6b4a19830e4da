/*
 * Serves rows of trading symbols to the scroll view base from whichever of three lists is current.
 * loadCodes fills the full list and setFilter the group's list, while shown picks one of them, so
 * the record count and the records agree. createRow builds a row with empty labels and lets
 * fillRow write the symbol into it. The lists hold plain pointers to symbols that this class does
 * not delete.
 */
#include "Classes/UIModule/Transaction/TransactionCodeView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kInset = 10;
constexpr int kRowSkinColour = 7;
constexpr int kTextSkinColour = 5;
constexpr int kSubTextSkinColour = 10;

}  // namespace

TransactionCodeView* TransactionCodeView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* list = new TransactionCodeView();
    if (!list->initWithViewSize(viewSize, rowHeight)) {
        delete list;
        return nullptr;
    }
    list->setItemSize(Size(float(rowHeight), float(rowHeight)));
    list->autorelease();
    return list;
}

void TransactionCodeView::loadCodes()
{
    m_fullList.clear();
    m_secondList.clear();
    m_filteredList.clear();
    // With the filter forgotten, setFilter fetches again even for the group that was set before
    // the reload.
    m_filter = nullptr;
    StockData::getInstance()->getTradableStocks(m_fullList, m_secondList);
}

void TransactionCodeView::setFilter(const StockGroup* group)
{
    // Groups are compared by address, so a group whose contents changed in place is not fetched
    // again.
    if (group == m_filter)
        return;
    m_filteredList.clear();
    m_filter = group;
    if (group != nullptr)
        StockData::getInstance()->getGroupSymbols(group->typeName, group->showName, "", m_filteredList);
}

const std::vector<StockInfo*>& TransactionCodeView::shown() const
{
    // The alternative list wins over a filter, which stays set and applies again once the
    // alternative list is off.
    if (m_altListShown)
        return m_altList;
    return m_filter != nullptr ? m_filteredList : m_fullList;
}

int TransactionCodeView::getRecordCount()
{
    return int(shown().size());
}

OrderScrollView::Records TransactionCodeView::getRecords()
{
    // This is the address of the current member vector: fetch it again after a change of filter or
    // alternative list, since another vector may then be current.
    return &shown();
}

ScrollViewItem* TransactionCodeView::createRow(int index, Records records)
{
    const auto* symbols = static_cast<const std::vector<StockInfo*>*>(records);
    if (symbols == nullptr || index < 0 || size_t(index) >= symbols->size())
        return nullptr;
    const float s = Quorvan::UIScale;
    ScrollViewItem* row = ScrollViewItem::createWithColor(m_itemSize, SkinDataBase::getCurColor(kRowSkinColour));
    if (row == nullptr)
        return nullptr;
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->useSkinHighlight();
    const float middle = m_itemSize.height / 2;
    createTextLabelAt("", kFontSize * s, SkinDataBase::getCurColor(kTextSkinColour), Vec2(kInset * s, middle),
                      Vec2(0, 0.5f), kCodeTag, row, 1);
    createTextLabelAt("", kFontSize * s, SkinDataBase::getCurColor(kSubTextSkinColour),
                      Vec2(m_itemSize.width - kInset * s, middle), Vec2(1, 0.5f), kNameTag, row, 1);
    addItem(row);
    // fillRow finds the labels by tag, so both must be in the row by now.
    fillRow(row, index, records);
    return row;
}

void TransactionCodeView::fillRow(ScrollViewItem* row, int index, Records records)
{
    const auto* symbols = static_cast<const std::vector<StockInfo*>*>(records);
    if (row == nullptr || symbols == nullptr || index < 0 || size_t(index) >= symbols->size())
        return;
    const StockInfo* symbol = (*symbols)[size_t(index)];
    row->setText(symbol->fullKey);
    row->setClickCallback(m_codeCallback);
    if (auto* code = dynamic_cast<Label*>(row->getChildByTag(kCodeTag)))
        code->setString(symbol->code);
    if (auto* name = dynamic_cast<Label*>(row->getChildByTag(kNameTag)))
        name->setString(symbol->shownName());
}
