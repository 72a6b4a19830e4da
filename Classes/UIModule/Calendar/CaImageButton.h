#pragma once

#include "Classes/UIModule/Calendar/CalendarEvent.h"

#include <functional>
#include <string>

namespace engine {
class Ref;
class Sprite;
}  // namespace engine

// A two-image button of the calendar: the hover image while the pointer is
// over it or a press lasts, the normal one otherwise; a release on the
// button calls the click function.
class CaImageButton : public CalendarEvent {
public:
    using Click = std::function<void(CaImageButton* button)>;

    // Autoreleased, of the normal image's size; null when it cannot be made.
    static CaImageButton* create(engine::Node* normal, engine::Node* hover);

    // Both images centred on the button, the hover one hidden.
    void setImages(engine::Node* normal, engine::Node* hover);
    // The target is kept alive while the button holds it; the click runs
    // only while a target is set.
    void setClickCallback(engine::Ref* target, const Click& click);

    bool onHoverEnter(const engine::Vec2& location) override;
    void onHoverLeave(const engine::Vec2& location) override;
    bool claimResult(engine::Touch* touch, engine::Event* event, bool hit) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    engine::Node* getNormalImage() const { return m_normal; }
    engine::Node* getHoverImage() const { return m_hover; }

private:
    CaImageButton();
    ~CaImageButton() override;

    // The normal or the hover image shows.
    void showHover(bool hover);

    engine::Node* m_normal = nullptr;
    engine::Node* m_hover = nullptr;
    engine::Ref* m_target = nullptr;
    Click m_click;
};

// A sprite of the named frame, or of the calendar's tip picture when the
// frame is not loaded.
engine::Sprite* createSpriteWithFallback(const std::string& frameName);
