#pragma once

#include "Classes/UIModule/Calendar/CalendarEvent.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"

#include <functional>
#include <string>

namespace engine {
class Sprite;
}  // namespace engine
class LangLabelTTF;

// One button of the area filter: a caption on a plain background that turns
// to the highlight while hovered or selected. It keeps the English name of
// its area, by which the filter stores the choice. Its own listeners stay
// off: the touch panel under the buttons passes the touches on. Main thread
// only.
class AreaSelectItem : public CalendarEvent, public SkinNode {
public:
    using Click = std::function<void(AreaSelectItem* item)>;
    // How far (points) a press may move sideways and still click.
    static constexpr float kClickSlack = 5;

    // Autoreleased; initItem builds it.
    static AreaSelectItem* create();

    // w x h, the caption of the key at ratio of the width, the id; the
    // English name is the key's text in English.
    bool initItem(const engine::Size& size, const std::string& key, int id, float ratio);

    virtual std::string getSpareText() const { return m_spareText; }
    virtual void setSpareText(const std::string& text) { m_spareText = text; }
    virtual int getItemId() const { return m_itemId; }
    virtual void setItemId(int id) { m_itemId = id; }

    void setClickCallback(Click click) { m_click = std::move(click); }
    // The look and the caption's colour follow.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // The highlight on or off.
    void setLook(bool on);
    const std::string& getEnglishName() const { return m_englishName; }
    // The caption between left (the flag's right edge) and the button's
    // right edge, by its measured width: where it stands when that room
    // holds it, else moved right of left and narrowed to the room.
    void keepCaptionRightOf(float left);
    LangLabelTTF* getCaption() const { return m_caption; }
    engine::Sprite* getSelectedBackground() const { return m_selectedBackground; }

    bool onHoverEnter(const engine::Vec2& location) override;
    void onHoverLeave(const engine::Vec2& location) override;
    bool claimResult(engine::Touch* touch, engine::Event* event, bool hit) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void applySkin() override;

private:
    AreaSelectItem() = default;

    std::string m_spareText;
    std::string m_englishName;
    int m_itemId = 0;
    bool m_selected = false;
    LangLabelTTF* m_caption = nullptr;
    engine::Sprite* m_normalBackground = nullptr;
    engine::Sprite* m_selectedBackground = nullptr;
    Click m_click;
};
