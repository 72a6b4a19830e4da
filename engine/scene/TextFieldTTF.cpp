/*
 * Keeps the typed text in one string and derives from it what the label shows: the text, its mask
 * or the placeholder, with the cursor put in as an extra letter. Typing and the editing keys build
 * a new text and hand it to setString; changes of mask, placeholder or attachment pass the
 * unchanged text through it to redraw. An edit at the cursor updates the character count and the
 * cursor position before that call, or setString would move the cursor to the end. The per-frame
 * update only recolours the cursor's letter.
 */
#include "engine/scene/TextFieldTTF.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/StringUTF8.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextFieldDelegate.h"

#include <limits>

namespace engine {

namespace {

// Characters of a UTF-8 text: the bytes that do not continue a sequence.
int characterCount(const std::string& text)
{
    // "a" followed by a bullet is the bytes 61 E2 80 A2: 80 and A2 continue a sequence, so the
    // count is 2.
    int count = 0;
    for (unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

const Color3B kCursorColor(250, 180, 42);
// The cursor shows this long after a move, then blinks at half of it.
constexpr float kCursorShowTime = 0.7f;
constexpr float kCursorBlinkTime = 0.35f;

}  // namespace

TextFieldTTF* TextFieldTTF::create(const std::string& placeholder, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment alignment)
{
    auto* field = new TextFieldTTF();
    field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize);
    field->autorelease();
    return field;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize)
{
    // Stored before refreshDisplayString below, which shows it because the input text is still
    // empty.
    m_placeHolder = placeholder;
    if (!initWithTTF("", fontName, fontSize, dimensions, alignment, getVerticalAlignment()))
        initWithSystemFont("", fontName, fontSize, dimensions, alignment, getVerticalAlignment());
    // A font that failed has reset the label.
    setAlignment(alignment, getVerticalAlignment());
    refreshDisplayString();
    return true;
}

// ---------------------------------------------------------------- appearance

void TextFieldTTF::setColorSpaceHolder(const Color4B& color)
{
    // Label's setter is called by its qualified name: the override would store the placeholder's
    // colour as that of typed text.
    m_colorSpaceHolder = color;
    if (m_inputText.empty())
        Label::setTextColor(color);
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color)
{
    setColorSpaceHolder(Color4B::fromColor3B(color, 255));
}

void TextFieldTTF::setTextColor(const Color4B& color)
{
    m_colorText = color;
    if (!m_inputText.empty())
        Label::setTextColor(color);
}

// Takes the typing path, so the delegate may refuse the text, it goes in at the cursor, and a line
// feed detaches the field.
void TextFieldTTF::appendString(const std::string& text) { insertText(text.data(), text.size()); }

void TextFieldTTF::setPlaceHolder(const std::string& text)
{
    m_placeHolder = text;
    refreshDisplayString();
}

void TextFieldTTF::setSecureTextEntry(bool value)
{
    if (value == m_secureTextEntry)
        return;
    m_secureTextEntry = value;
    refreshDisplayString();
}

void TextFieldTTF::setPasswordTextStyle(const std::string& text)
{
    // An empty mask would make a filled secure field look blank.
    if (text.empty() || text == m_passwordStyleText)
        return;
    m_passwordStyleText = text;
    refreshDisplayString();
}

void TextFieldTTF::setString(const std::string& text)
{
    std::string displayText;
    int charCount = 0;
    if (!text.empty()) {
        // The argument may be m_inputText itself, as refreshDisplayString passes it; assigning a
        // string to itself leaves it intact.
        m_inputText = text;
        displayText = m_inputText;
        charCount = characterCount(m_inputText);
        if (m_secureTextEntry) {
            displayText.clear();
            for (int i = 0; i < charCount; ++i)
                displayText += m_passwordStyleText;
        }
    } else {
        m_inputText.clear();
    }

    // A changed count means the text was replaced from outside, and the cursor goes to the end: 3
    // characters replaced by 5 put it at 5. Edits at the cursor have already stored the new count,
    // so their own cursor position survives here.
    if (m_cursorEnabled) {
        if (charCount != m_charCount)
            m_cursorPosition = charCount;
        // Made again for the new text, the cursor's letter among them.
        removeLetterSprites();
    }

    // An attached field with a cursor shows just the cursor when empty, not the placeholder. The
    // cursor goes into the local display text only, so m_inputText never contains it.
    if (!m_inputText.empty() || (m_cursorEnabled && m_isAttachWithIME)) {
        makeStringSupportCursor(displayText);
        Label::setTextColor(m_colorText);
        Label::setString(displayText);
    } else {
        Label::setTextColor(m_colorSpaceHolder);
        Label::setString(m_placeHolder);
    }
    // Stored last, since the comparison above needs the previous count.
    m_charCount = charCount;
}

void TextFieldTTF::makeStringSupportCursor(std::string& displayText)
{
    if (!m_cursorEnabled || !m_isAttachWithIME)
        return;
    // 0x08 keeps the pen where it is: the cursor stands in the gap between
    // two letters without moving the text.
    const std::string cursor{'\b', m_cursorChar};
    if (displayText.empty()) {
        displayText = cursor;
        return;
    }
    StringUtils::StringUTF8 characters(displayText);
    if (m_cursorPosition > int(characters.length()))
        m_cursorPosition = int(characters.length());
    // With "abc" and position 1 the letters become a, mark, cursor, b, c. The cursor is then
    // letter 2, which is why update looks at the position plus one.
    characters.insert(size_t(m_cursorPosition), cursor);
    displayText = characters.getAsCharSequence();
}

void TextFieldTTF::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (m_delegate && m_delegate->onVisit(this, renderer, parentTransform, parentFlags))
        return;
    Label::visit(renderer, parentTransform, parentFlags);
}

// ---------------------------------------------------------------- cursor

void TextFieldTTF::setCursorEnabled(bool enabled)
{
    if (enabled == m_cursorEnabled || getLabelType() != LabelType::TTF)
        return;
    m_cursorEnabled = enabled;
    if (enabled) {
        m_cursorPosition = m_charCount;
        // The caret changes what shows only when it blinks.
        getScheduler()->scheduleQuietPerFrame([this](float dt) { update(dt); }, this, 0, !isRunning(),
                                              [this] { return secondsUntilBlink(); });
    } else {
        // Written directly, because setCursorPosition ignores calls once the cursor is off.
        m_cursorPosition = 0;
        unscheduleUpdate();
    }
}

void TextFieldTTF::setCursorPosition(int cursorPosition)
{
    // A position out of range is ignored, not clamped. Whoever lengthens the text must therefore
    // raise m_charCount first: after typing one letter at the end of "abc", position 4 would be
    // refused against the old count of 3.
    if (!m_cursorEnabled || cursorPosition < 0 || cursorPosition > m_charCount)
        return;
    m_cursorPosition = cursorPosition;
    m_cursorShowingTime = kCursorShowTime;
}

float TextFieldTTF::secondsUntilBlink() const
{
    // The same condition as in update; the two must agree, or the scheduler would be told of
    // blinks that do not come. With time 0.7 the answer is 0.7 seconds; hidden at -0.1, it is
    // 0.25.
    if (m_inputText.empty() || !m_cursorEnabled || !m_isAttachWithIME)
        return std::numeric_limits<float>::infinity();
    // Shown down to 0, hidden down to minus the blink time.
    return m_cursorShowingTime >= 0 ? m_cursorShowingTime : m_cursorShowingTime + kCursorBlinkTime;
}

void TextFieldTTF::update(float delta)
{
    Label::update(delta);
    if (m_inputText.empty() || !m_cursorEnabled || !m_isAttachWithIME)
        return;
    const bool shownBefore = m_cursorShowingTime >= 0;
    // The time runs down through 0, where the cursor hides, to -0.35, and restarts at 0.35: from
    // -0.34 a step of 0.02 gives -0.36, hence 0.35. A step longer than a whole blink also just
    // restarts it.
    m_cursorShowingTime -= delta;
    if (m_cursorShowingTime < -kCursorBlinkTime)
        m_cursorShowingTime = kCursorBlinkTime;
    if ((m_cursorShowingTime >= 0) != shownBefore)
        ChangeMark::mark();
    // The cursor is the letter behind its no-advance mark.
    Sprite* cursor = getLetter(m_cursorPosition + 1);
    if (!cursor)
        return;
    // Applied on each call, not only at a flip, since setString removes the letter sprites and a
    // new one has to get its colour and opacity again. Hiding by opacity leaves the layout alone.
    if (m_cursorShowingTime >= 0) {
        cursor->setOpacity(255);
        cursor->setColor(kCursorColor);
    } else {
        cursor->setOpacity(0);
    }
    cursor->setDirty(true);
}

void TextFieldTTF::setCursorFromPoint(const Vec2& point, const Camera* camera)
{
    if (!m_cursorEnabled)
        return;
    // The letters are measured without the cursor among them.
    const bool attached = m_isAttachWithIME;
    // The flag is changed directly because setAttachWithIME would also move the cursor to the end.
    // Without the cursor's two characters in the display, letter index and character index agree.
    m_isAttachWithIME = false;
    refreshDisplayString();

    if (isScreenPointInRect(point, camera, getWorldToNodeTransform(), Rect(Vec2::ZERO, getContentSize()), nullptr)) {
        const int length = getStringLength();
        int position = 0;
        for (; position < length; ++position) {
            // Null for a letter not laid out, also when a font failure left
            // fewer letters than characters.
            Sprite* letter = getLetter(position);
            if (letter && isScreenPointInRect(point, camera, letter->getWorldToNodeTransform(),
                                              Rect(Vec2::ZERO, letter->getContentSize()), nullptr)) {
                setCursorPosition(position);
                break;
            }
        }
        // Reached with the full length only when no letter was hit; a hit leaves the loop earlier.
        // A point outside the field keeps the old position.
        if (position == length)
            setCursorPosition(position);
    }

    // Restored before the redraw, so that the cursor reappears at its new place.
    m_isAttachWithIME = attached;
    refreshDisplayString();
}

// ---------------------------------------------------------------- input method

bool TextFieldTTF::attachWithIME()
{
    const bool attached = IMEDelegate::attachWithIME();
    // The window's state follows only an attach that succeeded; a refused one leaves it as it was.
    if (attached)
        getDirectorServices()->setIMEKeyboardState(true);
    return attached;
}

bool TextFieldTTF::detachWithIME()
{
    const bool detached = IMEDelegate::detachWithIME();
    if (detached)
        getDirectorServices()->setIMEKeyboardState(false);
    return detached;
}

bool TextFieldTTF::canAttachWithIME() { return !(m_delegate && m_delegate->onTextFieldAttachWithIME(this)); }

bool TextFieldTTF::canDetachWithIME() { return !(m_delegate && m_delegate->onTextFieldDetachWithIME(this)); }

void TextFieldTTF::setAttachWithIME(bool attached)
{
    if (attached == m_isAttachWithIME)
        return;
    // Set before the redraw, because setString reads it to choose between cursor and placeholder.
    // Attaching puts the cursor at the end; without an enabled cursor that call does nothing.
    m_isAttachWithIME = attached;
    if (attached)
        setCursorPosition(m_charCount);
    refreshDisplayString();
}

void TextFieldTTF::insertText(const char* text, size_t length)
{
    // "ab\ncd" inserts "ab", drops "cd" and then handles the line feed; a lone line feed skips the
    // insertion.
    std::string insert(text, length);
    const size_t lineFeed = insert.find('\n');
    const bool hasLineFeed = lineFeed != std::string::npos;
    if (hasLineFeed)
        insert.resize(lineFeed);

    if (!insert.empty()) {
        // Half a character would split every later edit.
        if (StringUtils::getCharacterCountInUTF8String(insert) == 0) {
            log("text field: typed text that is not UTF-8 is dropped");
            return;
        }
        // A refusal ends the whole call, so a line feed behind the text does not detach the field
        // either.
        if (m_delegate && m_delegate->onTextFieldInsertText(this, insert.c_str(), insert.size()))
            return;
        const int inserted = characterCount(insert);
        // Raised before the cursor moves and before setString compares counts. With "abc" and the
        // cursor at 1, typing "x" gives count 4, cursor 2 and "axbc".
        m_charCount += inserted;
        if (m_cursorEnabled) {
            StringUtils::StringUTF8 characters(m_inputText);
            characters.insert(size_t(m_cursorPosition), insert);
            setCursorPosition(m_cursorPosition + inserted);
            setString(characters.getAsCharSequence());
        } else {
            setString(m_inputText + insert);
        }
    }

    if (!hasLineFeed)
        return;
    // Asked separately from the text: a delegate that refuses the line feed keeps the field
    // attached.
    if (m_delegate && m_delegate->onTextFieldInsertText(this, "\n", 1))
        return;
    detachWithIME();
}

void TextFieldTTF::deleteBackward()
{
    const size_t length = m_inputText.length();
    if (length == 0)
        return;
    // The last character is its lead byte and the bytes that continue it.
    size_t deleteLength = 1;
    // For "a" and a bullet, A2 and 80 continue the sequence and E2 stops the loop, so 3 bytes go.
    // The length bound keeps the index inside the text.
    while (deleteLength < length && (static_cast<unsigned char>(m_inputText[length - deleteLength]) & 0xC0) == 0x80)
        ++deleteLength;
    if (m_delegate && m_delegate->onTextFieldDeleteBackward(this, m_inputText.c_str() + length - deleteLength,
                                                            deleteLength))
        return;

    if (length <= deleteLength) {
        m_inputText.clear();
        m_charCount = 0;
        setCursorPosition(0);
        setString(m_inputText);
        return;
    }
    if (m_cursorEnabled) {
        if (m_cursorPosition == 0)
            return;
        // Moved first, so the position names the character to remove: "abc" with the cursor at 2
        // goes to 1, loses "b" and keeps the cursor between "a" and "c".
        setCursorPosition(m_cursorPosition - 1);
        StringUtils::StringUTF8 characters(m_inputText);
        characters.deleteChar(size_t(m_cursorPosition));
        m_charCount = int(characters.length());
        setString(characters.getAsCharSequence());
    } else {
        setString(m_inputText.substr(0, length - deleteLength));
    }
}

void TextFieldTTF::controlKey(EventKeyboard::KeyCode keyCode)
{
    // Without a cursor the editing keys do nothing, Escape included.
    if (!m_cursorEnabled)
        return;
    switch (keyCode) {
    case EventKeyboard::KeyCode::KEY_ESCAPE:
        detachWithIME();
        return;
    case EventKeyboard::KeyCode::KEY_HOME:
        setCursorPosition(0);
        break;
    case EventKeyboard::KeyCode::KEY_END:
        setCursorPosition(m_charCount);
        break;
    case EventKeyboard::KeyCode::KEY_LEFT_ARROW:
        if (m_cursorPosition > 0)
            setCursorPosition(m_cursorPosition - 1);
        break;
    case EventKeyboard::KeyCode::KEY_RIGHT_ARROW:
        if (m_cursorPosition < m_charCount)
            setCursorPosition(m_cursorPosition + 1);
        break;
    case EventKeyboard::KeyCode::KEY_DELETE:
        // Removes the character behind the cursor, which stays put; at the end there is none.
        // setString has redrawn by then, so the case returns instead of reaching the refresh
        // below.
        if (m_cursorPosition < m_charCount) {
            StringUtils::StringUTF8 characters(m_inputText);
            characters.deleteChar(size_t(m_cursorPosition));
            m_charCount = int(characters.length());
            setString(characters.getAsCharSequence());
        }
        return;
    default:
        return;
    }
    // setCursorPosition changes only the number and the show time; this redraw moves the cursor's
    // letter to it.
    refreshDisplayString();
}

}  // namespace engine
