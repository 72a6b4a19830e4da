/*
 * Builds a row of tabs from layout elements, paints them and turns presses into notifications.
 * parseChildElement fills m_tabs and the shared pictures; tabRect lays the tabs out from their
 * widths and gaps, and painting, hit testing and the tool tip all go by it. m_selected and
 * m_hoveredTab hold a tab's index or -1; handleEvent moves them and paintTab picks the pictures
 * from them. In the layout, item elements have to come before itemsize, which sizes just the tabs
 * made so far.
 */
#include "installer/skin/CSkinTabCtrl.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/SkinText.h"

#include <tinyxml2.h>

#include <cstdlib>

CSkinTabCtrl::~CSkinTabCtrl()
{
    // Tab holds plain pointers and releases nothing itself, so its pictures have to be given back
    // before the list is cleared.
    for (Tab& tab : m_tabs) {
        for (CImageEx** role : {&tab.normal, &tab.highlight, &tab.down, &tab.arrowHighlight, &tab.arrowDown,
                                &tab.icon, &tab.selectedIcon})
            releaseImage(*role);
    }
    m_tabs.clear();
    for (CImageEx** role : {&m_normal, &m_highlight, &m_down, &m_arrowHighlight, &m_arrowDown, &m_background})
        releaseImage(*role);
    m_toolTip.hide();
    m_selected = -1;
    m_hoveredTab = -1;
}

void CSkinTabCtrl::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (name == "paddingtext") {
        int offset[2] = {};
        readSkinNumbers(value, offset, 2);
        m_textX = offset[0];
        m_textY = offset[1];
    }
}

void CSkinTabCtrl::parseChildElement(const tinyxml2::XMLElement* element)
{
    const std::string name = element->Name();
    if (name == "item") {
        Tab tab;
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            const std::string attribute = a->Name();
            if (attribute == "style")
                tab.style = std::atoi(a->Value());
            else if (attribute == "tiptext")
                tab.tipText = a->Value();
            else if (attribute == "text")
                tab.text = a->Value();
            else if (attribute == "iconimage")
                loadImage(tab.icon, a->Value());
            else if (attribute == "selimage")
                loadImage(tab.selectedIcon, a->Value());
        }
        // The copy in the list takes over the picture pointers. The local tab ends without
        // releasing them, so each picture is given back once, in the destructor.
        m_tabs.push_back(tab);
    } else if (name == "backimage") {
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            const std::string attribute = a->Name();
            if (attribute == "path") {
                loadImage(m_background, a->Value());
            } else if (attribute == "ninepart" && m_background != nullptr) {
                // Attributes are taken in the order written, so ninepart has an effect only when
                // the background is already loaded: path belongs before it.
                int insets[4] = {};
                readSkinNumbers(a->Value(), insets, 4);
                m_background->setNinePart(insets[0], insets[1], insets[2], insets[3]);
            }
        }
    } else if (name == "itemimage") {
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            const std::string attribute = a->Name();
            if (attribute == "normal") {
                loadImage(m_normal, a->Value());
            } else if (attribute == "highlight") {
                loadImage(m_highlight, a->Value());
            } else if (attribute == "down") {
                loadImage(m_down, a->Value());
            } else if (attribute == "ninepart") {
                int insets[4] = {};
                readSkinNumbers(a->Value(), insets, 4);
                // The insets reach just the shared pictures loaded so far, so ninepart belongs
                // after normal, highlight and down.
                for (CImageEx* image : {m_normal, m_highlight, m_down})
                    if (image != nullptr)
                        image->setNinePart(insets[0], insets[1], insets[2], insets[3]);
            }
        }
    } else if (name == "itemarrowimage") {
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            const std::string attribute = a->Name();
            if (attribute == "highlight")
                loadImage(m_arrowHighlight, a->Value());
            else if (attribute == "down")
                loadImage(m_arrowDown, a->Value());
        }
    } else if (name == "itemsize") {
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            const std::string attribute = a->Name();
            int pair[2] = {};
            readSkinNumbers(a->Value(), pair, 2);
            // All tabs parsed so far get the same numbers. A size of 80 and 30 makes them 80 wide
            // and 30 high; an arrowsize of 60 and 20 puts the arrow from 60 to 80 within its tab.
            // An item parsed later keeps a width of 0, and hitTest cannot find it.
            for (Tab& tab : m_tabs) {
                if (attribute == "size") {
                    tab.width = pair[0];
                    tab.height = pair[1];
                } else if (attribute == "arrowsize") {
                    tab.arrowOffset = pair[0];
                    tab.arrowWidth = pair[1];
                }
            }
        }
    }
    repaint();
}

void CSkinTabCtrl::setSelected(int index)
{
    // An index outside the list clears the selection. No notification goes out from here;
    // SELECTION_CHANGED is sent for a press.
    m_selected = index >= 0 && index < int(m_tabs.size()) ? index : -1;
    repaint();
}

SkinRect CSkinTabCtrl::tabRect(int index) const
{
    int left = 0;
    // Each tab is followed by its gap: with widths of 80 and gaps of 1, tab 2 starts at 2 * 81 =
    // 162. The caller has to pass a valid index.
    for (int i = 0; i < index; ++i)
        left += m_tabs[size_t(i)].width + m_tabs[size_t(i)].gap;
    const Tab& tab = m_tabs[size_t(index)];
    return SkinRect{left, 0, left + tab.width, tab.height};
}

SkinRect CSkinTabCtrl::arrowRect(int index) const
{
    const SkinRect tab = tabRect(index);
    const Tab& item = m_tabs[size_t(index)];
    // The offset counts from the tab's left edge: for a tab starting at 81, an offset of 60 and a
    // width of 20 give 141 to 161. The arrow area is as high as the tab.
    return SkinRect{tab.left + item.arrowOffset, tab.top, tab.left + item.arrowOffset + item.arrowWidth, tab.bottom};
}

