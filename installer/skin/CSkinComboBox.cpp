/*
 * Joins a painted box with an arrow, an edit field and a separate list window into one combo box.
 * The layout attributes and child elements supply the pictures and items and pass settings on to
 * the field and the list. Clicks on the box or forwarded from the field meet in press, which opens
 * or closes the list. The field and list report back through comboMessage, which keeps the hover
 * and press flags right for painting.
 */
#include "installer/skin/CSkinComboBox.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/SkinText.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>

CSkinComboBox::CSkinComboBox() { m_list.setSorted(true); }

CSkinComboBox::~CSkinComboBox()
{
    for (CImageEx** role : {&m_boxNormal, &m_boxHot, &m_arrowNormal, &m_arrowHot, &m_arrowPushed})
        releaseImage(*role);
}

bool CSkinComboBox::createControlWindow(SkinWindow* parent)
{
    if (!SkinControlWindow::createControlWindow(parent))
        return false;
    // The field is made inside the combo's own window, the list under the parent. If either fails
    // the combo's window is dropped as well, so a false result leaves no half-built control
    // showing.
    if (!m_edit.createFieldWindow(window.get()) || !m_list.createListWindow(parent)) {
        window.reset();
        return false;
    }
    return true;
}

void CSkinComboBox::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (name == "droplist") {
        if (value == "true") {
            m_dropList = true;
            m_edit.setDropList(true);
        }
    } else if (name == "defaulttext") {
        m_edit.setPlaceholder(value);
    } else if (name == "arrownormalimg") {
        loadImage(m_arrowNormal, value);
    } else if (name == "arrowhotimg") {
        loadImage(m_arrowHot, value);
    } else if (name == "arrowpushimg") {
        loadImage(m_arrowPushed, value);
    } else if (name == "arrowwidth") {
        m_arrowWidth = std::atoi(value.c_str());
        placeField();
    } else if (name == "boxheight") {
        m_boxHeight = std::atoi(value.c_str());
    } else if (name == "itemheight") {
        m_list.setItemHeight(std::atoi(value.c_str()));
    } else if (name == "textcolor") {
        // The colour goes to whichever text colour the current mode uses, so droplist has to be
        // set before textcolor to reach the read-only one.
        if (m_dropList)
            m_edit.fontReadOnlyColor = readSkinColor(value);
        else
            m_edit.fontNormalColor = readSkinColor(value);
        m_edit.repaint();
    } else if (name == "bkcolor") {
        m_edit.bkColor = readSkinColor(value);
    } else if (name == "format") {
        m_edit.addStyle(std::atoi(value.c_str()));
    }
}

void CSkinComboBox::parseChildElement(const tinyxml2::XMLElement* element)
{
    const std::string name = element->Name();
    if (name == "normalimage") {
        readImageElement(element, m_boxNormal);
    } else if (name == "hotimage") {
        readImageElement(element, m_boxHot);
    } else if (name == "item") {
        const char* text = element->Attribute("text");
        addString(text != nullptr ? text : "");
    } else if (name == "ListBox") {
        m_list.setSelectImage(element);
    }
}

void CSkinComboBox::setSelectionFieldHeight(int fieldHeight)
{
    if (!window || fieldHeight <= 0)
        return;
    // Must be read before the window shrinks: the height given by the layout includes the room for
    // the open list, and showDropDown uses the difference. Placed at 200 with a field of 24, the
    // list gets at least 176.
    m_placedHeight = window->rect().height();
    const SkinRect at = window->rect();
    window->setRect(SkinRect{at.left, at.top, at.right, at.top + fieldHeight});
    placeField();
}

void CSkinComboBox::placeField()
{
    if (!m_edit.window)
        return;
    const int w = clientWidth();
    const int h = clientHeight();
    const int line = measureSkinText("", *m_edit.font).height;
    const int top = (h - line) / 2;
    // One text line high, centred, and ending before the arrow. For a box of 120 by 24, an 18 wide
    // arrow and a 14 high line, this is {3, 5, 100, 19}. The minimum of 4 keeps the field at least
    // one pixel wide.
    m_edit.window->setRect(SkinRect{3, top, std::max(4, w - m_arrowWidth - 2), top + line});
}

SkinRect CSkinComboBox::arrowRect() const
{
    // Without the normal arrow picture the rect is empty, and paint then skips the hot and pushed
    // arrows too.
    if (m_arrowNormal == nullptr)
        return SkinRect{};
    const int right = clientWidth() - 2;
    const int top = (clientHeight() - m_arrowNormal->height() + 1) / 2;
    return SkinRect{right - m_arrowWidth, top, right, top + m_arrowNormal->height()};
}

