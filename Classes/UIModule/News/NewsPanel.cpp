/*
 * Shows the news flashes as a docked panel: a header with the date and two jump buttons above a
 * scrolling list whose lowest row loads older items. Pages made by create are kept in a shared
 * list, through which the history client delivers its replies to them. Scrolling leads to
 * updateTopRow, which refreshes the date header when the top row changes, and reaching for more
 * leads to loadMore, which asks the history client for the next page. Most methods use the header,
 * buttons and list without a null test, so they need initWithSize to have succeeded.
 */
#include "Classes/UIModule/News/NewsPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/UIModule/News/NewsNetManager.h"
#include "Classes/UIModule/News/NewsScrollView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Label.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <ctime>

using namespace engine;

namespace {

float s() { return Quorvan::UIScale; }

// One picture serves both directions: for the down button the normal and the pressed image are
// flipped vertically. Null means the button could not be made, and the panel then fails to
// initialise.
PanelButton* moveButton(int tag, bool flipped)
{
    PanelButton* button = PanelButton::create("moveTop.png", "moveTop.png");
    if (button == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setScale(0.7f);
    if (flipped) {
        for (Node* image : {button->getNormalImage(), button->getSelectedImage()}) {
            if (auto* sprite = dynamic_cast<Sprite*>(image))
                sprite->setFlippedY(true);
        }
    }
    return button;
}

// The chart tooltip's release rows are the list's.
class TooltipRows : public WidgetNewsRows {
public:
    ScrollViewItem* createNewsItem(MyScrollView* list, const DataNewsItem& release, int style) override
    {
        return NewsScrollView::createNewsItem(list, release, style);
    }
};

// Holds plain pointers and owns none of the panels: create adds a page once it is ready, and the
// destructor takes it out. As a static inside a function, the list exists from its first use.
std::vector<NewsPanel*>& livePages()
{
    static std::vector<NewsPanel*> pages;
    return pages;
}

}  // namespace

// This is the live list itself, which changes as panels come and go. Copy it before a loop that
// may create one.
const std::vector<NewsPanel*>& NewsPanel::pages() { return livePages(); }

NewsPanel* NewsPanel::create(const Color3B& colour, int width, int height, bool resizable)
{
    auto* panel = new NewsPanel();
    // A panel that failed is deleted directly because it is not yet autoreleased. It was not added
    // to the live pages either, so no reply can reach it half built.
    if (!panel->initWithSize(colour, width, height, resizable)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    livePages().push_back(panel);
    // A page made after history pages came starts with the others from the
    // first page again: the next page's bound is theirs.
    NewsNetManager* history = NewsNetManager::getInstance();
    // The new page is already in the list here, so a size above 1 means there is another page
    // beside it. The reload empties them all and fills them from the same reply.
    if (livePages().size() > 1 && history->pageBound != 0)
        history->reloadFirstPage();
    return panel;
}

void NewsPanel::install()
{
    // The mini window's page is no longer in the main window, and so not
    // held to its width.
    WorldNeighbours::newsPanel = [](const Color3B& colour, const Size& size) -> NewsFlash* {
        return create(colour, int(size.width), int(size.height), true);
    };
    WorldNeighbours::setNewsHistory(NewsNetManager::getInstance());
    // Static because only its address is handed over, and that must stay valid after install
    // returns.
    static TooltipRows tooltipRows;
    WidgetNeighbours::setNewsRows(&tooltipRows);
}

NewsPanel::~NewsPanel()
{
    std::vector<NewsPanel*>& pages = livePages();
    // Without this the next history reply would be given to a destroyed panel.
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    if (DirectorServices* director = getDirectorServices()) {
        // The listeners' callbacks capture this panel, so they have to be removed before it is
        // gone.
        for (EventListenerCustom* listener : {m_effectListener, m_languageListener, m_storedListener}) {
            if (listener != nullptr)
                director->getEventDispatcher()->removeEventListener(listener);
        }
    }
}

bool NewsPanel::initWithSize(const Color3B& colour, int width, int height, bool resizable)
{
    const float w = float(width);
    const float h = float(height);
    if (!initDockedPanel(colour, w, h, true))
        return false;
    // The base version is named on purpose: this class's own onHide uses the list and the buttons,
    // which do not exist yet.
    CPanelBase::onHide();
    m_resizable = resizable;

    m_header = Sprite::create();
    m_header->setTextureRect(Rect(0, 0, w, kHeaderHeight * s()));
    m_header->setAnchorPoint(Vec2(0, 1));
    m_header->setPosition(0, h);
    m_header->setOpacity(130);
    // The header lies above the list, which is added at order 1, so rows scrolled to the top pass
    // beneath it.
    addChild(m_header, 10);
    addOverlay();

    m_upButton = moveButton(kUpButtonTag, false);
    m_downButton = moveButton(kDownButtonTag, true);
    if (m_upButton == nullptr || m_downButton == nullptr)
        return false;
    for (PanelButton* button : {m_upButton, m_downButton}) {
        button->clickCallback = [this](PanelButton* sender) { onMoveButton(sender); };
        m_header->addChild(button, 10);
    }
    layoutHeaderButtons();

    m_dateLabel = Label::create("  ", Quorvan::MainFontFile, 14 * s());
    m_dateLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_dateLabel->setPosition(15 * s(), 15 * s());
    m_header->addChild(m_dateLabel);
    m_secondLabel = Label::create("", Quorvan::MainFontFile, 14 * s());
    m_secondLabel->setAnchorPoint(Vec2(1, 0));
    m_secondLabel->setPosition(60 * s(), 4 * s());
    m_secondLabel->setVisible(false);
    m_header->addChild(m_secondLabel);
    m_monthLabel = LangLabelTTF::create("month", Quorvan::MainFontFile, 14 * s());
    // The panel works without this label, so a failure here does not stop the initialisation;
    // applySkin tests for null as well.
    if (m_monthLabel != nullptr) {
        m_monthLabel->setAnchorPoint(Vec2(0, 0));
        m_monthLabel->setPosition(63 * s(), 4 * s());
        m_monthLabel->setVisible(false);
        m_header->addChild(m_monthLabel);
    }

    m_list = NewsScrollView::create(Size(w, h - kHeaderHeight * s()), int(45 * s()));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->createScrollBar("slider.png", Size(4 * s(), 35 * s()));
    // Each scroll step checks whether another row has come to the top.
    m_list->setScrollCallback([this](MyScrollView*) { updateTopRow(); });
    m_list->setSwallowsTouches(false);
    addChild(m_list, 1);

    if (DirectorServices* director = getDirectorServices()) {
        m_effectListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "calendar_data_update", [this](EventCustom*) {
                m_list->refreshEffects();
                retitleReleases();
            });
        m_languageListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "setLanguage", [this](EventCustom*) { retitleReleases(); });
        m_storedListener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), CalendarNet::kReleasesStoredEvent, [this](EventCustom*) { retitleReleases(); });
    }
    // Both calls need the finished list, and applySkin also the header and buttons, so they stay
    // at the end.
    clearNews();
    applySkin();
    return true;
}

