#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}  // namespace engine
class PanelButton;

// What the popups that let the user pick one value from a fixed set share:
// buttons that stand for the values (each button's tag is its value) and
// whose input follows the popup's, one of them marked as the current value,
// and the popup's language labels, which the skin re-colours. A press plays
// the hover sound, ignores a null button and hands the button to the picker.
// Main thread only.
class ChoicePanel : public PopuPanelBase {
public:
    // The value buttons, in the order they were added.
    const std::vector<PanelButton*>& getChoiceButtons() const { return m_choiceButtons; }
    // The button of the value; null when none stands for it.
    PanelButton* getChoiceButton(int value) const;
    // The labels the skin re-colours (skin colour 5).
    const std::vector<engine::Node*>& getLabels() const { return m_labels; }

    // Every button unmarked, then the one of the value marked (none when no
    // button stands for it).
    void markChoice(int value);

    void applySkin() override;

protected:
    ChoicePanel() = default;

    // New buttons take the touch priority of the popup less the offset while
    // it lives: they come before the popup.
    class ButtonPriority {
    public:
        ButtonPriority(const PopuPanelBase& popup, int offset);
        ~ButtonPriority();
        ButtonPriority(const ButtonPriority&) = delete;
        ButtonPriority& operator=(const ButtonPriority&) = delete;

    private:
        int m_previous;
    };

    // A framed popup of the colour and size with the title of the key in a
    // 30-point band under its top edge; false when a frame is missing.
    bool initTitled(const engine::Color3B& colour, const engine::Size& size, const std::string& titleKey);
    // Adds the button for the value at the position, anchored there, to the
    // popup (at the z-order) and to its child buttons; its presses go to
    // onChoice. False for a null button.
    bool addChoice(PanelButton* button, int value, const engine::Vec2& anchor, const engine::Vec2& position,
                   int zOrder = 0);
    void addLabel(engine::Node* label);
    // The value buttons in the order of their values.
    void sortChoices();

    // Plays the sound; false for a null button.
    static bool acceptPress(PanelButton* button);
    // A press on a value button (never null).
    virtual void onChoice(PanelButton* button) = 0;
    // The look of the current value: the button's frame here.
    virtual void setMarked(PanelButton* button, bool marked);

private:
    std::vector<PanelButton*> m_choiceButtons;
    std::vector<engine::Node*> m_labels;
};
