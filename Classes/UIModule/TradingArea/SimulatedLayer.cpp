/*
 * Draws the demo account's page: a card of four figures over three lists (positions, past trades
 * and tickets), one of them chosen at a time. The records, date ranges and loading flags live in
 * the shared OrderRecordManager, and its events bring the page back to loadList or
 * updateAccountFigures. A pick in the chooser runs through switchList, selectList and showList to
 * loadList, which fills only the list named by m_currentListKey. A click on a ticket opens its
 * menu, and closing or cancelling sends a request only after a confirmed question. Lists must be
 * registered before their headers are titled, because titles are set only for keys that have a
 * list.
 */
#include "Classes/UIModule/TradingArea/SimulatedLayer.h"

#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/OrderFilterData.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/TradingArea/TradingAreaKit.h"
#include "Classes/UIModule/TradingArea/TransactionMaster.h"
#include "Classes/UIModule/TradingArea/TransactionOrderEmpty.h"
#include "Classes/UIModule/Transaction/OrderInfoByOrder.h"
#include "Classes/UIModule/Transaction/OrderInfoByPosition.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryScroll.h"
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"
#include "Classes/UIModule/Transaction/SimulatedPositionScroll.h"
#include "Classes/UIModule/Transaction/TransactionManager.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Label.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLView.h"

#include <cmath>
#include <cstdio>

using namespace engine;
using namespace TradingAreaKit;

namespace {

constexpr int kListZOrder = 2;
constexpr int kCardZOrder = 2;
constexpr int kPatternZOrder = 5;
constexpr uint8_t kPatternOpacity = 90;
constexpr int kSpinnerZOrder = 100;
constexpr float kNoticeSeconds = 5;
// The filter type that resetOrRefresh passes to selectList, where it also becomes the remembered
// m_filterType.
constexpr int kAllMode = 5;
// The header captions' insets from their cells' edges, by list key.
const std::vector<float> kTitleInsets[] = {{10, 65, 30}, {20, 23, 16, 36}, {16, 23, 26, 36}};

OrderRecordManager* store() { return OrderRecordManager::getInstance(); }

// The row that holds the node, or null.
ScrollViewItem* rowOf(Node* node)
{
    // The walk starts at the node itself, so passing a row returns that row, and a node outside
    // any row ends at the root with null.
    for (Node* at = node; at != nullptr; at = at->getParent())
        if (auto* row = dynamic_cast<ScrollViewItem*>(at))
            return row;
    return nullptr;
}

}  // namespace

SimulatedLayer* SimulatedLayer::create(const Vec2& origin, const Size& size)
{
    return createPage(new SimulatedLayer(), origin, size);
}

SimulatedLayer::SimulatedLayer()
{
    // -1 means that no list is selected yet; it equals no list key, so the first switchList is not
    // turned away as a repeat.
    m_selectedListKey = -1;
    m_filterType = 0;
}

SimulatedLayer::~SimulatedLayer()
{
    *m_alive = false;
    // The listeners' lambdas hold a bare this, so they must be gone before the page's memory is.
    removeEventListeners();
    if (m_confirmDialog != nullptr) {
        // The callback is dropped before the dialog is closed, so that closing cannot call back
        // into a page that is being destroyed.
        m_confirmDialog->setCloseCallback(nullptr);
        m_confirmDialog->closeAndRemove();
    }
}

// Gives the language key that both the chooser's rows and its caption use, so the two show the
// same name. An unknown key gives an empty string.
std::string SimulatedLayer::chooserName(int key)
{
    switch (key) {
    case kPositionList:
        return "recordPosition";
    case kHistoryList:
        return "recordHistoricalTransaction";
    case kTicketList:
        return "recordOrderRecord";
    default:
        return std::string();
    }
}

// Builds the page in a fixed order: the base first, since the lists and the card are sized from
// m_pageSize, and the listeners last, so that an event finds the lists and labels in place. False
// means the base could not be set up and nothing was added.
bool SimulatedLayer::initPage(const Vec2& origin, const Size& size)
{
    if (!TransactionLayer::initPage(origin, size))
        return false;
    // The date ranges belong to the shared store and not to the page, so a range left there
    // earlier would otherwise filter the new page's lists.
    store()->clearHistoryDates();
    store()->clearOrderDates();
    // The order of listKeys also fills the chooser, and onChooserPicked relies on a row's index
    // there being the list's index here.
    for (int key : listKeys())
        addList(m_pageSize, key, this);
    createCard();
    // The third figure is the count of open tickets: the key the bank's
    // notices use there reads "Fees".
    createFigureLabels({"Phone_Transaction_T_1_1", "Phone_Transaction_T_1_2", "demoTicketCount",
                        "Phone_Transaction_T_1_3"});
    addEventListeners();
    return true;
}