// Places the buttons from the header's right edge, so it must run again after each change of
// width. At scale 1 and a width of 400 the up button is at 370 and the down button at 335.
void NewsPanel::layoutHeaderButtons()
{
    const Size header = m_header->getContentSize();
    m_upButton->setPosition(header.width - 30 * s(), header.height / 2);
    m_downButton->setPosition(header.width - 60 * s() - 5 * s(), header.height / 2);
}

void NewsPanel::clearNews()
{
    m_firstLoad = true;
    // Dropped before the list is refreshed, so the pointer is not kept past the row it names.
    m_topRow = nullptr;
    m_items.clear();
    m_pushedTitles.clear();
    m_list->refreshView();
    // An emptied list still gets its load-more row, from which the next page can be asked for.
    m_list->addLoadMoreItem(NewsScrollView::kLoadMoreName, [this](ScrollViewItem* row) { loadMore(row); });
    m_list->stackFromBottom(false);
    m_list->updateScrollBar();
    m_list->scrollToTop();
}

void NewsPanel::loadMore(Ref* sender)
{
    const int32_t bound = NewsNetManager::getInstance()->pageBound;
    // The bound moves on only after a good reply that brought items. The same bound therefore
    // means this page was already requested, and repeated calls while scrolling send one request.
    if (bound == m_lastRequestedBound)
        return;
    m_lastRequestedBound = bound;
    NewsNetManager::getInstance()->getHistoryNews(false);
    // A null or unsuitable sender only goes without the spinner; the request has been sent by
    // then.
    if (auto* row = dynamic_cast<Node*>(sender)) {
        if (Sprite* spinner = Sprite::createWithSpriteFrameName("loading_00.png")) {
            spinner->setPosition(row->getContentSize().width / 2, row->getContentSize().height / 2);
            spinner->setScale(0.7f);
            spinner->setColor(SkinDataBase::getCurColor(5));
            if (Animate* animate = AnimationMgr::getAnimate("loading"))
                spinner->runAction(RepeatForever::create(animate));
            row->addChild(spinner, 100, kLoadingName);
        }
    }
    if (!m_list->getItems().empty()) {
        // Rows are kept from the bottom up, so the front one is the lowest, where the load-more
        // row stands. Its button is hidden and its clicks are turned off while the page is on its
        // way.
        ScrollViewItem* first = m_list->getItems().front();
        if (Node* button = first->getChildByName(NewsScrollView::kLoadMoreName))
            button->setVisible(false);
        first->setClickable(false);
    }
}

