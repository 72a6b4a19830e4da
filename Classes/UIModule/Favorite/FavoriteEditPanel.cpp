/*
 * Builds and runs the popup that edits a copy of the watch list. show puts the caller's symbols
 * into the scroll view and starts edit mode; the bottom buttons then act on that view, which
 * reports each selection change back so that the delete caption can show the count. onClose takes
 * the edited symbols out of the view, hides the popup and passes them to the stored callback. The
 * scroll view holds the working list and the selection, so this class keeps no second copy of
 * either.
 */
#include "Classes/UIModule/Favorite/FavoriteEditPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/Favorite/FavoriteManagerScrollView.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

using namespace engine;
using namespace FavoriteWidgets;

namespace {

constexpr float kRowHeight = 60;
// The header labels: key, anchor x, and where they stand (a fraction of the
// width, or a distance from the right edge when negative).
struct Header {
    const char* key;
    float anchorX;
    float x;
};
constexpr Header kHeaders[] = {{"quoteName", 0, 50}, {"placeTop", 0.5f, 0}, {"touchMove", 1, -22}};

// The sign of x picks the rule, and zero stands for 0.7 of the width. At width 400, if scaled()
// returned its argument, 50 gives 50, 0 gives 280 and -22 gives 378.
float headerX(const Header& header, float width)
{
    if (header.x > 0)
        return scaled(header.x);
    if (header.x < 0)
        return width + scaled(header.x);
    return width * 0.7f;
}

}  // namespace

FavoriteEditPanel* FavoriteEditPanel::create(const Size& size)
{
    auto* panel = new FavoriteEditPanel();
    return autoreleasedIf(panel, panel->initPopup(size));
}

bool FavoriteEditPanel::initPopup(const Size& size)
{
    if (!FavoriteBasePanel::initPopup(size))
        return false;
    for (const Header& header : kHeaders) {
        LangLabelTTF* label = LangLabelTTF::create(header.key, Quorvan::MainFontFile, scaled(kFontSize));
        if (label == nullptr)
            return false;
        label->setAnchorPoint(Vec2(header.anchorX, 0.5f));
        getHeader()->addChild(label);
        m_headers.push_back(label);
    }
    // Three bands come off the height: the one with the close button, the header and the bottom
    // buttons. setPanelSize uses the same sum.
    m_list = FavoriteManagerScrollView::create(Size(size.width, size.height - 3 * scaled(kBandHeight)),
                                               unsigned(scaled(kRowHeight)), [this] { onSelectionChanged(); });
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setItemSize(Size(size.width, scaled(kRowHeight)));
    m_list->createScrollBar("slider.png", Size(scaled(4), scaled(35)));
    m_list->setScrollBarWanted(true);
    m_list->setAnchorPoint(Vec2(0, 0));
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    addChild(m_list);

    const auto click = [this](PanelButton* button) { onBottomButtonClicked(button); };
    const Size buttonSize(size.width / 2, scaled(kBandHeight));
    m_selectAllButton = bottomButton(buttonSize, kSelectAllTag, "selecteAll", click);
    m_deleteButton = bottomButton(buttonSize, kDeleteTag, "delete", click);
    if (m_selectAllButton == nullptr || m_deleteButton == nullptr)
        return false;
    // The delete caption counts the selection: a plain label in place of
    // the key's.
    m_deleteButton->removeChildByName("name");
    m_deleteLabel = Label::create("", Quorvan::MainFontFile, scaled(kFontSize));
    if (m_deleteLabel == nullptr)
        return false;
    m_deleteLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Takes the name of the caption just removed, so a look-up by "name" finds this label.
    m_deleteButton->addChild(m_deleteLabel, 2, "name");
    for (PanelButton* button : {m_selectAllButton, m_deleteButton}) {
        addChild(button, 2);
        addChildButton(button);
    }
    // The order matters, as setPanelSize goes by index: 0 is the horizontal line above the
    // buttons, 1 the upright one between them.
    for (const Size& line : {Size(size.width, scaled(1)), Size(scaled(1), scaled(kBandHeight))}) {
        Sprite* separator = plainSprite(line, 11);
        if (separator == nullptr)
            return false;
        addChild(separator, 100);
        m_separators.push_back(separator);
    }
    m_separators[1]->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Has to come after the separators: until there are two of them, setPanelSize returns before
    // it places the list, the headers and the buttons.
    setPanelSize(size.width, size.height);
    applySkin();
    updateDeleteLabel(0);
    return true;
}

void FavoriteEditPanel::show(const std::vector<StockInfo*>& symbols, const DoneCallback& done)
{
    m_done = done;
    showPanel();
    // hidePanel switches touch and mouse input off, so each show has to switch them on again.
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    m_list->refreshView();
    m_list->clearSelection();
    // Copies the pointers, not the StockInfo objects: reordering or deleting here leaves the
    // caller's vector as it was, but both vectors point at the same symbols. The list is reloaded
    // after this so that its rows match the new vector.
    m_list->getSymbols() = symbols;
    m_list->reloadList();
    m_list->enterEditMode(false);
    updateDeleteLabel(0);
}