// ---- showing

void SimulatedLayer::showPage()
{
    // A page that is already shown keeps its list and goes straight to the base.
    if (!m_shown) {
        // The first show opens on the tickets. The flag itself is cleared in loadList, which this
        // call reaches.
        if (m_firstShow)
            switchList(kTicketList, 0);
        // Usually this changes nothing, since switchList returns when the key is already selected.
        // On a first show the call above has just selected the tickets, so this one ends at once;
        // it selects list 0 only when there is still no selection.
        switchList(m_selectedListKey == -1 ? 0 : m_selectedListKey, 0);
    }
    TransactionLayer::showPage();
}

// Opens the detail view beside the hovered row: the order view for a ticket, the position view for
// a row of a position list. A null row, a missing list or a hidden page opens nothing.
void SimulatedLayer::onRowHover(int key, ScrollViewItem* row)
{
    SimulatedOrderScroll* list = listOf(key);
    if (row == nullptr || list == nullptr || !m_shown)
        return;
    // The detail view calls this when it closes, perhaps much later, so it captures the key and
    // looks the list up again instead of holding the list's pointer.
    const auto unmarkRows = [this, key] {
        if (SimulatedOrderScroll* owner = listOf(key))
            owner->resetItemsHighlight();
    };
    if (key == kTicketList) {
        DemoOrderRecord* record = list->recordOf(row);
        if (record == nullptr)
            return;
        // The view may not be made, so its content and close callback are set only on a non-null
        // result.
        if (OrderInfoByOrder* info = OrderInfoByOrder::showInfo(record, OrderInfoBase::pointBeside(row), list)) {
            OrderInfoByOrder::updateInfo(record);
            info->setCloseCallback(unmarkRows);
        }
    } else if (auto* positions = dynamic_cast<SimulatedPositionScroll*>(list)) {
        OrderRecordManager::PositionValue* position = positions->positionOf(row);
        if (position == nullptr)
            return;
        if (OrderInfoByPosition* info =
                OrderInfoByPosition::showInfo(position, OrderInfoBase::pointBeside(row), list)) {
            OrderInfoByPosition::updateInfo(position);
            info->setCloseCallback(unmarkRows);
        }
    }
}

void SimulatedLayer::setControlsEnabled(bool enabled)
{
    TransactionLayer::setControlsEnabled(enabled);
    // The card is a PanelButton used as a background, so its own events stay off whichever value
    // is passed in.
    if (m_card != nullptr)
        m_card->setEventsEnabled(false);
}

void SimulatedLayer::showOnlyList(int key)
{
    TransactionLayer::showOnlyList(key);
    SimulatedOrderScroll* list = listOf(key);
    if (list == nullptr)
        return;
    if (key == kTicketList) {
        // Only the ticket list drops its hovered row here, because its rows are the ones that open
        // a menu on a click.
        list->clearHoverItem();
        list->setOptionA(true);
    } else {
        list->setOptionA(false);
    }
}

void SimulatedLayer::onShellNotified(bool)
{
    // The argument is ignored: in either window the open question is closed, the hover mark
    // dropped and the selected list shown again.
    SimulatedOrderScroll* list = listOf(m_selectedListKey);
    if (list == nullptr)
        return;
    if (m_confirmDialog != nullptr)
        m_confirmDialog->closeAndRemove();
    list->clearHoverItem();
    showOnlyList(m_selectedListKey);
}

// ---- the lists

SimulatedOrderScroll* SimulatedLayer::addList(const Size& area, int key, Node* parent)
{
    // Accepts keys from 0 to kTicketList only, the same range that setHeaderTitles checks before
    // the key is used as an index into kTitleInsets.
    if (key < 0 || key > kTicketList)
        return nullptr;
    const float top = area.height + getListTopOffset();
    // The list is 20 units narrower than the area, which leaves 10 on each side once it is placed
    // at x 10; setItemSize below must use the same width.
    SimulatedOrderScroll* list =
        createListView(key, Size(area.width - scaled(20), top), unsigned(std::floor(scaled(50))));
    if (list == nullptr)
        return nullptr;
    (parent != nullptr ? parent : this)->addChild(list, kListZOrder);
    list->setDirection(extension::ScrollView::Direction::BOTH);
    list->setPosition(scaled(10), 0);
    list->setItemSize(Size(area.width - scaled(20), scaled(50)));
    list->createScrollBar("slider_big.png", Size(scaled(14), scaled(50)));
    // The key is stored in the tag, and onListItemClicked subtracts kListTagBase to get it back.
    list->setTag(kListTagBase + key);
    list->setScrollBarWanted(true);
    list->setOwnerPanel(this);
    // Registration comes before the titles, since setHeaderTitles returns early while listOf(key)
    // finds nothing.
    appendList(key, list);
    createListHeader(area);
    // The empty texts are placeholders for the base's signature: this class ignores them and
    // builds its captions from language keys.
    setHeaderTitles(key, {"", "", ""});
    return list;
}

