/*
 * Paints a button in one of five styles and turns mouse events into clicks. Layout attributes fill
 * in the pictures, the type and the link; mouse and focus events then change the hover, press and
 * focus flags and ask for a repaint. Painting goes to one routine per style, which chooses its
 * picture from those flags. A completed click first updates the tick, where the type has one, and
 * then sends the command.
 */
#include "installer/skin/CSkinButton.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/SkinLinkOpener.h"
#include "installer/skin/SkinText.h"

CSkinButton::~CSkinButton()
{
    // The pictures are shared through the resource cache, so they are handed back with
    // releaseImage and not deleted here.
    for (CImageEx** role : {&m_normal, &m_hot, &m_pushed, &m_disabled, &m_focusedImage, &m_checkNormal, &m_checkHot,
                            &m_tickNormal, &m_tickHot, &m_menuArrow, &m_icon})
        releaseImage(*role);
    disabledLook = false;
}

void CSkinButton::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (name == "type") {
        // The position in this list becomes m_type, so the order must match the Type enum. An
        // unknown word matches nothing and leaves the type as it was.
        static const char* const names[] = {"push", "check", "radio", "icon", "menu"};
        for (int i = 0; i < 5; ++i) {
            if (value == names[i])
                m_type = i;
        }
        if (value == "check")
            m_autoCheck = true;
        else if (value == "radio")
            m_autoRadio = true;
    } else if (name == "normalimage") {
        loadImage(m_normal, value);
    } else if (name == "hotimage") {
        loadImage(m_hot, value);
    } else if (name == "pushedimage") {
        loadImage(m_pushed, value);
    } else if (name == "disableimage") {
        loadImage(m_disabled, value);
    } else if (name == "focusedimage") {
        loadImage(m_focusedImage, value);
    } else if (name == "checkimgnormal") {
        loadImage(m_checkNormal, value);
    } else if (name == "checkimghot") {
        loadImage(m_checkHot, value);
    } else if (name == "checkimgtickn") {
        loadImage(m_tickNormal, value);
    } else if (name == "checkimgtickh") {
        loadImage(m_tickHot, value);
    } else if (name == "iconimage") {
        loadImage(m_icon, value);
    } else if (name == "menuimage") {
        loadImage(m_menuArrow, value);
    } else if (name == "size") {
        int size[2] = {};
        readSkinNumbers(value, size, 2);
        width = size[0];
        height = size[1];
        // Before the window exists only width and height are recorded. Afterwards the window is
        // resized too, with its top left corner kept: at (10, 10), a size of 80 by 24 gives right
        // 90 and bottom 34.
        if (window) {
            const SkinRect at = window->rect();
            window->setRect(SkinRect{at.left, at.top, at.left + size[0], at.top + size[1]});
        }
    } else if (name == "checked") {
        setCheck(value == "true");
    } else if (name == "url") {
        m_url = value;
    }
}

void CSkinButton::setCheck(bool checked)
{
    m_checked = checked;
    repaint();
}

// A disabled window wins over hovering. The hover colour needs both the caller's consent and the
// pointer over the button; only a push button without an icon asks for it.
SkinColor CSkinButton::textColor(bool hoverColour) const
{
    if (window && !window->isEnabled())
        return fontDisColor;
    return hoverColour && m_hovered ? fontSelColor : fontNormalColor;
}

void CSkinButton::paint(cairo_t* target)
{
    const int w = clientWidth();
    const int h = clientHeight();
    switch (m_type) {
    case TYPE_CHECK:
    case TYPE_RADIO: paintCheck(target, w, h); break;
    case TYPE_ICON: paintIcon(target, w, h); break;
    case TYPE_MENU: paintMenu(target, w, h); break;
    default: paintPush(target, w, h); break;
    }
}

void CSkinButton::paintPush(cairo_t* target, int w, int h)
{
    // The first state that holds decides, so a pressed button shows m_pushed even while hovered
    // and focused. There is no fall back to m_normal: a state whose picture is not set gets no
    // background.
    CImageEx* image = disabledLook ? m_disabled
                      : m_pressed  ? m_pushed
                      : m_hovered  ? m_hot
                      : m_focused  ? m_focusedImage
                                   : m_normal;
    if (image != nullptr)
        image->drawStretched(target, SkinRect{0, 0, w, h});
    SkinRect rect{0, 0, w, h};
    // Both edges move by one pixel, so the content keeps its size and seems to sink while pressed.
    if (m_pressed)
        rect = SkinRect{1, 1, w + 1, h + 1};
    const std::string text = window ? window->text() : std::string();
    if (m_icon != nullptr) {
        paintIconAndText(target, rect, textColor(false));
    } else if (!text.empty()) {
        drawSkinText(target, text, *font, textColor(true), rect, TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS);
    }
}

