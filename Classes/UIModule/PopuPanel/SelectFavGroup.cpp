/*
 * Lets the user choose which favourites lists hold one symbol. The list has one row per favourites
 * group, after a first row that stands for the favourites as a whole. A ring's tag holds the
 * choice while the popup is open; ring clicks change only that tag, and confirming passes the
 * state of every row to FavoritesData. Making a group is the exception: it goes to the store at
 * once, after which the rows are rebuilt with the pending choices carried over. Row names link the
 * two sides, so they have to be unique.
 */
#include "Classes/UIModule/PopuPanel/SelectFavGroup.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/InputPanel.h"
#include "Classes/UIModule/GeneralModule/InputPopupButtons.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <map>
#include <vector>

using namespace engine;

namespace {

constexpr float kWidth = 320;
constexpr float kHeight = 420;
constexpr float kTitleHeight = 30;
constexpr float kRowHeight = 36;
constexpr float kFontSize = 14;
constexpr int kNewGroupZ = 2;
constexpr int kCaptionZ = 3;
const char* const kHoverSound = "res/audio/mouseHover.mp3";
const char* const kTicked = "ring_sel.png";
const char* const kUnticked = "ring_nor.png";

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

void showTip(const char* key)
{
    // Without a notice manager the tip is dropped and the caller carries on.
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, SelectFavGroup::kTipSeconds);
}

PanelButton* ringOf(ScrollViewItem* row)
{
    // Relies on the child name given in addGroupRow. The result is null for a row whose ring could
    // not be made, so callers check it.
    return dynamic_cast<PanelButton*>(row->getChildByName("select"));
}

void setTicked(PanelButton* ring, bool ticked)
{
    // The tag is the state that the other methods read; the images only show it. Both images
    // change together, so that the ring looks the same in its normal and selected states.
    ring->setTag(ticked ? 1 : 0);
    ring->setNormalImage(ticked ? kTicked : kUnticked);
    ring->setSelectedImage(ticked ? kTicked : kUnticked);
}

}  // namespace

SelectFavGroup* SelectFavGroup::create(StockInfo* symbol)
{
    auto* picker = new SelectFavGroup();
    return autoreleasedIf(picker, picker->initWithSymbol(symbol));
}

SelectFavGroup::SelectFavGroup()
{
    setCloseOnOutside(true);
}

bool SelectFavGroup::initWithSymbol(StockInfo* symbol)
{
    const Size size(scaled(kWidth), scaled(kHeight));
    // A null symbol is refused here, which is why the later methods use m_symbol unchecked. It is
    // kept as a plain pointer, so the object has to outlive the picker's use of it.
    if (symbol == nullptr || !initPanel(skin()[7], size, true))
        return false;
    m_symbol = symbol;
    std::vector<std::string> typeNames;
    FavoritesData::getTypeNames(typeNames);
    // The first type name labels the row for the favourites as a whole; with no type names it
    // stays empty.
    if (!typeNames.empty())
        m_allFavoritesName = typeNames.front();

    addTitle(Size(size.width, scaled(kTitleHeight)), "addFavToGroup", true, scaled(kFontSize));
    // With the cancel tag, the close button takes the same path through onBottomButton as
    // "cancel": it hides the popup and stores nothing.
    if (addCloseButton([this](PanelButton* button) { onBottomButton(button); }, kCancelTag) == nullptr)
        return false;
    setSwallowMode(kSwallowAll);
    setMaskShown(true);
    setAutoClose(false);
    setDraggable(true);
    if (!addBottomButton(kCancelTag, "cancel") || !addBottomButton(kOkTag, "ok") || !addNewGroupButton())
        return false;

    // Of the 420 points of height, 30 go to the title, 35 to the strip of the new group button and
    // 50 to the bottom buttons, which leaves 305 for the list. The same 50 is its position above
    // the bottom.
    m_groupList = MyScrollView::create(
        Size(size.width, size.height - scaled(35) - scaled(50) - scaled(kTitleHeight)), unsigned(scaled(kRowHeight)));
    if (m_groupList == nullptr)
        return false;
    m_groupList->setDirection(MyScrollView::Direction::VERTICAL);
    m_groupList->setItemSize(Size(size.width, scaled(kRowHeight)));
    m_groupList->createScrollBar("slider.png", Size(4, scaled(35)));
    m_groupList->setTouchEnabled(true);
    m_groupList->setMouseEnabled(true);
    m_groupList->setVisible(true);
    m_groupList->setAnchorPoint(Vec2(0, 0));
    m_groupList->setItemGap(int(scaled(5)));
    m_groupList->setPosition(0, scaled(50));
    addChild(m_groupList);
    // Needs the symbol, the first row's name and the list itself, all set above.
    rebuildGroupList();
    return true;
}

