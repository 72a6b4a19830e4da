/*
 * Shows one row per favourites group and turns the row buttons into changes in FavoritesData. The
 * group's name travels with each action: from the row button's tips text into the dialog's user
 * text, and from there into the handler that deletes or renames. After a change the rows are built
 * again from the store, and a change listener does the same for changes made elsewhere while the
 * panel is visible. The listener is added at the end of initPopup and removed in the destructor.
 */
#include "Classes/UIModule/Favorite/FavoriteGroupEditPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/InputPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"

#include <string>

using namespace engine;
using namespace FavoriteWidgets;

namespace {

constexpr float kRowHeight = 40;
// These arrays run in parallel, and the index is also the button's tag: 0 is kDeleteTag, 1
// kRenameTag and 2 kPlaceTopTag. Reordering one means reordering the others and the tags.
constexpr const char* kHeaderKeys[] = {"delete", "rename", "placeTop"};
constexpr float kHeaderX[] = {0.5f, 0.7f, 0.87f};
constexpr const char* kButtonImages[] = {"fav_delete.png", "fav_modify.png", "moveTop_sel.png"};

}  // namespace

FavoriteGroupEditPanel* FavoriteGroupEditPanel::create(const Size& size)
{
    auto* panel = new FavoriteGroupEditPanel();
    return autoreleasedIf(panel, panel->initPopup(size));
}

// The listener holds a raw this, so it has to go before the panel does. The id is still -1 when
// initPopup failed, and then there is nothing to remove.
FavoriteGroupEditPanel::~FavoriteGroupEditPanel()
{
    if (m_listenerId >= 0)
        FavoritesData::getInstance()->removeChangeListener(m_listenerId);
}

bool FavoriteGroupEditPanel::initPopup(const Size& size)
{
    if (!FavoriteBasePanel::initPopup(size))
        return false;
    for (const char* key : kHeaderKeys) {
        LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, scaled(kFontSize));
        if (label == nullptr)
            return false;
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        getHeader()->addChild(label);
        m_headers.push_back(label);
    }
    // Two bands come off here, not three as in the edit popup: there are no bottom buttons, and
    // the list starts at y 0.
    m_list = MyScrollView::create(Size(size.width, size.height - 2 * scaled(kBandHeight)),
                                  unsigned(scaled(kRowHeight)));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setItemSize(Size(size.width, scaled(kRowHeight)));
    m_list->setItemGap(int(scaled(5)));
    m_list->createScrollBar("slider.png", Size(scaled(4), scaled(35)));
    m_list->setScrollBarWanted(true);
    m_list->setAnchorPoint(Vec2(0, 0));
    m_list->setPosition(0, 0);
    addChild(m_list);
    setPanelSize(size.width, size.height);
    applySkin();
    // Registered after the last step that can fail, so a panel that was not made leaves no
    // listener behind.
    m_listenerId = FavoritesData::getInstance()->addChangeListener([this](int kind) { onFavoritesChanged(kind); });
    return true;
}

void FavoriteGroupEditPanel::show(const std::function<void()>& closeCallback)
{
    m_closeCallback = closeCallback;
    showPanel();
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    m_list->setVisible(true);
    // Changes that arrive while the panel is hidden are ignored by onFavoritesChanged, so the rows
    // may be out of date by now.
    rebuildRows();
}

void FavoriteGroupEditPanel::onClose() { hidePanel(); }

void FavoriteGroupEditPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_list->setVisible(false);
    m_list->setTouchEnabled(false);
    m_list->setMouseEnabled(false);
    // Comes last, so the panel is already hidden and its input is off when the owner reacts. The
    // callback stays stored until the next show replaces it.
    if (m_closeCallback)
        m_closeCallback();
}

// ---- rows

void FavoriteGroupEditPanel::rebuildRows()
{
    m_list->refreshView();
    // Rows are not patched one by one: each rebuild follows the store's names and their order, so
    // a delete, a rename and a move share this path.
    for (const std::string& name : FavoritesData::getInstance()->getGroupNames())
        addRow(name);
    m_list->relayout(false);
    // Read after relayout, so that the offset fits the new set of rows.
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
}

ScrollViewItem* FavoriteGroupEditPanel::addRow(const std::string& name)
{
    const float w = getContentSize().width;
    const Size size(w - scaled(20), scaled(kRowHeight));
    ScrollViewItem* row = framedRow(size, name, 10);
    if (row == nullptr)
        return nullptr;
    row->setPositionX(w / 2);
    addLabel(row, "name", countedName(name), scaled(kFontSize), 0, 0.5f, scaled(10), size.height / 2, 5);
    for (int i = 0; i < 3; ++i) {
        PanelButton* button = PanelButton::create(kButtonImages[i], kButtonImages[i]);
        // A button that cannot be made is left out and the row stays usable; placeButtons and
        // applySkin look buttons up by name and skip the gap.
        if (button == nullptr)
            continue;
        button->setAnchorPoint(Vec2(1, 0.5f));
        button->setTag(i);
        button->setName("btn_" + std::to_string(i));
        button->setNormalImageColor(skinColour(5));
        button->setSelectedImageColor(skinColour(10));
        // The tips text doubles as the key: onRowButtonClicked reads the group's name from it. It
        // has to stay the bare name, without the count that the label shows.
        button->setTipsText(name);
        button->setHitArea(m_list);
        button->clickCallback = [this](PanelButton* pressed) { onRowButtonClicked(pressed); };
        row->addChild(button, 3);
    }
    placeButtons(row);
    m_list->addItem(row);
    return row;
}

