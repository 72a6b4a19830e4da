#pragma once

#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "engine/core/Color3B.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace engine
class LangData;
class LangLabelTTF;
class ShowTipsNode;

// The text button of the application: a caption (a language key or a
// literal text), optionally a frame behind it, an indicator bar under it, a
// checked state that keeps the hover look, a hover tooltip and a click
// callback. A button with a language caption lays itself out again after a
// language change, since the caption's width changes with the language.
// Main thread only.
class LangLabelButton : public EventBaseNode {
public:
    using Callback = std::function<void(LangLabelButton* button)>;

    // Caption only (size mode 0). Each returns an autoreleased button, or
    // null when the caption cannot be made.
    static LangLabelButton* create(const std::string& keyOrText, float fontSize, bool indicator, bool isLangKey);
    // The same at 14 x scale.
    static LangLabelButton* createSimple(const std::string& keyOrText, bool indicator, bool isLangKey);
    // A caption on a frame (size mode 1); the three image names are taken
    // and not used.
    static LangLabelButton* createWithImages(const std::string& keyOrText, const std::string& normalName,
                                             const std::string& selectedName, const std::string& disabledName,
                                             bool isLangKey, float fontSize);

    virtual ShowTipsNode* getTipsNode() const { return m_tipsNode; }
    virtual void setTipsNode(ShowTipsNode* tipsNode) { m_tipsNode = tipsNode; }
    // When set, touches and hover count only inside this node.
    virtual engine::Node* getHitArea() const { return m_hitArea; }
    virtual void setHitArea(engine::Node* area) { m_hitArea = area; }
    virtual const engine::Vec2& getTouchBeganPoint() const { return m_touchBeganPoint; }
    virtual bool isPressed() const { return m_pressed; }
    virtual void setPressed(bool pressed) { m_pressed = pressed; }
    // 0: no tooltip; otherwise the side of the tooltip's arrow.
    virtual int getTipsMode() const { return m_tipsMode; }
    virtual void setTipsMode(int mode) { m_tipsMode = mode; }
    virtual const LangData* getTipsEntry() const { return m_tipsEntry; }
    virtual bool isUserFlag() const { return m_userFlag; }
    virtual void setUserFlag(bool flag) { m_userFlag = flag; }
    // The caption when it is a literal text, else null.
    virtual engine::Label* getPlainLabel() const { return m_plainCaption; }
    virtual int getIndicatorGap() const { return m_indicatorGap; }

    // The caption when it is a language key, else null.
    LangLabelTTF* getLangLabel() const { return m_langCaption; }
    // Whichever caption there is.
    engine::Label* getCaption() const;
    engine::Sprite* getIndicator() const { return m_indicator; }
    engine::Scale9Sprite* getFrame() const { return m_frame; }
    bool isChecked() const { return m_checked; }
    bool isBackgroundShown() const { return m_backgroundShown; }
    bool isIndicatorEnabled() const { return m_indicatorEnabled; }
    int getSizeMode() const { return m_sizeMode; }
    const std::string& getTipsText() const { return m_tipsText; }

    // Runs the click callback, then hides an own tooltip.
    void performClick();
    // Only with a language caption: shows the key's text; the button takes
    // the caption's size.
    void setLangKey(const std::string& key);
    // The caption shows the text; the button takes its size. A language
    // caption keeps its key, whose text comes back at the next change.
    void setPlainText(const std::string& text);
    // A literal tooltip in the main window's tooltip, shown once a tips
    // mode is set.
    void setTipsText(const std::string& text);
    // The caption's colours when not hovered and while hovered or checked.
    void setTextColor(const engine::Color3B& normal, const engine::Color3B& hover);
    // Colours the caption without keeping the colour.
    void setCaptionColorBoth(const engine::Color3B& colour);
    // Colours the frame.
    void setCaptionColor(const engine::Color3B& colour);
    void setCaptionTextStyle(float fontSize);
    // The frame stays visible when not hovered.
    void setBackgroundShown(bool shown);
    // Checked, the button keeps the hover look.
    void setChecked(bool checked);
    void setSelectedState(bool selected);
    // Only with a frame: the size no longer follows the caption; the caption
    // is centred, or left-aligned at x.
    void setButtonSize(const engine::Size& size);
    void setFixedSize(const engine::Size& size, float x);
    void enableIndicator(bool enable);
    // The indicator is visible when not hovered (if enabled).
    void showIndicator();
    void setIndicatorColors(const engine::Color3B& normal, const engine::Color3B& hover);
    void setSelectedColor(const engine::Color3B& colour);
    // 0: the caption's width and 10 x scale.
    void setIndicatorWidth(int width);

    void onMouseEnter() override;
    void onMouseLeave() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onMouseMove(engine::EventMouse* event) override;

    // Every live button with a language caption lays itself out again.
    static void updateAllLangButtons();

    // Run by a click; assigned by the owner.
    Callback clickCallback;
    // Run on every hover enter and leave; assigned by the owner.
    Callback hoverCallback;

protected:
    LangLabelButton();
    ~LangLabelButton() override;

private:
    bool initCaption(const std::string& keyOrText, float fontSize, bool isLangKey);
    bool initCaptionOnly(const std::string& keyOrText, float fontSize, bool indicator, bool isLangKey);
    bool initWithFrame(const std::string& keyOrText, float fontSize, bool isLangKey);
    // The look of hovering (or being checked), or of neither.
    void showHoverLook();
    void showNormalLook();
    // The bar's width: the indicator width, or the caption's and the
    // extra when 0.
    float indicatorBarWidth(float extra) const;
    void centreCaption();
    void relayout();

    ShowTipsNode* m_tipsNode = nullptr;
    engine::Node* m_hitArea = nullptr;
    engine::Vec2 m_touchBeganPoint;
    bool m_pressed = false;
    int m_tipsMode = 0;
    const LangData* m_tipsEntry = nullptr;
    bool m_userFlag = false;
    engine::Label* m_plainCaption = nullptr;
    int m_indicatorGap;
    LangLabelTTF* m_langCaption = nullptr;
    bool m_indicatorEnabled = false;
    engine::Sprite* m_indicator = nullptr;
    engine::Color3B m_captionColour = engine::Color3B::BLACK;
    engine::Color3B m_captionHoverColour = engine::Color3B::BLACK;
    engine::Color3B m_indicatorColour = engine::Color3B::BLACK;
    engine::Color3B m_indicatorHoverColour = engine::Color3B::BLACK;
    bool m_checked = false;
    bool m_indicatorShown = false;
    engine::Scale9Sprite* m_frame = nullptr;
    bool m_backgroundShown = false;
    bool m_isLangKey = true;
    int m_sizeMode = 0;
    bool m_fixedSize = false;
    int m_indicatorWidth = 0;
    std::string m_tipsText;
};
