/*
 * Frames the status list with a title and a close button, and passes presses on a row to the
 * owner's callback. The close button and a touch outside both end in hidePanel, which runs once:
 * it takes the list down, saves the selection and queues the panel's own removal.
 */
#include "Classes/UIModule/CalendarPage/StatusSelectPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/UIModule/CalendarPage/StatusSelectScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Event.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace {

float s() { return Quorvan::UIScale; }

}  // namespace

StatusSelectPanel* StatusSelectPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new StatusSelectPanel();
    if (!panel->initStatus(colour, size)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool StatusSelectPanel::initStatus(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, true))
        return false;
    addShadowFrame();
    setTouchEnabled(true);
    addTitle(Size(size.width, 30 * s()), "rili_status_setting", true, 14 * s());
    PanelButton* close = addCloseButton([this](PanelButton*) { hidePanel(); }, kCloseTag);
    // The list gets what the close button leaves of the height, or the full height when there is
    // no such button.
    const float listHeight = size.height - (close != nullptr ? close->getContentSize().height : 0);
    m_list = StatusSelectScrollView::create(Size(size.width, listHeight), unsigned(kRowHeight * s()));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setPosition(0, 0);
    m_list->setTouchEnabled(true);
    m_list->setBackgroundColor(getBgColor());
    m_list->createScrollBar("slider.png", Size(4 * s(), 35 * s()));
    // The callback is looked up at each press, so the owner can set it after create has already
    // built the list.
    m_list->setClickCallback([this](ScrollViewItem* row) {
        if (m_change)
            m_change(row);
    });
    m_list->buildRows();
    m_list->relayout(false);
    const float rows = float(m_list->getItems().size());
    // The offset puts the first row at the top of the view. At scale 1, ten rows in a list 300
    // high give 300 - 350 = -50.
    m_list->setContentOffset(Vec2(0, listHeight - kRowHeight * s() * rows), false);
    addChild(m_list, 1);
    setMaskShown(false);
    return true;
}

bool StatusSelectPanel::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!isVisible())
        return false;
    if (!hitTestTouch(touch))
        hidePanel();
    // A touch outside is claimed too, even though it has just closed the panel. Only a hidden
    // panel lets it go.
    return true;
}

void StatusSelectPanel::hidePanel()
{
    // A second call would save again and queue another removal.
    if (m_closed)
        return;
    m_closed = true;
    PopuPanelBase::hidePanel();
    if (m_list != nullptr) {
        // The list goes at once, but the panel must outlive the touch or click handler that called
        // this, so its own removal is left to the action below.
        m_list->shutDown();
        m_list->removeFromParent();
        m_list = nullptr;
    }
    CalendarData::getInstance()->statusSelection.save();
    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { removeFromParent(); }), nullptr));
}