// Makes the scroll view that fits the key and wires its handlers: the history gets the paging
// button, the tickets get the row menu. Null for another key or when the view cannot be made, and
// addList then adds nothing.
SimulatedOrderScroll* SimulatedLayer::createListView(int key, const Size& size, unsigned rowHeight)
{
    SimulatedOrderScroll* list = nullptr;
    switch (key) {
    case kPositionList:
        list = SimulatedPositionScroll::create(size, rowHeight);
        break;
    case kHistoryList:
        list = SimulatedHistoryScroll::create(size, rowHeight);
        if (list != nullptr)
            list->setMenuCallback([this](Node* button) { onLoadMore(button); });
        break;
    case kTicketList:
        list = SimulatedOrderScroll::create(size, rowHeight);
        if (list != nullptr) {
            list->setMenuCallback([this](Node* button) { onRowAction(button); });
            list->setSecondCallback([](MyScrollView* view) { view->clearHoverItem(); });
        }
        break;
    default:
        return nullptr;
    }
    if (list == nullptr)
        return nullptr;
    // The history has no detail view, so its rows get no hover handler.
    if (key != kHistoryList)
        list->setRowHoverHandler([this, key](ScrollViewItem* row) { onRowHover(key, row); });
    // A click on a row of any list keeps its offset; on a ticket it also
    // opens or closes the ticket's menu.
    list->setRowClickCallback([this, list, key](ScrollViewItem* row) {
        onListItemClicked(list);
        if (key == kTicketList)
            onRowMenu(row);
    });
    return list;
}

// Makes the key current and shows its list. A filterType of -1 leaves the remembered filter as it
// is, and loadList then falls back to that filter.
void SimulatedLayer::selectList(int key, int filterType, bool force)
{
    if (key > kTicketList)
        return;
    // This must be set before showList, because loadList does not fill a list whose key is not the
    // current one.
    m_currentListKey = key;
    if (filterType != -1)
        m_filterType = filterType;
    showList(key, filterType, force);
}

void SimulatedLayer::showList(int key, int filterType, bool force)
{
    if (SimulatedOrderScroll* list = listOf(key)) {
        // The row menu belongs to a row of the old content, so it is closed before the rows are
        // loaded again.
        list->closeRowMenu();
        loadList(key, filterType, force);
    }
    TransactionLayer::showList(key, filterType, force);
}

// Fills the current list with the filter and then decides where it is scrolled to. The saved
// offset is kept unless the load is forced, is the page's first, or brings a new order.
void SimulatedLayer::loadList(int key, int filterType, bool force)
{
    const int index = indexOf(key);
    SimulatedOrderScroll* list = listOf(key);
    if (list == nullptr)
        return;
    // A list that is not current is not filled; mode -1 marks it, and switchList later passes that
    // -1 on, so the list comes back with the remembered filter.
    if (key != m_currentListKey) {
        list->setListMode(-1);
        return;
    }
    // The history is no longer loading, so the timeout that would end the wait has nothing left to
    // do.
    if (key == kHistoryList && !store()->isHistoryLoading())
        unschedule(scheduleSelector(&SimulatedLayer::onLoadMoreTimeout));
    bool reload = m_resetScroll;
    // -1 stands for the remembered filter and also asks for a reload. With m_filterType 5, a call
    // with -1 loads mode 5.
    if (filterType == -1) {
        filterType = m_filterType;
        reload = true;
    }
    // The request to reset is used up by one load; left set, it would ask for a reload on each
    // later one.
    m_resetScroll = false;
    list->setReloadNeeded(reload);
    list->setListMode(filterType);
    if (!list->closeMenuIfStale())
        list->reload(false);

    Vec2 offset = m_savedOffsets[size_t(index)];
    if (force || m_firstShow) {
        m_firstShow = false;
        offset = m_savedOffsets[size_t(index)] = topOffsetOf(list);
    } else if (store()->hasNewOrder()) {
        // The flag is cleared even when the user is dragging. The list then stays under the
        // finger, and it does not jump to the top on a later load for the same order.
        store()->setNewOrder(false);
        // The newest ticket is on top.
        if (!list->isDragging() && !list->isTouchMoved())
            offset = m_savedOffsets[size_t(index)] = topOffsetOf(list);
    }
    list->setContentOffset(offset, false);
    // The placeholder is shared by the lists, so only the selected list's record count may decide
    // whether it shows.
    if (key == m_selectedListKey)
        updateEmptyPlaceholder(list->getRecordCount());
}

