#pragma once

#include "engine/core/Color3B.h"

#include <cstdint>
#include <functional>

namespace engine {
class Label;
class Node;
class Touch;
}  // namespace engine
class PanelButton;
class PopuPanelBase;

// The hour and the minute of a date popup: two framed buttons side by side
// with a ":" between them, each showing its value as "%02d" and opening a
// list of every value (0 to 23, 0 to 59). A row chosen closes the list,
// shows on its button and goes to the owner. The popup owns the buttons,
// the labels and the list; this keeps the pointers. Main thread only.
class HourMinuteButtons {
public:
    enum Field { kHour, kMinute };
    // Where a list opens: in the popup below its button's top, or in the
    // popup's parent right of the button (a list that may reach past the
    // popup's edge).
    enum ListPlace { kInsidePopup, kBesidePopup };
    struct Look {
        engine::Color3B frameColour;
        // The frames' picture opacity; 255 leaves the button's own.
        uint8_t frameOpacity = 255;
        ListPlace listPlace = kInsidePopup;
    };
    using Chosen = std::function<void(Field field, int value)>;
    using Pressed = std::function<void(PanelButton* button)>;

    // Adds both buttons (tagged hourTag and minuteTag, pressed to onPress)
    // and the ":" to the popup, centred on y: the hour's right edge at
    // hourRight, the minute's left edge at minuteLeft. False when a part
    // cannot be made.
    bool build(PopuPanelBase* popup, float y, float hourRight, float minuteLeft, const Look& look, int hourTag,
               int minuteTag, const Pressed& onPress);
    void setChosenCallback(const Chosen& chosen) { m_chosen = chosen; }

    // Opens the field's list (on the skin's popup colour), closing an open
    // one; rows in the colour.
    void openList(Field field, const engine::Color3B& rowColour);
    // Hidden at once and removed on the next frame: the list may be running
    // its own row's callback.
    void closeList();
    // A press on the open list is the list's own (true); any other removes
    // the list at once (false).
    bool takesPress(engine::Touch* touch);
    // What a chosen row does: the list closes, the value shows and goes to
    // the owner.
    void choose(Field field, int value);
    // The value as "%02d" on the field's button, kept in its label's tag.
    void show(Field field, int value);
    int value(Field field) const;

    // Both buttons and the ":" shown and usable, or not.
    void setShown(bool shown);
    void colourLabels(const engine::Color3B& colour);

    PanelButton* button(Field field) const { return field == kHour ? m_hourButton : m_minuteButton; }
    engine::Label* label(Field field) const { return field == kHour ? m_hourLabel : m_minuteLabel; }
    engine::Label* colon() const { return m_colon; }
    // The open list; null when none.
    engine::Node* list() const { return m_list; }

private:
    PanelButton* addButton(float x, float y, float anchorX, int tag, engine::Label*& label);

    PopuPanelBase* m_popup = nullptr;
    Look m_look;
    Pressed m_pressed;
    Chosen m_chosen;
    PanelButton* m_hourButton = nullptr;
    PanelButton* m_minuteButton = nullptr;
    engine::Label* m_hourLabel = nullptr;
    engine::Label* m_minuteLabel = nullptr;
    engine::Label* m_colon = nullptr;
    engine::Node* m_list = nullptr;
};
