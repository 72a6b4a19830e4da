#pragma once

#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/core/Color3B.h"
#include "engine/core/EventKeyboard.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventListenerKeyboard;
class GLView;
class Scale9Sprite;
class Sprite;
class TextFieldTTF;
}  // namespace engine
class CCCursorTextField;
class LangLabelTTF;
class PanelButton;

// The base of every popup: a plain or framed background, an optional title
// with its separator line, a close button, a password field's "eye" toggle,
// closing by Esc and by a press outside, a dimmer under it while it shows,
// four show and hide animations, dragging by the top band, three ways of
// swallowing input, re-colouring on a skin change, and the main scene's keys
// off while any popup shows. Popups are made once, kept by their owner and
// shown again: hiding does not remove them. Every popup is in one
// process-wide list while it lives; the auto-close ones that show are on the
// open-popup stack, whose front is the one Esc closes. Main thread only.
class PopuPanelBase : public EventBaseNode, public SkinNode {
public:
    // How the popup appears (setShowType).
    enum ShowType { kPop = 1, kDrop = 2, kRise = 3, kSlide = 4 };
    // Which input the popup takes beyond what it handles itself.
    enum SwallowMode { kSwallowNone = 0, kSwallowAll = 1, kSwallowInside = 2 };

    static constexpr int kScaleActionTag = 9851;
    static constexpr int kInitialTouchPriority = -140;
    static constexpr int kArrowCursor = 0x36001;
    static constexpr int kHandCursor = 0x36004;

    // A plain popup; autoreleased, null when it cannot be made.
    static PopuPanelBase* create(const engine::Color3B& colour, const engine::Size& size, bool framed);

    // Hides the front-most shown auto-close popup of the window (in the main
    // window or not) that the touch does not hit; one at most.
    static void closeOpenPopups(engine::Touch* touch, bool inMainWindow);
    // Whether the popup no longer exists.
    static bool isPopupGone(const void* popup);
    // The nearest popup the node sits in (the node itself when it is one);
    // null for a node outside every popup.
    static PopuPanelBase* popupOf(engine::Node* node);
    // Centres every popup drawn in the view after its window was resized.
    static void centerAllInWindow(engine::GLView* view, int width, int height);
    // The touch priority of every popup made from now on (-140 at first).
    static void setDefaultTouchPriority(int priority) { s_defaultTouchPriority = priority; }
    static int getDefaultTouchPriority() { return s_defaultTouchPriority; }
    // The shown auto-close popups, the one Esc closes first.
    static const std::vector<PopuPanelBase*>& getOpenPopups() { return s_openPopups; }
    // The popup that closes on a press outside it and showed after every
    // popup on the open stack: Esc dismisses it before those. Null when
    // there is none.
    static PopuPanelBase* getOutsideClosingOnTop();
    // Whether the coming key-up of Esc closes nothing: the main scene closed
    // what lay on top (a menu, a popup without its own Esc, one that a press
    // outside closes) as the key went down, and one press closes one thing.
    static void setEscReleaseSpent(bool spent) { s_escReleaseSpent = spent; }
    static bool isEscReleaseSpent() { return s_escReleaseSpent; }
    // Whether a popup is shown (between its showPanel and its hidePanel).
    static bool hasShownPopups() { return !s_shownPopups.empty(); }
    // Whether a shown popup darkens the main window (the popup layer's
    // dimmer is up).
    static bool isMainWindowDimmed();

