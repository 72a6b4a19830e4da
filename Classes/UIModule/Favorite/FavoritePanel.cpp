/*
 * Shows one watch list at a time under a strip of tabs made from the list types and the groups.
 * selectTab loads the chosen list into m_shownSymbols in its stored order; showList sorts a copy,
 * reuses the rows it has and binds their cells to the symbols' quotes. The popups are made on
 * first use; the add, edit and group editor popups switch the lists off while open, and their
 * callbacks switch them on again. Edits go to FavoritesData, whose change listener leads back to
 * rebuildTabs or refillCurrentList. initPanel creates the widgets before setPanelSize lays them
 * out.
 */
#include "Classes/UIModule/Favorite/FavoritePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/ShowStockNodeEx.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/Favorite/FavoriteAddPanel.h"
#include "Classes/UIModule/Favorite/FavoriteEditPanel.h"
#include "Classes/UIModule/Favorite/FavoriteGroupEditPanel.h"
#include "Classes/UIModule/Favorite/FavoriteGroupPanel.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <set>

using namespace engine;
using namespace FavoriteWidgets;

namespace {

// Lengths here are unscaled and go through scaled() where they are used; the z orders and the name
// length are used as they are.
constexpr float kRowHeight = 60;
constexpr float kTabLength = 50;
constexpr float kGroupPanelHeight = 300;
constexpr int kNameLength = 12;
constexpr int kPopupZOrder = 10;
constexpr int kGroupEditZOrder = 3;
constexpr int kEmptyAddZOrder = 2;
constexpr int kOverlayZOrder = 3;
const char* const kNoQuote = "---";

// The item data is untyped, and the cast relies on fillRow having stored a StockInfo. A row that
// has not been filled must not be taken for one with a symbol.
StockInfo* symbolOf(ScrollViewItem* row)
{
    return row != nullptr ? static_cast<StockInfo*>(row->getItemData()) : nullptr;
}

// The text of the row's label.
void setText(Node* node, const std::string& text)
{
    if (auto* label = dynamic_cast<Label*>(node))
        label->setString(text);
}

}  // namespace

FavoritePanel* FavoritePanel::create(const Color3B& colour, int width, int height, bool widthClamping)
{
    auto* panel = new FavoritePanel();
    return autoreleasedIf(panel, panel->initPanel(colour, width, height, widthClamping));
}

// Sets the hook through which the world makes this panel as a WatchList. The size is cut to whole
// numbers, and the panel is created with width clamping on.
void FavoritePanel::install()
{
    // The mini window's panel leaves the main window, and with it the
    // clamping to the main window's width.
    WorldNeighbours::favoritePanel = [](const Color3B& colour, const Size& size) -> WatchList* {
        return create(colour, int(size.width), int(size.height), true);
    };
}

FavoritePanel::~FavoritePanel()
{
    // Both listeners capture this and would call into a destroyed panel if they stayed registered.
    // Each is checked because initPanel can fail before it registers them, and the director may be
    // gone already.
    if (m_listenerId >= 0)
        FavoritesData::getInstance()->removeChangeListener(m_listenerId);
    if (m_languageListener != nullptr)
        if (DirectorServices* director = getDirectorServices())
            director->getEventDispatcher()->removeEventListener(m_languageListener);
}

