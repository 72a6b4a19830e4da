/*
 * Keeps an editable list of symbols whose state lives in the vector from getSymbols() and in the
 * set m_selected, while the rows are views that can be re-filled. makeRow builds a row's widgets
 * and updateRow binds a symbol to them; a clicked button finds its symbol through its user data,
 * the row, and then the row's item data. Clicks change the vector or the set first and redraw
 * afterwards, with setRing for ticks and reloadList for the order. Ticks, select-all and deletion
 * also report through m_selectionChanged.
 */
#include "Classes/UIModule/Favorite/FavoriteManagerScrollView.h"

#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;
using namespace FavoriteWidgets;

namespace {

constexpr int kNameLength = 22;
const char* const kTicked = "ring_sel.png";
const char* const kUnticked = "ring_nor.png";

// Null for a null node, for a node that is no row and for a row without item data, so callers need
// a single check. The item data is untyped; the cast holds because updateRow stores a StockInfo
// there.
StockInfo* symbolOf(Node* node)
{
    auto* row = dynamic_cast<ScrollViewItem*>(node);
    return row != nullptr ? static_cast<StockInfo*>(row->getItemData()) : nullptr;
}

// The row that a row button belongs to.
ScrollViewItem* rowOf(PanelButton* button)
{
    return button != nullptr ? static_cast<ScrollViewItem*>(button->getUserData()) : nullptr;
}

}  // namespace

FavoriteManagerScrollView* FavoriteManagerScrollView::create(const Size& viewSize, unsigned rowHeight,
                                                             const std::function<void()>& selectionChanged)
{
    auto* view = new FavoriteManagerScrollView();
    if (!autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight)))
        return nullptr;
    view->m_selectionChanged = selectionChanged;
    view->setItemSize(Size(float(rowHeight), float(rowHeight)));
    view->m_delegate = view;
    return view;
}

void FavoriteManagerScrollView::UpdateList()
{
    fillRowsByIndex(*this, [this](StockInfo* symbol) { return makeRow(symbol); });
}

// Builds the widgets but does not bind the symbol: the item data stays unset and the ring starts
// unticked, so updateRow has to follow before the row's buttons can find their symbol. The buttons
// keep the row as a plain pointer, which works because they are its children.
ScrollViewItem* FavoriteManagerScrollView::makeRow(StockInfo* symbol)
{
    const Size size = getItemSize();
    ScrollViewItem* row = plainRow(size, 0.5f, kRowItemType);
    if (row == nullptr)
        return nullptr;
    row->setHoverHighlight(false);
    if (PanelButton* ring = PanelButton::create(kUnticked, kUnticked)) {
        ring->setAnchorPoint(Vec2(0, 0.5f));
        ring->setPosition(scaled(20), size.height / 2);
        ring->setImageColor(skinColour(kMarkSlot));
        ring->setUserData(row);
        ring->setHitArea(this);
        ring->clickCallback = [this](PanelButton* button) { onSelectClicked(button); };
        row->addChild(ring, 3, "select");
    }
    addLabel(row, "name", BinaryReader::CutUtf8String(symbol->shownName(), kNameLength), scaled(kFontSize), 0, 0,
             scaled(50), size.height / 2, 5);
    if (Node* code = addLabel(row, "code", symbol->code, scaled(11), 0, 1, scaled(50), size.height / 2, 10))
        code->setOpacity(180);
    if (PanelButton* top = PanelButton::create("moveTop_sel.png", "moveTop_sel.png")) {
        top->setAnchorPoint(Vec2(0.5f, 0.5f));
        top->setPosition(size.width * 0.7f, size.height / 2);
        top->setNormalImageColor(skinColour(5));
        top->setSelectedImageColor(skinColour(10));
        top->setUserData(row);
        top->setHitArea(this);
        top->clickCallback = [this](PanelButton* button) { onPlaceTopClicked(button); };
        row->addChild(top, 3, "placetop");
    }
    return row;
}

void FavoriteManagerScrollView::updateRow(ScrollViewItem* row, StockInfo* symbol)
{
    if (row == nullptr || symbol == nullptr)
        return;
    row->clearHover();
    row->stopAllActions();
    row->setItemData(symbol);
    row->setText(symbol->fullKey);
    // Has to follow setItemData: setRing reads the symbol back from the row and would otherwise
    // show the tick of the symbol that had the row before.
    setRing(row);
    StockInfo::setLabelText(row->getChildByName("name"), BinaryReader::CutUtf8String(symbol->shownName(), kNameLength));
    StockInfo::setLabelText(row->getChildByName("code"), symbol->code);
    // A row filled during edit mode gets its drag handle here; one that already has it is left
    // alone by addEditButtons.
    if (isEditing())
        addEditButtons(row, false);
}

void FavoriteManagerScrollView::setRing(ScrollViewItem* row)
{
    auto* ring = dynamic_cast<PanelButton*>(row->getChildByName("select"));
    if (ring == nullptr)
        return;
    // Both button states get the same image, so pressing the ring does not make it look ticked
    // before the selection has changed.
    const char* image = isSelected(symbolOf(row)) ? kTicked : kUnticked;
    ring->setNormalImage(image);
    ring->setSelectedImage(image);
}

// ---- edit mode

void FavoriteManagerScrollView::exitEditMode(bool restoreButtons)
{
    // Past the symbol list's own: its positions are the applied edit's.
    MyScrollView::exitEditMode(restoreButtons);
}