    // Makes the background (framed: the "panelBg1Rect.png" frame reaching 5
    // points beyond each edge; else a solid rectangle) in the colour, the
    // size, the anchor (0.5, 0.5); then addEventListeners. False when a
    // frame is missing.
    virtual bool initPanel(const engine::Color3B& colour, const engine::Size& size, bool framed);
    // Visible with input on, on the open stack when auto-close, animated in;
    // the main scene's keys off.
    virtual void showPanel();
    // Dimmer released, animated out or invisible, input off, off the stack;
    // the main scene's keys on once no other popup shows; then the close
    // callback.
    virtual void hidePanel();
    // Whether the touch lands on the popup.
    virtual bool hitTestTouch(engine::Touch* touch);
    // An Esc listener (unless Esc is disabled).
    virtual void setKeyboardEnabled(bool enabled);
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    // Esc hides the popup at the front of the open stack.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    // In the middle of the main window (of the size given while the mini
    // window mode is on), less the caption band; shrunk to fit it when
    // larger (a tall popup at interface scale 2 or in a small window).
    virtual void centerInWindow(int width, int height);
    virtual const engine::Color3B& getBgColor() const { return m_bgColour; }
    // Stores the colour; the background keeps its own.
    virtual void setBgColor(const engine::Color3B& colour) { m_bgColour = colour; }
    virtual bool isMaskShown() const { return m_maskShown; }
    virtual void setMaskShown(bool shown) { m_maskShown = shown; }
    virtual bool isAutoClose() const { return m_autoClose; }
    virtual void setAutoClose(bool autoClose) { m_autoClose = autoClose; }
    virtual bool isCloseOnOutside() const { return m_closeOnOutside; }
    virtual void setCloseOnOutside(bool close) { m_closeOnOutside = close; }
    virtual bool isDraggable() const { return m_draggable; }
    virtual void setDraggable(bool draggable) { m_draggable = draggable; }
    virtual int getSwallowMode() const { return m_swallowMode; }
    virtual void setSwallowMode(int mode) { m_swallowMode = mode; }
    // Run when a touch the popup took ends.
    virtual const std::function<void()>& getTouchEndedCallback() const { return m_touchEndedCallback; }
    virtual void setTouchEndedCallback(const std::function<void()>& callback) { m_touchEndedCallback = callback; }
    // Run at the end of every hidePanel.
    virtual const std::function<void()>& getCloseCallback() const { return m_closeCallback; }
    virtual void setCloseCallback(const std::function<void()>& callback) { m_closeCallback = callback; }
    // The buttons whose input follows the popup's showing and hiding.
    virtual std::vector<EventBaseNode*> getChildButtons() const { return m_childButtons; }
    virtual bool isFramed() const { return m_framed; }
    // Fixed colours stay as they are on a skin change.
    virtual bool isFixedColors() const { return m_fixedColours; }
    virtual void setFixedColors(bool fixed) { m_fixedColours = fixed; }
    // In the main window the popup layer's dimmer darkens under it, else the
    // mini window's.
    virtual bool isInMainWindow() const { return m_inMainWindow; }
    virtual void setInMainWindow(bool inMainWindow) { m_inMainWindow = inMainWindow; }
    virtual bool isHideAnimated() const { return m_hideAnimated; }
    virtual void setHideAnimated(bool animated) { m_hideAnimated = animated; }
    virtual bool isShowAnimated() const { return m_showAnimated; }
    virtual void setShowAnimated(bool animated) { m_showAnimated = animated; }
    // A soft frame 2 points around an unframed popup, under it.
    virtual void addShadowFrame();
    // Where subclasses register and remove their event listeners; the first
    // is called at the end of initPanel.
    virtual void addEventListeners() {}
    virtual void removeEventListeners() {}
    // The end of the rise-and-fade hide: invisible, back where it showed.
    virtual void onHideActionEnd();
    // The toggle that shows or hides the owner field's masked text, added to
    // the parent at the position.
    virtual PanelButton* addSeeButton(const engine::Vec2& position, engine::Node* parent, engine::TextFieldTTF* owner);
    virtual void onSeeButton(engine::TextFieldTTF* owner, PanelButton* button);
    virtual bool isEscEnabled() const { return m_escEnabled; }
    virtual void setEscEnabled(bool enabled) { m_escEnabled = enabled; }

    // The close button at the top right; its click runs the callback.
    PanelButton* addCloseButton(const std::function<void(PanelButton*)>& callback, int tag);
    // A separator line under a title band of the size, and the title of the
    // language key in it (no label for an empty key). The title label.
    LangLabelTTF* addTitle(const engine::Size& titleSize, const std::string& key, bool withLine, float fontSize);
    // The background's colour, for subclasses that re-skin.
    void tintBackground(const engine::Color3B& colour);
    // 1 pop, 2 drop, 3 rise and fade, 4 slide from the left; others none.
    void setShowType(int type);
    int getShowType() const { return m_showType; }
    void setBaseScale(float scale);
    float getBaseScale() const { return m_baseScale; }
    // The base scale that shows the whole popup inside the room: 1 when it
    // fits, else the smaller of the two ratios.
    void fitInside(const engine::Size& room);
    // Moves the popup to the point, kept inside the main window under its
    // caption band (shrunk to fit it when larger).
    void setPositionInWindow(const engine::Vec2& point);
    // Adds a button whose input follows the popup's.
    void addChildButton(EventBaseNode* button) { m_childButtons.push_back(button); }
    // Takes a button the popup lets go of (before it is removed) out of
    // those whose input follows the popup's.
    void removeChildButton(EventBaseNode* button);
    // Called on a dialog, notice or picker with the popup that opens it
    // (null lets go): the opened popup belongs to its opener. When the
    // opener goes, the opened one closes with it, and nothing it would have
    // run on the opener (its close callback, a dialog's answer) runs any
    // more. A popup has one opener; a popup may open several.
    void setOpener(PopuPanelBase* opener);
    PopuPanelBase* getOpener() const { return m_opener; }
    const std::vector<PopuPanelBase*>& getOpened() const { return m_opened; }
    // Hides the popup and removes it from its parent, as a press outside a
    // popup that closes on such presses does.
    void dismissAsOutside();
    bool isDragging() const { return m_dragging; }
    bool isKeyboardEnabled() const { return m_keyboardEnabled; }