void NewsPanel::onMoveButton(PanelButton* sender)
{
    // A scroll still under way would go on moving the list after the jump, so actions and
    // scheduled callbacks are stopped first.
    m_list->stopAllActions();
    m_list->getContainer()->stopAllActions();
    m_list->unscheduleAllCallbacks();
    // The smallest offset puts the container at its lowest, which brings its top rows into view;
    // the largest shows the bottom ones.
    const float y =
        sender->getTag() == kUpButtonTag ? m_list->minContainerOffset().y : m_list->maxContainerOffset().y;
    m_list->setContentOffset(Vec2(0, y), false);
}

void NewsPanel::scrollToTop()
{
    m_list->stopAllActions();
    m_list->getContainer()->stopAllActions();
    m_list->unscheduleAllCallbacks();
    m_list->scrollToTop();
}

void NewsPanel::updateTopRow()
{
    const float viewHeight = m_list->getViewSize().height;
    const float containerY = m_list->getContainer()->getPositionY();
    const auto& rows = m_list->getItems();
    ScrollViewItem* top = nullptr;
    // Goes from the highest row downwards and takes the first whose lower edge is below the top of
    // the view. With a view 300 high, the container at -600 and rows 60 high anchored in the
    // middle, a row at 960 has its edge at 330 and is passed over, while the one at 900 has it at
    // 270 and is taken.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const float height = (*row)->getContentSize().height;
        if ((*row)->getPositionY() + containerY - (*row)->getAnchorPoint().y * height < viewHeight) {
            top = *row;
            break;
        }
    }
    // The date text is rebuilt only when the top row changes, not on every scroll step.
    if (top != m_topRow) {
        m_topRow = top;
        updateDateHeader(int64_t(getServerTime()));
    }
}

void NewsPanel::updateDateHeader(int64_t time)
{
    // A time of zero or less leaves the label with its former text.
    if (time <= 0)
        return;
    const int64_t shown = time + getTimeZoneOffset();
    if (shown <= 0)
        return;
    const time_t value = time_t(shown);
    tm fields{};
    // The zone's offset is already added, so reading the value as UTC gives the date in the chosen
    // zone: 72000 with an offset of 28800 becomes 100800, which is day 2 instead of day 1. tm_mon
    // counts from 0, hence the 1 added below.
    gmtime_r(&value, &fields);
    m_dateLabel->setString(std::to_string(fields.tm_mon + 1) + LanguageDataBase::getText("month") +
                           std::to_string(fields.tm_mday) + LanguageDataBase::getText("informationDay"));
}