bool FavoritePanel::initPanel(const Color3B& colour, int width, int height, bool widthClamping)
{
    const float w = float(width);
    const float h = float(height);
    if (!initDockedPanel(colour, w, h, true))
        return false;
    m_widthClamping = widthClamping;
    // The panel starts hidden. The call names the base class on purpose: this class's onHide uses
    // m_rowList, which does not exist yet.
    CPanelBase::onHide();
    addOverlay();

    m_tabStrip = MyScrollView::create(Size(w - scaled(kTabLength), scaled(kBandHeight)), unsigned(scaled(kTabLength)));
    if (m_tabStrip == nullptr)
        return false;
    m_tabStrip->setDirection(MyScrollView::Direction::HORIZONTAL);
    m_tabStrip->setAnchorPoint(Vec2(0, 0));
    addChild(m_tabStrip, kOverlayZOrder);

    m_emptyAddButton = PanelButton::create("addFavorite.png", "addFavorite.png");
    LangLabelTTF* emptyCaption = LangLabelTTF::create("addFavorite", Quorvan::MainFontFile, scaled(kFontSize));
    if (m_emptyAddButton == nullptr || emptyCaption == nullptr)
        return false;
    m_emptyAddButton->clickCallback = [this](PanelButton*) { showAddPanel(); };
    m_emptyAddButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_emptyAddButton->setVisible(false);
    emptyCaption->setAnchorPoint(Vec2(0.5f, 1));
    emptyCaption->setPosition(m_emptyAddButton->getContentSize().width / 2, -scaled(10));
    m_emptyAddButton->addChild(emptyCaption, 2, "name");
    addChild(m_emptyAddButton, kEmptyAddZOrder);

    m_dimLayer = plainSprite(Size(w, h - scaled(kBandHeight)), 7);
    if (m_dimLayer == nullptr)
        return false;
    m_dimLayer->setColor(Color3B::BLACK);
    m_dimLayer->setOpacity(60);
    m_dimLayer->setVisible(false);
    addChild(m_dimLayer, kEmptyAddZOrder);

    m_headerBar = plainSprite(Size(w, scaled(kBandHeight)), 7);
    if (m_headerBar == nullptr)
        return false;
    m_headerBar->setAnchorPoint(Vec2(0, 1));
    addChild(m_headerBar);

    // The index decides the place and is relied on elsewhere: 0 lies under the tabs, 1 under the
    // column headers, 2 above the bottom buttons, and 3 is the upright line between those buttons.
    // showList hides 2 and 3 along with the buttons, and setPanelSize positions them by the same
    // numbers.
    for (int i = 0; i < 4; ++i) {
        Sprite* line = plainSprite(i < 3 ? Size(w, scaled(1)) : Size(scaled(1), scaled(kBandHeight)), 11);
        if (line == nullptr)
            return false;
        addChild(line, kOverlayZOrder);
        m_separators.push_back(line);
    }

    m_nameHeader = LangLabelTTF::create("quoteName", Quorvan::MainFontFile, scaled(kFontSize));
    if (m_nameHeader == nullptr)
        return false;
    m_nameHeader->setAnchorPoint(Vec2(0, 0.5f));
    m_nameHeader->setPosition(scaled(22), scaled(kBandHeight / 2));
    m_headerBar->addChild(m_nameHeader, 1, "name");
    m_priceHeader = addSortHeader("LatestPrice", kPriceHeaderTag);
    m_percentHeader = addSortHeader("quoteRiseFallPercent", kPercentHeaderTag);
    if (m_priceHeader == nullptr || m_percentHeader == nullptr)
        return false;

    // Three bands are taken off the height: the tabs, the column headers and the bottom buttons.
    m_rowList = MyScrollView::create(Size(w, h - 3 * scaled(kBandHeight)), unsigned(scaled(kRowHeight)));
    if (m_rowList == nullptr)
        return false;
    m_rowList->setDirection(MyScrollView::Direction::VERTICAL);
    m_rowList->setItemSize(Size(w, scaled(kRowHeight)));
    m_rowList->createScrollBar("slider.png", Size(scaled(4), scaled(35)));
    m_rowList->setScrollBarWanted(false);
    m_rowList->setAnchorPoint(Vec2(0, 0));

    m_groupButton = PanelButton::createWithFiles("open_arrow.png", "open_arrow.png", Color3B::WHITE,
                                                 Size(scaled(kTabLength), scaled(30)));
    if (m_groupButton == nullptr)
        return false;
    m_groupButton->setImagePositionRatio(0.5f, 0.5f);
    m_groupButton->setAnchorPoint(Vec2(1, 0.5f));
    m_groupButton->clickCallback = [this](PanelButton* button) { toggleGroupPanel(button); };
    addChild(m_groupButton, kEmptyAddZOrder);

    const Size buttonSize(w / 2, scaled(kBandHeight));
    m_addButton = bottomButton(buttonSize, 1, "addFavorite", [this](PanelButton*) { showAddPanel(); });
    m_editButton = bottomButton(buttonSize, 1, "favSort", [this](PanelButton*) { showEditPanel(); });
    if (m_addButton == nullptr || m_editButton == nullptr)
        return false;
    addChild(m_addButton);
    addChild(m_editButton);

    // Registered once the widgets exist, since a change leads to showList, which uses the buttons,
    // separators and row list without checking them.
    m_listenerId = FavoritesData::getInstance()->addChangeListener([this](int kind) { onFavoritesChanged(kind); });
    applySkin();
    addChild(m_rowList);
    if (DirectorServices* director = getDirectorServices())
        m_languageListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "setLanguage", [this](EventCustom*) { onLanguageChanged(); });
    // Comes last because the layout touches nearly every widget made above; until then most of
    // them have no position.
    setPanelSize(w, h);
    return true;
}

