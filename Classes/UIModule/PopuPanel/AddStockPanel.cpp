/*
 * Runs a popup with two linked lists: choosing a category row on the left fills an exchange
 * filter, and the filter choice loads the symbols on the right. A typed text takes over the same
 * symbol list, filled step by step by a scheduled search until the store reports the end or the
 * box is cleared. Rows carry raw pointers to their category or symbol as item data, which the
 * click handlers read back. The widgets are made once in initWithSize, while the categories are
 * built at the first opening and again after a language change. Hiding empties the filter, so an
 * opening has to go through showCategory to fill it again.
 */
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ShownName.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/DropListPanel.h"
#include "Classes/UIModule/GeneralModule/FitWidth.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/SearchStockBar.h"
#include "Classes/UIModule/GeneralModule/StockScrollView.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// Where the right part starts and how far its widgets stand from the top,
// in points of scale 1.
constexpr float kLeftWidth = 240;
// These three widths depend on each other: at scale 1 the strip ends at 210 and the category list
// at 228, both short of the right part's start at 240.
constexpr float kLeftBackgroundWidth = 210;
constexpr float kCategoryListWidth = 228;
constexpr float kCategoryRowHeight = 45;
constexpr float kSymbolRowHeight = 60;
constexpr float kFontSize = 14;
// Between a column header and the next column.
constexpr float kHeaderGap = 6;
constexpr int kHeaderLabelZ = 5;
constexpr uint8_t kSelectedOpacity = 255;
// In column order. initWithSize walks four entries and divides the list width by 4, so a fifth key
// needs both numbers changed as well.
const char* const kHeaderKeys[] = {"quoteName", "quoteCurPrice", "quoteReseFall", "quoteRiseFallPercent"};
const char* const kHoverSound = "res/audio/mouseHover.mp3";

// Shared by all panels: the constructor writes it, and showCategory puts it at index 0 of the
// filter and of m_filterNames.
std::string s_allText;

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

// Sizes in this code are written for scale 1 and pass through here; with a UIScale of 2, a row
// height of 45 becomes 90.
float scaled(float points)
{
    return points * Quorvan::UIScale;
}

// The category a row of the category list stands for; null for a header.
StockGroup* categoryOf(const ScrollViewItem* row)
{
    // The item data is an untyped pointer and the cast below is unchecked, so the item type is
    // what tells that it points to a StockGroup.
    if (row == nullptr || row->getItemType() != AddStockPanel::kCategoryItemType)
        return nullptr;
    return static_cast<StockGroup*>(row->getItemData());
}

// Sets both states, so that pressing the button does not bring back the picture it had before.
void setButtonImage(PanelButton* button, const std::string& frameName)
{
    button->setNormalImage(frameName);
    button->setSelectedImage(frameName);
}

}  // namespace

AddStockPanel* AddStockPanel::create(const Size& size)
{
    auto* panel = new AddStockPanel();
    return autoreleasedIf(panel, panel->initWithSize(size));
}

const std::string& AddStockPanel::getAllText()
{
    return s_allText;
}

AddStockPanel::AddStockPanel()
{
    setShowType(kDrop);
    s_allText = LanguageDataBase::getText("allStock");
}

AddStockPanel::~AddStockPanel()
{
    // The listener captures this panel, so it must be gone before the panel is. An id of 0 is
    // valid; -1 means none was registered.
    if (m_favoritesListener >= 0)
        FavoritesData::getInstance()->removeChangeListener(m_favoritesListener);
}

