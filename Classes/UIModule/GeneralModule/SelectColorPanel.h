#pragma once

#include "Classes/UIModule/GeneralModule/ChoicePanel.h"

#include <functional>

// The colour picker of drawings: twelve swatches of the drawing palette in
// three columns of four (palette index f in column f / 4, row f mod 4), on
// an unframed popup without the dimmer. It is either bound to a chart view
// (the drawing tools' property bar), where a press with the view hands the
// index on and closes the picker, or made with a callback (the widget kit's
// colour button), which gets the pressed swatch and closes the picker itself.
// It remembers the button it was opened from: showing keeps that button's
// hover look, hiding lets it go, and placing puts the picker just above it.
// Main thread only.
class SelectColorPanel : public ChoicePanel {
public:
    // The pressed button; its tag is the value.
    using ItemChoice = std::function<void(engine::Node* item)>;
    using IndexChoice = std::function<void(int index)>;

    static constexpr int kColours = 12;

    // Bound to the view (which may be null: presses then only sound); the
    // chosen index goes to `chosen`. Autoreleased; null when it cannot be
    // made.
    static SelectColorPanel* create(engine::Node* view, const engine::Color3B& colour, const engine::Size& size,
                                    const IndexChoice& chosen);
    static SelectColorPanel* createWithCallback(const engine::Color3B& colour, const engine::Size& size,
                                                const ItemChoice& callback);

    // The owner button's hover look held while shown.
    void showPanel() override;
    void hidePanel() override;
    // Anchored at its lower left on the owner button's upper left corner.
    virtual void placeAtOwnerButton();
    virtual PanelButton* getOwnerButton() const { return m_ownerButton; }
    virtual void setOwnerButton(PanelButton* button) { m_ownerButton = button; }
    virtual engine::Node* getOwnerView() const { return m_ownerView; }

    void applySkin() override;

protected:
    SelectColorPanel() = default;

    // The picker initialised, autoreleased; null (and gone) when it cannot
    // be made.
    template <class Picker>
    static Picker* made(Picker* picker, engine::Node* view, const engine::Color3B& colour, const engine::Size& size,
                        const IndexChoice& chosen, const ItemChoice& callback)
    {
        return engine::autoreleasedIf(picker, picker->initPicker(view, colour, size, chosen, callback));
    }

    // Unframed, without the dimmer, anchored at its lower left, then the
    // buttons. False when a frame is missing.
    bool initPicker(engine::Node* view, const engine::Color3B& colour, const engine::Size& size,
                    const IndexChoice& chosen, const ItemChoice& callback);
    virtual bool buildButtons();
    // Whether a press with the view leaves the picker open.
    virtual bool staysOpenForView() const { return false; }
    void onChoice(PanelButton* button) override;

private:
    PanelButton* m_ownerButton = nullptr;
    engine::Node* m_ownerView = nullptr;
    IndexChoice m_chosen;
    ItemChoice m_callback;
};
