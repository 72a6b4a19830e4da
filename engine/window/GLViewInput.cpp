/*
 * Turns the raw input callbacks of one window into engine events. Pointer positions are stored in
 * zoom-corrected pixels by the move handler, and the button and wheel handlers reuse that stored
 * position, converted to design points when an event is built. Held left or right buttons also
 * drive a single touch, tracked by the capture flag, which delays the "pointer gone" move until
 * release. Keys go out as keyboard events, and editing keys and characters go on to the
 * input-method dispatcher as well.
 */
#include "engine/window/GLViewImpl.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventMouse.h"
#include "engine/core/IMEDispatcher.h"
#include "engine/core/StringUtils.h"
#include "engine/window/KeyCodeMap.h"
#include "engine/window/layer/WindowLayer.h"

#include <algorithm>
#include <iterator>

// The window's mouse, wheel, key and character input as touches, mouse and
// key events of the view, and typed text for the input-method dispatcher.

namespace engine {

namespace {

// Private-use characters that some keyboards send for function keys; they
// are not text.
constexpr unsigned int FUNCTION_KEY_CHARACTERS[] = {0xF700, 0xF701, 0xF702, 0xF703, 0xF728,
                                                    0xF729, 0xF72B, 0xF72C, 0xF72D, 0xF739};

// While a handler runs, its view is the current GL view and its window's
// context the current context; both return to what they were afterwards.
class ViewSwitch {
public:
    // The previous view and context are read in the initialiser list, before the body replaces
    // them. Scopes may nest: an inner one for the same view puts back the outer one's state.
    ViewSwitch(GLView* view, WndWindow* window)
        : m_previousView(GLView::getCurrentGLView()), m_previousContext(wndGetCurrentContext())
    {
        GLView::setCurrentGLView(view);
        if (m_previousContext != window)
            wndMakeContextCurrent(window);
    }
    ~ViewSwitch()
    {
        GLView::setCurrentGLView(m_previousView);
        // Compares with the context current now, not the one set at the start, so a handler that
        // switched contexts itself is still undone.
        if (wndGetCurrentContext() != m_previousContext)
            wndMakeContextCurrent(m_previousContext);
    }
    ViewSwitch(const ViewSwitch&) = delete;
    ViewSwitch& operator=(const ViewSwitch&) = delete;

