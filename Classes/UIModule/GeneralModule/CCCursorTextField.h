#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/TextFieldDelegate.h"
#include "engine/scene/TextFieldTTF.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class DrawNode;
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Touch;
}  // namespace engine
class TipFrameLabel;

// The event codes a text field sends to its owner's callbacks.
enum CursorTextFieldEvent {
    // A line feed reached the delegate while callbacks for it exist; the
    // line feed is refused.
    Return = 0,
    // Exactly one line feed was typed and callbacks for it exist; nothing is
    // inserted.
    ReturnKey = 1,
    // After an insertion that passed the line and length checks, and after a
    // deletion from a non-empty text.
    Changed = 2,
    // Exactly one tab was typed; nothing is inserted.
    Tab = 3,
    // Right after Changed, in the same cases.
    Edited = 4,
    Attached = 7,
    Detached = 8,
};

// What a text field accepts while typing.
enum CursorTextFieldInputMode {
    // Digits and one dot; no second leading zero before the dot.
    Decimal = 0,
    // Digits, never a leading zero.
    Integer = 1,
    // Decimal with a number of decimals (Integer without any); longer
    // fractions are cut.
    Price = 2,
    // Digits only.
    Digits = 3,
    Any = 4,
};

// The application's one editable text widget: the engine's text field with
// an input mode that filters typed characters, a maximum length in
// characters and in lines, mouse selection with a drawn highlight, Ctrl+C,
// Ctrl+X and Ctrl+V through the desktop clipboard, a paste tip after a
// press, double-click select-all, a masked (password) mode and numbered
// event callbacks. At most one field is focused; while one edits, the main
// scene's keys are off. Characters are whole UTF-8 sequences throughout.
// Main thread only.
class CCCursorTextField : public engine::TextFieldTTF,
                          public engine::TextFieldDelegate,
                          public SkinNode,
                          public WidgetTextField {
public:
    using KeyCallback = std::function<void(CCCursorTextField* field)>;

    // Tag of the delayed paste tip.
    static constexpr int kPasteTipActionTag = 3213;
    // Tag of the wait for a second click.
    static constexpr int kClickPendingActionTag = 3214;
    static constexpr int kDefaultMaxLength = 12;

    // Autoreleased; null when the label cannot be made.
    static CCCursorTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize,
                                     const engine::Size& dimensions);

    // Puts the text on the desktop clipboard; false when that failed.
    static bool setClipboardText(const std::string& text);
    // The clipboard's text; empty when it holds none.
    static std::string getClipboardText();

    // Ends editing of every field, the last made first.
    static void closeAllIME();
    static int getFieldCount();
    // The field being edited, or null.
    static CCCursorTextField* getFocusedField() { return s_focused; }

    // Like setText, but refused when the given and the current text
    // together have more characters than the maximum length.
    void replaceText(const std::string& text);
    void setKeyCallback(int code, const KeyCallback& callback);
    // Puts the highlight's origin at the point of the field's parent.
    void setHighlightPosition(const engine::Vec2& position);
    void setHighlightColor(const engine::Color4B& colour);

    // Masked (password) mode: one mask character shown per character, and
    // the text never leaves through Ctrl+C or Ctrl+X.
    void setPasswordMode(bool masked) { setSecureTextEntry(masked); }
    bool isPasswordMode() const { return isSecureTextEntry(); }

    // The selected text; empty without a selection.
    std::string getSelectedText() const;
    bool isSelectionActive() const { return m_selectionActive; }
    // Selects the letters of the displayed text from i up to, not
    // including, j (either order).
    void selectLetters(int from, int to);
    // Ends the selection; the caret goes back to where the press began.
    void hideSelection();
    // The letter of the displayed text under a window point: -1 outside the
    // field; the number of letters right of and below the last letter.
    int letterAtPoint(const engine::Vec2& point);
    // The letter of the character at the index in the displayed text, and
    // the character of a letter (the caret's letters count as the caret).
    int letterOfCharacter(int index) const;
    int characterOfLetter(int letter) const;
    // Lines that the text followed by the piece would take (1 without a
    // font atlas).
    int computeNextStringLines(const std::string& piece);
    engine::Node* getHighlightNode() const;
    TipFrameLabel* getPasteTip() const { return m_pasteTip; }

    void showPaste();
    void doPaste();
    void copySchedule(float delta);

    // WidgetTextField.
    engine::Node* getNode() override { return this; }
    void openIME() override;
    void closeIME() override;
    std::string getText() const override { return getString(); }
    // Refused when the text has more characters than the maximum length;
    // no filter, no event.
    void setText(const std::string& text) override;
    void setMaxLength(int length) override { maxLength = length; }
    void setKeyCallback(int code, const Callback& callback) override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void setTouchEnabled(bool enable);
    virtual int getTouchState() const { return m_touchState; }
    virtual void setTouchState(int state) { m_touchState = state; }
    virtual const engine::Vec2& getPasteTipPosition() const { return m_pasteTipPosition; }
    virtual void setPasteTipPosition(const engine::Vec2& position) { m_pasteTipPosition = position; }
    virtual bool isNewlineRefused() const { return m_newlineRefused; }
    void setNewlineRefused(bool refused) override { m_newlineRefused = refused; }
    virtual bool isTouchEnabled() const { return m_touchEnabled; }
    virtual int getDecimals() const { return m_decimals; }
    virtual void setDecimals(int decimals) { m_decimals = decimals; }
    virtual int getInputMode() const { return m_inputMode; }
    void setInputMode(int mode) override { m_inputMode = mode; }
    virtual engine::Node* getOwner() const { return m_owner; }
    virtual void setOwner(engine::Node* owner) { m_owner = owner; }
    virtual int getOwnerValue() const { return m_ownerValue; }
    virtual void setOwnerValue(int value) { m_ownerValue = value; }
    virtual int getMaxLines() const { return m_maxLines; }
    virtual void setMaxLines(int lines) { m_maxLines = lines; }
    virtual bool isClosable() const { return m_closable; }
    virtual void setClosable(bool closable) { m_closable = closable; }
    virtual bool isLongPressPaste() const { return m_longPressPaste; }
    virtual void setLongPressPaste(bool on) { m_longPressPaste = on; }
    virtual bool isDoubleClickSelectAll() const { return m_doubleClickSelectAll; }
    virtual void setDoubleClickSelectAll(bool on) { m_doubleClickSelectAll = on; }
    virtual bool isClickPending() const { return m_clickPending; }
    virtual void setClickPending(bool pending) { m_clickPending = pending; }
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    // One piece (one character) of typed text through the mode's filter and
    // the line and length checks.
    virtual void insertFiltered(const std::string& piece);
    virtual void updateHighlight();

    bool hitTest(int x, int y) override;
    void onEnter() override;
    void onExit() override;
    void setString(const std::string& text) override;
    void update(float delta) override;
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;
    void controlKey(engine::EventKeyboard::KeyCode key) override;
    bool onTextFieldDetachWithIME(engine::TextFieldTTF* sender) override;
    bool onTextFieldInsertText(engine::TextFieldTTF* sender, const char* text, size_t length) override;
    void applySkin() override;

    // Characters the text may hold; owners assign it directly.
    int maxLength = kDefaultMaxLength;

