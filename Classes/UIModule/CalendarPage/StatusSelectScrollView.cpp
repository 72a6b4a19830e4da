/*
 * Shows the calendar store's status entries as rows and turns presses into changes of the store's
 * selection. A ticked status is recorded in four places that have to agree: the store's selection,
 * the row's text, the check image and m_selectedIds. buildRows ticks what the store already holds,
 * onStatusClicked changes all four together, and a refused press changes none of them and calls
 * showTip.
 */
#include "Classes/UIModule/CalendarPage/StatusSelectScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/Calendar/CaImageButton.h"
#include "Classes/UIModule/CalendarPage/ShowTipPanel.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

float s() { return Quorvan::UIScale; }

// Ids below this belong to the first list and ids from it upwards to the second: 99 is in the
// first, 100 in the second.
constexpr int kSecondListFirstId = 100;

}  // namespace

StatusSelectScrollView* StatusSelectScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* list = new StatusSelectScrollView();
    if (!list->initWithViewSize(viewSize, rowHeight)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// Rows and ticked ids are appended and nothing is cleared first, so a second call on the same list
// would double them.
void StatusSelectScrollView::buildRows()
{
    const CalendarStatusSelection& selection = CalendarData::getInstance()->statusSelection;
    // These 35 units have to match StatusSelectPanel::kRowHeight, from which the panel works out
    // the scroll offset that shows the first row.
    const float R = 35 * s();
    const float V = getViewSize().width;
    for (const CalendarStatusEntry& entry : CalendarData::getInstance()->statusEntries) {
        ScrollViewItem* row = ScrollViewItem::create(Size(V, R));
        if (row == nullptr)
            continue;
        row->useSkinHighlight();
        row->setTag(entry.id);
        row->setClickCallback([this](ScrollViewItem* pressed) { onStatusClicked(pressed); });
        row->setAnchorPoint(Vec2(0.5f, 0.5f));
        row->setPosition(float(int(V)) * 0.5f, 0);
        row->setClickable(entry.selectable);
        addItem(row);

        // An entry that cannot be selected is a heading: it starts further left, at 10 units
        // instead of 35, and has the larger text, 14 instead of 11.
        const float x = (entry.selectable ? 35 : 10) * s();
        Sprite* separator = Sprite::create();
        separator->setTextureRect(Rect(0, 0, V, 1 * s()));
        separator->setColor(SkinDataBase::getCurColor(7));
        separator->setAnchorPoint(Vec2::ZERO);
        row->addChild(separator);

        Label* label = Label::create(entry.text, Quorvan::MainFontFile, (entry.selectable ? 11 : 14) * s());
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(x, float(int(R) / 2));
        label->setColor(SkinDataBase::getCurColor(5));
        label->setOpacity(255);
        row->addChild(label, 1, kLabelTag);

        // Restores the ticks of an earlier choice. The store is only read here, so its changed
        // flag stays as it was.
        if (std::find(selection.ids.begin(), selection.ids.end(), entry.id) != selection.ids.end())
            tick(row);
    }
}

void StatusSelectScrollView::tick(ScrollViewItem* row)
{
    const float V = getViewSize().width;
    // Without the image the row still counts as ticked, because the state is read from its text
    // and not from the check mark.
    if (Sprite* check = createSpriteWithFallback(kCheckFrame)) {
        check->setAnchorPoint(Vec2(1, 0));
        check->setPositionX(float(int(V - 5 * s())));
        row->addChild(check, 1, kCheckTag);
    }
    row->setText(kTickedText);
    m_selectedIds.push_back(row->getTag());
}

// Gives null when no row has the id, as for an entry whose row could not be made.
ScrollViewItem* StatusSelectScrollView::rowOf(int id) const
{
    for (ScrollViewItem* row : getItems())
        if (row->getTag() == id)
            return row;
    return nullptr;
}

void StatusSelectScrollView::onStatusClicked(ScrollViewItem* row)
{
    CalendarStatusSelection& selection = CalendarData::getInstance()->statusSelection;
    const int id = row->getTag();
    if (row->getText() != kTickedText) {
        // The store decides whether the status may join. The second argument tells it the list:
        // true for id 5, false for id 105.
        const int result = selection.add(id, id < kSecondListFirstId);
        if (result != CalendarStatusSelection::Added) {
            showTip(result);
        } else {
            tick(row);
            selection.changed = true;
        }
    } else {
        // Unticking needs no permission from the store, so it undoes every record of the tick
        // straight away.
        selection.remove(id);
        row->setText("");
        row->removeChildByTag(kCheckTag);
        selection.changed = true;
        m_selectedIds.erase(std::remove(m_selectedIds.begin(), m_selectedIds.end(), id), m_selectedIds.end());
    }
    if (Node* label = row->getChildByTag(kLabelTag)) {
        label->setColor(SkinDataBase::getCurColor(5));
        label->setOpacity(255);
    }
    // Worked out afresh from the ticked ids after each press: true with 101 ticked, and false
    // again once nothing from the second list is left.
    selection.secondListLoaded = std::any_of(m_selectedIds.begin(), m_selectedIds.end(),
                                             [](int selected) { return selected >= kSecondListFirstId; });
    // This runs after a refused press as well, so the callback must not take a call to mean that
    // the selection changed.
    if (m_click)
        m_click(row);
}

void StatusSelectScrollView::showTip(int result)
{
    Node* parent = getParent();
    // The tip is added to the list's parent, so it does not scroll with the rows. Its name keeps
    // it to one at a time: further refused presses add nothing while it is there.
    if (parent == nullptr || parent->getChildByName(ShowTipPanel::kName) != nullptr)
        return;
    ShowTipPanel* tip = ShowTipPanel::create(
        SkinDataBase::getCurColor(7), Size(150 * s(), 95 * s()), LanguageDataBase::getText("rili_show_tip"),
        LanguageDataBase::getText(result == CalendarStatusSelection::TwoAlready ? "rili_show_tip_full_type"
                                                                                : "rili_show_tip_diff_type"));
    if (tip == nullptr)
        return;
    tip->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size area = parent->getContentSize();
    tip->setPosition(area.width / 2, area.height / 2);
    parent->addChild(tip, 100, ShowTipPanel::kName);
    tip->showPanel();
}

// Input is switched off before the rows go, so no press can reach a row that is being removed. The
// store's selection is left alone, and the panel saves it after this call.
void StatusSelectScrollView::shutDown()
{
    setTouchEnabled(false);
    setMouseEnabled(false);
    setVisible(false);
    clearItems();
    getContainer()->removeAllChildren();
}
