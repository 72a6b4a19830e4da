/*
 * Shows revenue rankings for four periods as a scrolling list with tabs, column titles and a
 * separate row for the user's own record. A tab press goes through selectPeriod to showList, which
 * fills the panel from RankingStore; when the store has no rows for the period, a request is sent
 * and the spinner starts. The answer comes back as an "onUpdateRanking" event, and showList then
 * redraws the current period. Parts are made once in initRanking and placed in initLayout, which
 * works only while the panel is visible. While m_loading is set, changes of period are ignored.
 */
#include "Classes/UIModule/Login/RankingPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "Classes/UIModule/Login/RankingScrollView.h"
#include "Classes/UIModule/Login/RankingStore.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventCustom.h"
#include "engine/scene/Animate.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

constexpr float kTitleHeight = 36;
constexpr float kTabHeight = 40;
constexpr float kRowHeight = 50;
constexpr float kFontSize = 14;
// Separate tags let the loading timeout and the delayed removal, both running on the panel, be
// cancelled independently.
constexpr int kTimeoutActionTag = 7301;
constexpr int kRemoveActionTag = 7302;
constexpr int kTabsZOrder = 20;

void setSceneInput(bool enabled)
{
    if (WorldScene::exists())
        WorldScene::getInstance()->setSceneInputEnabled(enabled);
}

}  // namespace

RankingPanel* RankingPanel::s_current = nullptr;

// The newest panel becomes the current one as soon as it is constructed, before initRanking has
// run. The destructor clears the pointer only if no later panel has taken it over.
RankingPanel::RankingPanel() { s_current = this; }

RankingPanel::~RankingPanel()
{
    m_listeners.removeAll();
    if (s_current == this)
        s_current = nullptr;
}

RankingPanel* RankingPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new RankingPanel();
    return autoreleasedIf(panel, panel->initRanking(colour, size));
}

bool RankingPanel::initRanking(const Color3B& colour, const Size& size)
{
    const float s = Quorvan::UIScale;
    if (!initPanel(colour, size, true))
        return false;
    setSwallowMode(kSwallowAll);
    addTitle(Size(size.width, kTitleHeight * s), "RevenueList", true, kFontSize * s);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag) == nullptr)
        return false;

    m_frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    m_ownFrame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    m_tabs = TabBgControl::create();
    m_list = RankingScrollView::create(Size(size.width - 20 * s, size.height - 130 * s), unsigned(kRowHeight * s));
    m_loadingSprite = Sprite::createWithSpriteFrameName("loading_00.png");
    if (m_loadingSprite == nullptr) {
        // The ranking works without its spinner.
        APPLOG(applog::LOG_LEVEL_ERROR, "RankingPanel lacks frame loading_00.png");
        // An empty sprite stands in, so layout and setLoading can use m_loadingSprite without a
        // null check.
        m_loadingSprite = Sprite::create();
    }
    if (m_frame == nullptr || m_ownFrame == nullptr || m_tabs == nullptr || m_list == nullptr)
        return false;
    m_frame->setAnchorPoint(Vec2(0, 1));
    addChild(m_frame);
    m_tabs->addTabs({"DayRankings", "WeeklyCharts", "MonthlyRank", "TotalRankings"}, 0,
                    [this](PanelButton* button) { onTabButton(button); }, 0);
    m_tabs->setAnchorPoint(Vec2(0, 1));
    addChild(m_tabs, kTabsZOrder);
    for (int i = 0; i < RankingScrollView::kColumns; ++i) {
        m_titles[size_t(i)] = LangLabelTTF::create("orderRankingTitle_0_" + std::to_string(i), Quorvan::MainFontFile,
                                                   kFontSize * s);
        addChild(m_titles[size_t(i)]);
    }
    m_separator = Sprite::create();
    m_separator->setAnchorPoint(Vec2(0, 0));
    addChild(m_separator);
    m_list->createScrollBar("slider.png", Size(2 * s, 35 * s));
    addChild(m_list);
    m_ownFrame->setAnchorPoint(Vec2(0, 0));
    addChild(m_ownFrame);
    // These labels are children of the own-row frame, so their positions are relative to it and
    // they move with it.
    for (Label*& label : m_ownLabels) {
        label = Label::create("", Quorvan::MainFontFile, kFontSize * s);
        m_ownFrame->addChild(label);
    }
    m_loadingSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_loadingSprite->setVisible(false);
    addChild(m_loadingSprite, kLoadingZOrder, kLoadingTag);
    applySkin();
    // The event carries a pointer to an int, which is narrowed to the char that periodIndex takes.
    // An event without data is ignored.
    m_listeners.add("onUpdateRanking", [this](EventCustom* event) {
        if (const auto* period = static_cast<const int*>(event->getUserData()))
            onUpdateRanking(char(*period));
    });
    return true;
}