// Needs m_headerBar, which becomes the parent. The tag tells onSortHeaderClicked which column was
// clicked, and the names "up" and "down" are how placeArrows, arrowsWidth and updateSortArrows
// find the arrows.
LangLabelButton* FavoritePanel::addSortHeader(const std::string& key, int tag)
{
    LangLabelButton* header = LangLabelButton::create(key, scaled(kFontSize), false, true);
    if (header == nullptr)
        return nullptr;
    header->setTag(tag);
    header->setAnchorPoint(Vec2(1, 0.5f));
    header->clickCallback = [this](LangLabelButton* button) { onSortHeaderClicked(button); };
    const char* arrows[][2] = {{"up", "expand_arrow.png"}, {"down", "open_arrow.png"}};
    for (const auto& [name, frame] : arrows) {
        Sprite* arrow = Sprite::createWithSpriteFrameName(frame);
        if (arrow == nullptr)
            return nullptr;
        header->addChild(arrow, 1, name);
    }
    m_headerBar->addChild(header, 1);
    placeArrows(header);
    return header;
}

void FavoritePanel::placeHeaders()
{
    const float width = getContentSize().width;
    const float y = m_headerBar->getContentSize().height / 2;
    // Both headers are anchored at their right edge, so these x values are right edges. At a scale
    // of 1 and a width of 400 the percent header ends at 370 and the price header at 290, as long
    // as the percent caption, the gap and the price arrows take no more than 80 together. Beyond
    // that the price header moves left by the excess.
    m_percentHeader->setPosition(width - scaled(30), y);
    // Over the price column, unless a long percent caption (a language, a
    // scale) needs the room: then left of it, arrows and all.
    const float percentLeft = m_percentHeader->getPositionX() - m_percentHeader->getContentSize().width;
    const float clear = percentLeft - scaled(kHeaderGap) - arrowsWidth(m_priceHeader);
    m_priceHeader->setPosition(std::min(width - scaled(110), clear), y);
}

// Measures how far the arrows reach past the caption's right edge, from their bounding boxes in
// the header's own coordinates. The result is 0 when there are no arrows or they do not stick out,
// so placeHeaders can subtract it as it is.
float FavoritePanel::arrowsWidth(LangLabelButton* header) const
{
    float width = 0;
    for (const char* name : {"up", "down"})
        if (Node* arrow = header->getChildByName(name))
            width = std::max(width, arrow->getBoundingBox().getMaxX() - header->getContentSize().width);
    return width;
}

void FavoritePanel::placeArrows(LangLabelButton* header)
{
    // One above the other, just right of the caption.
    const Size& size = header->getContentSize();
    if (Node* up = header->getChildByName("up")) {
        // The downward pointer turned over, its corner at the same place.
        up->setRotation(180);
        // The sprite turns about its anchor, so its top right corner becomes the bottom left one.
        // The arrow therefore extends up and to the right from this point, while the other one
        // extends down and to the right.
        up->setAnchorPoint(Vec2(1, 1));
        up->setPosition(size.width + scaled(2), size.height / 2 + scaled(1));
    }
    if (Node* down = header->getChildByName("down")) {
        down->setAnchorPoint(Vec2(0, 1));
        down->setPosition(size.width + scaled(2), size.height / 2 - scaled(1));
    }
}

// ---- showing

void FavoritePanel::onShow()
{
    LeftPanelBase::onShow();
    setListsOn(true);
    // The strip is empty on the first showing and after a language change that came while the
    // panel was out of the scene. Otherwise the tabs and the chosen list are kept.
    if (m_tabStrip->getItems().empty())
        rebuildTabs();
    if (SessionMgr* usage = SessionMgr::getInstance())
        usage->addFuncEvent("zixuan");
}

void FavoritePanel::onHide()
{
    CPanelBase::onHide();
    m_rowList->setTouchEnabled(false);
    m_rowList->setMouseEnabled(false);
    m_rowList->setVisible(false);
    // An edit under way is dropped: no callback runs.
    if (m_addPanel != nullptr)
        m_addPanel->hidePanel();
    if (m_editPanel != nullptr)
        m_editPanel->hidePanel();
    if (m_groupPanel != nullptr && m_groupPanel->isVisible())
        m_groupPanel->hidePanel();
}

// Input and visibility go together so that the lists neither show nor react under a covering
// popup. Whoever passes false must make sure that a later callback passes true.
void FavoritePanel::setListsOn(bool on)
{
    for (MyScrollView* list : {m_tabStrip, m_rowList}) {
        list->setTouchEnabled(on);
        list->setMouseEnabled(on);
        list->setVisible(on);
    }
}

void FavoritePanel::clearList()
{
    // The tabs are dropped here, so the pointer to the current one has to go as well. Clearing the
    // name keeps selectTab from taking the first new tab for the one already shown.
    m_tabStrip->refreshView();
    m_currentTab = nullptr;
    m_currentName.clear();
}

// ---- tabs

