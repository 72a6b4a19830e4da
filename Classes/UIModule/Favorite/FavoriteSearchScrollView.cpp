/*
 * Shows search matches in a list whose rows are reused, each with a star that follows the
 * favourites store. UpdateList lends makeRow to fillRowsByIndex, which builds the missing rows and
 * passes every row it fills through updateRow, where the symbol's own content is set. The target
 * list name and the store together decide the star's colour, so a change to either shows only once
 * the star is updated again.
 */
#include "Classes/UIModule/Favorite/FavoriteSearchScrollView.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"

using namespace engine;
using namespace FavoriteWidgets;

FavoriteSearchScrollView* FavoriteSearchScrollView::create(const Size& viewSize, unsigned rowHeight,
                                                           const ButtonCallback& addButton)
{
    auto* view = new FavoriteSearchScrollView();
    if (!autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight)))
        return nullptr;
    // makeRow copies this callback into each row's button, so it must be set before the first
    // UpdateList.
    view->m_addButton = addButton;
    view->setItemSize(Size(float(rowHeight), float(rowHeight)));
    view->m_delegate = view;
    return view;
}

void FavoriteSearchScrollView::UpdateList()
{
    fillRowsByIndex(*this, [this](StockInfo* symbol) { return makeRow(symbol); });
}

ScrollViewItem* FavoriteSearchScrollView::makeRow(StockInfo* symbol)
{
    const Size size = getItemSize();
    ScrollViewItem* row = plainRow(size, 0.5f, kRowItemType);
    if (row == nullptr)
        return nullptr;
    row->setHoverHighlight(false);
    // Both labels are placed at half the row's height: anchor y 0 stands the name above that line,
    // anchor y 1 hangs the code below it.
    addLabel(row, "name", symbol->shownName(), scaled(kFontSize), 0, 0, scaled(20), size.height / 2, 5);
    if (Node* code = addLabel(row, "code", symbol->code, scaled(11), 0, 1, scaled(20), size.height / 2, 5))
        code->setOpacity(200);
    if (PanelButton* add = PanelButton::create("chart_add_favorite.png", "chart_add_favorite.png")) {
        add->setAnchorPoint(Vec2(1, 0.5f));
        add->setPosition(size.width - scaled(20), size.height / 2);
        add->setHitArea(this);
        add->clickCallback = m_addButton;
        row->addChild(add, 3, "addFavorite");
    }
    return row;
}

void FavoriteSearchScrollView::updateRow(ScrollViewItem* row, StockInfo* symbol)
{
    if (row == nullptr || symbol == nullptr)
        return;
    // A reused row can still carry hover state and running actions from its previous symbol.
    row->clearHover();
    row->stopAllActions();
    row->setItemData(symbol);
    row->setText(symbol->fullKey);
    StockInfo::setLabelText(row->getChildByName("name"), symbol->shownName());
    StockInfo::setLabelText(row->getChildByName("code"), symbol->code);
    updateAddButton(symbol, row);
}

bool FavoriteSearchScrollView::isInTargetList(const StockInfo* symbol) const
{
    // A list type's name asks about the favourites as a whole, whichever type it is; any other
    // name is taken as a group.
    const FavoritesData* favorites = FavoritesData::getInstance();
    return FavoritesData::isTypeName(m_listName) ? favorites->isFavorite(symbol)
                                                 : favorites->isInGroup(m_listName, symbol);
}

void FavoriteSearchScrollView::updateAddButton(StockInfo* symbol, ScrollViewItem* row)
{
    auto* add = row != nullptr ? dynamic_cast<PanelButton*>(row->getChildByName("addFavorite")) : nullptr;
    if (add == nullptr || symbol == nullptr)
        return;
    // The rows share one click callback, so this user data ties the button to its symbol and must
    // change when the row is reused.
    add->setUserData(symbol);
    add->setImageColor(skinColour(isInTargetList(symbol) ? kMarkSlot : 10));
}

void FavoriteSearchScrollView::applySkin()
{
    MyScrollView::applySkin();
    for (ScrollViewItem* row : getItems()) {
        row->setColor(skinColour(7));
        for (const char* name : {"name", "code"}) {
            if (Node* label = row->getChildByName(name))
                label->setColor(skinColour(5));
        }
        // The cast relies on updateRow having stored a StockInfo as the item data.
        updateAddButton(static_cast<StockInfo*>(row->getItemData()), row);
    }
}