    engine::Scale9Sprite* getBackground() const { return m_background; }
    engine::Sprite* getTitleLine() const { return m_titleLine; }
    LangLabelTTF* getTitleLabel() const { return m_titleLabel; }
    PanelButton* getCloseButton() const { return m_closeButton; }
    engine::Scale9Sprite* getShadowFrame() const { return m_shadowFrame; }

    void setContentSize(const engine::Size& size) override;
    int getTouchPriority() const override { return m_touchPriority; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onMouseButton(engine::EventMouse* event) override;
    bool onMouseMoveAt(float x, float y) override;
    bool onScrollAt(int scrollX, int scrollY, int x, int y) override;
    // A press goes the wheel's way: a chart under the popup opens no menu.
    bool onPressAt(float x, float y) override;
    void applySkin() override;

protected:
    PopuPanelBase();
    ~PopuPanelBase() override;

    void playShowAction();
    void playHideAction();
    // The opener went: every callback toward it is dropped; unless it sat
    // inside the opener and goes with it, the popup hides and leaves its
    // parent in the next frame. A popup with callbacks of its own toward
    // its opener drops them here too.
    virtual void onOpenerGone(bool insideOpener);
    // Leaves the shown popups; the main scene takes keys again when it was
    // the last.
    void leaveShown();
    // A text field over the frame, 5 points of the interface scale inside
    // each edge and centred on it; not yet added; null when it cannot be made.
    static CCCursorTextField* createFieldOver(const engine::Node* frame, float fontSize);
    // For a popup that stays on a press outside and so is off the open
    // stack: whether this key-up of Esc is the popup's to close it (it
    // shows, and the key closed nothing over it). The event then goes no
    // further, so one key-up closes one popup.
    bool takesEscapeOffStack(engine::EventKeyboard::KeyCode key, engine::Event* event);

private:
    // Whether the popup takes input at the window point by the swallow mode.
    bool takesInputAt(float x, float y);
    // Whether the node-space point lies in the top band the popup is dragged
    // by.
    bool inDragBand(const engine::Vec2& nodePoint) const;
    void setButtonsEnabled(bool enabled);
    // Asks for the dimmer under the popup, or releases it.
    void setDimmed(bool dimmed);

    static std::vector<PopuPanelBase*> s_allPopups;
    static std::vector<PopuPanelBase*> s_openPopups;
    static std::vector<PopuPanelBase*> s_shownPopups;
    static int s_defaultTouchPriority;
    static bool s_escReleaseSpent;

    engine::Color3B m_bgColour;
    bool m_maskShown = true;
    bool m_autoClose = true;
    bool m_closeOnOutside = false;
    bool m_draggable = false;
    int m_swallowMode = kSwallowInside;
    std::function<void()> m_touchEndedCallback;
    std::function<void()> m_closeCallback;
    int m_touchPriority;
    std::vector<EventBaseNode*> m_childButtons;
    bool m_framed = false;
    bool m_fixedColours = false;
    bool m_inMainWindow = true;
    bool m_hideAnimated = false;
    bool m_showAnimated = true;
    bool m_dragging = false;
    engine::Vec2 m_dragOffset;
    engine::Scale9Sprite* m_background = nullptr;
    engine::Sprite* m_titleLine = nullptr;
    LangLabelTTF* m_titleLabel = nullptr;
    PanelButton* m_closeButton = nullptr;
    engine::Scale9Sprite* m_shadowFrame = nullptr;
    float m_baseScale = 1.0f;
    engine::Vec2 m_savedPosition;
    int m_showType = kPop;
    bool m_keyboardEnabled = false;
    engine::EventListenerKeyboard* m_keyboardListener = nullptr;
    bool m_escEnabled = true;
    // The dimmer this popup asked for and has not released: where, and at
    // which z-order.
    bool m_dimmerClaimed = false;
    bool m_dimmerInMainWindow = true;
    int m_dimmerZ = 0;
    PopuPanelBase* m_opener = nullptr;
    std::vector<PopuPanelBase*> m_opened;
};