// Selects another list, opened at its top because the load is forced. Selecting the list that is
// already selected does nothing, so its scroll position stays.
void SimulatedLayer::switchList(int key, int)
{
    SimulatedOrderScroll* list = listOf(key);
    if (list == nullptr || key == m_selectedListKey)
        return;
    m_selectedListKey = key;
    setChooserCaption(key);
    showOnlyList(key);
    // getListMode is -1 for a list that loadList passed over, which makes selectList use the
    // remembered filter instead of one of the list's own.
    selectList(key, list->getListMode(), true);
}

void SimulatedLayer::onChooserPicked(int index)
{
    // The chooser reports a row index, so the map from key to index is searched backwards; the key
    // stays -1 when no list has that index.
    int key = -1;
    for (const auto& [listKey, listIndex] : m_listIndexByKey)
        if (listIndex == index)
            key = listKey;
    if (key < 0 || key > kTicketList)
        return;
    // Past trades offer no new order, so the placeholder's order button is hidden for that list.
    if (m_emptyPlaceholder != nullptr)
        m_emptyPlaceholder->setButtonShown(key != kHistoryList);
    // This is read before switchList, which overwrites m_selectedListKey; afterwards the list
    // being left could not be found.
    SimulatedOrderScroll* previous = listOf(m_selectedListKey);
    if (previous != nullptr)
        previous->closeRowMenu();
    switchList(key, 1);
    if (previous != nullptr)
        previous->setItemsHoverEnabled(true);
}

void SimulatedLayer::setChooserCaption(int key)
{
    if (m_chooser != nullptr)
        m_chooser->setShowItem(chooserName(key), DropList::kAlignLeft, "ic_type.png");
}

void SimulatedLayer::fillListChooser()
{
    if (m_chooser == nullptr)
        return;
    // Rows are added in the order in which initPage added the lists, so row i of the chooser is
    // list i.
    for (int key : listKeys())
        m_chooser->addItem(chooserName(key));
}

std::string SimulatedLayer::getFilterCaption()
{
    switch (m_currentListKey) {
    case kTicketList:
        return store()->getOrderFilterText();
    case kHistoryList:
        return store()->getHistoryFilterText();
    case kPositionList:
        return store()->getPositionFilterText();
    default:
        return std::string();
    }
}

void SimulatedLayer::resetOrRefresh()
{
    TransactionLayer::resetOrRefresh();
    OrderFilterData::getInstance()->setFlag(false);
    bool force = false;
    switch (m_currentListKey) {
    case kTicketList:
        store()->clearOrderDates();
        break;
    case kHistoryList:
        // While a history request is under way the reset is dropped, so the direction and dates in
        // the store do not change beneath it.
        if (store()->isHistoryLoading())
            return;
        store()->setHistoryDirection(0);
        store()->clearHistoryDates();
        force = true;
        break;
    default:
        break;
    }
    // The dates are cleared by now, so this load runs without the old range. Only the history is
    // forced back to its top; the tickets keep their offset unless a new order is waiting.
    selectList(m_currentListKey, kAllMode, force);
}

void SimulatedLayer::onListItemClicked(SimulatedOrderScroll* list)
{
    // Acts on alternate calls: the offset is saved only when the toggle was clear on entry, and
    // the toggle flips each time. It is one toggle for the whole page, so clicks on different
    // lists count together.
    const bool actOnThisOne = !m_clickToggle;
    m_clickToggle = !m_clickToggle;
    const int index = indexOf(list->getTag() - kListTagBase);
    if (actOnThisOne && index >= 0)
        m_savedOffsets[size_t(index)] = list->getContentOffset();
}

// ---- headers

void SimulatedLayer::setHeaderTitles(int key, const std::vector<std::string>&)
{
    if (key < 0 || key > kTicketList || listOf(key) == nullptr)
        return;
    setListTitles(key);
}

// The base lays the header cells out first; the captions are then rebuilt because their places
// depend on the header's width.
void SimulatedLayer::layoutHeaders()
{
    TransactionLayer::layoutHeaders();
    for (int key : listKeys())
        setListTitles(key);
}

