/*
 * Runs the drop-down in which the user picks a list or group. Its rows are the type names from
 * FavoritesData followed by the group names, with a ring on the current one; a click stores the
 * name, hides the panel and passes the name to the callback given to show. The bottom buttons
 * create a group through an input dialog or open the owner's group editor. The owner's dim layer
 * follows this panel: show turns it on and hidePanel turns it off. A change listener rebuilds the
 * rows while the panel is visible.
 */
#include "Classes/UIModule/Favorite/FavoriteGroupPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/Favorite/FavoritePanel.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/InputPanel.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace FavoriteWidgets;

namespace {

constexpr float kRowHeight = 40;

}  // namespace

FavoriteGroupPanel* FavoriteGroupPanel::create(FavoritePanel* owner, const Size& size)
{
    auto* panel = new FavoriteGroupPanel();
    return autoreleasedIf(panel, panel->init(owner, size));
}

// Unlike FavoriteBasePanel, this does not switch auto-close off, which is why onButtonClicked has
// to hide the panel before it opens the input dialog.
FavoriteGroupPanel::FavoriteGroupPanel()
{
    setMaskShown(false);
    setCloseOnOutside(false);
}

// Drops the listener that captured this; an id of -1 means that init never got as far as adding
// it.
FavoriteGroupPanel::~FavoriteGroupPanel()
{
    if (m_listenerId >= 0)
        FavoritesData::getInstance()->removeChangeListener(m_listenerId);
}

bool FavoriteGroupPanel::init(FavoritePanel* owner, const Size& size)
{
    if (!initPanel(skinColour(8), size, false))
        return false;
    m_owner = owner;
    const float band = scaled(kBandHeight);
    m_list = MyScrollView::create(Size(size.width, size.height - band), unsigned(scaled(kRowHeight)));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setItemSize(Size(size.width, scaled(kRowHeight)));
    m_list->createScrollBar("slider.png", Size(scaled(4), scaled(35)));
    m_list->setScrollBarWanted(true);
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    m_list->setAnchorPoint(Vec2(0, 0));
    m_list->setPosition(0, band);
    m_list->setItemGap(int(scaled(5)));
    addChild(m_list);

    // setWidth addresses these by index: 0 is the line above the buttons, 1 the one at the bottom
    // edge and 2 the upright one between the buttons. The first two are anchored at the top left,
    // so they hang down from their y.
    for (int i = 0; i < 3; ++i) {
        Sprite* line = plainSprite(i < 2 ? Size(size.width, scaled(1)) : Size(scaled(1), band), 11);
        if (line == nullptr)
            return false;
        line->setAnchorPoint(i < 2 ? Vec2(0, 1) : Vec2(0.5f, 0.5f));
        addChild(line, 100);
        m_separators.push_back(line);
    }
    const auto click = [this](PanelButton* button) { onButtonClicked(button); };
    const Size buttonSize(size.width / 2, band);
    m_newGroupButton = bottomButton(buttonSize, kNewGroupTag, "NewGroup", click);
    m_editButton = bottomButton(buttonSize, kEditTag, "editGroup", click);
    if (m_newGroupButton == nullptr || m_editButton == nullptr)
        return false;
    for (PanelButton* button : {m_newGroupButton, m_editButton}) {
        addChild(button, 2);
        addChildButton(button);
    }
    applySkin();
    // setWidth uses the list, the three separators and both buttons without null checks, so it
    // cannot run before this point.
    setWidth(size.width);
    // Added last, after the steps that can fail, so a failed init registers nothing.
    m_listenerId = FavoritesData::getInstance()->addChangeListener([this](int kind) { onFavoritesChanged(kind); });
    return true;
}

void FavoriteGroupPanel::show(const std::string& currentName, const SelectCallback& callback)
{
    m_callback = callback;
    // Has to be set before rebuildRows, which looks for this name to place the ring.
    m_currentName = currentName;
    showPanel();
    m_list->setVisible(true);
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    rebuildRows();
    if (m_owner != nullptr)
        m_owner->setDimVisible(true);
}

void FavoriteGroupPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_list->refreshView();
    m_list->setVisible(false);
    m_list->setTouchEnabled(false);
    m_list->setMouseEnabled(false);
    if (m_owner != nullptr)
        m_owner->setDimVisible(false);
}