// The tag serves as the mark that a handle exists, which makes repeated calls harmless and lets
// removeEditButtons and applySkin find it.
void FavoriteManagerScrollView::addEditButtons(ScrollViewItem* row, bool)
{
    if (row == nullptr || row->getChildByTag(RowTag::MoveButton) != nullptr)
        return;
    Sprite* move = Sprite::createWithSpriteFrameName("btnMove.png");
    if (move == nullptr)
        return;
    const Size& size = row->getContentSize();
    move->setAnchorPoint(Vec2(1, 0.5f));
    move->setPosition(size.width - scaled(22), size.height / 2);
    move->setColor(skinColour(5));
    move->setName("move");
    row->addChild(move, 3, RowTag::MoveButton);
}

void FavoriteManagerScrollView::removeEditButtons(ScrollViewItem* row, bool)
{
    if (row != nullptr)
        row->removeChildByTag(RowTag::MoveButton);
}

ScrollViewItem* FavoriteManagerScrollView::makeDraggedCopy(ScrollViewItem* pressed)
{
    StockInfo* symbol = symbolOf(pressed);
    ScrollViewItem* copy = symbol != nullptr ? makeRow(symbol) : nullptr;
    if (copy == nullptr)
        return nullptr;
    // The copy is a new row without a symbol; this gives it the same text, ring and handle as the
    // pressed one.
    updateRow(copy, symbol);
    m_container->addChild(copy);
    return copy;
}

// ---- selection and order

void FavoriteManagerScrollView::onSelectClicked(PanelButton* ring)
{
    playEffectIfEnabled(kHoverSound);
    ScrollViewItem* row = rowOf(ring);
    const StockInfo* symbol = symbolOf(row);
    if (symbol == nullptr)
        return;
    // erase returns the number removed, so 0 means the symbol was not selected and is added now.
    if (!m_selected.erase(symbol))
        m_selected.insert(symbol);
    setRing(row);
    if (m_selectionChanged)
        m_selectionChanged();
}

void FavoriteManagerScrollView::toggleSelectAll()
{
    m_selected.clear();
    // The choice follows m_selectAllState and not the ticks: at 0 the whole list is selected, at 1
    // the set stays empty, and then the state flips.
    if (m_selectAllState == 0)
        m_selected.insert(getSymbols().begin(), getSymbols().end());
    m_selectAllState = m_selectAllState == 0 ? 1 : 0;
    refreshSelectRings();
    if (m_selectionChanged)
        m_selectionChanged();
}

void FavoriteManagerScrollView::deleteSelected()
{
    std::vector<StockInfo*>& symbols = getSymbols();
    // Takes the pointers out of the list and keeps the order of the rest; the symbols themselves
    // are not destroyed. The selection is cleared afterwards because the predicate reads it.
    symbols.erase(std::remove_if(symbols.begin(), symbols.end(), [this](StockInfo* s) { return isSelected(s); }),
                  symbols.end());
    m_selected.clear();
    reloadList();
    if (m_selectionChanged)
        m_selectionChanged();
}

int FavoriteManagerScrollView::getSelectedCount() const
{
    // Counts the listed symbols that are selected instead of taking the size of the set, so a
    // selected symbol that is no longer listed does not count. The cast is needed because
    // getSymbols() is not const.
    const std::vector<StockInfo*>& symbols = const_cast<FavoriteManagerScrollView*>(this)->getSymbols();
    return int(std::count_if(symbols.begin(), symbols.end(), [this](StockInfo* s) { return isSelected(s); }));
}

// Unlike a click or select-all, this does not call m_selectionChanged; the caller updates what
// depends on the count.
void FavoriteManagerScrollView::clearSelection()
{
    m_selected.clear();
    m_selectAllState = 0;
    refreshSelectRings();
}

void FavoriteManagerScrollView::refreshSelectRings()
{
    for (ScrollViewItem* row : getItems())
        setRing(row);
}

void FavoriteManagerScrollView::onPlaceTopClicked(PanelButton* button)
{
    playEffectIfEnabled(kHoverSound);
    StockInfo* symbol = symbolOf(rowOf(button));
    std::vector<StockInfo*>& symbols = getSymbols();
    const auto found = std::find(symbols.begin(), symbols.end(), symbol);
    if (found == symbols.end())
        return;
    // Moves one symbol to the front and shifts those before it down by one: A B C D with C clicked
    // becomes C A B D. For the first symbol the range has one element and nothing moves.
    std::rotate(symbols.begin(), found, found + 1);
    reloadList();
}

void FavoriteManagerScrollView::applySkin()
{
    MyScrollView::applySkin();
    for (ScrollViewItem* row : getItems()) {
        row->setColor(skinColour(7));
        if (Node* name = row->getChildByName("name"))
            name->setColor(skinColour(5));
        if (Node* code = row->getChildByName("code"))
            code->setColor(skinColour(10));
        // The handle exists in edit mode alone, hence the check.
        if (Node* move = row->getChildByTag(RowTag::MoveButton))
            move->setColor(skinColour(5));
        if (auto* top = dynamic_cast<PanelButton*>(row->getChildByName("placetop"))) {
            top->setNormalImageColor(skinColour(5));
            top->setSelectedImageColor(skinColour(10));
        }
    }
}