int CSkinTabCtrl::hitTest(int x, int y) const
{
    for (int i = 0; i < int(m_tabs.size()); ++i) {
        const SkinRect rect = tabRect(i);
        // Right and bottom edges are exclusive, so a point in the gap belongs to no tab: with a
        // first tab 80 wide, x = 79 hits it and x = 80 gives -1.
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom)
            return i;
    }
    return -1;
}

void CSkinTabCtrl::paint(cairo_t* target)
{
    if (m_background != nullptr)
        m_background->drawNinePart(target, 0, 0, clientWidth(), clientHeight());
    for (int i = 0; i < int(m_tabs.size()); ++i)
        paintTab(target, i);
}

void CSkinTabCtrl::paintTab(cairo_t* target, int index)
{
    const Tab& tab = m_tabs[size_t(index)];
    const SkinRect rect = tabRect(index);
    const bool selected = index == m_selected;
    const auto either = [](CImageEx* own, CImageEx* shared) { return own != nullptr ? own : shared; };
    // Selection outranks hover, so the selected tab keeps its down picture under the pointer. A
    // picture of the tab's own wins over the shared one.
    CImageEx* image = selected                 ? either(tab.down, m_down)
                      : index == m_hoveredTab ? either(tab.highlight, m_highlight)
                                               : either(tab.normal, m_normal);
    if (image != nullptr)
        image->drawNinePart(target, rect.left, rect.top, rect.width(), rect.height());

    // The icon has no shared picture to fall back on: a selected tab without a selected icon is
    // laid out as text alone.
    CImageEx* icon = selected ? tab.selectedIcon : tab.icon;
    const uint32_t line = TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS;
    if (icon != nullptr) {
        const int iconTop = rect.top + (rect.height() - icon->height()) / 2;
        // Without text, or with a text offset set, the icon is centred by itself and any text
        // starts at that offset from the tab's top left corner.
        if (tab.text.empty() || m_textX != 0 || m_textY != 0) {
            icon->drawAt(target, rect.left + (rect.width() - icon->width()) / 2, iconTop);
            if (!tab.text.empty())
                drawSkinText(target, tab.text, *font, fontNormalColor,
                             SkinRect{rect.left + m_textX, rect.top + m_textY, rect.right, rect.bottom}, line);
        } else {
            const int textWidth = measureSkinText(tab.text, *font).width;
            // Icon, 1 pixel of space and text are centred as one block: in a tab 80 wide, an icon
            // of 16 and a text of 33 take 50, so the block starts 15 from the tab's left edge.
            const int left = rect.left + (rect.width() - (icon->width() + 1 + textWidth)) / 2;
            icon->drawAt(target, left, iconTop);
            drawSkinText(target, tab.text, *font, fontNormalColor,
                         SkinRect{left + icon->width() + 1, rect.top, rect.right, rect.bottom}, line);
        }
    } else if (!tab.text.empty()) {
        drawSkinText(target, tab.text, *font, fontNormalColor, rect, line | TEXT_CENTER);
    }

    // Arrow pictures are drawn over the tab's picture, and just for a press or a hover; otherwise
    // the tab's picture is all that shows there.
    if (selected && (tab.style & STYLE_ARROW)) {
        CImageEx* arrow = m_arrowPressed                ? either(tab.arrowDown, m_arrowDown)
                          : index == m_hoveredTab ? either(tab.arrowHighlight, m_arrowHighlight)
                                                        : nullptr;
        const SkinRect at = arrowRect(index);
        if (arrow != nullptr)
            arrow->drawNinePart(target, at.left, at.top, at.width(), at.height());
    }
}

void CSkinTabCtrl::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::LBUTTON_DOWN:
    case SkinEvent::LBUTTON_DBLCLK: {
        if (window)
            window->setFocus();
        const int hit = hitTest(event.x, event.y);
        if (hit < 0)
            break;
        // A press on another tab just selects it, even where its arrow lies; the arrow answers
        // once the tab is selected. The selection is stored before the notification, so a handler
        // that reads selected() gets the new tab.
        if (hit != m_selected) {
            m_selected = hit;
            repaint();
            sendNotify(SELECTION_CHANGED);
            break;
        }
        const SkinRect arrow = arrowRect(hit);
        // hitTest has already matched the height, which the arrow shares with its tab, so
        // comparing x is enough.
        if ((m_tabs[size_t(hit)].style & STYLE_ARROW) && event.x >= arrow.left && event.x < arrow.right) {
            // The pressed state lasts for the sendNotify call alone: a paint that runs while the
            // notification is handled shows the down arrow, and the repaint afterwards takes it
            // away. No button release is needed to end it.
            m_arrowPressed = true;
            repaint();
            sendNotify(ARROW_PRESSED);
            m_arrowPressed = false;
            repaint();
        }
        break;
    }
    case SkinEvent::MOUSE_MOVE: {
        trackHover();
        const int hit = hitTest(event.x, event.y);
        if (hit >= 0 && !m_tabs[size_t(hit)].tipText.empty())
            m_toolTip.activate(window.get(), m_tabs[size_t(hit)].tipText, tabRect(hit), font);
        else
            m_toolTip.hide();
        // Moves within one tab need no repaint. Entering a gap counts as a change, since hit is
        // then -1.
        if (hit != m_hoveredTab) {
            m_hoveredTab = hit;
            repaint();
        }
        break;
    }
    case SkinEvent::MOUSE_LEAVE:
        endHover();
        m_toolTip.hide();
        m_hoveredTab = -1;
        repaint();
        break;
    default: break;
    }
}
