/*
 * Implements an editable text label with a caret, a selection, clipboard keys and a paste tip. A
 * press opens the input method and places the caret; typed or pasted text enters through
 * insertText, which splits it into characters that are filtered, measured and inserted one by one,
 * with Changed and Edited callbacks after each. Character indices count UTF-8 characters of the
 * string, while letter indices count displayed UTF-16 units, including two for a shown caret.
 * Letter indices go stale when the caret moves, so convert them first. The fields share a static
 * list and one focus pointer.
 */
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/GeneralModule/KeyListening.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Touch.h"
#include "engine/platform/DesktopHelpers.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

// Bare, non-owning pointers: the constructor adds a field and the destructor takes it out, so an
// entry is valid as long as it is listed.
std::vector<CCCursorTextField*> CCCursorTextField::s_fields;
// Set by openIME and cleared by endEditing, but only by the field it points to, so a field that
// ends late cannot wipe out the focus of its successor.
CCCursorTextField* CCCursorTextField::s_focused = nullptr;

namespace {

const Color4F kHighlightColour(0.1f, 0.1f, 0.7f, 0.8f);
const Color3B kPlaceholderColour(120, 120, 120);
// Index into the current skin's colour array; create and applySkin must read the same slot or a
// skin change would alter the role of the text colour.
constexpr int kTextSkinSlot = 5;
// Seconds a press must last before the paste tip shows; onTouchEnded stops the waiting action, so
// a quick tap shows none.
constexpr float kPasteDelay = 0.5f;
// Seconds between ticks of copySchedule while a press is held.
constexpr float kLongPressInterval = 1.0f;
// Seconds after a release in which a second release counts as a double click.
constexpr float kDoubleClickTime = 0.8f;
// The scene's topmost layer, where the paste tip goes.
constexpr int kPasteTipZ = 999999;
constexpr int kPasteButtonPriority = -9999;

// Bytes of the UTF-8 sequence that the byte starts; a stray byte is a piece
// of its own.
size_t sequenceLength(unsigned char lead)
{
    // The ranges are tested from the top down: 0xF0 to 0xF7 leave here, so what the next test sees
    // above 0xEF is 0xF8 or more and counts as a single byte.
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    // Plain ASCII and continuation bytes (0x80 to 0xBF) both land here.
    return 1;
}

// Joining the pieces in order gives back the exact input, malformed bytes included; deleteRange
// relies on this when it rebuilds the string.
std::vector<std::string> splitCharacters(const std::string& text)
{
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        // A sequence cut off by the end of the text yields a shorter last piece instead of reading
        // past it. The length is at least 1, so the loop always advances.
        const size_t length = std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

int characterCount(const std::string& text)
{
    return int(splitCharacters(text).size());
}

// Letters (UTF-16 units) that one shown character takes.
int unitsOf(const std::string& character)
{
    std::u16string units;
    if (!StringUtils::UTF8ToUTF16(character, units))
        return 1;
    // Never less than 1, so an empty string still counts as one letter. A character outside the
    // basic plane gives 2, as it needs a surrogate pair.
    return std::max(1, int(units.size()));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

Color4B withAlpha(const Color3B& colour) { return Color4B::fromColor3B(colour, 255); }

}  // namespace

// ---------------------------------------------------------------- creation

CCCursorTextField::CCCursorTextField() : m_highlightColour(kHighlightColour)
{
    m_highlight = DrawNode::create();
    // The field keeps its own reference besides the one it gets as parent in create, so
    // m_highlight stays usable until the destructor releases it.
    m_highlight->retain();
    s_fields.push_back(this);
}

CCCursorTextField::~CCCursorTextField()
{
    unschedule(static_cast<ScheduleSelector>(&CCCursorTextField::copySchedule));
    // Editing ends once, reported to nobody: the owners listening for it may
    // be going too, and a report would reach this field while it goes.
    if (s_focused == this)
        endEditing();
    // Needed for a field that is not s_focused: when another field takes the focus, this one can
    // still have its key listener.
    setKeyboardEnabled(false);
    if (m_touchListener) {
        m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
    // The tip is a child of the scene, not of the field, so it would stay on screen, with a button
    // that calls back into this field.
    if (m_pasteTip)
        m_pasteTip->removeFromParent();
    m_highlight->release();
    if (m_measure)
        m_measure->release();
    s_fields.erase(std::remove(s_fields.begin(), s_fields.end(), this), s_fields.end());
}

// Returns null when the label cannot be initialised. The field is laid out from its top left and
// wraps at the given width, even in the middle of a word.
CCCursorTextField* CCCursorTextField::create(const std::string& placeholder, const std::string& fontName,
                                             float fontSize, const Size& dimensions)
{
    auto* field = new CCCursorTextField();
    if (!autoreleasedIf(field,
                        field->initWithPlaceHolder(placeholder, Size::ZERO, TextHAlignment::LEFT, fontName, fontSize)))
        return nullptr;
    field->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    field->m_fontSize = fontSize;
    field->setDimensions(dimensions.width, dimensions.height);
    field->setContentSize(dimensions);
    field->setLineBreakWithoutSpace(true);
    field->setColorSpaceHolder(kPlaceholderColour);
    if (!placeholder.empty())
        field->setPlaceHolder(placeholder);
    field->setCursorEnabled(true);
    // The field is its own delegate; this is what routes the base class's text events to the
    // onTextField methods below.
    field->setDelegate(field);
    field->setTextColor(withAlpha(SkinDataBase::getInstance()->getCurSkinColor()[kTextSkinSlot]));
    // The negative order draws the bands behind the letters.
    field->addChild(field->m_highlight, -1);
    return field;
}

// ---------------------------------------------------------------- text

void CCCursorTextField::setText(const std::string& text)
{
    // The limit counts characters, not bytes, and a text that is too long is refused whole,
    // leaving the old one in place.
    if (characterCount(text) > maxLength)
        return;
    setString(text);
}

void CCCursorTextField::replaceText(const std::string& text)
{
    if (characterCount(text) + characterCount(getString()) > maxLength)
        return;
    setString(text);
}

void CCCursorTextField::setString(const std::string& text)
{
    // The bands are rectangles measured on the old text, so they go before the new text arrives.
    m_bands.clear();
    updateHighlight();
    TextFieldTTF::setString(text);
}

void CCCursorTextField::setKeyCallback(int code, const KeyCallback& callback)
{
    // Callbacks add up: a second one for the same code joins the first, and sendEvent runs them in
    // the order they were added.
    m_callbacks[code].push_back(callback);
}

void CCCursorTextField::setKeyCallback(int code, const Callback& callback)
{
    // Wrapped so that both kinds of callback share one list and one calling order.
    m_callbacks[code].push_back([callback](CCCursorTextField* field) { callback(field); });
}

bool CCCursorTextField::hasCallbacks(int code) const
{
    auto found = m_callbacks.find(code);
    return found != m_callbacks.end() && !found->second.empty();
}

void CCCursorTextField::sendEvent(int code)
{
    auto found = m_callbacks.find(code);
    if (found == m_callbacks.end())
        return;
    // A callback may add callbacks, or take the field away from its owner.
    const std::vector<KeyCallback> callbacks = found->second;
    retain();
    for (const KeyCallback& callback : callbacks)
        callback(this);
    release();
}

void CCCursorTextField::setHighlightPosition(const Vec2& position)
{
    const Size& dimensions = getDimensions();
    // The position is given in the parent's space, but m_highlight is a child of the field, so the
    // field's lower left corner is subtracted. A field at (100, 50), anchored at its middle and
    // sized 80 by 20, has its corner at (60, 40); a position of (70, 45) becomes (10, 5).
    const Vec2 corner(getPositionX() - getAnchorPoint().x * dimensions.width,
                      getPositionY() - getAnchorPoint().y * dimensions.height);
    m_highlight->setPosition(position - corner);
}

void CCCursorTextField::setHighlightColor(const Color4B& colour)
{
    m_highlightColour = Color4F(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    // The colour is part of what was drawn, so existing bands must be drawn again to show it.
    updateHighlight();
}

Node* CCCursorTextField::getHighlightNode() const { return m_highlight; }

bool CCCursorTextField::setClipboardText(const std::string& text)
{
    std::u16string units;
    if (!StringUtils::UTF8ToUTF16(text, units))
        return false;
    // The leading :: picks the platform function; the bare name would find this member instead.
    return ::setClipboardText(units);
}

// An empty string stands for no text, an empty clipboard and a failed conversion alike, so callers
// need just one test before pasting.
std::string CCCursorTextField::getClipboardText()
{
    const std::optional<std::u16string> units = ::getClipboardText();
    std::string text;
    if (!units || !StringUtils::UTF16ToUTF8(*units, text))
        return std::string();
    return text;
}

// ---------------------------------------------------------------- editing

void CCCursorTextField::setWorldKeyboard(bool enabled)
{
    // Does nothing when there is no world.
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setKeysEnabled(enabled);
}

void CCCursorTextField::openIME()
{
    // Attached callbacks run before the focus changes hands, so they still see the previous state.
    sendEvent(Attached);
    m_focused = true;
    s_focused = this;
    setKeyboardEnabled(true);
    // The world loses the keys only if the input method really attached; otherwise they would be
    // off with nobody typing.
    if (attachWithIME())
        setWorldKeyboard(false);
}

void CCCursorTextField::closeIME()
{
    // The tip goes even when the field refuses to close.
    if (m_pasteTip) {
        m_pasteTip->removeFromParent();
        m_pasteTip = nullptr;
    }
    if (!m_closable)
        return;
    // Detached callbacks run while the field still counts as focused; endEditing changes that
    // state afterwards.
    sendEvent(Detached);
    endEditing();
}

void CCCursorTextField::endEditing()
{
    if (s_focused == this)
        s_focused = nullptr;
    // Read before m_focused is reset below, since the decision to give the keys back depends on
    // the old value.
    const bool wasFocused = m_focused;
    const bool detached = detachWithIME();
    m_focused = false;
    // A field that the input method let go by itself (Escape, another
    // field) still gives the keys back when its editing ends.
    if (detached || wasFocused)
        setWorldKeyboard(true);
    setKeyboardEnabled(false);
}

// Walks from the end, so a closed field that leaves the list does not shift the ones still to be
// visited. With three fields, if closing the third removes two of them, index 2 is skipped and
// index 1 is still closed.
void CCCursorTextField::closeAllIME()
{
    // closeIME may take fields away; each is looked for again.
    for (size_t i = s_fields.size(); i > 0; --i) {
        if (i <= s_fields.size())
            s_fields[i - 1]->closeIME();
    }
}

int CCCursorTextField::getFieldCount() { return int(s_fields.size()); }

void CCCursorTextField::setKeyboardEnabled(bool enable)
{
    // The listener pointer doubles as the on/off state, so repeated calls neither add a second
    // listener nor remove one twice.
    if (enable == (m_keyboardListener != nullptr))
        return;
    if (!enable) {
        stopKeyListening(this, m_keyboardListener);
        // The release of Ctrl will no longer be heard; a flag left set would turn the first plain
        // letter of the next editing into a shortcut.
        m_ctrlHeld = false;
        return;
    }
    if (getGLView())
        m_keyboardListener = startKeyListening(this);
}

// ---------------------------------------------------------------- typing

void CCCursorTextField::insertText(const char* text, size_t length)
{
    if (!text || length == 0)
        return;
    // A lone newline goes to ReturnKey callbacks first, ahead of the Return callbacks, which are
    // reached through onTextFieldInsertText. Without ReturnKey callbacks it goes on as ordinary
    // text.
    if (length == 1 && text[0] == '\n' && hasCallbacks(ReturnKey)) {
        sendEvent(ReturnKey);
        return;
    }
    // A lone tab never enters the text, whether or not anybody listens for it.
    if (length == 1 && text[0] == '\t') {
        sendEvent(Tab);
        return;
    }
    // New text replaces the selection, so the selected characters are deleted first.
    if (m_selectionActive)
        deleteBackward();
    // Going character by character lets the bad ones drop out alone: "12a3" in Digits mode ends up
    // as "123", where a single check of the whole would stop at "12".
    for (const std::string& piece : splitCharacters(std::string(text, length)))
        insertFiltered(piece);
}

// Returns the leading part of the piece that the input mode accepts. The caller passes one
// non-empty character, so reading piece[0] is valid, and a multi-byte character is refused as a
// whole because its first byte is no digit.
std::string CCCursorTextField::filterPiece(const std::string& piece) const
{
    const std::string& current = getString();
    int mode = m_inputMode;
    // Price has no rules of its own here: it follows Decimal when decimals are wanted and Integer
    // otherwise. The cut to the number of decimals comes later, in insertFiltered.
    if (mode == Price)
        mode = m_decimals > 0 ? Decimal : Integer;
    size_t accepted = 0;
    switch (mode) {
    case Digits:
        while (accepted < piece.size() && isDigit(piece[accepted]))
            ++accepted;
        break;
    case Integer:
        // Refuses a zero only as the first character, so "0" cannot start a number but "10" can be
        // typed.
        if (current.empty() && piece[0] == '0')
            break;
        while (accepted < piece.size() && isDigit(piece[accepted]))
            ++accepted;
        break;
    case Decimal: {
        bool dot = current.find('.') != std::string::npos;
        // After a leading zero, another zero needs the dot first: "00" is refused, "0.0" is
        // accepted.
        const bool leadingZero = !current.empty() && current[0] == '0';
        for (; accepted < piece.size(); ++accepted) {
            const char c = piece[accepted];
            bool ok;
            if (c == '.')
                ok = !dot;
            else if (!isDigit(c))
                ok = false;
            else if (leadingZero)
                ok = c != '0' || dot;
            else
                ok = true;
            if (!ok)
                break;
            dot = c == '.';
        }
        break;
    }
    default:
        accepted = piece.size();
        break;
    }
    return piece.substr(0, accepted);
}

void CCCursorTextField::insertFiltered(const std::string& piece)
{
    if (piece.empty())
        return;
    if (m_selectionActive)
        hideSelection();
    const std::string filtered = filterPiece(piece);
    const int lines = computeNextStringLines(filtered);
    // Zero lines means the text could not be converted, so it is refused along with text that
    // would need more than m_maxLines.
    if (lines < 1 || lines > m_maxLines)
        return;
    if (characterCount(filtered) + characterCount(getString()) > maxLength)
        return;
    if (!filtered.empty())
        TextFieldTTF::insertText(filtered.data(), filtered.size());
    if (m_inputMode == Price && m_decimals > 0) {
        const std::string& text = getString();
        const size_t dot = text.find('.');
        // With two decimals, "12.345" has its dot at 2 and a size of 6, which is more than 2 + 1 +
        // 2, so the text is cut to its first five bytes, "12.34".
        if (dot != std::string::npos && text.size() > dot + 1 + size_t(m_decimals))
            setString(text.substr(0, dot + 1 + size_t(m_decimals)));
    }
    sendEvent(Changed);
    sendEvent(Edited);
}

int CCCursorTextField::computeNextStringLines(const std::string& piece)
{
    // Without a font there is nothing to measure, and one line lets the text through.
    if (!getFontAtlas())
        return 1;
    std::string text = getString() + piece;
    if (isCursorEnabled() && isAttachWithIME()) {
        std::vector<std::string> characters = splitCharacters(text);
        const size_t caret = std::min(size_t(getCursorPosition()), characters.size());
        // While editing, the label also shows the caret as two extra letters, '\b' and '|', so
        // they are measured too. They go in as one element to stay together.
        characters.insert(characters.begin() + long(caret), std::string{'\b', '|'});
        text.clear();
        for (const std::string& character : characters)
            text += character;
    }
    std::u16string units;
    if (!StringUtils::UTF8ToUTF16(text, units))
        return 0;
    // A label of the same font and width lays the text out as this one would.
    if (!m_measure) {
        m_measure = Label::create();
        m_measure->retain();
    }
    // Copied on each call, because the font, spacing and width of the field may have changed since
    // the measuring label was made.
    m_measure->setTTFConfig(getTTFConfig());
    m_measure->setLineBreakWithoutSpace(true);
    m_measure->setAdditionalKerning(getAdditionalKerning());
    // Height 0 leaves the label free to grow, so the line count is not limited by the height of
    // the field.
    m_measure->setDimensions(getDimensions().width, 0);
    m_measure->setString(text);
    return m_measure->getStringNumLines();
}

// Called by the base class before it inserts; true tells it that the text is dealt with and must
// not go in. A newline is therefore swallowed when Return callbacks exist or when m_newlineRefused
// is set.
bool CCCursorTextField::onTextFieldInsertText(TextFieldTTF* /*sender*/, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '\n')
            continue;
        if (hasCallbacks(Return)) {
            sendEvent(Return);
            return true;
        }
        if (m_newlineRefused)
            return true;
    }
    return false;
}

bool CCCursorTextField::onTextFieldDetachWithIME(TextFieldTTF* /*sender*/)
{
    if (m_selectionActive)
        hideSelection();
    return false;
}

// ---------------------------------------------------------------- deleting

void CCCursorTextField::deleteBackward()
{
    if (m_selectionActive) {
        int from = 0;
        int to = 0;
        // Must be read before hideSelection, after which the range comes back empty.
        selectedRange(from, to);
        hideSelection();
        // A selection that covers no character falls through and deletes one character as usual.
        if (to > from) {
            deleteRange(from, to);
            return;
        }
    }
    if (getString().empty())
        return;
    TextFieldTTF::deleteBackward();
    sendEvent(Changed);
    sendEvent(Edited);
}

// Takes character indices, with to exclusive. For "abcd" with 1 and 3, "bc" is removed, "ad" stays
// and the caret lands at 1.
void CCCursorTextField::deleteRange(int from, int to)
{
    const std::vector<std::string> characters = splitCharacters(getString());
    to = std::min(to, int(characters.size()));
    std::string removed;
    std::string kept;
    for (int i = 0; i < int(characters.size()); ++i)
        (i >= from && i < to ? removed : kept) += characters[size_t(i)];
    // The delegate method can veto the deletion by returning true; then neither the text nor the
    // caret changes.
    if (removed.empty() || onTextFieldDeleteBackward(this, removed.data(), removed.size()))
        return;
    setString(kept);
    setCursorPosition(from);
    refreshDisplayString();
    sendEvent(Changed);
    sendEvent(Edited);
}

// ---------------------------------------------------------------- selection

int CCCursorTextField::letterOfCharacter(int index) const
{
    const std::vector<std::string> characters = splitCharacters(getString());
    const bool caretShown = isCursorEnabled() && isAttachWithIME();
    const int maskUnits = unitsOf(getPasswordTextStyle());
    int letter = 0;
    for (int i = 0; i < index && i < int(characters.size()); ++i)
        letter += isSecureTextEntry() ? maskUnits : unitsOf(characters[size_t(i)]);
    // At the caret's own index the result lies just past the caret, so subtracting 1 gives the '|'
    // and subtracting 2 the '\b'. Other methods here use that to find the caret's sprite.
    if (caretShown && index >= getCursorPosition())
        letter += 2;
    return letter;
}

// Inverse of letterOfCharacter. In "abc" with the caret at 1, letters 1 and 2 are the caret and
// give 1, letter 3 gives 1 and letter 4 gives 2. A letter past the end gives the character count.
int CCCursorTextField::characterOfLetter(int letter) const
{
    const std::vector<std::string> characters = splitCharacters(getString());
    const bool caretShown = isCursorEnabled() && isAttachWithIME();
    const int caret = getCursorPosition();
    const int maskUnits = unitsOf(getPasswordTextStyle());
    int at = 0;
    // Runs one step past the last character, because the caret may stand after it.
    for (int i = 0; i <= int(characters.size()); ++i) {
        if (caretShown && i == caret) {
            if (letter < at + 2)
                return caret;
            at += 2;
        }
        if (i == int(characters.size()))
            break;
        at += isSecureTextEntry() ? maskUnits : unitsOf(characters[size_t(i)]);
        if (letter < at)
            return i;
    }
    return int(characters.size());
}

// Turns the selected letters into a half-open range of characters. Testing each character's first
// letter leaves out the caret's two: "abc" with the caret at 1 and letters 0 to 5 selected gives 0
// to 3.
void CCCursorTextField::selectedRange(int& from, int& to) const
{
    from = to = 0;
    if (!m_selectionActive)
        return;
    const int low = std::min(m_selectionFrom, m_selectionTo);
    const int high = std::max(m_selectionFrom, m_selectionTo);
    const int count = characterCount(getString());
    from = count;
    for (int i = 0; i < count; ++i) {
        const int letter = letterOfCharacter(i);
        if (letter >= low && letter < high) {
            from = std::min(from, i);
            to = i + 1;
        }
    }
    // If no character matched, from is still the count and to is 0; this makes the range empty
    // rather than reversed.
    if (to < from)
        to = from;
}

std::string CCCursorTextField::getSelectedText() const
{
    int from = 0;
    int to = 0;
    selectedRange(from, to);
    const std::vector<std::string> characters = splitCharacters(getString());
    std::string text;
    for (int i = from; i < to && i < int(characters.size()); ++i)
        text += characters[size_t(i)];
    return text;
}

// Takes letter indices in either order, the higher one exclusive; buildBands wants an inclusive
// end, hence the - 1.
void CCCursorTextField::selectLetters(int from, int to)
{
    m_selectionActive = true;
    m_selectionFrom = from;
    m_selectionTo = to;
    // The caret stays among the letters, invisible and still.
    if (isCursorEnabled() && isAttachWithIME()) {
        if (Sprite* caret = getLetter(letterOfCharacter(getCursorPosition()) - 1))
            caret->setOpacity(0);
    }
    buildBands(std::min(from, to), std::max(from, to) - 1);
    updateHighlight();
}

void CCCursorTextField::hideSelection()
{
    // Without this return the caret would jump to m_selectionStart on calls that have no selection
    // to hide.
    if (!m_selectionActive)
        return;
    m_selectionActive = false;
    m_bands.clear();
    updateHighlight();
    setCursorPosition(m_selectionStart);
    refreshDisplayString();
}

void CCCursorTextField::buildBands(int first, int last)
{
    m_bands.clear();
    // Called for its effect, not its value: it brings the layout up to date before the letter data
    // is read.
    getContentSize();
    const int length = getStringLength();
    // Letter index of the '\b'; it and the '|' after it are skipped below. With no caret, -3 makes
    // both comparisons fail for any real letter.
    const int caretLetter = isCursorEnabled() && isAttachWithIME() ? letterOfCharacter(getCursorPosition()) - 2 : -3;
    Sprite* firstLetter = nullptr;
    Sprite* lastLetter = nullptr;
    int firstLine = 0;
    int lastLine = 0;
    for (int i = std::max(first, 0); i <= last && i < length; ++i) {
        if (i == caretLetter || i == caretLetter + 1 || !m_lettersInfo[size_t(i)].valid)
            continue;
        Sprite* letter = getLetter(i);
        if (!letter)
            continue;
        if (!firstLetter) {
            firstLetter = letter;
            firstLine = m_lettersInfo[size_t(i)].lineIndex;
        }
        lastLetter = letter;
        lastLine = m_lettersInfo[size_t(i)].lineIndex;
    }
    if (!firstLetter)
        return;
    const float height = m_fontSize + 1;
    const float width = getDimensions().width > 0 ? getDimensions().width : getContentSize().width;
    const float left = firstLetter->getPositionX() - firstLetter->getContentSize().width / 2;
    const float right = lastLetter->getPositionX() + lastLetter->getContentSize().width / 2;
    const float firstY = firstLetter->getPositionY();
    const float lastY = lastLetter->getPositionY();
    for (int line = firstLine; line <= lastLine; ++line) {
        const float y = lastLine == firstLine
                            ? firstY
                            : firstY + (lastY - firstY) * float(line - firstLine) / float(lastLine - firstLine);
        // Only the outer ends follow the letters; lines in between are covered across the full
        // width.
        const float from = line == firstLine ? left : 0;
        const float to = line == lastLine ? right : width;
        m_bands.emplace_back(from, y - height / 2, to - from, height);
    }
}

void CCCursorTextField::updateHighlight()
{
    m_highlight->clear();
    for (const Rect& band : m_bands)
        m_highlight->drawSolidRect(band.origin, Vec2(band.getMaxX(), band.getMaxY()), m_highlightColour);
}

// Takes a world point and returns the letter under it, 0 when no letter is visible, the string
// length for a point past the end of the text, and -1 for a point outside the field or between
// letters. Callers leave the caret or selection end alone on -1.
int CCCursorTextField::letterAtPoint(const Vec2& point)
{
    const Size& dimensions = getDimensions().width > 0 ? getDimensions() : getContentSize();
    const Vec2 local = convertToNodeSpace(point);
    if (!Rect(Vec2::ZERO, dimensions).containsPoint(local))
        return -1;
    getContentSize();
    const int length = getStringLength();
    const int caretLetter =
        isCursorEnabled() && isAttachWithIME() ? letterOfCharacter(getCursorPosition()) - 1 : -1;
    Sprite* lastLetter = nullptr;
    for (int i = 0; i < length; ++i) {
        if (i == caretLetter || !m_lettersInfo[size_t(i)].valid)
            continue;
        Sprite* letter = getLetter(i);
        if (!letter || !letter->isVisible())
            continue;
        lastLetter = letter;
        if (Rect(Vec2::ZERO, letter->getContentSize()).containsPoint(letter->convertToNodeSpace(point)))
            return i;
    }
    if (!lastLetter)
        return 0;
    const float top = lastLetter->getPositionY() + lastLetter->getContentSize().height / 2;
    // Right of the last letter's middle and below its top means the press is beyond the text, so
    // the caret goes to the end.
    if (local.x > lastLetter->getPositionX() && local.y < top)
        return length;
    return -1;
}

// ---------------------------------------------------------------- keys

void CCCursorTextField::controlKey(EventKeyboard::KeyCode key)
{
    if (m_selectionActive) {
        // Converted before hideSelection, which moves the caret and so renumbers the letters.
        const int anchorCharacter = characterOfLetter(m_selectionAnchor);
        // The caret goes to the edge the arrow points to. After a drag from character 4 back to 1,
        // Left moves it to 1 and Right leaves it at 4; the key is then used up.
        if (key == EventKeyboard::KeyCode::KEY_LEFT_ARROW && anchorCharacter < m_selectionStart)
            m_selectionStart = anchorCharacter;
        else if (key == EventKeyboard::KeyCode::KEY_RIGHT_ARROW && anchorCharacter > m_selectionStart)
            m_selectionStart = anchorCharacter;
        if (key == EventKeyboard::KeyCode::KEY_LEFT_ARROW || key == EventKeyboard::KeyCode::KEY_RIGHT_ARROW) {
            hideSelection();
            return;
        }
    }
    TextFieldTTF::controlKey(key);
}

void CCCursorTextField::onKeyPressed(EventKeyboard::KeyCode key, Event* /*event*/)
{
    if (key == EventKeyboard::KeyCode::KEY_LEFT_CTRL || key == EventKeyboard::KeyCode::KEY_RIGHT_CTRL) {
        m_ctrlHeld = true;
        return;
    }
    // Only the field that is taking the typed text takes the shortcuts.
    if (!m_ctrlHeld || !isAttachWithIME())
        return;
    switch (key) {
    case EventKeyboard::KeyCode::KEY_A:
        // All of it, so that the next key replaces the old text.
        m_selectionAnchor = 0;
        selectLetters(0, getStringLength());
        break;
    case EventKeyboard::KeyCode::KEY_C: {
        const std::string text = getSelectedText();
        // Without a selection the clipboard keeps its content, and password text is not copied
        // out.
        if (!text.empty() && !isPasswordMode())
            setClipboardText(text);
        break;
    }
    case EventKeyboard::KeyCode::KEY_V: {
        const std::string text = getClipboardText();
        if (!text.empty())
            insertText(text.data(), text.size());
        break;
    }
    case EventKeyboard::KeyCode::KEY_X: {
        const std::string text = getSelectedText();
        // The text is deleted only after the clipboard has accepted it, so a failed copy loses
        // nothing. With the selection active, deleteBackward removes exactly the selected part.
        if (!text.empty() && !isPasswordMode() && setClipboardText(text))
            deleteBackward();
        break;
    }
    default:
        break;
    }
}

void CCCursorTextField::onKeyReleased(EventKeyboard::KeyCode key, Event* /*event*/)
{
    if (key == EventKeyboard::KeyCode::KEY_LEFT_CTRL || key == EventKeyboard::KeyCode::KEY_RIGHT_CTRL)
        m_ctrlHeld = false;
}

// ---------------------------------------------------------------- touch

void CCCursorTextField::setTouchEnabled(bool enable)
{
    // Remembers the wish: 0 for never asked, 1 for on, 2 for off. A field outside a running scene
    // stops at the next line, and onEnter applies the wish later.
    m_touchState = enable ? 1 : 2;
    if (!isRunning() || enable == m_touchEnabled)
        return;
    m_touchEnabled = enable;
    if (!enable) {
        m_eventDispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
        closeIME();
        return;
    }
    m_touchListener = EventListenerTouchOneByOne::create(getGLView());
    // The field holds its own reference, as it needs the pointer later to remove the listener.
    m_touchListener->retain();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    m_touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    m_touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    m_touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    m_eventDispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

bool CCCursorTextField::hitTest(int x, int y)
{
    // A field of a hidden popup keeps its place in the window: it must not
    // take the presses meant for what is shown there.
    for (const Node* node = this; node != nullptr; node = node->getParent())
        if (!node->isVisible())
            return false;
    const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    const Size& dimensions = getDimensions();
    return Rect(origin, dimensions).containsPoint(Vec2(float(x), float(y)));
}

bool CCCursorTextField::onTouchBegan(Touch* touch, Event* /*event*/)
{
    const Vec2 point = touch->getLocation();
    if (!hitTest(int(point.x), int(point.y))) {
        // With several fields the main scene ends editing for presses that
        // reach it.
        if (getFieldCount() <= 1)
            closeIME();
        return false;
    }
    // Has to come before the caret work below: attaching adds the caret's two letters, which
    // changes the numbering that letterAtPoint and the conversions use.
    openIME();
    if (isCursorEnabled() || m_selectionActive) {
        hideSelection();
        const int letter = letterAtPoint(point);
        if (letter >= 0) {
            setCursorPosition(characterOfLetter(letter));
            refreshDisplayString();
        }
        // Both ends of the selection start at the caret, one as a character and one as a letter,
        // so nothing is selected until a move reaches another letter.
        m_selectionStart = getCursorPosition();
        m_selectionAnchor = letterOfCharacter(m_selectionStart);
    }
    if (m_longPressPaste)
        schedule(static_cast<ScheduleSelector>(&CCCursorTextField::copySchedule), kLongPressInterval);
    if (m_pasteTip) {
        m_pasteTip->removeFromParent();
        m_pasteTip = nullptr;
    }
    // Stops the action of an earlier press, so that two tips cannot be pending at once.
    stopActionByTag(kPasteTipActionTag);
    if (!getClipboardText().empty()) {
        Action* delayed = Sequence::create(DelayTime::create(kPasteDelay), CallFunc::create([this] { showPaste(); }));
        delayed->setTag(kPasteTipActionTag);
        runAction(delayed);
    }
    return true;
}

void CCCursorTextField::onTouchMoved(Touch* touch, Event* /*event*/)
{
    // Puts the caret back at m_selectionStart first, so each move measures the letters with the
    // same numbering.
    hideSelection();
    const int letter = letterAtPoint(touch->getLocation());
    // Over a gap or outside the field the last known end is kept, so the selection does not
    // collapse.
    if (letter >= 0)
        m_selectionAnchor = letter;
    const int start = letterOfCharacter(m_selectionStart);
    if (m_selectionAnchor != start)
        selectLetters(start, m_selectionAnchor);
}

void CCCursorTextField::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
    stopActionByTag(kPasteTipActionTag);
    unschedule(static_cast<ScheduleSelector>(&CCCursorTextField::copySchedule));
    if (!m_doubleClickSelectAll)
        return;
    // Releases at 0 s and 0.5 s select everything; with the second at 1.0 s the flag has already
    // been cleared and that release counts as a first click again.
    if (m_clickPending) {
        m_clickPending = false;
        m_selectionAnchor = 0;
        selectLetters(0, getStringLength());
        return;
    }
    m_clickPending = true;
    Action* clear = Sequence::create(DelayTime::create(kDoubleClickTime),
                                     CallFunc::create([this] { m_clickPending = false; }));
    clear->setTag(kClickPendingActionTag);
    runAction(clear);
}

void CCCursorTextField::onTouchCancelled(Touch* /*touch*/, Event* /*event*/)
{
    unschedule(static_cast<ScheduleSelector>(&CCCursorTextField::copySchedule));
}

// ---------------------------------------------------------------- paste

void CCCursorTextField::showPaste()
{
    // Asked again because the clipboard may have changed during the delay.
    if (getClipboardText().empty()) {
        APPLOG(applog::LOG_LEVEL_INFO, "empty clipboard...");
        return;
    }
    Scene* scene = getDirectorServices()->getRunningSceneForView(getGLView());
    if (!scene)
        return;
    const float scale = Quorvan::UIScale;
    TipFrameLabel* tip = TipFrameLabel::create("tipsArrow.png", "whiteFrame.png", 14 * scale, Size(100, 20));
    if (!tip)
        return;
    tip->setText(LanguageDataBase::getText("txtPaste"), false);
    tip->setColor(Color3B(10, 10, 10));
    if (tip->getFrame())
        tip->getFrame()->setColor(Color3B::WHITE);
    if (m_pasteTip)
        m_pasteTip->removeFromParent();
    m_pasteTip = tip;
    // The scene owns the tip and m_pasteTip is a bare pointer, so whoever removes the tip must
    // also clear the pointer.
    scene->addChild(tip, kPasteTipZ);

    // Fallback in the field's own space, used when no caret sprite can be found.
    Vec2 anchor = m_pasteTipPosition;
    if (isCursorEnabled() && isAttachWithIME()) {
        if (Sprite* caret = getLetter(letterOfCharacter(getCursorPosition()) - 1))
            anchor = caret->getPosition();
    }
    Vec2 world = convertToWorldSpace(anchor);
    const float half = getContentSize().height / 2;
    const float tipHeight = tip->getFrame() ? tip->getFrame()->getContentSize().height : 20 * scale;
    const Size window = getDirectorServices()->getWinSizeForView(getGLView());
    // With a scale of 1, y 700, half 15, a tip height of 30 and a window 720 high, 700 + 15 + 30 +
    // 20 = 765 does not fit, so the tip attaches at 685, the lower edge, instead of the upper one.
    if (world.y + half + tipHeight + 20 * scale > window.height) {
        tip->setArrowSide(4);
        world.y -= half;
    } else {
        tip->setArrowSide(2);
        world.y += half;
    }
    // World coordinates are the common ground between the field, where the anchor was taken, and
    // the scene, which is the tip's parent.
    tip->setPosition(scene->convertToNodeSpace(world));

    const Size buttonSize = tip->getFrame() ? tip->getFrame()->getContentSize() : Size(100, 20);
    PanelButton* button = PanelButton::createColorFrame(Color3B::WHITE, Color3B::WHITE,
                                                       Size(buttonSize.width + 12 * scale,
                                                            buttonSize.height + 6 * scale));
    if (!button)
        return;
    // The button is an invisible press area over the tip, slightly larger than its frame.
    button->setImageOpacity(0);
    if (Node* frame = tip->getFrame()) {
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(frame->getPosition());
    }
    button->clickCallback = [this](PanelButton*) { doPaste(); };
    tip->addChild(button, 5);
    button->setEventsEnabled(false);
    button->setTouchEnabledWithPriority(true, kPasteButtonPriority);
}

void CCCursorTextField::doPaste()
{
    if (m_pasteTip) {
        TipFrameLabel* tip = m_pasteTip;
        m_pasteTip = nullptr;
        // Removal waits a moment because the button whose callback is running is a child of this
        // tip and would be taken down in the middle of its own call.
        tip->runAction(Sequence::create(DelayTime::create(0.01f), CallFunc::create([tip] { tip->removeFromParent(); })));
    }
    const std::string text = getClipboardText();
    // Goes through insertText, so pasted text meets the same filter, line and length limits as
    // typed text and replaces a selection.
    if (!text.empty())
        insertText(text.data(), text.size());
    // What was pasted may be a password: it stays out of the log.
    APPLOG(applog::LOG_LEVEL_INFO, "do paste");
}

// Runs at each tick while a press is held on a field with m_longPressPaste, pasting every time,
// until the touch ends or is cancelled.
void CCCursorTextField::copySchedule(float /*delta*/)
{
    APPLOG(applog::LOG_LEVEL_INFO, "copySchedule data");
    const std::string text = getClipboardText();
    if (!text.empty())
        insertText(text.data(), text.size());
}

// ---------------------------------------------------------------- node

void CCCursorTextField::onEnter()
{
    Label::onEnter();
    // State 0 means nobody has asked for touch either way, so the field is left as it is.
    if (m_touchState != 0)
        setTouchEnabled(m_touchState == 1);
}

void CCCursorTextField::onExit()
{
    // A waiting action holds the field: one left waiting while the field is
    // out of the scene would keep it, and its count among the live fields,
    // for good.
    stopActionByTag(kPasteTipActionTag);
    stopActionByTag(kClickPendingActionTag);
    m_clickPending = false;
    // Saved first, since turning touch off below records an "off" wish. Setting the state back to
    // 1 makes onEnter switch touch on again when the field returns.
    const bool wasEnabled = m_touchEnabled;
    // Must run before Label::onExit: once the node no longer runs, setTouchEnabled returns early
    // and the listener and the editing would stay.
    setTouchEnabled(false);
    if (wasEnabled)
        m_touchState = 1;
    Label::onExit();
}

void CCCursorTextField::update(float delta)
{
    // While a selection shows, the caret neither blinks nor shows.
    if (m_selectionActive)
        Label::update(delta);
    else
        TextFieldTTF::update(delta);
}

// Returns the highlight to the default, dropping a colour given through setHighlightColor, and
// reads the text colour from the skin that is current now.
void CCCursorTextField::applySkin()
{
    m_highlightColour = kHighlightColour;
    updateHighlight();
    setTextColor(withAlpha(SkinDataBase::getInstance()->getCurSkinColor()[kTextSkinSlot]));
    setColorSpaceHolder(kPlaceholderColour);
}
