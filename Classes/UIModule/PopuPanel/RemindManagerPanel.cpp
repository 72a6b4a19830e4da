/*
 * Stacks notifications upwards from the window's lower left and takes each away when its time is
 * up. The show methods build a panel and hand it to addRemind, which records it and calls
 * layoutReminds; the end of the move marks it placed, and from then on update counts its seconds
 * down. Removal goes through removeRemindAt, which plays the exit and then lays out the rest
 * again. m_reminds and m_seconds run in parallel, one entry per notification at the same index,
 * and must change together.
 */
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/PopuPanel/ReconnectPanel.h"
#include "Classes/UIModule/PopuPanel/RemindMessagePanel.h"
#include "Classes/UIModule/PopuPanel/RemindTextPanel.h"
#include "Classes/UIModule/PopuPanel/RemindTransactionFailed.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Spawn.h"

#include <algorithm>
#include <limits>

using namespace engine;

namespace {

// Stands for the seconds of a notification that stays; it is compared exactly, so other negative
// times are refused.
constexpr float kKeep = -1;
constexpr float kShortSeconds = 5;
constexpr float kTextWidth = 300;
// The gap between two notifications and the height a newcomer starts above
// the stack.
constexpr float kGap = 10;
constexpr float kEntryRise = 50;
constexpr float kMoveSeconds = 0.1f;
constexpr float kExitSeconds = 0.15f;

}  // namespace

RemindManagerPanel* RemindManagerPanel::s_instance = nullptr;

RemindManagerPanel* RemindManagerPanel::getInstance()
{
    // The scene matters just on first use: an existing stack is returned whichever scene is
    // running now.
    return instanceIn(s_instance, Director::getInstance()->getRunningScene());
}

RemindManagerPanel::~RemindManagerPanel()
{
    // A stack kept under another window's pointer must not clear this one. Once it is cleared, the
    // next getInstance makes a new stack.
    if (s_instance == this)
        s_instance = nullptr;
}

bool RemindManagerPanel::init()
{
    if (!Layer::init())
        return false;
    // It counts the shown notices' seconds; only one that goes changes what
    // shows.
    getScheduler()->scheduleQuietPerFrame([this](float dt) { update(dt); }, this, 0, !isRunning(),
                                          [this] { return secondsUntilWork(); });
    return true;
}

bool RemindManagerPanel::attachTo(Scene* scene)
{
    if (!scene)
        return false;
    // The scene now holds the stack; instanceIn gives up its own reference right after.
    scene->addChild(this, kZOrder);
    placeInWindow();
    return true;
}

void RemindManagerPanel::showLayer()
{
    setVisible(true);
}

void RemindManagerPanel::hideLayer()
{
    setVisible(false);
}

void RemindManagerPanel::placeInWindow()
{
    setPosition(70 * Quorvan::UIScale, 36 * Quorvan::UIScale);
}

Vec2 RemindManagerPanel::getRemindAnchor() const
{
    return Vec2(0.5f, 0);
}

void RemindManagerPanel::addRemind(RemindPanel* remind, float seconds)
{
    // Written so that a NaN time is refused too, being neither above 0 nor equal to -1.
    if (!remind || !(seconds > 0 || seconds == kKeep) ||
        std::find(m_reminds.begin(), m_reminds.end(), remind) != m_reminds.end())
        return;
    // A newcomer replaces the shown notification of its key, unless it is
    // one that stays.
    if (!remind->getKey().empty() && seconds != kKeep) {
        for (RemindPanel* shown : m_reminds) {
            if (shown->getKey() == remind->getKey() && !shown->isExpired()) {
                shown->close();
                break;
            }
        }
    }
    const float scale = Quorvan::UIScale;
    remind->setKeep(seconds == kKeep);
    remind->setExpired(false);
    // Its time does not run before layoutReminds has moved it to its place.
    remind->clearPlaced();
    remind->setAnchorPoint(getRemindAnchor());
    // The height grows first, so the newcomer starts above its own slot: at scale 1, over one
    // notice 100 high (110 with its gap), a 60 high one makes 180, starts at 230 and drops to 110.
    m_stackHeight += remind->getContentSize().height + kGap * scale;
    remind->setPosition(getRemindAnchor().x * kTextWidth * scale, m_stackHeight + kEntryRise * scale);
    addChild(remind);
    m_reminds.push_back(remind);
    m_seconds.push_back(seconds);
    // Read and cleared by layoutReminds to select the pop-in, so it must be set before that call.
    remind->setNew(true);
    layoutReminds();
}

void RemindManagerPanel::layoutReminds()
{
    const float scale = Quorvan::UIScale;
    const float x = getRemindAnchor().x * kTextWidth * scale;
    float y = 0;
    for (RemindPanel* remind : m_reminds) {
        // Ends a move or pop-in still under way. The new move carries its own setPlaced, so a
        // notification interrupted before it arrived still gets placed, and one caught in mid-pop
        // returns to full size.
        remind->stopAllActions();
        remind->setScale(1.0f);
        FiniteTimeAction* move = Sequence::create(MoveTo::create(kMoveSeconds, Vec2(x, y)),
                                                  CallFunc::create([remind] { remind->setPlaced(); }));
        if (remind->isNew()) {
            // The pop goes from 0.65 over 1.12 to 1 in 0.23 seconds and outlasts the 0.1 second
            // move, so the seconds start to count before it ends.
            remind->setScale(0.65f);
            remind->setNew(false);
            remind->runAction(
                Spawn::create(move, Sequence::create(ScaleTo::create(0.15f, 1.12f), ScaleTo::create(0.08f, 1.0f))));
        } else {
            remind->runAction(move);
        }
        y += remind->getContentSize().height + kGap * scale;
    }
}

