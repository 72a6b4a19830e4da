/*
 * Lays out columns from left to right by their widths and paints them. Column positions are not
 * stored: columnRect adds up the widths on each call, and both painting and hit testing use it, so
 * they agree. A press records the column under the pointer until the next press, while m_pressed
 * says whether it counts.
 */
#include "installer/skin/CSkinHeaderCtrl.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/SkinText.h"

#include <algorithm>

namespace {

// The text cut to its first characters, as the header reads them.
std::string firstCharacters(const std::string& text, size_t most)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // falls between characters. With a limit of 2, "aéb" is cut at byte 3 and gives "aé".
        if ((uint8_t(text[i]) & 0xC0) != 0x80 && ++count > most)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

CSkinHeaderCtrl::~CSkinHeaderCtrl()
{
    releaseImage(background);
    releaseImage(pressedImage);
    releaseImage(separator);
}

void CSkinHeaderCtrl::insertColumn(int index, const std::string& text, int columnWidth)
{
    // An index out of range is clamped: with 3 columns, 9 appends and -4 inserts at the front.
    index = std::max(0, std::min(index, int(m_columns.size())));
    m_columns.insert(m_columns.begin() + index, Column{text, columnWidth});
    repaint();
}

SkinRect CSkinHeaderCtrl::columnRect(int index) const
{
    // The index must name an existing column, as it is not checked. Widths 50, 80 and 30 put
    // column 1 at 50 to 130.
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_columns[size_t(i)].width;
    return SkinRect{left, 0, left + m_columns[size_t(index)].width, clientHeight()};
}

int CSkinHeaderCtrl::columnAt(int x) const
{
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const SkinRect rect = columnRect(i);
        // The right edge belongs to the next column, so a point never matches two.
        if (x >= rect.left && x < rect.right)
            return i;
    }
    return -1;
}

void CSkinHeaderCtrl::paint(cairo_t* target)
{
    const int h = clientHeight();
    if (background != nullptr)
        background->drawNinePart(target, 0, 0, clientWidth(), h);
    // A press beyond the last column stores -1, which must not reach columnRect.
    if (m_pressed && m_pressedColumn >= 0 && m_pressedColumn < int(m_columns.size()) && pressedImage != nullptr) {
        const SkinRect rect = columnRect(m_pressedColumn);
        pressedImage->drawNinePart(target, rect.left, rect.top, rect.width(), rect.height());
    }
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const SkinRect rect = columnRect(i);
        if (separator != nullptr)
            separator->drawAt(target, rect.right - separator->width(), (h - separator->height()) / 2);
        drawSkinText(target, firstCharacters(m_columns[size_t(i)].text, 63), *font, fontNormalColor,
                     SkinRect{rect.left + 3, rect.top + 1, rect.right - 3, rect.bottom - 1},
                     TEXT_CENTER | TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS);
    }
}

void CSkinHeaderCtrl::handleEvent(const SkinEvent& event)
{
    if (event.type == SkinEvent::LBUTTON_DOWN) {
        m_pressedColumn = columnAt(event.x);
        m_pressed = true;
        repaint();
    } else if (event.type == SkinEvent::LBUTTON_UP) {
        m_pressed = false;
        repaint();
    }
}