void SimulatedLayer::setListTitles(int key)
{
    MyScrollView* header = headerOf(key);
    if (header == nullptr)
        return;
    // The number of insets is also the number of columns: list 0 has three, the others four. The
    // language keys run along with them, so a new column needs both an inset and a
    // "SimulatedTitle" text.
    const std::vector<float>& insets = kTitleInsets[key];
    const float columnWidth = header->getViewSize().width / float(insets.size());
    const Size cellSize(columnWidth, m_headerHeight);
    header->refreshView();
    header->setItemSize(cellSize);
    char titleKey[32];
    for (size_t i = 0; i < insets.size(); ++i) {
        ScrollViewItem* cell = addHeaderCell(cellSize, skin(7), 0, kHeaderCellAnchor, int(i), header);
        if (cell == nullptr)
            continue;
        std::snprintf(titleKey, sizeof titleKey, "SimulatedTitle_%d_%d", key, int(i));
        const bool first = i == 0;
        // The first caption is placed from its cell's left edge, the others back from the right
        // edge. In a header 400 wide with four columns and a scale of 1, each cell is 100 wide,
        // and an inset of 23 puts the caption's right end at 77.
        const float x = first ? scaled(insets[i]) : columnWidth - scaled(insets[i]);
        createLangLabelAt(titleKey, scaled(14), skin(10), Vec2(x, m_headerHeight / 2),
                          Vec2(first ? 0.0f : 1.0f, 0.5f), 1, cell, 1);
    }
    header->relayout(false);
    header->setContentOffset(Vec2::ZERO, false);
    // The fitting reads the cells' positions, so it has to follow relayout.
    fitListTitles(header);
}

void SimulatedLayer::fitListTitles(MyScrollView* header)
{
    // The captions keep their columns' insets; one that a language makes
    // wider than the room its left neighbour leaves is drawn smaller, not
    // over it.
    const float gap = scaled(6);
    float previousRight = 0;
    for (ScrollViewItem* cell : header->getItems()) {
        auto* caption = dynamic_cast<Label*>(cell->getChildByTag(1));
        if (caption == nullptr)
            continue;
        // An earlier, longer language may have shrunk the caption, so it starts from full size and
        // is shrunk again only if needed.
        caption->setScale(1);
        const float width = caption->getContentSize().width;
        // A cell's position is that of its anchor point, so the anchored part of its width is
        // taken off to reach the left edge.
        const float cellLeft = cell->getPositionX() - cell->getAnchorPoint().x * cell->getContentSize().width;
        const float anchorX = cellLeft + caption->getPositionX();
        // A caption from the left edge has its cell; one from the right
        // edge reaches left to its neighbour.
        const bool fromLeft = caption->getAnchorPoint().x == 0;
        // With a gap of 6, a first caption at 10 in a cell 100 wide has 100 - 6 - 10 = 84. If it
        // ends at 90 and the next one is anchored at 177, that one has 177 - 90 - 6 = 81, so a
        // text 90 wide is drawn at 0.9.
        const float room = fromLeft ? cellLeft + cell->getContentSize().width - gap - anchorX
                                    : anchorX - previousRight - gap;
        // A room below zero is taken as zero, which scales the caption away instead of mirroring
        // it. The test of width keeps an empty caption from dividing by zero.
        if (width > room && width > 0)
            caption->setScale(std::max(room, 0.0f) / width);
        // A caption anchored on the right ends at its anchor at any scale; only one that starts at
        // the left has an end that moves with its scale.
        previousRight = fromLeft ? anchorX + width * caption->getScale() : anchorX;
    }
}

// ---- layout

void SimulatedLayer::setPageSize(float width, float height)
{
    TransactionLayer::setPageSize(width, height);
    layoutFigureLabels(width, height);
    if (m_card != nullptr)
        if (Node* pattern = m_card->getChildByName("pattern"))
            pattern->setPositionX(m_card->getContentSize().width - scaled(8));
    const Size listSize(width - scaled(10), height + getListTopOffset());
    // All the lists are resized, the hidden ones too, and each goes to its top: an offset saved
    // for the old height would point to a different place in the new one.
    for (size_t i = 0; i < m_lists.size(); ++i) {
        SimulatedOrderScroll* list = m_lists[i];
        list->setViewSize(listSize);
        list->setContentSize(listSize);
        list->setItemSize(Size(width - scaled(10), scaled(50)));
        list->reload(false);
        list->layoutRows(false);
        list->setPosition(0, 0);
        m_savedOffsets[i] = topOffsetOf(list);
        list->setContentOffset(m_savedOffsets[i], false);
    }
}

// ---- the account card

