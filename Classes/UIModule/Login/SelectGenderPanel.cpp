/*
 * Shows two fixed rows in a scroll list on an invisible popup background. init builds the list
 * with its input off, showPanel turns the input on, and hidePanel turns it off and schedules the
 * panel's removal. A hidden panel is therefore not meant to be shown again: create a new one.
 */
#include "Classes/UIModule/Login/SelectGenderPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "engine/core/Ref.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"

using namespace engine;

SelectGenderPanel* SelectGenderPanel::create(const Color3B& colour, const Size& size,
                                             const MyScrollView::RowCallback& callback)
{
    auto* panel = new SelectGenderPanel();
    return autoreleasedIf(panel, panel->init(colour, size, callback));
}

bool SelectGenderPanel::init(const Color3B& colour, const Size& size, const MyScrollView::RowCallback& callback)
{
    if (!initPanel(colour, size, false))
        return false;
    const float s = Quorvan::UIScale;
    // Only the rows are seen.
    getBackground()->setOpacity(0);
    // The row height given here and the item height set below must agree; both are kRowHeight
    // times the scale.
    m_list = MyScrollView::create(size, unsigned(kRowHeight * s));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setItemSize(Size(size.width, kRowHeight * s));
    m_list->setAnchorPoint(Vec2::ZERO);
    m_list->setPosition(0, 0);
    m_list->createScrollBar("slider.png", Size(4 * s, 35 * s));
    addChild(m_list, 1);
    RowBuilder rows(m_list);
    // The first argument is the row's tag, by which the callback can tell the two rows apart.
    if (rows.addLabelItem(0, true, "Male", callback) == nullptr ||
        rows.addLabelItem(1, true, "Female", callback) == nullptr)
        return false;
    // The rows are laid out before the offset is read, since the lowest offset depends on the
    // content's height. That offset brings the top row into view.
    m_list->relayout(false);
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
    setListInput(false);
    return true;
}

void SelectGenderPanel::setListInput(bool on)
{
    m_list->setTouchEnabled(on);
    m_list->setMouseEnabled(on);
}

void SelectGenderPanel::showPanel()
{
    PopuPanelBase::showPanel();
    setListInput(true);
}

void SelectGenderPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    setListInput(false);
    // A second hide must not queue a second removal.
    if (m_removing || isPopupGone(this))
        return;
    m_removing = true;
    // Even with no delay the removal runs as an action, not inside this call, so a row's callback
    // may hide the panel while the panel is still in use.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}