void RemindManagerPanel::update(float delta)
{
    // Collected first and removed after the loop, as a removal shifts the indices of both lists.
    std::vector<RemindPanel*> done;
    for (size_t i = 0; i < m_reminds.size(); ++i) {
        RemindPanel* remind = m_reminds[i];
        if (!remind->isPlaced() || remind->isKeep())
            continue;
        m_seconds[i] -= delta;
        if (m_seconds[i] <= 0 || remind->isExpired())
            done.push_back(remind);
    }
    if (!done.empty())
        ChangeMark::mark();
    for (RemindPanel* remind : done)
        removeRemind(remind);
}

// Has to skip the same notifications as update does, or the answer would not match the next
// removal. With 5 and 2.5 seconds left and a third one kept, it is 2.5.
float RemindManagerPanel::secondsUntilWork() const
{
    float soonest = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < m_reminds.size(); ++i) {
        const RemindPanel* remind = m_reminds[i];
        if (!remind->isPlaced() || remind->isKeep())
            continue;
        if (remind->isExpired())
            return 0;
        soonest = std::min(soonest, std::max(0.0f, m_seconds[i]));
    }
    return soonest;
}

void RemindManagerPanel::removeRemind(RemindPanel* remind)
{
    auto it = std::find(m_reminds.begin(), m_reminds.end(), remind);
    if (it != m_reminds.end())
        removeRemindAt(int(it - m_reminds.begin()));
}

void RemindManagerPanel::removeRemindAt(int index)
{
    if (index < 0 || index >= int(m_reminds.size()))
        return;
    RemindPanel* remind = m_reminds[size_t(index)];
    // Out of the lists at once: the stack closes the gap when it has gone.
    m_reminds.erase(m_reminds.begin() + index);
    m_seconds.erase(m_seconds.begin() + index);
    // Forgotten here so that showReconnect makes a new notice instead of returning one that is
    // leaving.
    if (remind == m_reconnect)
        m_reconnect = nullptr;
    const float scale = Quorvan::UIScale;
    // Clamped because float sums need not cancel out exactly, and a panel's height may differ from
    // the one that was added.
    m_stackHeight = std::max(0.0f, m_stackHeight - (remind->getContentSize().height + kGap * scale));
    remind->stopAllActions();
    remind->runAction(
        Sequence::create(Spawn::create(ScaleTo::create(kExitSeconds, 0.5f), FadeTo::create(kExitSeconds, 50),
                                       MoveBy::create(kExitSeconds, Vec2(0, -30 * scale))),
                         CallFunc::create([this, remind] {
                             // Runs when the exit ends and lays out what is listed by then,
                             // newcomers included; an addRemind within those 0.15 seconds closes
                             // the gap sooner.
                             layoutReminds();
                             remind->removeSelf();
                         })));
}

void RemindManagerPanel::showText(const std::string& text, float seconds)
{
    addRemind(RemindTextPanel::create(text, kTextWidth * Quorvan::UIScale), seconds);
}

void RemindManagerPanel::showShortText(const std::string& text)
{
    showText(text, kShortSeconds);
}

void RemindManagerPanel::showQuoteRemind(const StockInfo& symbol)
{
    showText(symbol.shownName() + "(" + symbol.fullKey + ")   " + symbol.formatPrice(symbol.quote.last), kShortSeconds);
}

void RemindManagerPanel::showTradeResult(int kind, const std::string& title, const std::string& message,
                                         const std::string& key1, const std::string& value1, const std::string& key2,
                                         const std::string& value2, const std::string& key3, const std::string& value3)
{
    RemindTransactionSuccess* result = nullptr;
    if (kind == 0)
        result = RemindTransactionSuccess::create(title, message, {{{key1, value1}, {key2, value2}, {key3, value3}}});
    else if (kind == 1)
        result = RemindTransactionFailed::create(title, message);
    if (!result)
        return;
    addRemind(result, kShortSeconds);
    result->setFailure(kind == 1);
}

ReconnectPanel* RemindManagerPanel::showReconnect()
{
    if (m_reconnect)
        return m_reconnect;
    const float scale = Quorvan::UIScale;
    ReconnectPanel* notice =
        ReconnectPanel::create(SkinDataBase::getInstance()->getCurSkinColor()[17], Size(300 * scale, 200 * scale));
    if (!notice)
        return nullptr;
    addRemind(notice, kKeep);
    notice->startWaiting();
    m_reconnect = notice;
    return notice;
}

void RemindManagerPanel::hideReconnect()
{
    if (!m_reconnect)
        return;
    m_reconnect->close();
    // Dropped at once, so a link lost again gets a fresh notice and not this closed one.
    m_reconnect = nullptr;
}

void RemindManagerPanel::addTip(const std::string& text, bool isKey, float seconds,
                                const std::optional<Color3B>& colour)
{
    RemindMessagePanel* tip = RemindMessagePanel::create(text, isKey, "rili_show_tip");
    if (!tip)
        return;
    if (colour)
        tip->setBodyColor(*colour);
    // Set before adding, because addRemind compares keys then: the same tip shown twice replaces
    // itself instead of piling up. Plain texts and language keys share this one space of keys.
    tip->setKey(text);
    addRemind(tip, seconds);
}

void RemindManagerPanel::showTipText(const std::string& text, float seconds)
{
    addTip(text, false, seconds);
}

void RemindManagerPanel::showTip(const std::string& key, float seconds)
{
    addTip(key, true, seconds);
}

void RemindManagerPanel::showTipTextInColor(const std::string& text, float seconds, const Color3B& colour)
{
    addTip(text, false, seconds, colour);
}