void SimulatedLayer::createCard()
{
    // The card may fail to load; the page then goes on without it, which is why other methods test
    // m_card before use.
    const Size size(m_pageSize.width - scaled(20), scaled(164));
    m_card = PanelButton::createWithSize("transaction_card_0.png", "transaction_card_0.png", size);
    if (m_card == nullptr)
        return;
    m_card->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_card->setImageColor(Color3B(131, 136, 154));
    addChild(m_card, kCardZOrder);
    if (Sprite* pattern = Sprite::createWithSpriteFrameName("transaction_card_pattern.png")) {
        // setPageSize finds the pattern by this name to keep it at the card's right edge.
        pattern->setName("pattern");
        // The pattern is scaled evenly to the card's height less 14: at a scale of 1 the card is
        // 164 high, so an image 300 high is drawn at 150 / 300 = 0.5.
        if (pattern->getContentSize().height > 0)
            pattern->setScale((size.height - scaled(14)) / pattern->getContentSize().height);
        pattern->setAnchorPoint(Vec2(1, 0));
        pattern->setPosition(size.width - scaled(8), scaled(10));
        // Faint on this light card: the white figures over its arcs stay
        // readable.
        pattern->setOpacity(kPatternOpacity);
        m_card->addChild(pattern, kPatternZOrder);
    }
    addDataToggle();
}

void SimulatedLayer::updateAccountFigures()
{
    // The totals event can arrive before the labels exist, and there is nothing to write to then.
    if (!m_figuresCreated)
        return;
    const OrderRecordManager* demo = store();
    const std::pair<int, std::string> values[] = {
        {124, FormatDouble2(demo->getMargin(), false)},
        {126, FormatDouble2(demo->getAmountA(), false)},
        {128, std::to_string(demo->getCount())},
        {130, FormatDouble2(demo->getTotalFloatProfit(), false)},
    };
    // The figures are found among the page's children by tag, and a tag without a label is passed
    // over. While the data is hidden, the four texts are all replaced by the same mask.
    for (const auto& [tag, text] : values)
        if (auto* label = dynamic_cast<Label*>(getChildByTag(tag)))
            label->setString(m_dataHidden ? kHiddenFigures : text);
    // The labels are placed again after their texts, as a new text can have a different width.
    layoutFigureLabels(m_pageSize.width, m_pageSize.height);
}

// ---- quotes and events

bool SimulatedLayer::applyQuote(const std::string& code, const QuoteRecord& quote, const void*)
{
    // Takes a quote only for a known, tradable symbol, and returns whether the ticket list
    // reported a change. A code containing "ICBCM" anywhere is left alone.
    SimulatedOrderScroll* tickets = listOf(kTicketList);
    if (tickets == nullptr || code.find("ICBCM") != std::string::npos)
        return false;
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(code);
    if (symbol == nullptr || !symbol->isTrade)
        return false;
    // This pair's prices are also kept in the store, and they are set before the profits below are
    // refreshed, so anything that reads them there gets the new rate.
    if (code == "USDCNY.NY$") {
        store()->setUsdCnyAsk(quote.ask);
        store()->setUsdCnyBid(quote.bid);
    }
    const bool changed = tickets->refreshPositionProfit(code, quote);
    // The totals are posted for each accepted quote, even when no ticket row changed.
    store()->postTotalData();
    return changed;
}

void SimulatedLayer::addEventListeners()
{
    TransactionLayer::addEventListeners();
    // A second call must not register the handlers again, or one event would run them twice.
    if (!m_pageListeners.empty())
        return;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    GLView* view = GLView::getCurrentGLView();
    m_pageListeners = {
        events->addCustomEventListener(view, kUpdateOrderEvent, [this](EventCustom* event) { onUpdateOrder(event); }),
        events->addCustomEventListener(view, kTotalDataEvent, [this](EventCustom*) { updateAccountFigures(); }),
        events->addCustomEventListener(view, kHistoryHandleEvent, [this](EventCustom*) { onHistoryHandle(); }),
        // The captions' widths change with the language: they are placed
        // and fitted again.
        events->addCustomEventListener(view, "setLanguage",
                                       [this](EventCustom*) {
                                           for (int key : listKeys())
                                               setListTitles(key);
                                       }),
    };
}

void SimulatedLayer::onUpdateOrder(EventCustom* event)
{
    // The user data is cast without a type check, so whoever sends this event must pass an
    // UpdateOrderEventData. A hidden page ignores the event, and showing it again does not replay
    // it.
    const auto* data = event != nullptr ? static_cast<const UpdateOrderEventData*>(event->getUserData()) : nullptr;
    if (data == nullptr || !isVisible())
        return;
    // The event's kind serves as the list key; if it is not the current list, loadList only marks
    // it and loads nothing.
    loadList(data->kind, data->index, data->flag != 0);
    // An open detail view shows its record as it is now.
    OrderInfoByOrder::updateInfo(nullptr);
    OrderInfoByPosition::updateInfo(nullptr);
}