bool AddStockPanel::initWithSize(const Size& size)
{
    // A false return here or at a widget below makes create() answer null. The category list stays
    // empty at this stage; showPanel fills it.
    if (!initPanel(Color3B::WHITE, size, true))
        return false;
    const float w = size.width;
    const float h = size.height;
    // Splits the width: at scale 1 a panel 840 wide has its right part at x 240 with a list 600
    // wide.
    const float x0 = scaled(kLeftWidth);
    const float listWidth = w - x0;

    m_leftBackground = Sprite::create();
    if (m_leftBackground == nullptr)
        return false;
    m_leftBackground->setTextureRect(Rect(0, 0, scaled(kLeftBackgroundWidth), h));
    m_leftBackground->setAnchorPoint(Vec2(0, 0));
    m_leftBackground->setPosition(0, 0);
    addChild(m_leftBackground);

    m_searchBar = SearchStockBar::create(Color3B::WHITE, listWidth - scaled(20), scaled(45));
    if (m_searchBar == nullptr)
        return false;
    // Anchored at the top left, so y is the distance of the top edge from the panel's top: the bar
    // takes 10 to 55 and the filter, placed the same way, 70 to 110.
    m_searchBar->setAnchorPoint(Vec2(0, 1));
    m_searchBar->setPosition(x0, h - scaled(10));
    m_searchBar->setPlaceholderKey("codeNameJianpin");
    m_searchBar->textCallback = [this](CCCursorTextField* field) { onSearchTextChanged(field); };
    addChild(m_searchBar);

    m_categoryList = MyScrollView::create(Size(scaled(kCategoryListWidth), h - scaled(30)),
                                          unsigned(scaled(kCategoryRowHeight)));
    if (m_categoryList == nullptr)
        return false;
    m_categoryList->setPosition(0, 0);
    m_categoryList->setDirection(MyScrollView::Direction::VERTICAL);
    m_categoryList->createScrollBar("slider_big.png", Size(18, scaled(28)));
    m_categoryList->setOptionA(false);
    addChild(m_categoryList, 1);

    m_exchangeFilter = DropList::create(Color3B::WHITE, Size(listWidth - scaled(20), scaled(40)),
                                        [this](int index) { onFilterChosen(index); });
    if (m_exchangeFilter == nullptr)
        return false;
    // The drop-down starts closed; it may be null, here and in selectCategoryRow.
    if (DropListPanel* dropDown = m_exchangeFilter->getListPanel()) {
        dropDown->addShadowFrame();
        dropDown->setVisible(false);
    }
    m_exchangeFilter->setAnchorPoint(Vec2(0, 1));
    m_exchangeFilter->setPosition(x0, h - scaled(70));
    addChild(m_exchangeFilter, 2);

    for (int i = 0; i < 4; ++i) {
        LangLabelTTF* header = LangLabelTTF::create(kHeaderKeys[i], Quorvan::MainFontFile, scaled(kFontSize));
        if (header == nullptr)
            return false;
        header->setAnchorPoint(Vec2(0, 0.5f));
        header->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        // With the list 600 wide at x 240 and scale 1, columns are 150 apart and the headers start
        // at 310, 460, 610 and 760.
        header->setPosition(x0 + float(i) * listWidth / 4 + scaled(70), h - scaled(130));
        addChild(header);
        m_headerLabels.push_back(header);
    }

    m_separator = Sprite::create();
    if (m_separator == nullptr)
        return false;
    m_separator->setTextureRect(Rect(0, 0, listWidth, scaled(1)));
    m_separator->setAnchorPoint(Vec2(0, 0));
    // Provisional, like the headers' height and the symbol list's size: layoutForFilter sets them
    // anew whenever a category is shown.
    m_separator->setPosition(x0, h - scaled(100));
    addChild(m_separator);

    m_symbolList = StockScrollView::create(Size(listWidth, h - scaled(150)), unsigned(scaled(kSymbolRowHeight)));
    if (m_symbolList == nullptr)
        return false;
    m_symbolList->setPosition(x0, 0);
    m_symbolList->setDirection(MyScrollView::Direction::VERTICAL);
    m_symbolList->createScrollBar("slider_big.png", Size(18, scaled(28)));
    m_symbolList->setRowClickCallback([this](ScrollViewItem* row) { onListCallback(row); });
    m_symbolList->setButtonCallback([this](PanelButton* button) { onFavoriteButtonClicked(button); });
    m_symbolList->setButtonSecondCallback([this](PanelButton* button) { refreshFavoriteButton(button); });
    // Passes true, so a scroll report that leaves the offset where it was asks for no quotes.
    m_symbolList->setScrollCallback([this](MyScrollView*) { requestVisibleQuotes(true); });
    addChild(m_symbolList, 1);

    // Comes last because it colours the widgets made above.
    applySkin();
    return true;
}

