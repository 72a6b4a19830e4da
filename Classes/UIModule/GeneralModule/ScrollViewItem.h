#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <functional>
#include <string>

// One row of a MyScrollView: a plain coloured rectangle (or a picture) on
// which the row's builder places labels, icons and buttons. Besides its looks
// it carries what the list needs to work with it: click, long-press and
// hover callbacks, a highlight for selection and hover, a press effect, an
// item type that picks the list's re-colouring on a skin change, and a few
// values and texts the owners keep on it. Hover and press are driven by the
// list, not by listeners of the row's own. Main thread only.
class ScrollViewItem : public engine::Sprite, public SkinNode {
public:
    using Callback = std::function<void(ScrollViewItem* row)>;

    // Action tags of the hover hold and the press effect.
    static constexpr int kHoverHoldActionTag = 23333;
    static constexpr int kPressEffectActionTag = 5553533;
    // Skin slots: the row, the highlight (first colouring, later ones), the underline.
    static constexpr int kRowSkinSlot = 7;
    static constexpr int kHighlightSkinSlot = 8;
    static constexpr int kHighlightReskinSlot = 9;
    static constexpr int kUnderlineSkinSlot = 0;
    // The name of an image highlight.
    static constexpr const char* kHighlightImageName = "highLightBg";

    // Each returns an autoreleased row, or null. A rectangle of the size in
    // skin colour 7 that follows the skin.
    static ScrollViewItem* create(const engine::Size& size);
    // A rectangle of the size and colour.
    static ScrollViewItem* createWithColor(const engine::Size& size, const engine::Color3B& colour);
    // The sprite frame of that name; null when the cache has none.
    static ScrollViewItem* createWithImage(const std::string& frameName);

    // The highlight's texture rectangle takes the rect's size and its
    // position the rect's origin.
    virtual void setHighlightSize(const engine::Rect& rect);
    virtual bool isHovered() const { return m_hovered; }
    virtual void setHovered(bool hovered) { m_hovered = hovered; }
    virtual bool isPressEffectOn() const { return m_pressEffectOn; }
    virtual void setPressEffectOn(bool on) { m_pressEffectOn = on; }
    virtual bool isPressEffectEnabled() const { return m_pressEffectEnabled; }
    virtual void setPressEffectEnabled(bool enabled) { m_pressEffectEnabled = enabled; }
    // 1: the row fades in when pressed and is transparent again when
    // cleared; other values: a short scale pulse.
    virtual int getPressEffectType() const { return m_pressEffectType; }
    virtual void setPressEffectType(int type) { m_pressEffectType = type; }
    virtual bool isClickable() const { return m_clickable; }
    virtual void setClickable(bool clickable) { m_clickable = clickable; }
    virtual uint16_t getShortValue() const { return m_shortValue; }
    virtual void setShortValue(uint16_t value) { m_shortValue = value; }
    // The row's index in its list's data, for the builders and order lists.
    virtual int getUserValue() const { return m_userValue; }
    virtual void setUserValue(int value) { m_userValue = value; }
    // The record the row shows (not owned).
    virtual void* getItemData() const { return m_itemData; }
    virtual void setItemData(void* data) { m_itemData = data; }
    virtual int32_t getOriginValue() const { return m_originValue; }
    virtual void setOriginValue(int32_t value) { m_originValue = value; }
    virtual int getValueA() const { return m_valueA; }
    virtual void setValueA(int value) { m_valueA = value; }
    virtual int getValueB() const { return m_valueB; }
    virtual void setValueB(int value) { m_valueB = value; }
    virtual std::string getText() const { return m_text; }
    virtual void setText(std::string text) { m_text = std::move(text); }
    virtual std::string getSubText() const { return m_subText; }
    virtual void setSubText(std::string text) { m_subText = std::move(text); }
    virtual engine::Sprite* getHighlightNode() const { return m_highlight; }
    // Picks the list's re-colouring on a skin change.
    virtual int getItemType() const { return m_itemType; }
    virtual void setItemType(int type) { m_itemType = type; }
    virtual bool isSkinBackground() const { return m_skinBackground; }
    virtual void setSkinBackground(bool on) { m_skinBackground = on; }
    virtual engine::Sprite* getUnderline() const { return m_underline; }
    virtual void setUnderlineNode(engine::Sprite* underline) { m_underline = underline; }
    virtual bool isHoverHighlight() const { return m_hoverHighlight; }
    virtual void setHoverHighlight(bool on) { m_hoverHighlight = on; }
    virtual Callback getHoverHoldCallback() const { return m_hoverHoldCallback; }
    virtual void setHoverHoldCallback(Callback callback) { m_hoverHoldCallback = std::move(callback); }
    virtual Callback getLongPressCallback() const { return m_longPressCallback; }
    virtual void setLongPressCallback(Callback callback) { m_longPressCallback = std::move(callback); }
    virtual Callback getThirdCallback() const { return m_thirdCallback; }
    virtual void setThirdCallback(Callback callback) { m_thirdCallback = std::move(callback); }