void FavoritePanel::rebuildTabs()
{
    clearList();
    std::vector<std::string> names;
    FavoritesData::getTypeNames(names);
    const std::vector<std::string>& groups = FavoritesData::getInstance()->getGroupNames();
    names.insert(names.end(), groups.begin(), groups.end());
    for (const std::string& name : names) {
        ScrollViewItem* tab = RowBuilder(m_tabStrip).addNameItem(
            FavoritesData::listCaption(name), [this](ScrollViewItem* clicked) { selectTab(clicked); }, 0,
            skinColour(7));
        if (tab == nullptr)
            continue;
        // The tab shows a translated caption but carries the list's own name, which selectTab and
        // selectListByName compare, so a change of language does not affect the lookup.
        tab->setText(name);
        if (Sprite* underline = plainSprite(Size(tab->getContentSize().width - scaled(16), scaled(2)), kMarkSlot)) {
            underline->setAnchorPoint(Vec2(0.5f, 0.5f));
            underline->setPosition(tab->getContentSize().width / 2, scaled(8));
            underline->setVisible(false);
            tab->addChild(underline, 6, "underline");
        }
    }
    m_tabStrip->relayout(false);
    m_tabStrip->setContentOffset(Vec2::ZERO, false);
    if (!m_tabStrip->getItems().empty())
        selectTab(m_tabStrip->getItems().front());
}

void FavoritePanel::setTabLook(ScrollViewItem* tab, bool current)
{
    if (Node* underline = tab->getChildByName("underline"))
        underline->setVisible(current);
    if (Node* name = tab->getChildByName("name"))
        name->setColor(skinColour(current ? kMarkSlot : 5));
}

void FavoritePanel::selectTab(ScrollViewItem* tab)
{
    // Choosing the list already shown does nothing. To force a reload, m_currentName has to be
    // cleared first, as refillCurrentList does.
    if (tab == nullptr || tab->getText() == m_currentName)
        return;
    // The old tab loses its mark before the new one gets it. In a forced reload both are the same
    // tab, and this order leaves it marked.
    if (m_currentTab != nullptr)
        setTabLook(m_currentTab, false);
    setTabLook(tab, true);
    m_currentTab = tab;
    m_currentName = tab->getText();
    FavoritesData* favorites = FavoritesData::getInstance();
    // A name that is neither a type nor a known group leaves the vector empty, and showList then
    // offers the add button.
    m_shownSymbols.clear();
    if (FavoritesData::isTypeName(m_currentName))
        favorites->getStocksByType(m_currentName, m_shownSymbols);
    else if (favorites->groupOrTypeExists(m_currentName))
        m_shownSymbols = favorites->getGroupStocks(m_currentName);
    // The symbols are in place before quotes are requested, because getShowCodes reads them from
    // m_shownSymbols.
    showList(m_shownSymbols);
    if (WorldScene::exists())
        WorldScene::getInstance()->requestPanelQuotes();
}

// A name without a tab leaves the present selection as it is.
void FavoritePanel::selectListByName(const std::string& name)
{
    for (ScrollViewItem* tab : m_tabStrip->getItems()) {
        if (tab->getText() == name) {
            selectTab(tab);
            return;
        }
    }
}

void FavoritePanel::scrollTabsToEnd()
{
    // The lowest offset of the horizontal strip moves its content furthest left, which brings the
    // last tab into view.
    m_tabStrip->setContentOffset(m_tabStrip->minContainerOffset(), false);
}

void FavoritePanel::setDimVisible(bool visible) { m_dimLayer->setVisible(visible); }

// Appends to what the vector already holds, in the stored order of the list and not in the sorted
// order of the rows.
void FavoritePanel::getShowCodes(std::vector<std::string>& codes) const
{
    for (const StockInfo* symbol : m_shownSymbols)
        codes.push_back(symbol->fullKey);
}

void FavoritePanel::onFavoritesChanged(int kind)
{
    // A change of group names can add, remove or rename tabs, so the strip is built anew and its
    // first list selected. A change of members just reloads the shown list, and other kinds are
    // ignored.
    if (kind == FavoritesData::KindGroupNames)
        rebuildTabs();
    else if (kind == FavoritesData::KindFavorites || kind == FavoritesData::KindGroupMembers)
        refillCurrentList();
}

void FavoritePanel::refillCurrentList()
{
    // The name is copied because clearing the member is what gets past the check in selectTab. If
    // no tab has that name any more, m_currentName stays empty.
    const std::string name = m_currentName;
    m_currentName.clear();
    selectListByName(name);
}

// ---- rows and sorting