// ---- showing and hiding

void AddStockPanel::showWithCallback(const PickCallback& callback)
{
    m_pickCallback = callback;
    showPanel();
}

void AddStockPanel::showPanel()
{
    PopuPanelBase::showPanel();
    // True at the first opening and after a language change. A build that found no types leaves
    // the list empty, so the next opening tries again.
    if (m_categoryList->getItems().empty() || m_categoryLanguage != LanguageDataBase::getCurLanguage()) {
        buildCategoryList();
        // The list is built once: so is the listener that keeps its counts.
        if (!m_categoryList->getItems().empty() && m_favoritesListener < 0)
            m_favoritesListener =
                FavoritesData::getInstance()->addChangeListener([this](int) { updateCategoryCounts(); });
    }
    m_searchBar->onShow();
    // Repeated at each opening, since header texts in another language have other widths.
    fitHeaderLabels();
    for (MyScrollView* list : {static_cast<MyScrollView*>(m_symbolList), m_categoryList}) {
        list->setTouchEnabled(true);
        list->setMouseEnabled(true);
    }
    // Starts the list at the lower limit of its offset instead of where the last opening left it.
    m_categoryList->setContentOffset(Vec2(0, m_categoryList->minContainerOffset().y), false);
    // The category of the last opening is shown directly: selectCategoryRow would return early for
    // an unchanged category, and hidePanel has emptied the filter. After a fresh build there is no
    // current category; row 0 is then a type header, so row 1 is taken.
    if (m_currentCategory != nullptr)
        showCategory(m_currentCategory);
    else if (m_categoryList->getItems().size() >= 2)
        selectCategoryRow(m_categoryList->getItems()[1]);
}

void AddStockPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    for (MyScrollView* list : {static_cast<MyScrollView*>(m_symbolList), m_categoryList}) {
        list->setTouchEnabled(false);
        list->setMouseEnabled(false);
    }
    m_searchBar->onHide();
    // showCategory fills the filter again at the next opening.
    m_exchangeFilter->removeAllItems();
    // The scene's input came back with the popup base once no other popup
    // shows; the charts' quote subscription follows what stays open.
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setAdvSubscription(true);
    m_pickCallback = nullptr;
}

// The column headers end inside their column, the last inside the list:
// a long one (English) is drawn smaller.
void AddStockPanel::fitHeaderLabels()
{
    const float right = getContentSize().width;
    for (size_t i = 0; i < m_headerLabels.size(); ++i) {
        Label* header = m_headerLabels[i];
        const float end = i + 1 < m_headerLabels.size() ? m_headerLabels[i + 1]->getPositionX() : right;
        // With headers at 310, 460, 610 and 760 in a panel 840 wide at scale 1, the first may take
        // 460 - 310 - 6 = 144 and the last 840 - 760 - 6 = 74.
        fitWidth(header, end - header->getPositionX() - scaled(kHeaderGap));
    }
}

// ---- the categories

