/*
 * Builds and shows the single notice on take-profit and stop-loss orders. showPanel makes a notice
 * when none exists and then attaches the opener and the callback to whichever one is there. The
 * constructor registers the object in s_instance and the destructor takes it out, so the pointer
 * covers a notice that is hidden but not yet removed. The text sits in a scroll list whose height
 * is measured from the labels after they are made.
 */
#include "Classes/UIModule/BusinessDeal/BusinessNotification.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"

using namespace engine;
using BankPanelKit::skinColour;

BusinessNotification* BusinessNotification::s_instance = nullptr;

void BusinessNotification::showPanel(const std::function<void()>& callback, PopuPanelBase* opener)
{
    if (s_instance == nullptr)
        showNew();
    // showNew can fail, so the pointer is tested again before use.
    if (s_instance == nullptr)
        return;
    // A missing opener or callback leaves the one that an open notice already has.
    if (opener != nullptr)
        s_instance->setOpener(opener);
    if (callback)
        s_instance->setCloseCallback(callback);
}

BusinessNotification* BusinessNotification::showNew()
{
    BusinessNotification* notice = create();
    if (notice == nullptr)
        return nullptr;
    if (!BankPanelKit::hostPopup(notice))
        return nullptr;
    notice->setLocalZOrder(kZOrder);
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    notice->centerInWindow(int(window.width), int(window.height));
    // The base class must be named: the static showPanel of this class hides the inherited one.
    notice->PopuPanelBase::showPanel();
    return notice;
}

BusinessNotification* BusinessNotification::create()
{
    auto* notice = new BusinessNotification();
    return autoreleasedIf(notice, notice->init());
}

BusinessNotification::BusinessNotification()
{
    s_instance = this;
}

BusinessNotification::~BusinessNotification()
{
    // Clears the pointer only if it still names this object, so that a newer notice would stay
    // registered.
    if (s_instance == this)
        s_instance = nullptr;
}

bool BusinessNotification::init()
{
    const float s = Quorvan::UIScale;
    const Size size(kWidth * s, kHeight * s);
    if (!initPanel(skinColour(7), size, true))
        return false;
    const Size viewSize(size.width - 20 * s, size.height - 20 * s);
    m_list = MyScrollView::create(viewSize, unsigned(viewSize.height));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    m_list->createScrollBar("slider.png", Size(4 * s, 35 * s));
    m_list->setPosition(20 * s, 10 * s);
    addChild(m_list, 1);

    const float listWidth = viewSize.width;
    // The label has a fixed width and a height of 0, so the wrapped text decides how tall it gets.
    LangLabelTTF* body = LangLabelTTF::createFull("business_notification_0", Quorvan::MainFontFile, 14 * s,
                                                  Size(listWidth - 10 * s, 0), TextHAlignment::LEFT,
                                                  TextVAlignment::TOP);
    LangLabelTTF* title = LangLabelTTF::create("business_notification_1", Quorvan::MainFontFile, 20 * s);
    if (body == nullptr || title == nullptr)
        return false;
    body->setColor(skinColour(5));
    body->setAnchorPoint(Vec2(0.5f, 0));
    body->setPosition(listWidth / 2 - 5 * s, 0);
    title->setColor(skinColour(5));
    title->setAnchorPoint(Vec2(0.5f, 0));
    const float bodyHeight = body->getContentSize().height;
    // Positions count from the bottom: the body stands at 0 and the title 20 units above its top.
    // At scale 1 a body of 600 and a title of 24 make a content height of 644.
    title->setPosition(listWidth / 2, bodyHeight + 20 * s);
    m_list->getContainer()->addChild(body);
    m_list->getContainer()->addChild(title);
    m_list->setContentSize(Size(listWidth, bodyHeight + 20 * s + title->getContentSize().height));
    // Needs the content size set just above, from which the starting offset at the title follows.
    m_list->setContentOffset(m_list->minContainerOffset(), false);
    return true;
}

void BusinessNotification::hidePanel()
{
    PopuPanelBase::hidePanel();
    // m_removing keeps a second hide from scheduling the removal again.
    BankPanelKit::removeNextFrameOnce(this, m_removing);
}