bool CSkinComboBox::onArrowArea(int x, int y) const
{
    const int w = clientWidth();
    // The clickable strip covers the full height and reaches the right edge, so it is larger than
    // the drawn arrow: at w = 120 and an arrow width of 18 it starts at x = 100.
    return x >= 0 && y >= 0 && x < w && y < clientHeight() && x >= w - (m_arrowWidth + 2);
}

void CSkinComboBox::paint(cairo_t* target)
{
    const int w = clientWidth();
    const int h = clientHeight();
    CImageEx* box = m_hovered && m_boxHot != nullptr ? m_boxHot : m_boxNormal;
    if (box != nullptr)
        box->drawNinePart(target, 0, 0, w, h);
    const SkinRect arrow = arrowRect();
    // A missing hot arrow falls back to the normal one, but a missing pushed arrow leaves nothing
    // drawn while pressed.
    CImageEx* image = m_pressed ? m_arrowPushed : m_arrowHovered && m_arrowHot != nullptr ? m_arrowHot : m_arrowNormal;
    if (image != nullptr && arrow.width() > 0)
        image->drawNinePart(target, arrow.left, arrow.top, arrow.width(), arrow.height());
}

void CSkinComboBox::selectItem(int index)
{
    m_list.setCurSel(index);
    m_edit.setText(m_list.itemText(index));
}

void CSkinComboBox::showDropDown(bool show)
{
    if (!show) {
        m_list.hide();
        return;
    }
    if (!window || dropped())
        return;
    const SkinRect at = window->rect();
    const int rows = std::max(1, std::min(m_list.count(), 30));
    // The larger of the layout's room and the rows wins. Five items 20 high need 102, so a room of
    // 176 is used; rows are counted from 1 to 30, so even an empty list opens.
    const int listHeight = std::max(m_placedHeight - at.height(), rows * m_list.itemHeight() + 2);
    m_list.setCurSel(curSel());
    m_list.show(SkinRect{at.left, at.bottom, at.right, at.bottom + listHeight});
}

void CSkinComboBox::press(int x, int y)
{
    // Taken before the focus moves: should that close the list, the click still counts as closing
    // it and does not open it again.
    const bool wasOpen = dropped();
    if (window)
        window->setFocus();
    if (m_dropList) {
        m_pressed = true;
        showDropDown(!wasOpen);
        m_edit.caretToStart();
    } else if (onArrowArea(x, y)) {
        m_pressed = true;
        showDropDown(!wasOpen);
    }
    // The list closing just now cleared the press.
    if (!dropped())
        m_pressed = false;
    repaint();
}

// Turns field coordinates into the combo's own: with the field at (3, 5), a click at (10, 4)
// becomes (13, 9).
void CSkinComboBox::pressFromField(int x, int y)
{
    const SkinRect field = m_edit.window ? m_edit.window->rect() : SkinRect{};
    press(x + field.left, y + field.top);
}

void CSkinComboBox::takeFocusBack()
{
    if (window)
        window->setFocus();
}

void CSkinComboBox::comboMessage(int message, long wParam)
{
    switch (message) {
    case EDIT_ENTERED: m_hovered = true; break;
    case EDIT_LEFT:
        // Leaving the field often just means entering the box around it, so the hover ends only
        // when the pointer is outside the window.
        if (window && !window->containsPointer())
            m_hovered = false;
        break;
    case LIST_HIDDEN:
        // Clears what MOUSE_LEAVE passes over while the list is open; without this the box could
        // stay hot after the list closes.
        m_hovered = false;
        m_arrowHovered = false;
        m_pressed = false;
        break;
    case LIST_RIGHT_CLICK: postMessage(ITEM_RIGHT_CLICKED, wParam, 0); return;
    default: return;
    }
    repaint();
}

void CSkinComboBox::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::LBUTTON_DOWN:
    case SkinEvent::LBUTTON_DBLCLK: press(event.x, event.y); break;
    case SkinEvent::MOUSE_MOVE: {
        const bool hovered = trackHover();
        const bool onArrow = onArrowArea(event.x, event.y);
        // Moves within the same area need no repaint; crossing the arrow's border does.
        if (hovered || onArrow != m_arrowHovered) {
            m_arrowHovered = onArrow;
            repaint();
        }
        break;
    }
    case SkinEvent::MOUSE_LEAVE:
        // While the list is open the box keeps its look, and LIST_HIDDEN resets it later.
        if (!dropped()) {
            if (window && !window->containsPointer())
                m_hovered = false;
            m_tracking = false;
            m_arrowHovered = false;
            repaint();
        }
        break;
    case SkinEvent::SIZE: placeField(); break;
    default: break;
    }
}
