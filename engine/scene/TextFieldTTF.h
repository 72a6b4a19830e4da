#pragma once

#include "engine/core/IMEDelegate.h"
#include "engine/scene/Label.h"

#include <string>

namespace engine {

class Camera;
class TextFieldDelegate;

// An editable label: while attached to the input method it receives typed
// text, backspace and the editing keys. It shows a placeholder in its own
// colour while empty, can mask every character in secure mode, and keeps a
// blinking cursor that keys or a click on a letter move. Characters are
// whole UTF-8 sequences everywhere: counting, inserting and deleting.
class TextFieldTTF : public Label, public IMEDelegate {
public:
    // A TrueType field when the font names an existing file, else one of
    // the system font of that name; it shows the placeholder.
    static TextFieldTTF* create(const std::string& placeholder, const std::string& fontName, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment alignment = TextHAlignment::LEFT);
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);

    // Not owned; null for none.
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return m_delegate; }

    virtual const Color4B& getColorSpaceHolder() const { return m_colorSpaceHolder; }
    virtual void setColorSpaceHolder(const Color4B& color);
    virtual void setColorSpaceHolder(const Color3B& color);
    // Typed text, as if from the input method.
    virtual void appendString(const std::string& text);
    virtual void setPlaceHolder(const std::string& text);
    virtual const std::string& getPlaceHolder() const { return m_placeHolder; }
    // One mask text per character while on.
    virtual void setSecureTextEntry(bool value);
    // Ignored when empty.
    virtual void setPasswordTextStyle(const std::string& text);
    const std::string& getPasswordTextStyle() const { return m_passwordStyleText; }
    virtual bool isSecureTextEntry() const { return m_secureTextEntry; }

    // The colour of typed text; shown while there is some.
    void setTextColor(const Color4B& color) override;
    // The field's text (not what it shows).
    void setString(const std::string& text) override;
    const std::string& getString() const override { return m_inputText; }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // Blinks the cursor.
    void update(float delta) override;
    // Seconds until the cursor next blinks; infinity while it does not.
    float secondsUntilBlink() const;

    // TrueType fields only.
    void setCursorEnabled(bool enabled);
    bool isCursorEnabled() const { return m_cursorEnabled; }
    // A character index up to the count; the cursor shows at once.
    void setCursorPosition(int cursorPosition);
    int getCursorPosition() const { return m_cursorPosition; }
    void setCursorChar(char cursor) { m_cursorChar = cursor; }
    // The cursor goes before the letter under the window point, or to the
    // end when the point is on the field but on no letter.
    void setCursorFromPoint(const Vec2& point, const Camera* camera);
    int getCharCount() const { return m_charCount; }
    bool isAttachWithIME() const { return m_isAttachWithIME; }

    // IMEDelegate. Attaching and detaching also switch the main window's
    // input-method state.
    bool attachWithIME() override;
    bool detachWithIME() override;
    bool canAttachWithIME() override;
    void didAttachWithIME() override { setAttachWithIME(true); }
    bool canDetachWithIME() override;
    void didDetachWithIME() override { setAttachWithIME(false); }
    // The text up to its first line feed; a line feed detaches the field.
    void insertText(const char* text, size_t length) override;
    // Removes one whole character.
    void deleteBackward() override;
    void controlKey(EventKeyboard::KeyCode keyCode) override;
    const std::string& getContentText() override { return m_inputText; }

protected:
    TextFieldTTF() = default;

    void setAttachWithIME(bool attached);
    // Shows the text again (with or without the cursor).
    void refreshDisplayString() { setString(m_inputText); }
    // Inserts the no-advance mark and the cursor at the cursor position.
    void makeStringSupportCursor(std::string& displayText);

private:
    TextFieldDelegate* m_delegate = nullptr;
    int m_charCount = 0;
    std::string m_inputText;
    std::string m_placeHolder;
    Color4B m_colorSpaceHolder{127, 127, 127, 255};
    Color4B m_colorText{255, 255, 255, 255};
    bool m_secureTextEntry = false;
    std::string m_passwordStyleText = "\xe2\x80\xa2";
    bool m_cursorEnabled = false;
    int m_cursorPosition = 0;
    char m_cursorChar = '|';
    float m_cursorShowingTime = 0;
    bool m_isAttachWithIME = false;
};

}  // namespace engine