void NewsPanel::refreshTimes()
{
    m_list->refreshTimeLabels();
    // Forgetting the top row makes updateTopRow see a change and redraw the date even if the list
    // has not moved. When no row is found, the header stays as it is.
    m_topRow = nullptr;
    updateTopRow();
}

void NewsPanel::setPanelSize(float width, float height)
{
    if (m_resizable && isInMainWindow()) {
        const float window = float(int(Director::getInstance()->getWinSizeForView(getGLView()).width - 60 * s()));
        const float least = kMinWidth * s();
        // The two limits are put in order because std::clamp needs the lower one first. If the
        // window allows 240 and the least width is 300, the range becomes 240 to 300.
        width = std::clamp(width, std::min(least, window), std::max(least, window));
    }
    setTextureRect(Rect(0, 0, width, height));
    LeftPanelBase::setPanelSize(width, height);
    // Before the list is made there is nothing more to lay out.
    if (m_list == nullptr)
        return;
    const float span = m_list->maxContainerOffset().y - m_list->minContainerOffset().y;
    // The reading position is kept as a share of the scroll range, taken before the rows are laid
    // out anew: offset -350 in a range of 700 gives -0.5, and a new range of 900 then gives -450.
    // An empty range counts as 0.
    const float ratio = span != 0 ? m_list->getContentOffset().y / span : 0;
    m_list->setViewSize(Size(width, height - kHeaderHeight * s()));
    m_list->layoutAllItems();
    m_list->stackFromBottom(false);
    m_list->updateScrollBar();
    const float newSpan = m_list->maxContainerOffset().y - m_list->minContainerOffset().y;
    m_list->setContentOffset(Vec2(0, ratio * newSpan), false);
    m_header->setPosition(0, height);
    // Only the width changes and the header keeps its height. The buttons are placed after this
    // because they read the new width.
    m_header->setTextureRect(Rect(0, 0, width, m_header->getContentSize().height));
    layoutHeaderButtons();
}

void NewsPanel::saveWidth()
{
    // Stored without the interface scale, so the number does not depend on it: 450 points at scale
    // 1.5 are saved as 300.
    SettingData::getInstance()->newsPanelWidth.set(int(getContentSize().width / s()));
}

void NewsPanel::setButtonsEnabled(bool enabled)
{
    m_upButton->setEventsEnabled(enabled);
    m_downButton->setEventsEnabled(enabled);
}

void NewsPanel::onShow()
{
    LeftPanelBase::onShow();
    // Turns on again what onHide turned off; the two methods have to be kept in step.
    m_list->setItemsEnabled(true);
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    m_list->playPopIn();
    setButtonsEnabled(true);
    SessionMgr::getInstance()->addFuncEvent("kuaixun");
}

void NewsPanel::onHide()
{
    setVisible(false);
    CPanelBase::onHide();
    // Rows, list and buttons stop taking input, so a hidden panel does not react to presses or the
    // wheel.
    m_list->setItemsEnabled(false);
    m_list->setTouchEnabled(false);
    m_list->setMouseEnabled(false);
    m_list->showAllItems();
    setButtonsEnabled(false);
}

void NewsPanel::applySkin()
{
    // The base applies its colours first, so those set below are the ones that remain.
    LeftPanelBase::applySkin();
    setColor(SkinDataBase::getCurColor(7));
    for (Node* label : {static_cast<Node*>(m_dateLabel), static_cast<Node*>(m_secondLabel),
                        static_cast<Node*>(m_monthLabel)}) {
        if (label != nullptr)
            label->setColor(SkinDataBase::getCurColor(10));
    }
    m_header->setColor(SkinDataBase::getCurColor(7));
    for (PanelButton* button : {m_upButton, m_downButton}) {
        button->setNormalImageColor(SkinDataBase::getCurColor(10));
        button->setSelectedImageColor(SkinDataBase::getCurColor(5));
    }
    m_list->refreshEffects();
}