void FavoritePanel::showList(const std::vector<StockInfo*>& symbols)
{
    const bool empty = symbols.empty();
    m_emptyAddButton->setVisible(empty);
    m_addButton->setVisible(!empty);
    m_editButton->setVisible(!empty);
    m_separators[2]->setVisible(!empty);
    m_separators[3]->setVisible(!empty);
    if (empty) {
        m_rowList->refreshView();
        return;
    }
    // Sorting works on a copy, so m_shownSymbols keeps the stored order, which is what the
    // unsorted state returns to and what the edit popup receives.
    std::vector<StockInfo*> rows = symbols;
    const auto byPrice = [](const StockInfo* a, const StockInfo* b) { return a->quote.last < b->quote.last; };
    const auto byPercent = [](const StockInfo* a, const StockInfo* b) {
        return a->quote.changePercent < b->quote.changePercent;
    };
    // Index 1 means descending and 0 ascending. Descending swaps the arguments instead of
    // reversing the result, so equal values stay in list order: A 5, B 9, C 5 gives B, A, C.
    if (m_priceSort[1])
        std::stable_sort(rows.begin(), rows.end(), [&](auto* a, auto* b) { return byPrice(b, a); });
    else if (m_priceSort[0])
        std::stable_sort(rows.begin(), rows.end(), byPrice);
    else if (m_percentSort[1])
        std::stable_sort(rows.begin(), rows.end(), [&](auto* a, auto* b) { return byPercent(b, a); });
    else if (m_percentSort[0])
        std::stable_sort(rows.begin(), rows.end(), byPercent);

    // A copy, since addItem and removeItem change the list while the loops run. Rows are reused by
    // position: with 5 kept rows and 3 symbols, rows 0 to 2 are re-filled and 3 and 4 removed.
    const std::vector<ScrollViewItem*> kept = m_rowList->getItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        ScrollViewItem* row = i < kept.size() ? kept[i] : nullptr;
        if (row == nullptr) {
            row = makeRow(rows[i]);
            if (row == nullptr)
                break;
            m_rowList->addItem(row);
        } else if (StockInfo* previous = symbolOf(row)) {
            // The earlier symbol's quotes must not reach the row any more.
            previous->removeShowNode(row->getChildByTag(RowTag::QuotePrice));
        }
        fillRow(row, rows[i]);
    }
    // Surplus rows are unbound from their symbols before they go, as a symbol would otherwise keep
    // a label that is no longer in the list.
    for (size_t i = rows.size(); i < kept.size(); ++i) {
        if (StockInfo* previous = symbolOf(kept[i]))
            previous->removeShowNode(kept[i]->getChildByTag(RowTag::QuotePrice));
        m_rowList->removeItem(kept[i]);
    }
    m_rowList->relayout(false);
    // For the vertical list the lowest offset shows the top, so a new list or a new sort order
    // starts at its first row.
    m_rowList->setContentOffset(Vec2(0, m_rowList->minContainerOffset().y), false);
}

// Creates the cells with placeholders for the quotes and leaves the binding to fillRow. The name
// is anchored at its bottom and the code at its top, both at height 30 of 60, so they sit above
// and below the middle. The tag on the price label is how showList finds it again to unbind it.
ScrollViewItem* FavoritePanel::makeRow(StockInfo* symbol)
{
    const float w = getContentSize().width;
    const float h = scaled(kRowHeight);
    ScrollViewItem* row = plainRow(Size(w, h), 1, kRowItemType);
    if (row == nullptr)
        return nullptr;
    row->useSkinHighlight();
    row->setClickCallback([this](ScrollViewItem* clicked) { onRowClicked(clicked); });
    addLabel(row, "name", symbol->shownName(), scaled(kFontSize), 0, 0, scaled(22), scaled(30), 5);
    addLabel(row, "code", symbol->code, scaled(11), 0, 1, scaled(22), scaled(30), 10);
    if (Node* price = addLabel(row, "price", kNoQuote, scaled(kFontSize), 1, 0.5f, 0, scaled(30), 5))
        price->setTag(RowTag::QuotePrice);
    if (auto* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png")) {
        frame->setPreferredSize(Size(scaled(80), scaled(24)));
        frame->setAnchorPoint(Vec2(1, 0.5f));
        row->addChild(frame, 2, "percentBg");
        addLabel(frame, "percent", kNoQuote, scaled(kFontSize), 0.5f, 0.5f, scaled(40), scaled(12), 5);
    }
    placeRowCells(row, w);
    return row;
}

// Works from right edges so that a new width just shifts the cells. At a scale of 1 and a width of
// 400 the price ends at 290, in line with its header's usual place, and the frame, 80 wide, covers
// 300 to 380.
void FavoritePanel::placeRowCells(ScrollViewItem* row, float width)
{
    row->setContentSize(Size(width, scaled(kRowHeight)));
    if (Node* price = row->getChildByName("price"))
        price->setPosition(width - scaled(110), scaled(30));
    if (Node* frame = row->getChildByName("percentBg"))
        frame->setPosition(width - scaled(20), scaled(30));
}