    // Shows the highlight when hover highlighting is on, runs the enter
    // callback and, with a hover-hold callback, arms the one-second hold.
    void onMouseEnter() override;
    // Hides the highlight unless it marks the selection, cancels the hold,
    // runs the leave callback.
    void onMouseLeave() override;
    void setContentSize(const engine::Size& size) override;
    using Sprite::setTextureRect;
    void setTextureRect(const engine::Rect& rect, bool rotated, const engine::Size& untrimmedSize) override;
    void applySkin() override;

    void setClickCallback(Callback callback) { m_clickCallback = std::move(callback); }
    void setHoverEnterCallback(Callback callback) { m_hoverEnterCallback = std::move(callback); }
    void setHoverLeaveCallback(Callback callback) { m_hoverLeaveCallback = std::move(callback); }
    // Runs the click callback when the row is clickable and has one; whether
    // it ran.
    bool performClick();
    // Runs the long-press callback when the row is clickable and has one.
    void performLongPress();
    void showPressEffect();
    // Ends the press effect (a type-1 row becomes transparent again).
    void clearHover();

    // The highlight variants make the highlight (hidden, at z 0) the first
    // time and only re-colour (or re-size) it later. A plain rectangle that
    // fills the row, centred.
    engine::Sprite* setHighlightColor(const engine::Color3B& colour);
    // A plain rectangle of the rect, anchored at its origin.
    engine::Sprite* setHighlightRect(const engine::Color3B& colour, const engine::Rect& rect);
    // A nine-slice frame of the size, centred, in skin colour 8; null when
    // the frame is missing.
    engine::Sprite* setHighlightImage(const std::string& frameName, const engine::Size& size);
    // A filling highlight in skin colour 8 that follows the skin (colour 9
    // after a skin change).
    engine::Sprite* useSkinHighlight();
    // Shows or hides the highlight as the selection, at the opacity (0 while
    // the highlight is transparent).
    void setSelectedHighlight(bool shown, uint8_t opacity);
    void setHighlightTransparent(bool on);
    // Off also cancels a running hover hold.
    void setHoverEnabled(bool on);
    bool isHoverEnabled() const { return m_hoverEnabled; }
    bool isSelected() const { return m_selected; }
    // Drawn inside the list's view at the last draw (set by the list's
    // container).
    bool isInView() const { return m_inView; }
    void setInView(bool inView) { m_inView = inView; }
    float getFloatValue() const { return m_floatValue; }
    void setFloatValue(float value) { m_floatValue = value; }
    // A line under the row (made on first use, skin colour 0).
    engine::Sprite* setUnderline(bool shown);
    void setUnderlineColor(const engine::Color3B& colour);
    // The child with the tag, when present, shown or hidden.
    void setChildVisible(int tag, bool visible);

protected:
    ScrollViewItem() = default;
    ~ScrollViewItem() override = default;

    bool initWithSize(const engine::Size& size, const engine::Color3B& colour);

private:
    // After a second of hover: still under the pointer, runs the hold
    // callback, else leaves.
    void checkHoverHold();
    // A filling highlight follows the row's size.
    void fitHighlight();
    bool miniWindowOpen() const;

    bool m_hovered = false;
    bool m_pressEffectOn = false;
    bool m_pressEffectEnabled = true;
    int m_pressEffectType = 0;
    bool m_clickable = true;
    uint16_t m_shortValue = 0;
    int m_userValue = 0;
    void* m_itemData = nullptr;
    int32_t m_originValue = 0;
    int m_valueA = 0;
    int m_valueB = 0;
    std::string m_text;
    std::string m_subText;
    engine::Sprite* m_highlight = nullptr;
    int m_itemType = 0;
    bool m_skinBackground = false;
    engine::Sprite* m_underline = nullptr;
    bool m_hoverHighlight = true;
    Callback m_hoverHoldCallback;
    Callback m_longPressCallback;
    Callback m_thirdCallback;
    bool m_inView = true;
    bool m_hoverEnabled = true;
    float m_floatValue = 1.0f;
    Callback m_clickCallback;
    Callback m_hoverEnterCallback;
    Callback m_hoverLeaveCallback;
    bool m_selected = false;
    bool m_skinHighlight = false;
    bool m_underlineShown = false;
    bool m_highlightFillsRow = false;
    bool m_highlightTransparent = false;
    uint8_t m_selectedOpacity = 255;
};
