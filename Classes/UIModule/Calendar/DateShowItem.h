#pragma once

#include "Classes/UIModule/Calendar/CalendarEvent.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// A clickable text cell of the month picker: a day of the grid, or the
// month or year of its header. Its chosen look (the selection rectangle,
// the label in the accent colour) shows while it is the chosen day or the
// pointer is over it. A press released on the cell less than 5 points
// sideways from where it began is a click.
class DateShowItem : public CalendarEvent, public SkinNode {
public:
    using Click = std::function<void(DateShowItem* cell)>;

    // Autoreleased; null when it cannot be made.
    static DateShowItem* create(const engine::Size& size, const std::string& text, bool today);
    // A day cell: the value is the day, the text its number.
    static DateShowItem* createDay(const engine::Size& size, int day, bool today);

    void setClickCallback(const Click& click) { m_click = click; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    void setChosenLook(bool on);
    bool hasChosenLook() const { return m_chosenLook; }
    bool isToday() const { return m_today; }
    int getValue() const { return m_value; }
    void setValue(int value) { m_value = value; }
    void setText(const std::string& text) override;
    std::string getText() const override;
    void setFontSize(float size);
    engine::Label* getLabel() const { return m_label; }
    engine::Sprite* getSelection() const { return m_selection; }

    bool onHoverEnter(const engine::Vec2& location) override;
    void onHoverLeave(const engine::Vec2& location) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void applySkin() override;

private:
    DateShowItem();

    bool initWithText(const engine::Size& size, const std::string& text, bool today);

    int m_value = 0;
    bool m_today = false;
    bool m_chosen = false;
    engine::Label* m_label = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_selection = nullptr;
    Click m_click;
    bool m_chosenLook = false;
};