// Expects a reused row to be unbound from its earlier symbol already, which showList does. Storing
// the new symbol as item data is what makes that unbinding possible the next time.
void FavoritePanel::fillRow(ScrollViewItem* row, StockInfo* symbol)
{
    setText(row->getChildByName("name"), BinaryReader::CutUtf8String(symbol->shownName(), kNameLength));
    setText(row->getChildByName("code"), symbol->code);
    row->setText(symbol->fullKey);
    row->setItemData(symbol);
    Node* frame = row->getChildByName("percentBg");
    Node* percent = frame != nullptr ? frame->getChildByName("percent") : nullptr;
    Node* price = row->getChildByTag(RowTag::QuotePrice);
    if (price == nullptr || percent == nullptr)
        return;
    // The frame is handed to the binding along with the labels, and colouring of the percent text
    // is turned off, so the text keeps the white set below.
    if (ShowStockNodeEx* binding = symbol->addShowNode(price, percent, nullptr, nullptr, true, 0, frame))
        binding->colorPercent = false;
    percent->setColor(Color3B::WHITE);
}

void FavoritePanel::onSortHeaderClicked(LangLabelButton* header)
{
    if (header == nullptr)
        return;
    // Two pointers let one piece of code serve both columns: pair is the clicked column's state
    // and other is the one to reset.
    const bool price = header->getTag() == kPriceHeaderTag;
    bool* pair = price ? m_priceSort : m_percentSort;
    bool* other = price ? m_percentSort : m_priceSort;
    // none -> descending -> ascending -> none
    if (!pair[0] && !pair[1]) {
        pair[1] = true;
    } else if (pair[1]) {
        pair[1] = false;
        pair[0] = true;
    } else {
        pair[0] = false;
    }
    // One column sorts at a time. If price is descending and percent is clicked, percent becomes
    // descending and price is cleared; showList depends on this, as it tests price first.
    other[0] = other[1] = false;
    updateSortArrows(m_priceHeader, m_priceSort);
    updateSortArrows(m_percentHeader, m_percentSort);
    showList(m_shownSymbols);
}

// The up arrow stands for ascending, index 0, and the down arrow for descending, index 1. With
// neither set both have the plain text colour.
void FavoritePanel::updateSortArrows(LangLabelButton* header, const bool sort[2])
{
    if (Node* up = header->getChildByName("up"))
        up->setColor(skinColour(sort[0] ? kMarkSlot : 5));
    if (Node* down = header->getChildByName("down"))
        down->setColor(skinColour(sort[1] ? kMarkSlot : 5));
}

void FavoritePanel::onLanguageChanged()
{
    // The arrows hang on the caption's width, so they are placed first; placeHeaders then measures
    // how far they reach.
    placeArrows(m_priceHeader);
    placeArrows(m_percentHeader);
    placeHeaders();
    // The list types' captions in the new language, on the list that
    // showed. A panel out of the scene binds no quotes to its rows: it
    // builds its tabs anew when it shows.
    if (!isRunning()) {
        clearList();
        return;
    }
    // Copied before rebuildTabs, which clears the member and selects the first tab.
    const std::string current = m_currentName;
    rebuildTabs();
    selectListByName(current);
}

void FavoritePanel::onRowClicked(ScrollViewItem* row)
{
    playEffectIfEnabled(kHoverSound);
    StockInfo* symbol = symbolOf(row);
    if (symbol == nullptr)
        return;
    row->clearHover();
    // A row's position is relative to its parent, so the parent converts it; the chart window gets
    // the point in world coordinates.
    const Vec2 point = row->getParent() != nullptr ? row->getParent()->convertToWorldSpace(row->getPosition())
                                                   : row->getPosition();
    ChartWindowManager::getInstance()->addStock(symbol, point, true, nullptr, true);
}

// ---- popups

void FavoritePanel::addCovering(Node* popup, int zOrder)
{
    popup->setAnchorPoint(Vec2(0, 0));
    popup->setPosition(0, 0);
    addChild(popup, zOrder);
}

// The popup is made once and used again. The lists are switched off after it is known to exist, so
// a failed creation leaves the panel usable.
void FavoritePanel::showAddPanel()
{
    playEffectIfEnabled(kHoverSound);
    if (m_addPanel == nullptr) {
        m_addPanel = FavoriteAddPanel::create(getContentSize());
        if (m_addPanel == nullptr)
            return;
        addCovering(m_addPanel, kPopupZOrder);
    }
    setListsOn(false);
    m_addPanel->show(m_currentName, [this] { onAddPanelClosed(); });
}

void FavoritePanel::onAddPanelClosed()
{
    setListsOn(true);
    // The popup may have changed the members of the shown list, so it is read again under the same
    // name.
    refillCurrentList();
}

