/*
 * Feeds the recycling list from UserNewsManager: count, height and content of a row are all looked
 * up by the same store index when the list asks. No bulletin is kept here, so after a change in
 * the store the rows are right only once reloadAll has run.
 */
#include "Classes/UIModule/Login/UserNewsScrollView.h"

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/UserNewsRecord.h"
#include "Classes/UIModule/Login/UserNewsManager.h"

using namespace engine;

namespace {

UserNewsRecord recordAt(int index)
{
    UserNewsRecord record;
    if (const UserNewsItem* item = UserNewsManager::getInstance()->getItemAt(index)) {
        record.kind = item->type;
        record.title = item->text2;
        record.content = item->text3;
    }
    return record;
}

}  // namespace

UserNewsScrollView* UserNewsScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* list = new UserNewsScrollView();
    // Not in the autorelease pool yet, so a list that fails to initialise is deleted directly.
    if (!list->initList(viewSize, rowHeight)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

int UserNewsScrollView::rowCount() { return UserNewsManager::getInstance()->getCount(); }

float UserNewsScrollView::rowHeight(int index) { return UserNewsManager::getInstance()->getHeightAt(index); }

ScrollViewItem* UserNewsScrollView::newRow(int index)
{
    if (index < 0 || index >= rowCount())
        return nullptr;
    // The row is asked for its index at the click, not at its making: a recycled row may hold
    // another bulletin by then. An index the store has no item for gives no callback.
    auto icon = [this](PanelButton* button) {
        auto* row = dynamic_cast<ScrollViewItem*>(button->getParent());
        const UserNewsItem* item =
            row != nullptr ? UserNewsManager::getInstance()->getItemAt(row->getUserValue()) : nullptr;
        if (item != nullptr && m_iconCallback)
            m_iconCallback(item->id);
    };
    return RowBuilder(this).addNewsItem(recordAt(index), icon, nullptr);
}

void UserNewsScrollView::bindRow(ScrollViewItem* row, int index)
{
    if (index < 0 || index >= rowCount())
        return;
    RowBuilder(this).fillNewsItem(row, recordAt(index));
}