// Positions are in the row's own space and mark the right edge of each button, as the anchor x is
// 1. In a row 380 wide, if scaled() returned its argument, the buttons end at 200, 276 and 352.
void FavoriteGroupEditPanel::placeButtons(ScrollViewItem* row)
{
    const Size& size = row->getContentSize();
    for (int i = 0; i < 3; ++i) {
        if (Node* button = row->getChildByName("btn_" + std::to_string(i)))
            button->setPosition((0.5f + 0.2f * float(i)) * size.width + scaled(10), size.height / 2);
    }
}

// ---- buttons

void FavoriteGroupEditPanel::onRowButtonClicked(PanelButton* button)
{
    if (button == nullptr)
        return;
    // Held as a copy, because the pressed button may be gone once rebuildRows has run.
    const std::string name = button->getTipsText();
    const Size dialogSize(scaled(300), scaled(200));
    switch (button->getTag()) {
    case kDeleteTag:
        // The dialog carries the group's name, and onConfirmDelete reads it back. Several rows
        // share one handler, so it has no other way to know which group was meant.
        if (MessagePanel* dialog =
                showConfirm(dialogParent(), skinColour(8), dialogSize, "whetherDelGroup", "cancel", "delete", this,
                            [this](MessagePanel* pressed, int tag) { onConfirmDelete(pressed, tag); }))
            dialog->setUserText(name);
        break;
    case kRenameTag:
        // The input panel ends up with two names: the old one in its user text and the one being
        // typed in its text. onRenameEntered needs both.
        if (InputPanel* input =
                showInputPanel(dialogParent(), dialogSize, "renameGroup", kMaxGroupName,
                               [this](InputPanel* confirmed) { onRenameEntered(confirmed); },
                               &FavoriteGroupEditPanel::checkRename))
            input->setUserText(name);
        break;
    case kPlaceTopTag:
        // No confirmation here. When the store reports false, nothing is uploaded and the rows
        // stay as they are.
        if (FavoritesData::getInstance()->placeGroupFirst(name)) {
            FavoritesData::getInstance()->uploadFavoritesByType(FavoritesData::KindGroupNames);
            rebuildRows();
        }
        break;
    default: break;
    }
}

void FavoriteGroupEditPanel::onConfirmDelete(MessagePanel* dialog, int tag)
{
    if (dialog == nullptr || tag != MessagePanel::kRightTag)
        return;
    FavoritesData::getInstance()->removeGroup(dialog->getUserText(), false, true);
    rebuildRows();
}

// Sees just the typed name and, being static, no panel state, so it cannot tell the group's own
// name from another group's. Unlike FavoriteGroupPanel::checkGroupName it also compares with the
// symbol store's favourites name.
bool FavoriteGroupEditPanel::checkRename(const std::string& name)
{
    if (name.empty()) {
        showTip("inputErr");
        return false;
    }
    if (name == StockData::getInstance()->getFavoriteTypeName() ||
        FavoritesData::getInstance()->groupOrTypeExists(name)) {
        showTip("GroupExist");
        return false;
    }
    return true;
}

void FavoriteGroupEditPanel::onRenameEntered(InputPanel* input)
{
    if (input == nullptr)
        return;
    // The old name comes first, then the new one; swapping them would ask the store for a group
    // that is not there yet.
    FavoritesData::getInstance()->renameGroup(input->getUserText(), input->getText());
    rebuildRows();
}

// The kind of change makes no difference. A hidden panel skips the work, since show builds the
// rows again.
void FavoriteGroupEditPanel::onFavoritesChanged(int)
{
    if (isVisible())
        rebuildRows();
}

// ---- size and skin

void FavoriteGroupEditPanel::setPanelSize(float width, float height)
{
    FavoriteBasePanel::setPanelSize(width, height);
    // Covers calls that come before initPopup has made the list.
    if (m_list == nullptr)
        return;
    for (size_t i = 0; i < m_headers.size(); ++i)
        m_headers[i]->setPosition(width * kHeaderX[i], scaled(kBandHeight / 2));
    m_list->setViewSize(Size(width, height - 2 * scaled(kBandHeight)));
    m_list->setItemSize(Size(width, scaled(kRowHeight)));
    // The same size as in addRow; the two have to agree, or rows would change shape at the first
    // resize.
    const Size rowSize(width - scaled(20), scaled(kRowHeight));
    for (ScrollViewItem* row : m_list->getItems()) {
        row->setContentSize(rowSize);
        row->setPositionX(width / 2);
        // The frame image is set again because it is given a size of its own, apart from the row's
        // content size.
        row->setHighlightImage("stockFrameLayout.png", rowSize);
        placeButtons(row);
    }
    m_list->relayout(false);
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
}

void FavoriteGroupEditPanel::applySkin()
{
    FavoriteBasePanel::applySkin();
    for (LangLabelTTF* header : m_headers)
        header->setColor(skinColour(5));
    if (m_list == nullptr)
        return;
    for (ScrollViewItem* row : m_list->getItems()) {
        row->setColor(skinColour(7));
        if (Node* label = row->getChildByName("name"))
            label->setColor(skinColour(5));
        for (int i = 0; i < 3; ++i) {
            // The cast gives null for a child that is absent, so a row that lacks a button is
            // still recoloured.
            if (auto* button = dynamic_cast<PanelButton*>(row->getChildByName("btn_" + std::to_string(i)))) {
                button->setNormalImageColor(skinColour(5));
                button->setSelectedImageColor(skinColour(10));
            }
        }
    }
}
