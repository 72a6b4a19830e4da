/*
 * Shows rows of text cells under a header that is a child window of the list. The header owns the
 * column widths and paintRow asks it for each cell's edges, while the rows hold their texts,
 * checks and selection here. Scrolling moves m_top, the first row shown; rowRect and rowAt both
 * count from it, so painting and hit testing stay in step. Events change this state and then ask
 * for a repaint.
 */
#include "installer/skin/CSkinListCtrl.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/CMemoryDC.h"
#include "installer/skin/SkinPaint.h"
#include "installer/skin/SkinText.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>

CSkinListCtrl::~CSkinListCtrl()
{
    // The loop goes over the addresses of the members, so releaseImage works on the members
    // themselves and not on copies.
    for (CImageEx** role : {&m_hoverImage, &m_selectImage, &m_ticked, &m_unticked})
        releaseImage(*role);
}

bool CSkinListCtrl::createControlWindow(SkinWindow* parent)
{
    if (!SkinControlWindow::createControlWindow(parent))
        return false;
    // The header needs the list's window as its parent, so it comes second. If it fails, the
    // list's window is dropped too, and a false result leaves no half-built control.
    if (!m_header.createControlWindow(window.get())) {
        window.reset();
        return false;
    }
    return true;
}

void CSkinListCtrl::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (name == "scrollimage") {
        loadImage(scrollImage, value);
    } else if (name == "itemheight") {
        // Text that is not a number gives 0, which makes rowHeight fall back to the font.
        m_rowHeight = std::atoi(value.c_str());
        repaint();
    }
}

void CSkinListCtrl::parseChildElement(const tinyxml2::XMLElement* element)
{
    const std::string name = element->Name();
    if (name == "headbkimage") {
        // The header's pictures are loaded here but belong to the header, whose destructor
        // releases them.
        readImageElement(element, m_header.background);
    } else if (name == "headpressimage") {
        readImageElement(element, m_header.pressedImage);
    } else if (name == "headgirdimage") {
        readImageElement(element, m_header.separator);
    } else if (name == "hovenimage") {
        readImageElement(element, m_hoverImage);
    } else if (name == "selectimage") {
        readImageElement(element, m_selectImage);
    } else if (name == "checkimage") {
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
            const std::string attribute = a->Name();
            if (attribute == "value1")
                loadImage(m_ticked, a->Value());
            else if (attribute == "value2")
                loadImage(m_unticked, a->Value());
        }
    }
    repaint();
}

int CSkinListCtrl::insertItem(int index, const std::string& text)
{
    // The index is clamped to the list, so a large one appends; the caller must use the returned
    // index for later calls.
    index = std::max(0, std::min(index, itemCount()));
    Row row;
    row.cells.push_back(text);
    m_rows.insert(m_rows.begin() + index, row);
    repaint();
    return index;
}

void CSkinListCtrl::setItemText(int row, int column, const std::string& text)
{
    if (row < 0 || row >= itemCount() || column < 0)
        return;
    std::vector<std::string>& cells = m_rows[size_t(row)].cells;
    // Rows start with one cell and grow on demand. Setting column 3 of a new row makes 4 cells,
    // with 1 and 2 empty.
    if (size_t(column) >= cells.size())
        cells.resize(size_t(column) + 1);
    cells[size_t(column)] = text;
    repaint();
}

std::string CSkinListCtrl::itemText(int row, int column) const
{
    // A cell that was never set reads as empty, so a row may have fewer cells than the header has
    // columns.
    if (row < 0 || row >= itemCount() || column < 0 || size_t(column) >= m_rows[size_t(row)].cells.size())
        return std::string();
    return m_rows[size_t(row)].cells[size_t(column)];
}

void CSkinListCtrl::setCheck(int row, bool checked)
{
    if (row < 0 || row >= itemCount())
        return;
    m_rows[size_t(row)].checked = checked;
    repaint();
}

bool CSkinListCtrl::getCheck(int row) const { return row >= 0 && row < itemCount() && m_rows[size_t(row)].checked; }

bool CSkinListCtrl::isSelected(int row) const { return row >= 0 && row < itemCount() && m_rows[size_t(row)].selected; }

int CSkinListCtrl::rowHeight() const
{
    // Only a positive height is taken, since rowAt and the wheel code divide by the result.
    if (m_rowHeight > 0)
        return m_rowHeight;
    return measureSkinText("", *font).height + 4;
}

SkinRect CSkinListCtrl::rowRect(int row) const
{
    // With m_top 2 and rows 20 high, row 5 spans 28 + 3 * 20 = 88 to 108. Rows above m_top get
    // places above the header's lower edge.
    const int top = CSkinHeaderCtrl::HEIGHT + (row - m_top) * rowHeight();
    return SkinRect{0, top, clientWidth(), top + rowHeight()};
}

int CSkinListCtrl::rowAt(int x, int y) const
{
    // The header's strip is ruled out first, so the offset divided below is never negative. With
    // m_top 2 and rows 20 high, y 95 gives 2 + 67 / 20 = 5.
    if (x < 0 || x >= clientWidth() || y < CSkinHeaderCtrl::HEIGHT || y >= clientHeight())
        return -1;
    const int row = m_top + (y - CSkinHeaderCtrl::HEIGHT) / rowHeight();
    return row < itemCount() ? row : -1;
}