bool SelectFavGroup::addBottomButton(int tag, const std::string& captionKey)
{
    const float w = getContentSize().width;
    const bool ok = tag == kOkTag;
    LangLabelTTF* caption = nullptr;
    // At scale 1 each button is (320 - 50) / 2 = 135 wide. Anchored at their outer edges, 20 from
    // the sides, they cover 20 to 155 and 165 to 300, with a gap of 10.
    PanelButton* button = InputPopupButtons::createSized(
        this, tag, Vec2(), Size((w - scaled(50)) / 2, scaled(36)), captionKey,
        [this](PanelButton* sender) { onBottomButton(sender); }, &caption);
    if (button == nullptr)
        return false;
    button->setImageColor(ok ? skin()[4] : skin()[14]);
    button->setAnchorPoint(Vec2(ok ? 1.0f : 0.0f, 0.5f));
    button->setPosition(ok ? w - scaled(20) : scaled(20), scaled(25));
    button->reorderChild(caption, kCaptionZ);
    caption->setColor(ok ? Color3B::WHITE : skin()[5]);
    return true;
}

bool SelectFavGroup::addNewGroupButton()
{
    // The button is 25 points high and hangs from height 385, so it ends at 360, 5 above the top
    // of the list at 355.
    const Size size(scaled(80), scaled(35) - scaled(10));
    m_newGroupButton = PanelButton::createColorFrame(skin()[7], skin()[7], size);
    if (m_newGroupButton == nullptr)
        return false;
    m_newGroupButton->setAnchorPoint(Vec2(0, 1));
    m_newGroupButton->setPosition(scaled(20), getContentSize().height - scaled(35));
    m_newGroupButton->clickCallback = [this](PanelButton* button) { onNewGroup(button); };
    m_newGroupButton->hoverCallback = [this](PanelButton* button) { onNewGroupHover(button); };
    addChild(m_newGroupButton, kNewGroupZ);
    addChildButton(m_newGroupButton);

    Sprite* icon = Sprite::createWithSpriteFrameName("add.png");
    LangLabelTTF* name = LangLabelTTF::create("NewGroup", Quorvan::MainFontFile, scaled(kFontSize));
    if (icon == nullptr || name == nullptr)
        return false;
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setScale(0.8f);
    icon->setPosition(0, size.height / 2);
    icon->setColor(skin()[5]);
    // onNewGroupHover finds the icon and the caption by these child names.
    m_newGroupButton->addChild(icon, 1, "icon");
    name->setAnchorPoint(Vec2(0, 0.5f));
    name->setPosition(scaled(20), size.height / 2);
    name->setColor(skin()[5]);
    m_newGroupButton->addChild(name, 1, "name");
    return true;
}

// ---- the list

void SelectFavGroup::rebuildGroupList()
{
    // Rings the user changed and did not apply yet stay as they are.
    std::map<std::string, bool> shown;
    // Reads the rings before the list is refreshed and filled with new rows. The state of each
    // ring is noted, whether the user changed it or not.
    for (ScrollViewItem* row : m_groupList->getItems()) {
        if (PanelButton* ring = ringOf(row))
            shown[row->getText()] = ring->getTag() == 1;
    }
    m_groupList->refreshView();

    FavoritesData* favorites = FavoritesData::getInstance();
    std::vector<std::pair<std::string, bool>> rows;
    // This row has to come first: onBottomButton treats index 0 as the favourites as a whole and
    // the other rows as groups.
    rows.emplace_back(m_allFavoritesName, favorites->isFavorite(m_symbol));
    for (const std::string& group : favorites->getGroupNames())
        rows.emplace_back(group, favorites->isInGroup(group, m_symbol));
    for (const auto& [name, stored] : rows) {
        auto kept = shown.find(name);
        // A noted state wins over the stored one. If the user ticked "A" without confirming and
        // then made group "B", "A" stays ticked although the store says no, while "B" has no noted
        // state and takes the stored one.
        addGroupRow(name, kept != shown.end() ? kept->second : stored);
    }
    m_groupList->relayout(false);
    m_groupList->setContentOffset(Vec2(0, m_groupList->minContainerOffset().y), false);
}

ScrollViewItem* SelectFavGroup::addGroupRow(const std::string& name, bool ticked)
{
    const float w = getContentSize().width;
    const float h = scaled(kRowHeight);
    ScrollViewItem* row = ScrollViewItem::create(Size(w, h));
    if (row == nullptr)
        return nullptr;
    row->setAnchorPoint(Vec2(0.5f, 1));
    row->setPosition(w / 2, 0);
    row->setColor(skin()[7]);
    row->setHoverHighlight(false);
    // The plain name, not the caption with the count shown below. It is the key for carrying over
    // ring states and the group name handed to the store.
    row->setText(name);

    if (PanelButton* ring = PanelButton::create(kUnticked, kUnticked)) {
        setTicked(ring, ticked);
        ring->setAnchorPoint(Vec2(0, 0.5f));
        ring->setPosition(scaled(15), h / 2);
        ring->setImageColor(skin()[4]);
        ring->setHitArea(m_groupList);
        ring->clickCallback = [this](PanelButton* button) { onRingButton(button); };
        row->addChild(ring, 1, "select");
    }
    char text[256];
    // A caption "Tech" with 3 symbols reads "Tech(3)". snprintf cuts the text to 255 bytes and a
    // terminator if it is longer.
    std::snprintf(text, sizeof text, "%s(%d)", FavoritesData::listCaption(name).c_str(),
                  int(FavoritesData::getInstance()->getStockCount(name)));
    if (Label* label = Label::create(text, Quorvan::MainFontFile, scaled(kFontSize))) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(scaled(50), h / 2);
        label->setColor(skin()[5]);
        row->addChild(label, 1, "name");
    }
    if (Sprite* line = Sprite::create()) {
        line->setTextureRect(Rect(0, 0, w - scaled(30), scaled(1)));
        line->setAnchorPoint(Vec2(0, 0));
        line->setPosition(scaled(15), 0);
        line->setColor(skin()[11]);
        row->addChild(line, 1, "line");
    }
    m_groupList->addItem(row);
    return row;
}