void AddStockPanel::buildCategoryList()
{
    m_categoryList->refreshView();
    m_symbolList->getSymbols().clear();
    m_symbolList->recycleAllRows();
    // These point into the old list and its categories. A kept m_selectedRow would make
    // selectCategoryRow take the highlight off a row that is no longer listed.
    m_currentCategory = nullptr;
    m_categoryBeforeSearch = nullptr;
    m_selectedRow = nullptr;
    const auto* types = StockData::getInstance()->getAllStockType();
    if (types == nullptr)
        return;
    // Stored after the null check, so the language is recorded only when there are types to build
    // from.
    m_categoryLanguage = LanguageDataBase::getCurLanguage();
    RowBuilder rows(m_categoryList);
    const auto onCategory = [this](ScrollViewItem* row) { selectCategoryRow(row); };
    for (const auto& type : *types) {
        // A type without groups gets no header.
        if (type->groups.empty())
            continue;
        ScrollViewItem* header =
            ScrollViewItem::createWithColor(Size(scaled(kLeftBackgroundWidth), scaled(kCategoryRowHeight)), skin()[7]);
        if (header == nullptr)
            continue;
        // From the list's left edge, as the category rows: its name starts
        // there whole.
        header->setAnchorPoint(Vec2(0, 0.5f));
        header->setText(type->name);
        // The list names its types by their ids ("goods"): the language
        // table has their words.
        const std::string caption = LanguageDataBase::getTextOr(type->name, ShownName::of(type->name));
        header->setClickable(false);
        header->setItemType(kHeaderItemType);
        // The header's own index, read before it is added: 0 for the first, and 4 for the next if
        // three category rows stand between them.
        header->setUserValue(int(m_categoryList->getItems().size()));
        if (Label* name = Label::create(caption, Quorvan::MainFontFile, scaled(kFontSize))) {
            name->setAnchorPoint(Vec2(0, 0.5f));
            name->setPosition(0, scaled(kCategoryRowHeight) / 2);
            name->setColor(skin()[10]);
            header->addChild(name, kHeaderLabelZ, kHeaderLabelTag);
        }
        m_categoryList->addItem(header);
        // Groups without exchanges are left out, so a header can stand with no rows under it. The
        // rows get a raw pointer to the group, which the store keeps owning.
        for (const auto& group : type->groups) {
            if (!group->exchanges.empty())
                rows.addExchangeCountItem(group.get(), onCategory, kSelectedOpacity);
        }
    }
    m_categoryList->relayout(false);
    m_categoryList->setContentOffset(Vec2(0, m_categoryList->minContainerOffset().y), false);
    updateCategoryCounts();
    // The front row is a header, so its category is null and equals the m_currentCategory reset
    // above: the row is highlighted but no category is shown. showPanel goes on to select row 1.
    if (isVisible() && !m_categoryList->getItems().empty())
        selectCategoryRow(m_categoryList->getItems().front());
    else if (!isVisible())
        hidePanel();
}

// Called after a build and by the favourites listener. Rows without a category or a count badge,
// such as the headers, are passed over.
void AddStockPanel::updateCategoryCounts()
{
    StockData* store = StockData::getInstance();
    for (ScrollViewItem* row : m_categoryList->getItems()) {
        StockGroup* category = categoryOf(row);
        auto* badge = dynamic_cast<Scale9Sprite*>(row->getChildByTag(RowTag::CountFrame));
        if (category == nullptr || badge == nullptr)
            continue;
        auto* number = dynamic_cast<Label*>(badge->getChildByName("num"));
        if (number == nullptr)
            continue;
        char text[24];
        std::snprintf(text, sizeof text, "%d", int(store->getGroupSymbolCount(*category)));
        number->setString(text);
        // Measured after setString, because the badge follows the width of the new number: a text
        // 16 wide at scale 1 gives a badge 26 wide. The number is then centred in the new size.
        const Size badgeSize(number->getContentSize().width + scaled(10), scaled(18));
        badge->setContentSize(badgeSize);
        number->setPosition(badgeSize.width / 2, badgeSize.height / 2);
    }
}

void AddStockPanel::selectCategoryRow(ScrollViewItem* row)
{
    playEffectIfEnabled(kHoverSound);
    m_symbolList->stopScrolling();
    if (row == nullptr)
        return;
    // A second click on the selected row must not reach the lines below with the same row, or its
    // highlight would be switched on and at once off again.
    if (row != m_selectedRow) {
        row->setSelectedHighlight(true, kSelectedOpacity);
        if (m_selectedRow != nullptr)
            m_selectedRow->setSelectedHighlight(false, 0);
        m_selectedRow = row;
    }
    StockGroup* category = categoryOf(row);
    // An unchanged category keeps its list and filter choice; the click just closes an open
    // drop-down. A header counts as unchanged while no category is current, since both are null.
    if (category == m_currentCategory) {
        if (DropListPanel* dropDown = m_exchangeFilter->getListPanel(); dropDown && dropDown->isVisible())
            dropDown->hidePanel();
        return;
    }
    m_currentCategory = category;
    showCategory(category);
}

