#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Scale9Sprite;
}  // namespace engine
class CCCursorTextField;

// A panel of the quick-order box with one number field: a row 29 points
// high at the top for the panel's own controls and, below it, a framed body
// holding the field. The field's text and input settings pass through to
// it; the owner steps and checks the number. Main thread only.
class TradeFieldPanel : public engine::Node, public SkinNode {
public:
    std::string getText() const;
    void setText(const std::string& text);
    void setDecimals(int decimals);
    void setInputMode(int mode);
    void setPlaceHolder(const std::string& text);

    CCCursorTextField* getTextField() const { return m_textField; }
    engine::Scale9Sprite* getCover() const { return m_cover; }

protected:
    TradeFieldPanel() = default;

    // The body's frame under the top row, then the field on it, touchable,
    // `fieldWidth` wide and centred at `fieldX` (both already scaled). False
    // when either cannot be made.
    bool addFieldBody(float fieldWidth, float fieldX);
    // The faint cover over the field, made on first use, in the skin's
    // colour; null when it cannot be made.
    engine::Scale9Sprite* colouredCover();
    // The body frame's, the field's and the cover's colours of the skin.
    void colourFieldBody();

    engine::Scale9Sprite* m_fieldFrame = nullptr;
    CCCursorTextField* m_textField = nullptr;
    engine::Scale9Sprite* m_cover = nullptr;
};