void CSkinButton::paintIconAndText(cairo_t* target, const SkinRect& rect, SkinColor color)
{
    const std::string text = window ? window->text() : std::string();
    const int iconWidth = m_icon->width();
    const int iconHeight = m_icon->height();
    // The + 1 rounds an odd remainder up: a 15 high icon in a 24 high rect starts at (24 - 15 + 1)
    // / 2 = 5, not 4.
    const int iconTop = rect.top + (rect.height() - iconHeight + 1) / 2;
    if (text.empty()) {
        m_icon->drawAt(target, rect.left + (rect.width() - iconWidth + 1) / 2, iconTop);
        return;
    }
    const int textWidth = measureSkinText(text, *font).width;
    // Centres icon, gap and text as one group. In a rect 100 wide from 0, a 16 wide icon and 40
    // wide text give (100 - 58) / 2 = 21, and the text rect starts at 21 + 16 + 3 = 40. It runs to
    // the right edge, where longer text ends in an ellipsis.
    const int left = rect.left + (rect.width() - (iconWidth + 2 + textWidth)) / 2;
    m_icon->drawAt(target, left, iconTop);
    const SkinRect textRect{left + iconWidth + 3, rect.top, rect.right, rect.bottom};
    drawSkinText(target, text, *font, color, textRect, TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS);
}

void CSkinButton::paintCheck(cairo_t* target, int w, int h)
{
    // The unticked picture sets the box size for all four states; the others are stretched to it,
    // so the text does not move when the state changes.
    const int boxWidth = m_checkNormal != nullptr ? m_checkNormal->width() : DEFAULT_BOX;
    const int boxHeight = m_checkNormal != nullptr ? m_checkNormal->height() : DEFAULT_BOX;
    const int top = (h - boxHeight) / 2;
    CImageEx* box = m_hovered ? (m_checked ? m_tickHot : m_checkHot) : (m_checked ? m_tickNormal : m_checkNormal);
    if (box != nullptr)
        box->drawStretched(target, SkinRect{0, top, boxWidth, top + boxHeight});
    const std::string text = window ? window->text() : std::string();
    // With the default box the text starts at 15 + 4 = 19, and that space stays reserved even when
    // no box picture is drawn.
    drawSkinText(target, text, *font, textColor(false), SkinRect{boxWidth + 4, 0, w, h},
                 TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS);
}

void CSkinButton::paintIcon(cairo_t* target, int w, int h)
{
    // At rest an icon button has no background, so whatever lies beneath shows around the icon or
    // text.
    CImageEx* image = m_pressed ? m_pushed : m_hovered ? m_hot : nullptr;
    if (image != nullptr)
        image->drawNinePart(target, 0, 0, w, h);
    const SkinRect rect = m_pressed ? SkinRect{1, 1, w + 1, h + 1} : SkinRect{0, 0, w, h};
    const std::string text = window ? window->text() : std::string();
    if (m_icon != nullptr) {
        paintIconAndText(target, rect, textColor(false));
    } else if (!text.empty()) {
        drawSkinText(target, text, *font, textColor(false),
                     SkinRect{rect.left + 2, rect.top, rect.right - 2, rect.bottom},
                     TEXT_CENTER | TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS);
    }
}

void CSkinButton::paintMenu(cairo_t* target, int w, int h)
{
    CImageEx* image = m_pressed ? m_pushed : m_hovered ? m_hot : nullptr;
    if (image != nullptr)
        image->drawStretched(target, SkinRect{0, 0, w, h});
    int iconRight = w;
    if (m_menuArrow != nullptr) {
        // The arrow keeps 3 pixels from the right edge and the icon is centred in what is left of
        // it. With w = 60 and a 7 wide arrow, arrowLeft is 50, and a 16 wide icon starts at (50 -
        // 16 + 1) / 2 = 17. Only the icon shifts when pressed.
        const int arrowLeft = w - 3 - m_menuArrow->width();
        m_menuArrow->drawAt(target, arrowLeft, (h - m_menuArrow->height()) / 2);
        iconRight = arrowLeft;
    }
    if (m_icon != nullptr) {
        const int shift = m_pressed ? 1 : 0;
        m_icon->drawAt(target, (iconRight - m_icon->width() + 1) / 2 + shift, (h - m_icon->height() + 1) / 2 + shift);
    }
}

bool CSkinButton::inside(int x, int y) const { return x >= 0 && y >= 0 && x < clientWidth() && y < clientHeight(); }

void CSkinButton::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::MOUSE_MOVE:
        trackHover();
        repaint();
        break;
    case SkinEvent::MOUSE_LEAVE:
        endHover();
        repaint();
        break;
    case SkinEvent::LBUTTON_DOWN:
    case SkinEvent::LBUTTON_DBLCLK:
        m_pressed = true;
        repaint();
        m_down = true;
        if (window)
            window->setFocus();
        break;
    case SkinEvent::LBUTTON_UP: {
        if (m_pressed) {
            m_pressed = false;
            repaint();
            if (!m_url.empty())
                openSkinLink(m_url);
        }
        // Must be worked out before m_down is cleared. A release counts only if the press began on
        // this button, and the press is forgotten even when the release falls outside.
        const bool click = m_down && inside(event.x, event.y);
        m_down = false;
        if (!click)
            break;
        // The tick changes before the command goes out, so a handler that asks checked() sees the
        // new state. A click toggles a check box but can only turn a radio button on.
        if (m_autoCheck)
            setCheck(!m_checked);
        else if (m_autoRadio)
            setCheck(true);
        sendCommand();
        break;
    }
    case SkinEvent::FOCUS_IN:
    case SkinEvent::FOCUS_OUT:
        m_focused = event.type == SkinEvent::FOCUS_IN;
        repaint();
        break;
    default:
        break;
    }
}