// Also serves to reload the current category, as it does no check for a change. A null category
// leaves the filter with its first item alone, hides it and empties the symbol list.
void AddStockPanel::showCategory(StockGroup* category)
{
    m_currentCategory = category;
    m_symbolList->setExchangeFlagShown(false);
    m_exchangeFilter->removeAllItems();
    // m_filterNames and the filter's items are filled in step, because onFilterChosen uses the
    // item index to look up the name.
    m_filterNames.clear();
    m_filterNames.push_back(s_allText);
    m_exchangeFilter->addTextItem(s_allText);
    std::vector<std::string> exchanges;
    if (category != nullptr)
        StockData::getInstance()->getGroupSubclasses(category->typeName, category->showName, exchanges);
    for (const std::string& name : exchanges) {
        m_filterNames.push_back(name);
        m_exchangeFilter->addTextItem(name);
    }
    layoutForFilter(!exchanges.empty());
    // Choosing the first item is what loads the symbols, so it comes after the names are in place.
    onFilterChosen(0);
}

void AddStockPanel::layoutForFilter(bool filterShown)
{
    const float h = getContentSize().height;
    const float listWidth = getContentSize().width - scaled(kLeftWidth);
    m_exchangeFilter->setVisible(filterShown);
    m_exchangeFilter->setEventsEnabled(filterShown);
    // The list gives up 50 points to the filter: at scale 1 a panel 600 high leaves it 450 with
    // the filter and 500 without. The headers then stand at 470 or 520, and the separator at 452
    // or 500.
    m_symbolList->setViewSize(Size(listWidth, h - scaled(filterShown ? 150 : 100)));
    const float headerY = h - scaled(filterShown ? 130 : 80);
    for (Label* header : m_headerLabels)
        header->setPositionY(headerY);
    m_separator->setPositionY(h - scaled(filterShown ? 148 : 100));
}

void AddStockPanel::onFilterChosen(int index)
{
    if (index < 0 || size_t(index) >= m_filterNames.size())
        return;
    m_exchangeFilter->setShowText(m_filterNames[size_t(index)], DropList::kAlignCentre, "");
    // Index 0 passes an empty string instead of its shown text, which is a caption and not an
    // exchange. With the names {all, A, B}, index 2 passes "B".
    const std::string filter = index == 0 ? std::string() : m_filterNames[size_t(index)];
    std::vector<StockInfo*>& symbols = m_symbolList->getSymbols();
    symbols.clear();
    // Forgets where quotes were last requested, so that the next request is not dropped merely
    // because the new list has the old one's offset.
    m_lastListOffset = Vec2(-1, -1);
    if (m_currentCategory != nullptr &&
        StockData::getInstance()->getGroupSymbols(m_currentCategory->typeName, m_currentCategory->showName, filter,
                                                  symbols))
        m_symbolList->setExchangeFlagShown(false);
    rebuildSymbolList();
}

bool AddStockPanel::isFavoriteCategory() const
{
    return m_currentCategory != nullptr &&
           m_currentCategory->showName == StockData::getInstance()->getFavoriteTypeName();
}

// ---- the search

void AddStockPanel::onSearchTextChanged(CCCursorTextField* field)
{
    if (field == nullptr)
        return;
    std::string text = field->getString();
    // "EUR/USD" is searched as "EURUSD", and a lone "/" counts as an empty box.
    text.erase(std::remove(text.begin(), text.end(), '/'), text.end());
    if (text.empty()) {
        // The box was cleared: the category shown before the search comes
        // back, and a search still under way stops adding to its list.
        if (text != m_typedText) {
            m_typedText.clear();
            stopSearch();
            showCategory(m_categoryBeforeSearch);
        }
        return;
    }
    // A search leaves m_currentCategory as it is, so further typing saves the same category again
    // and clearing the box can restore it.
    if (m_currentCategory != nullptr)
        m_categoryBeforeSearch = m_currentCategory;
    m_typedText = text;
    startSearch(text);
    // The filter belongs to the category and not to the search results; layoutForFilter turns its
    // events on again when a category with exchanges is shown.
    m_exchangeFilter->setEventsEnabled(false);
}