void RankingPanel::setContentSize(const Size& room)
{
    const float s = Quorvan::UIScale;
    // The room offered is only an upper limit: the panel never grows beyond kWidth by kHeight,
    // scaled.
    const Size size(std::min(room.width, kWidth * s), std::min(room.height, kHeight * s));
    // Before the list exists, or while hidden, only the size is stored; showPanel does the layout
    // later from that size.
    if (m_list != nullptr && isVisible())
        initLayout(size.width, size.height);
    else
        PopuPanelBase::setContentSize(size);
}

void RankingPanel::initLayout(float width, float height)
{
    if (!isVisible())
        return;
    const float s = Quorvan::UIScale;
    const float w = std::min(width, kWidth * s);
    const float h = std::min(height, kHeight * s);
    // The base version is called by name: this class's own setContentSize would call initLayout
    // again without end.
    PopuPanelBase::setContentSize(Size(w, h));
    if (Sprite* line = getTitleLine()) {
        line->setTextureRect(Rect(0, 0, w - 25 * s, 1 * s));
        line->setPosition(0, h - kTitleHeight * s);
    }
    if (LangLabelTTF* title = getTitleLabel())
        title->setPosition(15 * s, h - kTitleHeight * s / 2);
    if (PanelButton* close = getCloseButton())
        close->setPosition(w - 25 * s, h - kTitleHeight * s / 2);
    // Heights count down from the top edge. At scale 1 and a height of 400, the tabs start at 364,
    // the column titles sit at 310 and the separator at 280; the list is placed at 55 with a
    // height of 220, above the own row.
    m_frame->setPreferredSize(Size(w, kTabHeight * s));
    m_frame->setPosition(0, h - kTitleHeight * s);
    m_tabs->setPosition(0, h - kTitleHeight * s);
    m_tabs->layout(Size(w, kTabHeight * s));
    m_separator->setTextureRect(Rect(0, 0, w - 20 * s, 1 * s));
    m_separator->setPosition(10 * s, h - 120 * s);
    Node* titles[RankingScrollView::kColumns];
    std::copy(m_titles.begin(), m_titles.end(), titles);
    RankingScrollView::placeColumns(titles, w, h - 90 * s, 1);

    // Read before the resize and clamped after it, since the new height changes the furthest
    // offset. If that is now -300, an old offset of -350 becomes -300, and the list doesn't stop
    // past its end.
    const Vec2 offset = m_list->getContentOffset();
    m_list->setPosition(10 * s, 55 * s);
    m_list->resize(w - 20 * s, h - 180 * s);
    m_list->setContentOffset(Vec2(0, std::clamp(offset.y, m_list->minContainerOffset().y, 0.0f)), false);

    m_ownFrame->setPreferredSize(Size(w - 20 * s, kRowHeight * s));
    m_ownFrame->setPosition(10 * s, 2 * s);
    Node* own[RankingScrollView::kColumns];
    std::copy(m_ownLabels.begin(), m_ownLabels.end(), own);
    // The width is the frame's, 20 narrower than the panel, and the height is the middle of the
    // row, because the labels live inside the frame.
    RankingScrollView::placeColumns(own, w - 20 * s, kRowHeight * s / 2, 0.5f);
    m_loadingSprite->setPosition(w / 2, h / 2);
}

void RankingPanel::showPanel()
{
    // A panel shown again right after hidePanel may still have its removal queued; without this it
    // would vanish a moment after opening.
    stopActionByTag(kRemoveActionTag);
    PopuPanelBase::showPanel();
    // A negative m_period means none has been chosen yet, so the first showing takes kAllTime and
    // later ones return to the last period.
    selectPeriod(m_period < 0 ? kAllTime : m_period, false);
    setSceneInput(false);
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    m_tabs->setTabsEnabled(true);
    // Must follow the base showPanel, because initLayout does nothing on an invisible panel.
    initLayout(getContentSize().width, getContentSize().height);
    applySkin();
}

void RankingPanel::hidePanel()
{
    setSceneInput(true);
    PopuPanelBase::hidePanel();
    m_list->setTouchEnabled(false);
    m_list->setMouseEnabled(false);
    m_tabs->setTabsEnabled(false);
    // Removal is put off through an action, since hidePanel can be called from the panel's own
    // close button. The tag lets showPanel cancel it.
    if (!isPopupGone(this) && getParent() != nullptr) {
        Action* remove = Sequence::create(DelayTime::create(0), RemoveSelf::create(), nullptr);
        remove->setTag(kRemoveActionTag);
        runAction(remove);
    }
}

