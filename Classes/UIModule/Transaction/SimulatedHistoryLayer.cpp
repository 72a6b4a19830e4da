/*
 * Shows a scrollable history list under a date filter and keeps it in step with
 * OrderRecordManager, which holds the tickets, the range and the loading flag. A filter press or
 * the load-more button changes or requests data through the store or the message handler, and
 * loadList then refreshes the list. The store's update event brings later changes in, and a tagged
 * timeout clears the loading flag when no answer comes. Events have an effect only between
 * showPage and hidePage, since their handlers check m_shown.
 */
#include "Classes/UIModule/Transaction/SimulatedHistoryLayer.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"
#include "Classes/UIModule/Transaction/OrderFilterView.h"
#include "Classes/UIModule/Transaction/OrderInfoByHistory.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryScroll.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kRowHeight = 50;
// The filter's top band above the list, and the gap between them.
constexpr float kFilterTop = 145;
constexpr float kListGap = 30;

// The filter's day at the time of day.
OrderFilterDate filterDate(const LocalTime& day, int hour, int minute, int second)
{
    OrderFilterDate date;
    date.year = day.year;
    date.month = day.month;
    date.day = day.day;
    date.hour = hour;
    date.minute = minute;
    date.second = second;
    return date;
}

OrderRecordManager* store()
{
    return OrderRecordManager::getInstance();
}

}  // namespace

SimulatedHistoryLayer* SimulatedHistoryLayer::create(const Vec2& origin, const Size& size)
{
    auto* page = new SimulatedHistoryLayer();
    return autoreleasedIf(page, page->initHistoryPage(origin, size));
}

SimulatedHistoryLayer::~SimulatedHistoryLayer()
{
    // The listeners capture this page, and hidePage leaves them registered, so they have to go
    // before the page does.
    removeEventListeners();
}

bool SimulatedHistoryLayer::initHistoryPage(const Vec2& origin, const Size& size)
{
    if (!Node::init())
        return false;
    setPosition(origin);
    setContentSize(size);
    const float s = Quorvan::UIScale;
    // The height of 100 is provisional; setPageSize below sets the real view size once the filter
    // exists too.
    m_list = SimulatedHistoryScroll::create(Size(size.width, 100 * s), unsigned(kRowHeight * s));
    m_filter = TimerFilterControl::create();
    if (m_list == nullptr || m_filter == nullptr)
        return false;
    m_list->setOwnerPanel(this);
    m_list->setListMode(m_filterType);
    m_list->setMenuCallback([this](Node* button) { onMenuButton(button); });
    m_list->setRowHoverHandler([this](ScrollViewItem* row) { onRowHover(row); });
    m_list->setDirection(extension::ScrollView::Direction::VERTICAL);
    addChild(m_list);
    m_filter->onChange = [this](PanelButton* button) { onFilterChanged(button); };
    // No press while a page or a range is being fetched.
    m_filter->canChange = [] { return !store()->isHistoryLoading(); };
    addChild(m_filter, kFilterZ, kFilterTag);
    setPageSize(size.width, size.height);
    setColorInverted(SettingData::getInstance()->inverColor.get());
    applySkin();
    return true;
}

// Places the filter and the list from the page's bottom-left origin. At scale 1 a page of 400 by
// 600 gives the filter a width of 380, a second layout value of 253 and a y of 455, while the list
// gets a height of 425.
void SimulatedHistoryLayer::setPageSize(float width, float height)
{
    const float s = Quorvan::UIScale;
    setContentSize(Size(width, height));
    const float filterWidth = width - 20 * s;
    m_filter->layoutButtons(int(filterWidth), int(filterWidth * 2 / 3));
    m_filter->setPosition(10 * s, height - kFilterTop * s);
    sizeList(width, height);
}

void SimulatedHistoryLayer::sizeList(float width, float height)
{
    const float s = Quorvan::UIScale;
    // A page too low for the filter band still keeps one row: at scale 1 a height of 200 leaves
    // 25, which is raised to 50.
    const float listHeight = std::max(kRowHeight * s, height - (kFilterTop + kListGap) * s);
    m_list->setViewSize(Size(width, listHeight));
    m_list->setItemSize(Size(width, kRowHeight * s));
    m_list->setPosition(0, 0);
}