protected:
    CCCursorTextField();
    ~CCCursorTextField() override;

private:
    void sendEvent(int code);
    bool hasCallbacks(int code) const;
    // The mode's filter over the piece, against the current text.
    std::string filterPiece(const std::string& piece) const;
    // The characters [from, to) of the text, whose letters the selection
    // covers.
    void selectedRange(int& from, int& to) const;
    // Removes the characters [from, to) and puts the caret at from.
    void deleteRange(int from, int to);
    void setKeyboardEnabled(bool enable);
    // Lets the input method and the keys go and gives the keys back to the
    // world scene.
    void endEditing();
    void buildBands(int first, int last);
    static void setWorldKeyboard(bool enabled);

    static std::vector<CCCursorTextField*> s_fields;
    static CCCursorTextField* s_focused;

    int m_touchState = 0;
    engine::Vec2 m_pasteTipPosition;
    bool m_newlineRefused = false;
    bool m_touchEnabled = false;
    int m_decimals = 0;
    int m_inputMode = Any;
    engine::Node* m_owner = nullptr;
    int m_ownerValue = 0;
    int m_maxLines = 1;
    bool m_closable = true;
    bool m_longPressPaste = false;
    bool m_doubleClickSelectAll = false;
    bool m_clickPending = false;
    float m_fontSize = 0;
    std::map<int, std::vector<KeyCallback>> m_callbacks;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    // Letter index under the pointer during a drag.
    int m_selectionAnchor = 0;
    // Caret position (character index) when the press began.
    int m_selectionStart = 0;
    bool m_selectionActive = false;
    // The selected letters [m_selectionFrom, m_selectionTo).
    int m_selectionFrom = 0;
    int m_selectionTo = 0;
    // Draws the selection bands: a child drawn beneath the letters, its
    // origin at the field's lower-left corner unless the owner moves it.
    engine::DrawNode* m_highlight = nullptr;
    engine::Color4F m_highlightColour;
    std::vector<engine::Rect> m_bands;
    bool m_focused = false;
    bool m_ctrlHeld = false;
    engine::EventListenerKeyboard* m_keyboardListener = nullptr;
    TipFrameLabel* m_pasteTip = nullptr;
    // Lays out texts for the line count; made on demand.
    engine::Label* m_measure = nullptr;
};