SkinRect CSkinListCtrl::checkArea(int row) const
{
    if (m_ticked == nullptr)
        return SkinRect{};
    const SkinRect rect = rowRect(row);
    const int top = rect.top + (rect.height() - m_ticked->height()) / 2;
    // The 7 must match paintRow, which draws the check at the cell's 5 pixel margin plus 2. A 16
    // pixel square picture in a row at 88 to 108 gives 7,90 to 23,106.
    return SkinRect{rect.left + 7, top, rect.left + 7 + m_ticked->width(), top + m_ticked->height()};
}

void CSkinListCtrl::placeHeader()
{
    if (m_header.window)
        m_header.window->setRect(SkinRect{0, 0, clientWidth(), CSkinHeaderCtrl::HEIGHT});
}

void CSkinListCtrl::paint(cairo_t* target)
{
    const int w = clientWidth();
    const int h = clientHeight();
    fillSkinRect(target, bkColor, SkinRect{0, CSkinHeaderCtrl::HEIGHT, w, h});
    for (int row = m_top; row < itemCount(); ++row) {
        const SkinRect rect = rowRect(row);
        // The test is on the row's top, so a last row that is only partly visible is still
        // painted.
        if (rect.top >= h)
            break;
        paintRow(target, row);
    }
}

void CSkinListCtrl::paintRow(cairo_t* target, int row)
{
    const SkinRect rect = rowRect(row);
    // The row is drawn through a memory context with the list's own coordinates, so rect and the
    // cell edges need no shift. Without a context the row is skipped.
    CMemoryDC memory(target, rect);
    cairo_t* dc = memory.context();
    if (dc == nullptr)
        return;
    fillSkinRect(dc, bkColor, rect);
    if (isSelected(row)) {
        if (m_selectImage != nullptr)
            m_selectImage->drawNinePart(dc, rect.left, rect.top, rect.width(), rect.height());
    } else if (row == m_hoveredRow && m_hoverImage != nullptr) {
        m_hoverImage->drawNinePart(dc, rect.left, rect.top, rect.width(), rect.height());
    }
    const int visibleRight = clientWidth();
    for (int column = 0; column < int(m_header.columns().size()); ++column) {
        const SkinRect cell = m_header.columnRect(column);
        // Cells run from left to right, so once one starts beyond the visible edge the rest do
        // too.
        if (cell.left >= visibleRight)
            break;
        if (cell.right <= 0)
            continue;
        int textLeft = cell.left + 5;
        if (column == 0 && m_ticked != nullptr && m_unticked != nullptr) {
            CImageEx* check = getCheck(row) ? m_ticked : m_unticked;
            check->drawAt(dc, textLeft + 2, rect.top + (rect.height() - check->height()) / 2);
            // A 16 pixel check spans 7 to 23 and moves the text to 29, leaving a gap of 6 pixels.
            textLeft += check->width() + 8;
        }
        std::string text = itemText(row, column);
        drawSkinText(dc, text, *font, fontNormalColor, SkinRect{textLeft, rect.top, cell.right, rect.bottom},
                     TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS);
    }
}

void CSkinListCtrl::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::SIZE: placeHeader(); break;
    case SkinEvent::MOUSE_MOVE: {
        const int row = rowAt(event.x, event.y);
        // Only a change of row needs a repaint; -1 stands for no row under the pointer.
        if (row != m_hoveredRow) {
            m_hoveredRow = row;
            repaint();
        }
        break;
    }
    case SkinEvent::LBUTTON_DOWN:
    case SkinEvent::LBUTTON_DBLCLK: {
        if (window)
            window->setFocus();
        const int row = rowAt(event.x, event.y);
        if (row >= 0) {
            const SkinRect area = checkArea(row);
            // The check area is tested in list coordinates. A double click event toggles the check
            // as a single press does.
            if (event.x >= area.left && event.x < area.right && event.y >= area.top && event.y < area.bottom)
                m_rows[size_t(row)].checked = !m_rows[size_t(row)].checked;
        }
        // A press picks the row alone, as a plain click does.
        for (int i = 0; i < itemCount(); ++i)
            m_rows[size_t(i)].selected = i == row;
        // A press on empty space clears the selection above, but keeps the last focused row and
        // selection mark.
        if (row >= 0) {
            m_focusedRow = row;
            m_selectionMark = row;
        }
        repaint();
        break;
    }
    case SkinEvent::WHEEL: {
        // At least one row counts as visible, even when the list is lower than a row.
        const int visible = std::max(1, (clientHeight() - CSkinHeaderCtrl::HEIGHT) / rowHeight());
        // The outer max must come last: 3 rows with room for 5 give a limit of -2, which it raises
        // to 0. With 10 rows and room for 5, a wheel value of -1 moves m_top from 4 to 7, cut to
        // 5.
        m_top = std::max(0, std::min(m_top - event.key * 3, itemCount() - visible));
        repaint();
        break;
    }
    default: break;
    }
}
