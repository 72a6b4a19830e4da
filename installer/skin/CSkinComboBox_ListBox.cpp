/*
 * Runs the drop-down list as a window that is shown and hidden as needed. Opening gives it the
 * focus; losing the focus, a left release, Escape or Enter closes it through hide. A row taken by
 * click or Enter reaches the combo box's selectItem before LIST_HIDDEN is sent.
 */
#include "installer/skin/CSkinComboBox_ListBox.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/CSkinComboBox.h"
#include "installer/skin/SkinPaint.h"
#include "installer/skin/SkinText.h"

CSkinComboBox_ListBox::CSkinComboBox_ListBox(CSkinComboBox* combo) : m_combo(combo) { setItemHeight(ITEM_HEIGHT); }

CSkinComboBox_ListBox::~CSkinComboBox_ListBox() { releaseImage(m_selectImage); }

bool CSkinComboBox_ListBox::createListWindow(SkinWindow* dialog)
{
    if (!createControlWindow(dialog))
        return false;
    window->setVisible(false);
    return true;
}

void CSkinComboBox_ListBox::show(const SkinRect& rect)
{
    if (!window)
        return;
    window->setRect(rect);
    window->setVisible(true);
    // With the focus here, a click elsewhere that takes it away arrives as FOCUS_OUT and closes
    // the list.
    window->setFocus();
    repaint();
}

void CSkinComboBox_ListBox::hide()
{
    // If hiding the window brings a FOCUS_OUT, hide is entered again; this test ends that second
    // pass, so LIST_HIDDEN is not sent twice.
    if (!shown())
        return;
    window->setVisible(false);
    m_combo->comboMessage(CSkinComboBox::LIST_HIDDEN, 0);
}

void CSkinComboBox_ListBox::paint(cairo_t* target)
{
    cairo_set_source_rgb(target, 1, 1, 1);
    cairo_paint(target);
    SkinItemList::paint(target);
    cairo_set_source_rgb(target, 0, 0, 0);
    cairo_set_line_width(target, 1);
    // The half-pixel offset puts the line on whole pixels: in a client 100 wide it runs from 0.5
    // to 99.5 and fills columns 0 and 99. It comes last so that rows cannot cover it.
    cairo_rectangle(target, 0.5, 0.5, clientWidth() - 1, clientHeight() - 1);
    cairo_stroke(target);
}

void CSkinComboBox_ListBox::drawItem(cairo_t* target, int index, const SkinRect& rect)
{
    const bool selected = isSelected(index);
    const SkinColor ground = selected ? SELECTED_GROUND : 0xFFFFFF;
    fillSkinRect(target, ground, rect);
    // The picture is two pixels smaller each way, so a strip of the ground stays visible at the
    // right and bottom.
    if (selected && m_selectImage != nullptr)
        m_selectImage->drawNinePart(target, rect.left, rect.top, rect.width() - 2, rect.height() - 2);
    drawSkinText(target, itemText(index), *font, selected ? fontSelColor : fontNormalColor,
                 SkinRect{rect.left + 4, rect.top, rect.right - 8, rect.bottom},
                 TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS);
}

void CSkinComboBox_ListBox::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::MOUSE_MOVE: {
        // The row under the pointer is the one Enter or a click takes.
        const int index = itemAt(event.x, event.y);
        if (index >= 0 && index != curSel())
            setCurSel(index);
        break;
    }
    case SkinEvent::LBUTTON_UP: {
        const int index = itemAt(event.x, event.y);
        // A release outside the rows selects nothing but still closes the list.
        if (index >= 0)
            m_combo->selectItem(index);
        hide();
        break;
    }
    // Unlike a left release, this leaves the list open and passes the row on without checking that
    // there is one.
    case SkinEvent::RBUTTON_UP: m_combo->comboMessage(CSkinComboBox::LIST_RIGHT_CLICK, itemAt(event.x, event.y)); break;
    case SkinEvent::FOCUS_OUT: hide(); break;
    case SkinEvent::KEY_PRESSED:
        if (event.key == 27) {
            hide();
        } else if (event.key == SkinEvent::KEY_ENTER) {
            if (curSel() >= 0)
                m_combo->selectItem(curSel());
            hide();
        }
        break;
    default: handleListEvent(event); break;
    }
}