void FavoritePanel::showEditPanel()
{
    playEffectIfEnabled(kHoverSound);
    if (m_editPanel == nullptr) {
        m_editPanel = FavoriteEditPanel::create(getContentSize());
        if (m_editPanel == nullptr)
            return;
        addCovering(m_editPanel, kPopupZOrder);
    }
    setListsOn(false);
    // The popup gets the stored order, not the sorted rows, so confirming an edit does not turn a
    // passing sort into the list's order.
    m_editPanel->show(m_shownSymbols, [this](std::vector<StockInfo*>& edited) { onEditDone(edited); });
}

// Puts the edited list of one type back into the favorites of all types without moving the others.
// Places held by that type are filled from edited in turn: with favorites A x B y C, type members
// A B C and edited C A, the result is C x A y. Places left over when edited runs out disappear.
std::vector<StockInfo*> FavoritePanel::mergeTypeEdit(const std::vector<StockInfo*>& favorites,
                                                     const std::vector<StockInfo*>& typeBefore,
                                                     const std::vector<StockInfo*>& edited)
{
    const std::set<const StockInfo*> places(typeBefore.begin(), typeBefore.end());
    std::vector<StockInfo*> merged;
    size_t next = 0;
    for (StockInfo* symbol : favorites) {
        if (places.count(symbol) == 0)
            merged.push_back(symbol);
        else if (next < edited.size())
            merged.push_back(edited[next++]);
    }
    // Edited symbols beyond the number of old places go to the end. When none are left the range
    // is empty and nothing is added.
    merged.insert(merged.end(), edited.begin() + std::ptrdiff_t(next), edited.end());
    return merged;
}

void FavoritePanel::onEditDone(std::vector<StockInfo*>& edited)
{
    setListsOn(true);
    FavoritesData* favorites = FavoritesData::getInstance();
    // A group has its own list, so the edited one replaces it outright. A type is a part of the
    // one favorites list and needs the merge below.
    if (!FavoritesData::isTypeName(m_currentName)) {
        favorites->setGroupStocks(m_currentName, edited);
        favorites->uploadFavoritesByType(FavoritesData::KindGroupMembers);
        return;
    }
    std::vector<StockInfo*> typeBefore;
    // The type's members are read before setFavorites replaces the list they come from; the merge
    // needs the places they held.
    favorites->getStocksByType(m_currentName, typeBefore);
    std::vector<StockInfo*> whole = mergeTypeEdit(favorites->getFavoriteList(), typeBefore, edited);
    // Positions follow the merged order. They are capped just below kUnranked so that a favorite
    // far down a very long list is not mistaken for an unranked symbol.
    for (size_t i = 0; i < whole.size(); ++i)
        whole[i]->favoriteIndex = uint16_t(std::min<size_t>(i, StockInfo::kUnranked - 1));
    favorites->setFavorites(whole);
    favorites->uploadFavoritesByType(FavoritesData::KindFavorites);
}

void FavoritePanel::toggleGroupPanel(PanelButton*)
{
    playEffectIfEnabled(kHoverSound);
    if (m_groupPanel != nullptr && m_groupPanel->isVisible()) {
        m_groupPanel->hidePanel();
        return;
    }
    if (m_groupPanel == nullptr) {
        m_groupPanel = FavoriteGroupPanel::create(this, Size(getContentSize().width, scaled(kGroupPanelHeight)));
        if (m_groupPanel == nullptr)
            return;
        // Anchored at its top left corner, so the drop-down hangs from the lower edge of the tabs
        // and grows downwards.
        m_groupPanel->setAnchorPoint(Vec2(0, 1));
        addChild(m_groupPanel, kPopupZOrder);
    }
    m_groupPanel->show(m_currentName, [this](const std::string& name) { selectListByName(name); });
    m_groupPanel->setPosition(0, getContentSize().height - scaled(kBandHeight));
}

void FavoritePanel::showGroupEditPanel()
{
    if (m_groupEditPanel == nullptr) {
        m_groupEditPanel = FavoriteGroupEditPanel::create(getContentSize());
        if (m_groupEditPanel == nullptr)
            return;
        addCovering(m_groupEditPanel, kGroupEditZOrder);
    }
    setListsOn(false);
    m_groupEditPanel->show([this] { onGroupEditClosed(); });
}

void FavoritePanel::onGroupEditClosed()
{
    setListsOn(true);
    // Groups may have been renamed, moved or removed in the editor. The first list is selected
    // afterwards.
    rebuildTabs();
}

// ---- size and skin