void AddStockPanel::startSearch(const std::string& text)
{
    const std::string upper = ToUpperString(text);
    if (upper.empty()) {
        stopSearch();
        return;
    }
    // Changing just the case of the text, as from "eur" to "EUR", lets the running search go on.
    // Once a search has ended m_searchText is empty, so the same text starts a new one.
    if (upper == m_searchText)
        return;
    m_searchText = upper;
    m_symbolList->getSymbols().clear();
    m_symbolList->recycleAllRows();
    m_lastListOffset = Vec2(-1, -1);
    // Puts the cursor back to the start. If a step is already scheduled it simply carries on with
    // the new text and cursor, so it is not scheduled twice.
    if (StockData::getInstance()->getSearchStart(m_searchCursor)) {
        if (!isSearching())
            schedule(scheduleSelector(&AddStockPanel::searchStep));
    } else {
        stopSearch();
    }
}

void AddStockPanel::stopSearch()
{
    m_searchText.clear();
    unschedule(scheduleSelector(&AddStockPanel::searchStep));
}

bool AddStockPanel::isSearching() const
{
    // The const_cast just lets this const query name the panel as the scheduler's target.
    return m_scheduler->isScheduled(scheduleSelector(&AddStockPanel::searchStep), const_cast<AddStockPanel*>(this));
}

void AddStockPanel::searchStep(float /*elapsed*/)
{
    bool atEnd = false;
    // Appends the matches to the list's symbols and moves the cursor on, so the next step resumes
    // there. Rows are rebuilt only if something was added. Quotes are requested regardless of
    // scrolling when symbols were added or the end was reached; otherwise a step asks for them
    // only if the list has moved.
    const int added =
        StockData::getInstance()->searchStocks(m_searchText, m_searchCursor, m_symbolList->getSymbols(), atEnd);
    if (added > 0) {
        m_symbolList->setExchangeFlagShown(true);
        rebuildSymbolList();
    }
    if (atEnd)
        stopSearch();
    // A step that found nothing more leaves the rows as they were.
    requestVisibleQuotes(added == 0 && !atEnd);
}

// ---- the symbol list

void AddStockPanel::rebuildSymbolList()
{
    // Hover callbacks are set after the reload, when the rows exist; a button that already has one
    // keeps it.
    m_symbolList->reloadList();
    for (ScrollViewItem* row : m_symbolList->getItems()) {
        auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(RowTag::RowButton));
        if (button != nullptr && !button->hoverCallback)
            button->hoverCallback = [this](PanelButton* hovered) { refreshFavoriteButton(hovered); };
    }
}

void AddStockPanel::getVisibleCodes(std::vector<std::string>& codes) const
{
    const float offsetY = m_symbolList->getContentOffset().y;
    const float viewHeight = m_symbolList->getViewSize().height;
    for (ScrollViewItem* row : m_symbolList->getItems()) {
        auto* symbol = static_cast<StockInfo*>(row->getItemData());
        if (symbol == nullptr || !row->isVisible())
            continue;
        const Rect box = row->getBoundingBox();
        // The offset turns the row's box into view coordinates, and a row partly in view counts.
        // With offset -300 and a view 450 high, a row from 260 to 320 is taken (20 > 0), while one
        // from 240 to 300 ends at 0 and is not.
        if (box.getMaxY() + offsetY > 0 && box.origin.y + offsetY < viewHeight)
            codes.push_back(symbol->fullKey);
    }
}