void SimulatedLayer::onHistoryHandle()
{
    // The running timeout is cancelled first, so each history event gives the answer the full
    // kLoadMoreSeconds again.
    unschedule(scheduleSelector(&SimulatedLayer::onLoadMoreTimeout));
    scheduleOnce(scheduleSelector(&SimulatedLayer::onLoadMoreTimeout), kLoadMoreSeconds);
}

// ---- the ticket menu

bool SimulatedLayer::inMainWindow() const
{
    // A page without an owner counts as being in the main window.
    return m_owner == nullptr || m_owner->isInMainWindow();
}

void SimulatedLayer::onPlaceholderOrder(PanelButton* button)
{
    if (button == nullptr || !WorldScene::exists())
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    WorldScene::getInstance()->showDemoOrderEntry("USDCNH.NY$", TransactionManager::getInstance()->getMinHandsNumberByTag(1),
                                                  inMainWindow());
}

void SimulatedLayer::onRowMenu(ScrollViewItem* row)
{
    SimulatedOrderScroll* tickets = listOf(kTicketList);
    // Row clicks are off from the moment modifyOrder opens the order entry until that entry calls
    // back.
    if (tickets == nullptr || !m_rowClicksOn)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (tickets->toggleRowMenu(row))
        tickets->clearHoverItem();
}

