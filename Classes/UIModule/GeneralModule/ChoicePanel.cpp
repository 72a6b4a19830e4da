/*
 * Keeps a popup's value buttons and labels in two lists and drives them from there. A subclass
 * runs initTitled first, then makes its buttons while a ButtonPriority lives and hands each to
 * addChoice. A press then goes through acceptPress to the subclass's onChoice, while markChoice
 * looks a button up by its tag and leaves its look to setMarked.
 */
#include "Classes/UIModule/GeneralModule/ChoicePanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kLabelSkinSlot = 5;
// In points of scale 1.
constexpr float kTitleHeight = 30;
constexpr float kTitleFontSize = 14;

}  // namespace

// The default touch priority is shared by every node made after it, so it is changed only for the
// guard's scope. With a popup at -10 and an offset of 1, new buttons start at -11.
ChoicePanel::ButtonPriority::ButtonPriority(const PopuPanelBase& popup, int offset)
    : m_previous(EventBaseNode::getDefaultTouchPriority())
{
    EventBaseNode::setDefaultTouchPriority(popup.getTouchPriority() - offset);
}

ChoicePanel::ButtonPriority::~ButtonPriority()
{
    EventBaseNode::setDefaultTouchPriority(m_previous);
}

PanelButton* ChoicePanel::getChoiceButton(int value) const
{
    // When two buttons carry the same tag, the first in the list wins.
    for (PanelButton* button : m_choiceButtons)
        if (button->getTag() == value)
            return button;
    return nullptr;
}

void ChoicePanel::markChoice(int value)
{
    // All marks are cleared first, so an earlier choice cannot stay marked beside the new one.
    for (PanelButton* button : m_choiceButtons)
        setMarked(button, false);
    if (PanelButton* button = getChoiceButton(value))
        setMarked(button, true);
}

void ChoicePanel::applySkin()
{
    PopuPanelBase::applySkin();
    for (Node* label : m_labels)
        label->setColor(SkinDataBase::getCurColor(kLabelSkinSlot));
}

bool ChoicePanel::initTitled(const Color3B& colour, const Size& size, const std::string& titleKey)
{
    if (!initPanel(colour, size, true))
        return false;
    const float s = Quorvan::UIScale;
    addTitle(Size(size.width, kTitleHeight * s), titleKey, true, kTitleFontSize * s);
    return true;
}

bool ChoicePanel::addChoice(PanelButton* button, int value, const Vec2& anchor, const Vec2& position, int zOrder)
{
    if (button == nullptr)
        return false;
    button->setTag(value);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->clickCallback = [this](PanelButton* pressed) {
        if (acceptPress(pressed))
            onChoice(pressed);
    };
    addChild(button, zOrder);
    addChildButton(button);
    m_choiceButtons.push_back(button);
    return true;
}

void ChoicePanel::addLabel(Node* label)
{
    m_labels.push_back(label);
}

void ChoicePanel::sortChoices()
{
    // Stable, so buttons with equal values keep the order in which they were added.
    std::stable_sort(m_choiceButtons.begin(), m_choiceButtons.end(),
                     [](const PanelButton* a, const PanelButton* b) { return a->getTag() < b->getTag(); });
}

bool ChoicePanel::acceptPress(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    return button != nullptr;
}

void ChoicePanel::setMarked(PanelButton* button, bool marked)
{
    button->setCaptionShown(marked);
}
