#pragma once

#include "Classes/UIModule/GeneralModule/PanelButton.h"

// An on/off switch: a track with a knob that slides to the other end in
// 0.1 s when clicked. The checked state is the button's hover lock, so it
// keeps the hover state; the track takes skin colour 4 while checked, else
// the own colour when one is set, else skin colour 3. Hover changes neither
// track nor knob.
class CheckPanelButton : public PanelButton {
public:
    static constexpr float kSlideSeconds = 0.1f;

    // Autoreleased; null when the track or knob frame is missing. The first
    // value is not used.
    static CheckPanelButton* create(int unused, const Callback& clickCallback);

    virtual bool initCheck(const Callback& clickCallback);
    virtual void setTrack(engine::Sprite* track) { m_track = track; }
    virtual void setKnob(engine::Sprite* knob) { m_knob = knob; }

    bool isChecked() const { return isHoverLocked(); }
    // Stores the state and colours the track; with placeKnob the knob stops
    // and stands at the state's end.
    void setChecked(bool checked, bool placeKnob);
    // Colours the track again (after a skin change).
    void updateCheck();
    // The track's colour while not checked.
    void setOwnColor(const engine::Color3B& colour);
    const engine::Vec2& getKnobOffPosition() const { return m_knobOff; }
    const engine::Vec2& getKnobOnPosition() const { return m_knobOn; }

    // The track and the knob stand for the two state images.
    engine::Node* getNormalImage() const override;
    engine::Node* getSelectedImage() const override;

    // The knob stands at the current state's end afterwards.
    void setEventsEnabled(bool enable) override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    void onMouseMove(engine::EventMouse* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    CheckPanelButton() = default;

private:
    // A click: the other state, the knob sliding from the end it leaves,
    // then the click callback.
    void toggle();
    void placeKnob();

    engine::Sprite* m_track = nullptr;
    engine::Sprite* m_knob = nullptr;
    engine::Vec2 m_knobOff;
    engine::Vec2 m_knobOn;
    bool m_ownColourSet = false;
    engine::Color3B m_ownColour;
};