void FavoriteEditPanel::onBottomButtonClicked(PanelButton* button)
{
    playEffectIfEnabled(kHoverSound);
    if (button == nullptr)
        return;
    // kCloseTag of the base class is 1 as well, but the close button has its own handler and does
    // not come through here. A tag other than kSelectAllTag counts as delete.
    if (button->getTag() == kSelectAllTag) {
        m_list->toggleSelectAll();
        return;
    }
    // With nothing selected the press ends here and no dialog opens.
    if (m_list->getSelectedCount() > 0)
        showConfirm(this, skinColour(8), Size(scaled(300), scaled(200)), "whetherDelFav", "cancel", "delete", this,
                    [this](MessagePanel* dialog, int tag) { onConfirmDelete(dialog, tag); });
}

// "delete" was passed as the right key, so the right tag means yes. Another tag leaves both the
// list and the selection alone.
void FavoriteEditPanel::onConfirmDelete(MessagePanel*, int tag)
{
    if (tag == MessagePanel::kRightTag)
        m_list->deleteSelected();
}

void FavoriteEditPanel::onSelectionChanged() { updateDeleteLabel(m_list->getSelectedCount()); }

// Needs m_deleteLabel to exist. If the text for "delete" is "Delete", a count of 3 gives
// "Delete(3)"; snprintf cuts a longer result at 127 characters and still ends it with a null.
void FavoriteEditPanel::updateDeleteLabel(int count)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s(%d)", LanguageDataBase::getText("delete").c_str(), count);
    m_deleteLabel->setString(text);
}

void FavoriteEditPanel::onClose()
{
    // Ends edit mode before the symbols are copied out below. hidePanel does so as well, for the
    // hides that do not start here.
    m_list->exitEditMode(false);
    // The popup may go with the callback's work: keep what it needs.
    const DoneCallback done = m_done;
    std::vector<StockInfo*> edited = m_list->getSymbols();
    hidePanel();
    // Works from the two locals, and no member is touched after the call, so the callback may
    // release this popup.
    if (done)
        done(edited);
}

// Does not call m_done: a hide that bypasses onClose leaves the caller's list unchanged. Input
// goes off so that the hidden list takes no presses.
void FavoriteEditPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_list->exitEditMode(false);
    m_list->setTouchEnabled(false);
    m_list->setMouseEnabled(false);
}

void FavoriteEditPanel::setPanelSize(float width, float height)
{
    FavoriteBasePanel::setPanelSize(width, height);
    // The separators are made last, so two of them mean that the buttons used below exist too.
    if (m_list == nullptr || m_separators.size() < 2)
        return;
    const float band = scaled(kBandHeight);
    for (size_t i = 0; i < m_headers.size(); ++i)
        m_headers[i]->setPosition(headerX(kHeaders[i], width), band / 2);
    m_separators[0]->setTextureRect(Rect(0, 0, width, scaled(1)));
    m_separators[0]->setPosition(0, band);
    m_separators[1]->setPosition(width / 2, band / 2);
    const Size buttonSize(width / 2, band);
    m_selectAllButton->setPosition(width * 0.25f, band / 2);
    m_deleteButton->setPosition(width * 0.75f, band / 2);
    centreCaption(m_selectAllButton, buttonSize);
    centreCaption(m_deleteButton, buttonSize);
    m_list->setPosition(0, band);
    // At height 500 with a band of 40 the list is 380 high and starts at 40, so it ends at 420,
    // where the header begins.
    m_list->setViewSize(Size(width, height - 3 * band));
    m_list->setItemSize(Size(width, scaled(kRowHeight)));
    // Rows already in the list keep their old geometry unless they are changed here. The two
    // offsets repeat those of headerX, which keeps the icons in line with their header labels;
    // change them together.
    for (ScrollViewItem* row : m_list->getItems()) {
        row->setContentSize(Size(width, scaled(kRowHeight)));
        if (Node* top = row->getChildByName("placetop"))
            top->setPositionX(width * 0.7f);
        if (Node* move = row->getChildByName("move"))
            move->setPositionX(width - scaled(22));
    }
    // A resize gives up the scroll position: the container goes to its minimum y offset, without
    // animation.
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
}

void FavoriteEditPanel::applySkin()
{
    FavoriteBasePanel::applySkin();
    for (LangLabelTTF* header : m_headers)
        header->setColor(skinColour(5));
    for (PanelButton* button : {m_selectAllButton, m_deleteButton})
        skinBottomButton(button);
    for (Sprite* separator : m_separators)
        separator->setColor(skinColour(11));
    if (m_list != nullptr)
        m_list->applySkin();
}
