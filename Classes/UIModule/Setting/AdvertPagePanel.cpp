/*
 * Turns a strip of two pictures by itself, on a one-second timer that runs from onShow() to
 * onHide(). Which page shows is not kept in a field: onTick() reads it from the scroll offset,
 * slides to the other page and hands the button events over to it. The page view's own touch and
 * mouse input is switched off at each stage, leaving the scrolling to the timer.
 */
#include "Classes/UIModule/Setting/AdvertPagePanel.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Setting/SettingSubScrollView.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

constexpr float kTickSeconds = 1.0f;
constexpr const char* kPageImages[AdvertPagePanel::kPages] = {"tessaliosApp.png", "quorvanApp.png"};
constexpr int kPageTags[AdvertPagePanel::kPages] = {AdvertPagePanel::kFirstPageTag,
                                                    AdvertPagePanel::kSecondPageTag};

}  // namespace

AdvertPagePanel* AdvertPagePanel::create(const Color3B& colour, float width, float height, const Callback& callback)
{
    auto* strip = new AdvertPagePanel();
    return autoreleasedIf(strip, strip->init(colour, width, height, callback));
}

bool AdvertPagePanel::init(const Color3B& colour, float width, float height, const Callback& callback)
{
    if (!initPanel(colour, width, height))
        return false;
    m_callback = callback;
    m_pageView = SettingSubScrollView::create(Size(width, height), width, callback);
    if (m_pageView == nullptr)
        return false;
    m_pageView->setPosition(0, 0);
    setPageViewInput(false);
    addChild(m_pageView);
    for (int i = 0; i < kPages; ++i) {
        ScrollViewItem* page = m_pageView->addPage(kPageImages[i], callback, kPageTags[i]);
        if (page == nullptr)
            return false;
        m_pageButtons.push_back(static_cast<PanelButton*>(page->getChildByName(SettingSubScrollView::kButtonName)));
    }
    // The view starts at offset 0, on the first page, so the second page's button must start
    // without events.
    m_pageButtons[1]->setEventsEnabled(false);
    m_pageView->relayout(false);
    m_pageView->setContentOffset(Vec2(0, 0), false);
    applySkin();
    return true;
}

void AdvertPagePanel::onShow()
{
    CPanelBase::onShow();
    setPageViewInput(false);
    // Counting from zero gives the first picture shown its full nine seconds after each opening.
    m_tickCount = 0;
    schedule(scheduleSelector(&AdvertPagePanel::onTick), kTickSeconds);
}

void AdvertPagePanel::onHide()
{
    CPanelBase::onHide();
    m_tickCount = 0;
    unschedule(scheduleSelector(&AdvertPagePanel::onTick));
    setPageViewInput(false);
}

void AdvertPagePanel::onTick(float /*elapsed*/)
{
    // Both buttons are indexed directly below, so a strip without its two pages does not turn.
    if (m_pageButtons.size() != kPages)
        return;
    // Ticks one to eight end here; the ninth turns the page.
    if (++m_tickCount < kTurnTicks)
        return;
    const float x = m_pageView->getContentOffset().x;
    // The offset is a float, so anything within one unit of 0 counts as the first page. The flag
    // describes the page before the turn, which is why the second button is the one enabled when
    // it is true.
    const bool firstShown = x > -1 && x < 1;
    if (firstShown)
        m_pageView->setContentOffset(m_pageView->minContainerOffset(), true);
    else
        m_pageView->setContentOffset(Vec2(0, 0), true);
    m_pageButtons[1]->setEventsEnabled(firstShown);
    m_pageButtons[0]->setEventsEnabled(!firstShown);
    m_tickCount = 0;
}

void AdvertPagePanel::applySkin()
{
    setColor(SkinDataBase::getCurColor(8));
    if (m_pageView != nullptr)
        m_pageView->applySkin();
}

void AdvertPagePanel::setPageViewInput(bool on)
{
    m_pageView->setTouchEnabled(on);
    m_pageView->setMouseEnabled(on);
}