    GLView* previousView() const { return m_previousView; }

private:
    GLView* m_previousView;
    WndWindow* m_previousContext;
};

}  // namespace

// Takes the viewport's offset and scale out and flips y. With a viewport at (0, 0) of 800 x 600
// and both scales 2, the mouse at (100, 50) gives (50, 275). Both scales must be non-zero.
Vec2 GLViewImpl::cursorInDesignPoints() const
{
    return Vec2((m_mouseX - m_viewPortRect.origin.x) / m_scaleX,
                (m_viewPortRect.origin.y + m_viewPortRect.size.height - m_mouseY) / m_scaleY);
}

void GLViewImpl::onMouseButton(int button, int action)
{
    ViewSwitch scope(this, m_window);
    // Both buttons share touch id 0 and one capture flag, so with both held the first release ends
    // the touch and the second ends nothing. Other buttons give mouse events only.
    if (button == WND_MOUSE_BUTTON_LEFT || button == WND_MOUSE_BUTTON_RIGHT) {
        intptr_t id = 0;
        if (action == WND_PRESS) {
            m_captured = true;
            if (m_viewPortRect.equals(Rect::ZERO) || m_viewPortRect.containsPoint(Vec2(m_mouseX, m_mouseY)))
                handleTouchesBegin(1, &id, &m_mouseX, &m_mouseY, button);
        } else if (action == WND_RELEASE && m_captured) {
            m_captured = false;
            handleTouchesEnd(1, &id, &m_mouseX, &m_mouseY, button);
        }
    }
    // A press dragged out of the window ends outside it.
    if (action == WND_RELEASE && !m_captured && m_pointerOutside)
        dispatchPointerGone();
    // Reached after the touch handling, so listeners get the touch before the mouse event. An
    // action outside these three sends no mouse event.
    EventMouse::MouseEventType type;
    switch (action) {
    case WND_PRESS: type = EventMouse::MouseEventType::MOUSE_DOWN; break;
    case WND_RELEASE: type = EventMouse::MouseEventType::MOUSE_UP; break;
    case WND_DOUBLE_CLICK: type = EventMouse::MouseEventType::MOUSE_DOUBLE_CLICK; break;
    default: return;
    }
    const Vec2 cursor = cursorInDesignPoints();
    EventMouse event(type, this);
    event.setCursorPosition(cursor.x, cursor.y);
    event.setMouseButton(button);
    eventDispatcher()->dispatchEvent(&event, this);
}

void GLViewImpl::onCursorPos(double x, double y)
{
    ViewSwitch scope(this, m_window);
    // Window pixels without the frame zoom: x = 300 at zoom 1.5 is stored as 200.
    m_mouseX = static_cast<float>(x / m_frameZoomFactor);
    m_mouseY = static_cast<float>(y / m_frameZoomFactor);
    if (m_captured) {
        intptr_t id = 0;
        handleTouchesMove(1, &id, &m_mouseX, &m_mouseY);
    }
    const Vec2 cursor = cursorInDesignPoints();
    EventMouse event(EventMouse::MouseEventType::MOUSE_MOVE, this);
    event.setCursorPosition(cursor.x, cursor.y);
    // A move names one button at most; with several held, left wins over right and right over
    // middle.
    if (wndGetMouseButton(m_window, WND_MOUSE_BUTTON_LEFT) == WND_PRESS)
        event.setMouseButton(EventMouse::kButtonLeft);
    else if (wndGetMouseButton(m_window, WND_MOUSE_BUTTON_RIGHT) == WND_PRESS)
        event.setMouseButton(EventMouse::kButtonRight);
    else if (wndGetMouseButton(m_window, WND_MOUSE_BUTTON_MIDDLE) == WND_PRESS)
        event.setMouseButton(EventMouse::kButtonMiddle);
    eventDispatcher()->dispatchEvent(&event, this);
    // Kept by the view that was current when the move began, which the
    // application asks while it checks what lies under the cursor.
    if (GLView* previous = scope.previousView())
        previous->setLastCursorPosition(cursor);
}

void GLViewImpl::onCursorEnter(bool entered)
{
    // Recorded even while captured, because the release in onMouseButton reads it to send the
    // delayed move.
    m_pointerOutside = !entered;
    // While a button is held the window keeps getting the pointer's moves.
    if (!entered && !m_captured)
        dispatchPointerGone();
}

// The stored mouse position stays as it was, so a button event that follows still carries the last
// real place.
void GLViewImpl::dispatchPointerGone()
{
    ViewSwitch scope(this, m_window);
    EventMouse event(EventMouse::MouseEventType::MOUSE_MOVE, this);
    event.setCursorPosition(kCursorOutside, kCursorOutside);
    eventDispatcher()->dispatchEvent(&event, this);
}

void GLViewImpl::onScroll(double x, double y)
{
    ViewSwitch scope(this, m_window);
    const Vec2 cursor = cursorInDesignPoints();
    EventMouse event(EventMouse::MouseEventType::MOUSE_SCROLL, this);
    // Only the vertical amount changes sign: a wheel step of (0, 1) is sent as (0, -1).
    event.setScrollData(static_cast<float>(x), -static_cast<float>(y));
    event.setCursorPosition(cursor.x, cursor.y);
    eventDispatcher()->dispatchEvent(&event, this);
}

void GLViewImpl::onChar(unsigned int codepoint)
{
    if (std::find(std::begin(FUNCTION_KEY_CHARACTERS), std::end(FUNCTION_KEY_CHARACTERS), codepoint) !=
        std::end(FUNCTION_KEY_CHARACTERS))
        return;
    // One code point can become several bytes (U+4E2D becomes three), hence the explicit length. A
    // failed conversion inserts nothing.
    std::string text;
    if (StringUtils::UTF32ToUTF8(std::u32string(1, static_cast<char32_t>(codepoint)), text))
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
}

void GLViewImpl::onKey(int key, int action)
{
    const EventKeyboard::KeyCode code = engineKeyCode(key);
    // Repeats send no key event but still reach the switch below, so a held backspace keeps
    // deleting.
    if (action != WND_REPEAT) {
        EventKeyboard event(code, action == WND_PRESS);
        eventDispatcher()->dispatchEvent(&event, this);
    }
    if (action == WND_RELEASE)
        return;
    IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
    switch (code) {
    case EventKeyboard::KeyCode::KEY_ENTER:
    case EventKeyboard::KeyCode::KEY_KP_ENTER: ime->dispatchInsertText("\n", 1); break;
    case EventKeyboard::KeyCode::KEY_TAB: ime->dispatchInsertText("\t", 1); break;
    case EventKeyboard::KeyCode::KEY_BACKSPACE: ime->dispatchDeleteBackward(); break;
    case EventKeyboard::KeyCode::KEY_ESCAPE:
    case EventKeyboard::KeyCode::KEY_HOME:
    case EventKeyboard::KeyCode::KEY_DELETE:
    case EventKeyboard::KeyCode::KEY_END:
    case EventKeyboard::KeyCode::KEY_LEFT_ARROW:
    case EventKeyboard::KeyCode::KEY_RIGHT_ARROW: ime->dispatchControlKey(code); break;
    default: break;
    }
}

}  // namespace engine
