/*
 * Lets the user pick a palette colour from a popup and shows the current one as a swatch. A click
 * runs openPicker, which places the picker, raises the button's z-order and shows the picker. A
 * pressed swatch comes back to onChoice, which tells the owner, updates the button and closes the
 * picker. The z-order drops again there or when the hover lock is released.
 */
#include "Classes/UIModule/GeneralModule/SelectColorNode.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/SelectColorPanel.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

constexpr int kPickerZ = 2;
// The button's own z-order while its picker is open, and after.
constexpr int kOpenZ = 100;
constexpr int kClosedZ = 1;

}  // namespace

SelectColorNode* SelectColorNode::create(const Size& size, const Choice& ownerCallback)
{
    auto* node = new SelectColorNode();
    return autoreleasedIf(node, node->initColorNode(size, ownerCallback));
}

bool SelectColorNode::initColorNode(const Size& size, const Choice& ownerCallback)
{
    if (!initPickerButton(size))
        return false;
    m_ownerCallback = ownerCallback;
    clickCallback = [this](PanelButton*) { openPicker(); };
    const float scale = Quorvan::UIScale;
    m_picker = SelectColorPanel::createWithCallback(pickerFrameColour(), Size(140 * scale, 164 * scale),
                                                    [this](Node* item) { onChoice(item); });
    if (!attachPicker(m_picker, kPickerZ))
        return false;
    m_swatch = addChoiceImage("color_08.png", 30 * Quorvan::UIScale);
    if (!m_swatch)
        return false;
    setColorIndex(0);
    return true;
}

void SelectColorNode::setColorIndex(int index)
{
    // Index 15 becomes 11 and shows color_12.png, as the frame names count from 1; -1 becomes 0.
    m_colorIndex = std::clamp(index, 0, kColours - 1);
    char name[32];
    std::snprintf(name, sizeof name, "color_%02d.png", m_colorIndex + 1);
    showChoice(m_swatch, name);
}

void SelectColorNode::setHoverLocked(bool locked)
{
    PanelButton::setHoverLocked(locked);
    if (!locked)
        setLocalZOrder(kClosedZ);
}

void SelectColorNode::openPicker()
{
    playSound();
    SelectColorPanel* picker = m_picker;
    // Where the picker does not fit below the button, it opens above it.
    const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    // With the button's lower edge at world y 100 and a picker 164 high, 100 - 164 is below 0, so
    // the picker's lower edge goes to the button's top.
    if (origin.y - picker->getContentSize().height < 0) {
        picker->setAnchorPoint(Vec2::ZERO);
        picker->setPosition(0, getContentSize().height);
    } else {
        picker->setAnchorPoint(Vec2(0, 1));
        picker->setPosition(0, 0);
    }
    setLocalZOrder(kOpenZ);
    // Showing holds this button's hover look until the picker hides.
    picker->showPanel();
}

void SelectColorNode::onChoice(Node* item)
{
    playSound();
    const int index = item->getTag();
    // The owner is called before the index is stored, so getColorIndex still gives the old colour
    // inside the callback.
    if (m_ownerCallback)
        m_ownerCallback(index);
    setColorIndex(index);
    m_picker->hidePanel();
    setLocalZOrder(kClosedZ);
}