// ---- rows

void FavoriteGroupPanel::rebuildRows()
{
    m_list->refreshView();
    std::vector<std::string> names;
    FavoritesData::getTypeNames(names);
    const std::vector<std::string>& groups = FavoritesData::getInstance()->getGroupNames();
    // Types come before groups, and that order also decides which row stands in when the current
    // one is missing.
    names.insert(names.end(), groups.begin(), groups.end());
    ScrollViewItem* marked = nullptr;
    for (const std::string& name : names) {
        ScrollViewItem* row = addRow(name);
        // The first match wins, so if a group shared its name with a type, the type's row would
        // get the ring.
        if (row != nullptr && marked == nullptr && name == m_currentName)
            marked = row;
    }
    // A list that went (a deleted group): the first list stands in for it.
    if (marked == nullptr && !m_list->getItems().empty()) {
        // With rows T1, T2, G1 and a current name G2 that was deleted, no row matches, so T1 is
        // marked and becomes the current name. The callback is not run for this. With no rows at
        // all, the old name stays and nothing is marked.
        marked = m_list->getItems().front();
        m_currentName = marked->getText();
    }
    if (marked != nullptr) {
        // Without the image the row simply has no mark. The child name "icon" is what applySkin
        // uses to find the ring again.
        if (Sprite* ring = Sprite::createWithSpriteFrameName("ring_sel.png")) {
            ring->setColor(skinColour(kMarkSlot));
            ring->setPosition(scaled(20), marked->getContentSize().height / 2);
            marked->addChild(ring, 3, "icon");
        }
    }
    m_list->relayout(false);
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
}

ScrollViewItem* FavoriteGroupPanel::addRow(const std::string& name)
{
    const float w = getContentSize().width;
    // The row's text is the bare name, which is what a click reports, while the label shows
    // countedName. Reading the label instead would hand the count to the callback.
    ScrollViewItem* row = framedRow(Size(w - scaled(20), scaled(kRowHeight)), name, 14);
    if (row == nullptr)
        return nullptr;
    row->setOpacity(0);
    row->setClickCallback([this](ScrollViewItem* clicked) { onRowClicked(clicked); });
    // A row without a label can still be clicked; placeRow and applySkin test for the label before
    // they use it.
    if (Label* label = Label::create(countedName(name), Quorvan::MainFontFile, scaled(kFontSize))) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setColor(skinColour(5));
        row->addChild(label, 2, "name");
    }
    placeRow(row);
    m_list->addItem(row);
    return row;
}

// Used for new rows and by setWidth for existing ones, so both get the same geometry. At panel
// width 400, if scaled() returned its argument, a row is 380 wide, stands at x 200 and has its
// label at 190.
void FavoriteGroupPanel::placeRow(ScrollViewItem* row)
{
    const float w = getContentSize().width;
    const Size size(w - scaled(20), scaled(kRowHeight));
    row->setContentSize(size);
    row->setPositionX(w / 2);
    row->setHighlightImage("stockFrameLayout.png", size);
    if (Node* label = row->getChildByName("name"))
        label->setPosition(size.width / 2, size.height / 2);
}

void FavoriteGroupPanel::onRowClicked(ScrollViewItem* row)
{
    if (row == nullptr)
        return;
    // The name is stored before the hide, because hidePanel refreshes the list and the row may not
    // outlive that.
    m_currentName = row->getText();
    hideAndNotify();
}

// The panel is down and the dim is off before the callback runs, so the callback may open
// something else or show this panel again.
void FavoriteGroupPanel::hideAndNotify()
{
    hidePanel();
    if (m_callback)
        m_callback(m_currentName);
}

// ---- buttons

