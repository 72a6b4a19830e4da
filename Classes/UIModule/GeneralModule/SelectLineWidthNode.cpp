/*
 * Builds a button that shows the chosen line width and opens a picker panel to change it. A click
 * runs openPicker; a press on one of the picker's items comes back through onChoice, which stores
 * the width, swaps the image, tells the owner and hides the picker. The item's tag carries the
 * width index, and index n is drawn by image n + 1.
 */
#include "Classes/UIModule/GeneralModule/SelectLineWidthNode.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/SelectLineWidthPanel.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

constexpr int kPickerZ = 110;

}  // namespace

SelectLineWidthNode* SelectLineWidthNode::create(const Size& size, const Choice& ownerCallback)
{
    auto* node = new SelectLineWidthNode();
    return autoreleasedIf(node, node->initLineWidthNode(size, ownerCallback));
}

bool SelectLineWidthNode::initLineWidthNode(const Size& size, const Choice& ownerCallback)
{
    if (!initPickerButton(size))
        return false;
    m_ownerCallback = ownerCallback;
    clickCallback = [this](PanelButton*) { openPicker(); };
    // The picker's buttons come before this one.
    PopuPanelBase::setDefaultTouchPriority(getTouchPriority() - 1);
    const float scale = Quorvan::UIScale;
    m_picker = SelectLineWidthPanel::createWithCallback(pickerFrameColour(), Size(100 * scale, 164 * scale),
                                                        [this](Node* item) { onChoice(item); });
    if (!attachPicker(m_picker, kPickerZ))
        return false;
    m_widthImage = addChoiceImage("lineWidth_1.png", 36 * Quorvan::UIScale);
    if (!m_widthImage)
        return false;
    // Sets the starting image without telling the owner, who hears only of choices made in the
    // picker.
    setLineWidth(0);
    return true;
}

void SelectLineWidthNode::setLineWidth(int index)
{
    // An index of 7 becomes 2 and shows "lineWidth_3.png"; -1 becomes 0.
    m_widthIndex = std::clamp(index, 0, kWidths - 1);
    showChoice(m_widthImage, "lineWidth_" + std::to_string(m_widthIndex + 1) + ".png");
}

void SelectLineWidthNode::openPicker()
{
    playSound();
    m_picker->setPosition(0, 0);
    // Showing holds this button's hover look until the picker hides.
    m_picker->showPanel();
}

void SelectLineWidthNode::onChoice(Node* item)
{
    playSound();
    // Clamped here as well, so that the owner gets the same index that setLineWidth stores.
    const int index = std::clamp(item->getTag(), 0, kWidths - 1);
    setLineWidth(index);
    // The owner may pass an empty callback, and calling an empty std::function throws.
    if (m_ownerCallback)
        m_ownerCallback(index);
    m_picker->hidePanel();
}