void FavoritePanel::setPanelSize(float width, float height)
{
    // Applies to a panel in the main window, so one in a mini window can take that window's width.
    // At a scale of 1 and a window of 1280 the width stays within 380 and 1220, and a request for
    // 300 gives 380.
    if (m_widthClamping && isInMainWindow()) {
        const Size window = Director::getInstance()->getWinSizeForView(getGLView());
        int lower = int(scaled(380));
        int upper = int(window.width - scaled(60));
        // In a narrow window the limits cross: at 400 the upper one is 340. They are swapped
        // because std::clamp is undefined when the lower bound exceeds the upper.
        if (upper < lower)
            std::swap(lower, upper);
        width = float(std::clamp(int(width), lower, upper));
    }
    LeftPanelBase::setPanelSize(width, height);
    // Without the row list the children are not ready, and the size of the panel itself is enough.
    if (m_rowList == nullptr)
        return;
    const float band = scaled(kBandHeight);
    m_emptyAddButton->setPosition(width / 2, height / 2);
    m_dimLayer->setTextureRect(Rect(0, 0, width, height - band));
    m_tabStrip->setViewSize(Size(width - scaled(60), band));
    m_tabStrip->setPosition(scaled(20), height - band);
    m_groupButton->setPosition(width, height - band / 2);
    // Heights count from the bottom. With a height of 600 and a band of 40 the lines lie at 560,
    // 520 and 40, and the row list fills the 480 between the last two.
    const float lines[] = {height - band, height - 2 * band, band};
    for (size_t i = 0; i < 3; ++i) {
        m_separators[i]->setTextureRect(Rect(0, 0, width, scaled(1)));
        m_separators[i]->setPosition(0, lines[i]);
    }
    // The upright line keeps its size, as the band's height does not depend on the panel's; it
    // just moves to the middle.
    m_separators[3]->setPosition(width / 2, 0);
    const Size buttonSize(width / 2, band);
    m_addButton->setPosition(width * 0.25f, band / 2);
    m_editButton->setPosition(width * 0.75f, band / 2);
    centreCaption(m_addButton, buttonSize);
    centreCaption(m_editButton, buttonSize);
    m_headerBar->setTextureRect(Rect(0, 0, width, band));
    m_headerBar->setPosition(0, height - band);
    m_rowList->setViewSize(Size(width, height - 3 * band));
    m_rowList->setItemSize(Size(width, scaled(kRowHeight)));
    m_rowList->setPosition(0, band);
    // Rows that exist already were made for the old width, so their cells are moved before the
    // list is laid out again.
    for (ScrollViewItem* row : m_rowList->getItems())
        placeRowCells(row, width);
    m_rowList->relayout(false);
    m_rowList->setContentOffset(Vec2(0, m_rowList->minContainerOffset().y), false);
    placeHeaders();
    // The popups have different types, and the casts give the list a common one. Those not opened
    // yet are null and get the current size when they are created.
    for (FavoriteBasePanel* popup : {static_cast<FavoriteBasePanel*>(m_addPanel),
                                     static_cast<FavoriteBasePanel*>(m_editPanel),
                                     static_cast<FavoriteBasePanel*>(m_groupEditPanel)}) {
        if (popup != nullptr)
            popup->setPanelSize(width, height);
    }
    // The drop-down keeps its height and takes the new width; it is moved because the tabs' lower
    // edge depends on the panel's height.
    if (m_groupPanel != nullptr) {
        m_groupPanel->setWidth(width);
        m_groupPanel->setPosition(0, height - band);
    }
}

void FavoritePanel::applySkin()
{
    LeftPanelBase::applySkin();
    setColor(skinColour(7));
    if (m_rowList == nullptr)
        return;
    m_headerBar->setColor(skinColour(7));
    m_nameHeader->setColor(skinColour(5));
    for (LangLabelButton* header : {m_priceHeader, m_percentHeader})
        header->setTextColor(skinColour(5), skinColour(10));
    // The arrows are coloured from the sort flags again, so the active direction keeps its mark in
    // the new skin.
    updateSortArrows(m_priceHeader, m_priceSort);
    updateSortArrows(m_percentHeader, m_percentSort);
    m_emptyAddButton->setNormalImageColor(skinColour(10));
    m_emptyAddButton->setSelectedImageColor(skinColour(5));
    if (Node* caption = m_emptyAddButton->getChildByName("name"))
        caption->setColor(skinColour(10));
    for (PanelButton* button : {m_addButton, m_editButton})
        skinBottomButton(button);
    for (Sprite* line : m_separators)
        line->setColor(skinColour(11));
    m_groupButton->setNormalImageColor(skinColour(5));
    m_groupButton->setSelectedImageColor(skinColour(10));
    for (ScrollViewItem* row : m_rowList->getItems()) {
        if (Node* name = row->getChildByName("name"))
            name->setColor(skinColour(5));
        if (Node* code = row->getChildByName("code"))
            code->setColor(skinColour(10));
    }
    // The selected tab keeps its look; the others take the new colours.
    for (ScrollViewItem* tab : m_tabStrip->getItems()) {
        Node* name = tab->getChildByName("name");
        if (name != nullptr && name->getColor() != skinColour(kMarkSlot)) {
            name->setColor(skinColour(5));
            tab->setHighlightColor(skinColour(7));
        }
    }
}