void SelectFavGroup::onRingButton(PanelButton* ring)
{
    if (ring != nullptr)
        setTicked(ring, ring->getTag() == 0);
}

// ---- the buttons

void SelectFavGroup::onBottomButton(PanelButton* button)
{
    // Serves "ok", "cancel" and the close button. Only the "ok" tag writes to the store; each
    // non-null button ends by hiding the popup.
    playEffectIfEnabled(kHoverSound);
    if (button == nullptr)
        return;
    if (button->getTag() == kOkTag) {
        FavoritesData* favorites = FavoritesData::getInstance();
        std::vector<std::string> added;
        std::vector<std::string> removed;
        const std::vector<ScrollViewItem*>& rows = m_groupList->getItems();
        // Unchanged rows are passed on as well, since nothing records which rings were touched. A
        // row without a ring counts as unticked.
        for (size_t i = 0; i < rows.size(); ++i) {
            PanelButton* ring = ringOf(rows[i]);
            const bool ticked = ring != nullptr && ring->getTag() == 1;
            if (i == 0 && ticked)
                favorites->addFavorites(m_symbol, false);
            else if (i == 0)
                favorites->removeFavorites(m_symbol, false, false);
            else
                (ticked ? added : removed).push_back(rows[i]->getText());
        }
        // Group names were collected in the loop, so the store gets one call for all additions and
        // one for all removals.
        favorites->addToGroups(added, m_symbol);
        favorites->removeFromGroups(removed, m_symbol);
    }
    hidePanel();
}

void SelectFavGroup::onNewGroup(PanelButton* /*button*/)
{
    playEffectIfEnabled(kHoverSound);
    // The limit is tested before the name is asked for, so the user does not type a name that
    // would then be refused for lack of room.
    if (FavoritesData::getInstance()->getGroupNames().size() >= FavoritesData::kMaxGroups) {
        showTip("limitGroupTip");
        return;
    }
    InputPanel* input = InputPanel::create(Size(scaled(300), scaled(200)), "NewGroup", kMaxNameLength,
                                           [this](InputPanel* confirmed) {
                                               const std::string name = confirmed->getText();
                                               // The check runs first, so newGroup is not called
                                               // with an empty or taken name. When either refuses,
                                               // the list stays as it was.
                                               if (isNameAccepted(name) && FavoritesData::getInstance()->newGroup(name))
                                                   rebuildGroupList();
                                           });
    if (input == nullptr)
        return;
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    input->centerInWindow(int(window.width), int(window.height));
    // The input goes to the popup layer, or else beside the picker at the same z order. With
    // neither available the method returns before hiding the picker, which therefore stays usable.
    if (WidgetPopupLayer* layer = WidgetNeighbours::popupLayer())
        layer->hostPopup(input);
    else if (getParent() != nullptr)
        getParent()->addChild(input, getLocalZOrder());
    else
        return;
    // The picker waits out of sight while the name is typed.
    input->setOpener(this);
    // Undoes the setVisible(false) below once the input closes; without it the picker would stay
    // out of sight.
    input->setCloseCallback([this] { setVisible(true); });
    input->showPanel();
    setVisible(false);
}

bool SelectFavGroup::isNameAccepted(const std::string& name)
{
    if (name.empty()) {
        showTip("inputErr");
        return false;
    }
    // Type names count as taken too: the first row bears one, and a group of the same name would
    // share its entry when rebuildGroupList carries over the ring states.
    if (FavoritesData::getInstance()->groupOrTypeExists(name)) {
        showTip("GroupExist");
        return false;
    }
    return true;
}

void SelectFavGroup::onNewGroupHover(PanelButton* button)
{
    if (button == nullptr)
        return;
    const Color3B& colour = button->isHovered() ? skin()[10] : skin()[5];
    for (const char* child : {"name", "icon"}) {
        if (Node* node = button->getChildByName(child))
            node->setColor(colour);
    }
}

void SelectFavGroup::hidePanel()
{
    // The removal is left to a delayed action because a click on one of the picker's own buttons
    // can lead here. The button's callback can return before the picker, its owner, leaves the
    // parent.
    PopuPanelBase::hidePanel();
    runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create()));
}