void SimulatedLayer::onRowAction(Node* button)
{
    SimulatedOrderScroll* tickets = listOf(kTicketList);
    if (button == nullptr || tickets == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    const DemoOrderRecord* selected = tickets->getSelectedRecord();
    if (selected == nullptr)
        return;
    // A copy: the store may rebuild its records while a popup opens.
    const DemoOrderRecord record = *selected;
    const std::string& action = button->getName();
    if (action == SimulatedOrderScroll::kSendAction) {
        if (WorldScene::exists())
            WorldScene::getInstance()->showDemoOrderEntry(record.detail.key, "", inMainWindow());
        // A new order leaves the ticket untouched, so the menu closes at once; for a close or a
        // cancel it stays open until onConfirmAnswer has sent the request.
        tickets->closeRowMenu();
    } else if (action == SimulatedOrderScroll::kCloseAction || action == SimulatedOrderScroll::kCancelAction) {
        confirmCloseOrCancel(record);
    } else if (action == SimulatedOrderScroll::kModifyAction) {
        modifyOrder(record);
    }
}

// Asks before a ticket is closed or cancelled. The ticket is copied to m_pendingAction for
// onConfirmAnswer, so the answer concerns the ticket that was asked about even if the list has
// changed meanwhile.
void SimulatedLayer::confirmCloseOrCancel(const DemoOrderRecord& record)
{
    if (record.id.empty())
        return;
    m_pendingAction = record;
    std::string code = record.detail.key;
    const size_t dot = code.find('.');
    // Only the part before the dot is shown: "USDCNH.NY$" has its dot at 6 and becomes "USDCNH". A
    // code without a dot, or one starting with it, stays whole.
    if (dot != std::string::npos && dot > 0)
        code.resize(dot);
    const std::string message = LanguageDataBase::getText("orderRecordTitle") + ": " + record.detail.idText + "\n" +
                                LanguageDataBase::getText("quoteName") + ": " + code;
    // The same isNew flag picks the request in onConfirmAnswer, so the question and the action
    // agree.
    const std::string question = LanguageDataBase::getText(record.detail.isNew ? "wantToCancel" : "wantToClose");
    // One question at a time: a dialog left from another ticket is closed before the new one takes
    // its place.
    if (m_confirmDialog != nullptr)
        m_confirmDialog->closeAndRemove();
    m_confirmDialog = MessagePanel::createTradeConfirm(Size(scaled(320), scaled(200)), question, message, this,
                                                       [this](MessagePanel* dialog, int tag) {
                                                           onConfirmAnswer(dialog, tag);
                                                       });
    if (m_confirmDialog == nullptr)
        return;
    TradingAreaKit::showDialog(m_confirmDialog, m_alive);
}


void SimulatedLayer::onConfirmAnswer(MessagePanel* dialog, int answer)
{
    TradingAreaKit::closeAnswered(m_confirmDialog, dialog);
    // The pending ticket is taken out and the member emptied before anything is sent, so a second
    // answer finds an empty id and sends nothing.
    const DemoOrderRecord pending = m_pendingAction;
    m_pendingAction = DemoOrderRecord();
    if (answer != MessagePanel::kRightTag || pending.id.empty())
        return;
    const std::string serial = std::to_string(WorldScene::exists() ? WorldScene::getInstance()->nextSerial() : 0);
    CHandleTransactionMsg* trade = CHandleTransactionMsg::getInstance();
    if (pending.detail.isNew) {
        // The store is told before the request goes out, so the mark is already there when the
        // reply comes; the close branch below keeps the same order.
        store()->setCancelNoticePending(true);
        trade->cancelOrder(serial, pending.id);
        SessionMgr::getInstance()->addClosePositionEvent(pending.detail.key, pending.id, 0);
    } else {
        store()->addCloseNotice(pending.id);
        trade->closePosition(serial, pending.id);
        SessionMgr::getInstance()->addCancelOrderEvent(pending.detail.key, pending.id);
    }
    if (SimulatedOrderScroll* tickets = listOf(kTicketList))
        tickets->closeRowMenu();
}

void SimulatedLayer::modifyOrder(const DemoOrderRecord& record)
{
    SimulatedOrderScroll* tickets = listOf(kTicketList);
    if (tickets == nullptr)
        return;
    const char status = record.detail.status;
    // A ticket in one of these three states cannot be changed: the user gets a notice for 5
    // seconds and no order entry opens.
    if (status == '4' || status == '5' || status == '6') {
        tickets->clearHoverItem();
        if (StoreNotices* notices = NetNeighbours::notices())
            notices->showKeyNotice("changeOrderErr", kNoticeSeconds, true);
        return;
    }
    if (!WorldScene::exists())
        return;
    m_rowClicksOn = false;
    // The order entry gets its own copy of the ticket's fields, so it does not depend on the
    // store's record staying in place.
    DemoTicket ticket;
    ticket.id = record.id;
    ticket.key = record.detail.key;
    ticket.handsText = record.detail.handsText;
    ticket.isBuy = record.detail.isBuy != 0;
    ticket.stopLoss = record.detail.stopLoss;
    ticket.takeProfit = record.detail.takeProfit;
    // The page may be gone when the order entry closes. The destructor sets the flag to false and
    // releases it, so the callback tests both expiry and value before it touches this.
    const std::weak_ptr<bool> alive = m_alive;
    WorldScene::getInstance()->showDemoOrderEntryFor(ticket, [this, alive] {
        if (alive.expired() || !*alive.lock())
            return;
        m_rowClicksOn = true;
        if (SimulatedOrderScroll* list = listOf(kTicketList))
            list->resetItemsHighlight();
    });
}

// ---- paging the history

void SimulatedLayer::onLoadMore(Node* button)
{
    ScrollViewItem* row = rowOf(button);
    // Only the closing row of the history, recognised by its key text, can ask for another page.
    if (row == nullptr || row->getText() != OrderRecordManager::kHistoryEndKey)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    CHandleTransactionMsg::getInstance()->requestHistoryPage(0, 0, store()->getPageMinTime());
    // The button is hidden and switched off as soon as the request is sent, so a second tap cannot
    // ask for the same page again.
    if (auto* loadMore = dynamic_cast<PanelButton*>(row->getChildByName(SimulatedOrderScroll::kLoadMoreName))) {
        loadMore->setVisible(false);
        loadMore->setEventsEnabled(false);
    }
    // The name marks a spinner that is already there, so a row never gets two.
    if (row->getChildByName(SimulatedHistoryScroll::kLoadingName) == nullptr) {
        if (Sprite* spinner = Sprite::createWithSpriteFrameName("loading_00.png")) {
            spinner->setName(SimulatedHistoryScroll::kLoadingName);
            spinner->setScale(0.7f);
            spinner->setColor(skin(5));
            spinner->setPosition(row->getContentSize().width / 2, row->getContentSize().height / 2);
            row->addChild(spinner, kSpinnerZOrder);
            if (Animate* animate = AnimationMgr::getAnimate("loading"))
                spinner->runAction(RepeatForever::create(animate));
        }
    }
    // This starts the same timeout as the history event, so a request that gets no answer does not
    // leave the spinner turning for good.
    onHistoryHandle();
}

void SimulatedLayer::onLoadMoreTimeout(float)
{
    // The answer has arrived in time, so there is nothing to end.
    if (!store()->isHistoryLoading())
        return;
    store()->setHistoryLoading(false);
    // The flag is cleared first, so the list is rebuilt as no longer loading. -1 keeps the user's
    // filter and asks for a reload, and false normally leaves the scroll position where it was.
    loadList(kHistoryList, -1, false);
}