void SimulatedHistoryLayer::showPage()
{
    if (m_shown)
        return;
    m_shown = true;
    setVisible(true);
    store()->setHistoryShown(true);
    m_selectedListKey = -1;
    // Read before switchList, which clears m_firstShow.
    const bool first = m_firstShow;
    switchList(kHistoryList, true);
    // The listeners go in before selectPeriod, because the filter change it raises dispatches
    // kHistoryHandleEvent, and the request timeout starts from that event.
    addEventListeners();
    setControlsEnabled(true);
    if (first)
        m_filter->selectPeriod(1, true);
}

// Listeners and a running request timeout outlast the hiding. A timeout that fires while hidden
// still clears the loading flag, but refreshCurrentList then does nothing.
void SimulatedHistoryLayer::hidePage()
{
    if (!m_shown)
        return;
    m_shown = false;
    setVisible(false);
    setControlsEnabled(false);
    if (OrderInfoByHistory* info = OrderInfoByHistory::getInstance(); info != nullptr && info->isVisible())
        info->hidePanel();
    OrderFilterView::closeFilter();
}

void SimulatedHistoryLayer::setControlsEnabled(bool enabled)
{
    m_list->setTouchEnabled(enabled);
    m_filter->setButtonsEnabled(enabled);
}

void SimulatedHistoryLayer::switchList(int key, bool force)
{
    m_selectedListKey = key;
    m_firstShow = false;
    loadList(key, kKeepFilter, force);
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
}

// The key is ignored, as there is one list here. kKeepFilter, -1, keeps the current type; another
// value replaces it and stays for later calls. The mode is set before reload so that the reload
// works with the new one.
void SimulatedHistoryLayer::loadList(int /*key*/, int filterArg, bool force)
{
    if (filterArg != kKeepFilter)
        m_filterType = filterArg;
    m_list->setListMode(m_filterType);
    if (force)
        m_list->setReloadNeeded(true);
    m_list->reload(false);
}

void SimulatedHistoryLayer::refreshCurrentList()
{
    if (m_shown)
        loadList(kHistoryList, kKeepFilter, true);
}

void SimulatedHistoryLayer::onFilterChanged(PanelButton* button)
{
    if (button == nullptr)
        return;
    switch (button->getTag()) {
    case 1:
    case 2:
    case 3: {
        // Whole days: the first to the last second of the period.
        store()->setHistoryBeginDate(filterDate(m_filter->getStartDate(), 0, 0, 0));
        store()->setHistoryEndDate(filterDate(m_filter->getEndDate(), 23, 59, 59));
        // Both ends of the range must be in the store before it is asked to cover them.
        store()->ensureHistoryRange();
        m_filterType = kRangeFilter;
        loadList(kHistoryList, kKeepFilter, true);
        // This page's own listener answers by calling watchRequest, which starts a timeout if the
        // store is now loading.
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            getDirectorServices()->getOpenGLView(), kHistoryHandleEvent);
        break;
    }
    case 4:
        openFilterPanel(button);
        break;
    default:
        break;
    }
}

void SimulatedHistoryLayer::openFilterPanel(PanelButton* /*button*/)
{
    if (m_selectedListKey == kHistoryList && store()->isHistoryLoading())
        return;
    const Vec2 corner = convertToWorldSpace(Vec2(getContentSize().width, getContentSize().height));
    OrderFilterView::show(
        m_selectedListKey, m_filterType, false, corner,
        [this](int key, int /*side*/, bool force) { switchList(key, force); },
        [this](int key, int index, bool force) { applyFilter(key, index, force); });
}

void SimulatedHistoryLayer::applyFilter(int key, int filterArg, bool force)
{
    m_list->closeRowMenu();
    loadList(key, filterArg, force);
    m_filter->setDateText(store()->getHistoryFilterText());
}