void AddStockPanel::requestVisibleQuotes(bool onlyWhenMoved)
{
    WidgetWorld* world = WidgetNeighbours::world();
    // Leaves m_lastListOffset untouched, so the request is not taken as made and a later call can
    // still send it.
    if (world == nullptr)
        return;
    const Vec2 offset = m_symbolList->getContentOffset();
    if (onlyWhenMoved && offset == m_lastListOffset)
        return;
    m_lastListOffset = offset;
    world->requestPanelQuotes();
}

void AddStockPanel::onListCallback(ScrollViewItem* row)
{
    playEffectIfEnabled(kHoverSound);
    // A row without a symbol leaves the panel open. With a symbol the panel closes even if no
    // callback is set.
    auto* symbol = row != nullptr ? static_cast<StockInfo*>(row->getItemData()) : nullptr;
    if (symbol == nullptr)
        return;
    APPLOG(applog::LOG_LEVEL_DEBUG, "AddStockPanel list %s calback!", symbol->code.c_str());
    // The callback may open another popup: it is called with a copy, and
    // the panel hides after it.
    if (PickCallback callback = m_pickCallback)
        callback(symbol);
    hidePanel();
}

void AddStockPanel::refreshFavoriteButton(PanelButton* button)
{
    auto* symbol = button != nullptr ? static_cast<StockInfo*>(button->getUserData()) : nullptr;
    if (symbol == nullptr)
        return;
    // Away from the pointer the button shows the symbol's icon; without an icon frame it keeps its
    // present pictures.
    if (!button->isHovered()) {
        if (SpriteFrame* icon = GetStockIconFrame(*symbol)) {
            button->setNormalTexture(icon);
            button->setSelectedTexture(icon);
        }
        return;
    }
    const bool favourite = FavoritesData::getInstance()->isFavorite(symbol);
    if (!favourite) {
        setButtonImage(button, "addFavorites.png");
        button->setTipsInfo("clickAddFavorites", true);
    } else if (isFavoriteCategory()) {
        // The "deleteFav" tip does more than inform: onFavoriteButtonClicked compares the tip with
        // this key to choose its removal branch, so both places must change together.
        setButtonImage(button, "btnRemove.png");
        button->setTipsInfo("deleteFav", true);
    } else {
        setButtonImage(button, "addFavorites_sel.png");
        button->setTipsInfo("alreadyAtFavorites", true);
    }
}

void AddStockPanel::onFavoriteButtonClicked(PanelButton* button)
{
    playEffectIfEnabled(kHoverSound);
    auto* symbol = button != nullptr ? static_cast<StockInfo*>(button->getUserData()) : nullptr;
    if (symbol == nullptr)
        return;
    const Vec2& pressed = button->getTouchBeganPoint();
    // A press outside the list's area is ignored, even if it hit a button of a row.
    if (!m_symbolList->hitTest(int(pressed.x), int(pressed.y)))
        return;
    FavoritesData* favorites = FavoritesData::getInstance();
    if (button->getTipsString() == "deleteFav") {
        favorites->removeFavorites(symbol, false, true);
        // In the favourites category the removed symbol has to leave the list, so the category is
        // loaded again, with the filter back at its first item. The button is not used after this,
        // as its row may have been replaced.
        showCategory(m_currentCategory);
        return;
    }
    // In other categories the symbol stays listed, so the click toggles it and changes the picture
    // at once, without waiting for the next hover.
    if (favorites->isFavorite(symbol)) {
        favorites->removeFavorites(symbol, false, true);
        setButtonImage(button, "addFavorites.png");
    } else {
        favorites->addFavorites(symbol, true);
        setButtonImage(button, "addFavorites_sel.png");
    }
}

// ---- skin

void AddStockPanel::applySkin()
{
    PopuPanelBase::applySkin();
    const SkinColorRecord& colours = skin();
    // This loop over an empty list and the null checks below let the method run before the widgets
    // exist.
    for (Label* header : m_headerLabels)
        header->setColor(colours[5]);
    if (m_separator != nullptr)
        m_separator->setColor(colours[11]);
    if (m_leftBackground != nullptr)
        m_leftBackground->setColor(colours[7]);
}