void FavoriteGroupPanel::onButtonClicked(PanelButton* button)
{
    playEffectIfEnabled(kHoverSound);
    if (button == nullptr)
        return;
    // A tag other than kNewGroupTag opens the editor. The editor is shown first and this panel
    // hides afterwards, so the dim is switched off after showGroupEditPanel has run.
    if (button->getTag() != kNewGroupTag) {
        if (m_owner != nullptr)
            m_owner->showGroupEditPanel();
        hidePanel();
        return;
    }
    // A count equal to the limit is already full: with a limit of 10, nine groups pass and ten are
    // refused. On refusal the drop-down stays open.
    if (FavoritesData::getInstance()->getGroupNames().size() >= FavoritesData::kMaxGroups) {
        showTip("limitGroupTip");
        return;
    }
    // The drop-down closes first: as the front auto-close popup it would
    // take the dialog's presses for presses outside it.
    hidePanel();
    // The dialog is attached to dialogParent(), because this panel has just been hidden.
    // checkGroupName vets the typed name, and onNewGroupEntered receives the confirmed one.
    showInputPanel(dialogParent(), Size(scaled(300), scaled(200)), "NewGroup", kMaxGroupName,
                   [this](InputPanel* input) { onNewGroupEntered(input); }, &FavoriteGroupPanel::checkGroupName);
}

// The empty name is refused first, with its own notice, before the store is asked. Names of types
// count as taken, not just names of groups.
bool FavoriteGroupPanel::checkGroupName(const std::string& name)
{
    if (name.empty()) {
        showTip("inputErr");
        return false;
    }
    if (FavoritesData::getInstance()->groupOrTypeExists(name)) {
        showTip("GroupExist");
        return false;
    }
    return true;
}

void FavoriteGroupPanel::onNewGroupEntered(InputPanel* input)
{
    // When the store refuses the group, neither the rows nor the owner's tabs change.
    if (input == nullptr || !FavoritesData::getInstance()->newGroup(input->getText()))
        return;
    rebuildRows();
    if (m_owner != nullptr) {
        // The tabs are rebuilt before the scroll so that the end includes the new group.
        // m_currentName is left alone, so creating a group does not select it.
        m_owner->rebuildTabs();
        m_owner->scrollTabsToEnd();
    }
}

// Rebuilds whatever the kind of change; a hidden panel waits for show, which fills the list
// itself.
void FavoriteGroupPanel::onFavoritesChanged(int)
{
    if (isVisible())
        rebuildRows();
}

// ---- size and skin

void FavoriteGroupPanel::setWidth(float width)
{
    // Only the width changes, so the present height is read before setContentSize and put back
    // with it.
    const float height = getContentSize().height;
    const float band = scaled(kBandHeight);
    setContentSize(Size(width, height));
    m_list->setViewSize(Size(width, height - band));
    m_list->setItemSize(Size(width, scaled(kRowHeight)));
    for (ScrollViewItem* row : m_list->getItems())
        placeRow(row);
    // Relayout has to follow the new row sizes and precede the offset, which depends on the
    // laid-out content. The scroll position is not kept.
    m_list->relayout(false);
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
    m_separators[0]->setTextureRect(Rect(0, 0, width, scaled(1)));
    m_separators[0]->setPosition(0, band);
    m_separators[1]->setTextureRect(Rect(0, 0, width, scaled(1)));
    m_separators[1]->setPosition(0, 0);
    // Just moved, not resized: its size is one point by the band height, and neither depends on
    // the width.
    m_separators[2]->setPosition(width / 2, band / 2);
    const Size buttonSize(width / 2, band);
    m_newGroupButton->setPosition(width * 0.25f, band / 2);
    m_editButton->setPosition(width * 0.75f, band / 2);
    centreCaption(m_newGroupButton, buttonSize);
    centreCaption(m_editButton, buttonSize);
}

void FavoriteGroupPanel::applySkin()
{
    PopuPanelBase::applySkin();
    tintBackground(skinColour(7));
    if (m_list != nullptr) {
        // Every row, the last one too, keeps its frame in the new colours.
        for (ScrollViewItem* row : m_list->getItems()) {
            if (Node* label = row->getChildByName("name"))
                label->setColor(skinColour(5));
            if (Sprite* frame = row->getHighlightNode())
                frame->setColor(skinColour(14));
            // Only the marked row has a ring, so a null here is the normal case for the others.
            if (Node* ring = row->getChildByName("icon"))
                ring->setColor(skinColour(kMarkSlot));
        }
    }
    for (Sprite* line : m_separators)
        line->setColor(skinColour(11));
    for (PanelButton* button : {m_newGroupButton, m_editButton})
        skinBottomButton(button);
}