void SimulatedHistoryLayer::onMenuButton(Node* button)
{
    if (button == nullptr || button->getName() != SimulatedHistoryScroll::kLoadMoreName ||
        store()->isHistoryLoading())
        return;
    // The next older page, up to the oldest ticket loaded.
    int64_t before = store()->getPageMinTime();
    // Times here are in milliseconds. A minimum of zero gives no point to page back from, so
    // paging starts at the server's present time: 1700000000 seconds becomes 1700000000000,
    // widened to 64 bits before the multiplication so that it cannot overflow.
    if (before == 0)
        before = int64_t(getServerTime()) * 1000;
    CHandleTransactionMsg::getInstance()->requestHistoryPage(0, 0, before);
    loadList(kHistoryList, kKeepFilter, false);
    watchRequest();
}

void SimulatedHistoryLayer::watchRequest()
{
    // Dropping the old timeout leaves at most one running, and a new watch gets the full time: one
    // begun 3 seconds into another ends 8 seconds after the first began.
    stopActionByTag(kTimeoutActionTag);
    if (!store()->isHistoryLoading())
        return;
    Action* timeout = runAction(
        Sequence::createWithTwoActions(DelayTime::create(kRequestTimeout), CallFunc::create([this] { onRequestTimeout(); })));
    timeout->setTag(kTimeoutActionTag);
}

void SimulatedHistoryLayer::onRequestTimeout()
{
    // An answer that came while the page was hidden left the timeout running, because
    // onUpdateOrder returns early then.
    if (!store()->isHistoryLoading())
        return;
    store()->setHistoryLoading(false);
    refreshCurrentList();
}

void SimulatedHistoryLayer::onRowHover(ScrollViewItem* row)
{
    if (row == nullptr || !m_shown)
        return;
    DemoOrderRecord* record = m_list->recordOf(row);
    // Day headers and the end row have records too, but no ticket to show.
    if (record == nullptr || record->id == OrderRecordManager::kDayHeaderKey ||
        record->id == OrderRecordManager::kHistoryEndKey)
        return;
    if (OrderInfoByHistory* info = OrderInfoByHistory::showInfo(record, OrderInfoBase::pointBeside(row), m_list)) {
        OrderInfoByHistory::updateInfo(record);
        info->setCloseCallback([this] {
            if (m_list != nullptr)
                m_list->resetItemsHighlight();
        });
    }
}

void SimulatedHistoryLayer::addEventListeners()
{
    // showPage calls this at each opening; without the check a second pair would handle the same
    // events again.
    if (m_orderListener != nullptr)
        return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    GLView* view = getDirectorServices()->getOpenGLView();
    m_orderListener = dispatcher->addCustomEventListener(view, OrderRecordManager::kUpdateOrderEvent,
                                                         [this](EventCustom* event) { onUpdateOrder(event); });
    // Retained so that the pointer stays valid until removeEventListeners releases it.
    m_orderListener->retain();
    m_handleListener = dispatcher->addCustomEventListener(view, kHistoryHandleEvent, [this](EventCustom*) {
        if (m_shown)
            watchRequest();
    });
    m_handleListener->retain();
}

void SimulatedHistoryLayer::removeEventListeners()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Going by address lets each pointer be cleared, so a second call does nothing and
    // addEventListeners can register again.
    for (EventListenerCustom** listener : {&m_orderListener, &m_handleListener}) {
        if (*listener == nullptr)
            continue;
        dispatcher->removeEventListener(*listener);
        (*listener)->release();
        *listener = nullptr;
    }
}

void SimulatedHistoryLayer::onUpdateOrder(EventCustom* event)
{
    const auto* data = static_cast<const UpdateOrderEventData*>(event->getUserData());
    if (!m_shown || data == nullptr || data->kind != OrderRecordManager::kHistoryChanged)
        return;
    // A change may be reported while a request is still out, and the timeout has to keep running
    // then.
    if (!store()->isHistoryLoading())
        stopActionByTag(kTimeoutActionTag);
    loadList(kHistoryList, kKeepFilter, true);
    OrderInfoByHistory::updateInfo(nullptr);
}

void SimulatedHistoryLayer::setColorInverted(bool inverted)
{
    m_list->setColorInverted(inverted);
}

void SimulatedHistoryLayer::applySkin()
{
    m_list->applySkin();
    m_filter->applySkin();
}