void RankingPanel::onButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button != nullptr && button->getTag() == kCloseTag)
        hidePanel();
}

void RankingPanel::onTabButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "place call by panelButton!!");
        return;
    }
    selectPeriod(button->getTag(), true);
}

void RankingPanel::selectPeriod(int period, bool keepOffset)
{
    // A change of period during loading is refused, so the awaited answer still belongs to the
    // selected tab. The timeout in setLoading lifts this block if no answer comes.
    if (period < 0 || period >= RankingStore::kPeriods || m_loading)
        return;
    m_period = period;
    m_tabs->selectTab(period);
    // The flag is passed on as showList's resetOffset: true records the list's offset after the
    // reload, false goes back to the recorded one.
    showList(period, keepOffset);
    RankingStore* store = RankingStore::getInstance();
    if (store->getList(period).empty()) {
        store->requestRanking(period);
        // Comes after showList, which turns loading off when an own record is present and would
        // otherwise stop the spinner just started.
        setLoading(true, kLoadingSeconds);
    }
}

void RankingPanel::showList(int period, bool resetOffset)
{
    // -1 stands for the period already selected and also makes the list's offset be recorded,
    // whatever the flag says.
    const bool current = period == -1;
    if (current)
        period = m_period;
    m_list->setPeriod(period);
    m_list->reloadRows(false);
    if (resetOffset || current)
        m_savedOffset = m_list->getContentOffset();
    else
        m_list->setContentOffset(
            Vec2(0, std::clamp(m_savedOffset.y, m_list->minContainerOffset().y, 0.0f)), false);
    const RankingEntry* own = RankingStore::getInstance()->getOwn(period);
    // Without an own record the loading state is left as it is, so a running spinner goes on until
    // a later update or its timeout.
    if (own == nullptr)
        return;
    setLoading(false, 0);
    // A record with fewer texts than columns blanks the remaining labels, so nothing from the
    // previous period stays there.
    for (size_t i = 0; i < m_ownLabels.size(); ++i)
        m_ownLabels[i]->setString(i < own->record.texts.size() ? own->record.texts[i] : std::string());
}

void RankingPanel::setLoading(bool on, float timeoutSeconds)
{
    m_loading = on;
    // The old spin and timeout are stopped first in both directions, so an earlier timeout can't
    // end a later loading phase too soon.
    m_loadingSprite->stopAllActions();
    stopActionByTag(kTimeoutActionTag);
    if (on) {
        m_loadingSprite->setColor(SkinDataBase::getCurColor(5));
        Action* timeout =
            Sequence::create(DelayTime::create(timeoutSeconds), CallFunc::create([this] { setLoading(false, 0); }),
                             nullptr);
        timeout->setTag(kTimeoutActionTag);
        runAction(timeout);
        if (Animate* animate = AnimationMgr::getAnimate("loading"))
            m_loadingSprite->runAction(RepeatForever::create(animate));
    }
    m_loadingSprite->setVisible(on);
}

void RankingPanel::onUpdateRanking(char period)
{
    // Updates for other periods are not drawn; they show when their tab is selected. The second
    // test keeps a negative index from matching a panel that has no period yet.
    if (RankingStore::periodIndex(period) == m_period && m_period >= 0)
        showList(-1, true);
}

void RankingPanel::applySkin()
{
    PopuPanelBase::applySkin();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    // The null checks here let the skin be applied before initRanking has made the parts.
    if (m_frame != nullptr)
        m_frame->setColor(SkinDataBase::getCurColor(4));
    if (m_ownFrame != nullptr) {
        m_ownFrame->setColor(SkinDataBase::getCurColor(7));
        m_ownFrame->setOpacity(255);
    }
    if (m_separator != nullptr) {
        m_separator->setColor(SkinDataBase::getCurColor(11));
        m_separator->setOpacity(skin.opacity);
    }
    for (LangLabelTTF* title : m_titles) {
        if (title != nullptr)
            title->setColor(SkinDataBase::getCurColor(3));
    }
    for (size_t i = 0; i < m_ownLabels.size(); ++i) {
        // The first four columns of the own row share one skin colour and the rest take another.
        if (m_ownLabels[i] != nullptr)
            m_ownLabels[i]->setColor(SkinDataBase::getCurColor(i < 4 ? 5 : 2));
    }
    if (m_tabs != nullptr)
        m_tabs->applySkin();
}
