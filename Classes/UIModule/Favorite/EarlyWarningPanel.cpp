/*
 * Builds the price-alert popup and turns its button presses into chooser, chart or server
 * requests. The rows mirror the alerts in FavoritesData: fillList makes them from the store, while
 * updateWarnRow and removeWarnRow change one at a time by warn id. Panel buttons and row action
 * bars both end in menuCallback, which picks the action by tag. Row actions work on m_selectedRow,
 * which onRowClicked sets, and look its alert up in the store again each time. Deletions pass
 * through a confirmation dialog and only send a request, so no row is removed on that path here.
 */
#include "Classes/UIModule/Favorite/EarlyWarningPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/WarnMessages.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/Favorite/AddEarlyWarnPanel.h"
#include "Classes/UIModule/Favorite/EarlyWarScrollView.h"
#include "Classes/UIModule/Favorite/FavoriteWidgets.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldScene.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;
using namespace FavoriteWidgets;

namespace {

constexpr float kLabelSize = 14;
// The dialogs are children of the running scene, not of this panel, so they need a high order
// there.
constexpr int kConfirmZOrder = 9999;

Size windowSize() { return Director::getInstance()->getWinSizeForView(nullptr); }

}  // namespace

EarlyWarningPanel* EarlyWarningPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new EarlyWarningPanel();
    return autoreleasedIf(panel, panel->init(colour, size));
}

bool EarlyWarningPanel::init(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, true))
        return false;
    setAutoClose(true);
    setDraggable(true);
    setSwallowMode(kSwallowAll);
    PanelButton* close = addCloseButton([this](PanelButton* button) { menuCallback(button); }, kCloseTag);
    if (close == nullptr)
        return false;
    addChildButton(close);
    addTitle(Size(size.width, scaled(30)), "earlyWarningList", false, scaled(kLabelSize));
    if (!buildButtons() || !buildHeader())
        return false;

    // The list is made last. applySkin takes a non-null m_list as the sign that the header,
    // separator and buttons exist too, so creating it earlier would break that test.
    m_list = EarlyWarScrollView::create(size, unsigned(scaled(kRowHeight)));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setAnchorPoint(Vec2(0, 0));
    // The 70 units below the list hold the two buttons and the separator. Together with
    // kViewHeight this puts the list's top at 470, where buildHeader places the header bar, so
    // these numbers must change together.
    m_list->setPosition(0, scaled(70));
    m_list->setViewSize(Size(size.width, scaled(kViewHeight)));
    m_list->createScrollBar("slider.png", Size(scaled(4), scaled(35)));
    // Action bar buttons share the panel's handler. This works because the list's tags (2, 3 and
    // 4) differ from the panel's own (0, 1 and 99).
    m_list->setRowMenuCallback([this](PanelButton* button) { menuCallback(button); });
    addChild(m_list, 1);
    applySkin();
    return true;
}

bool EarlyWarningPanel::buildButtons()
{
    const float w = getContentSize().width;
    // The 50 units are two outer margins of 20 and a gap of 10. At scale 1 and a width of 350 each
    // button is 150 wide: delete-all spans 20 to 170 and add spans 180 to 330.
    const Size size((w - scaled(50)) * 0.5f, scaled(36));
    // Makes one button with a centred caption and registers it both as a child and as a child
    // button, since showPanel and hidePanel switch touch through getChildButtons. The caption is
    // handed back through the reference so that the caller can keep it for recolouring.
    const auto make = [&](int tag, const char* key, const Vec2& anchor, float x, LangLabelTTF*& label) {
        PanelButton* button = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", size);
        label = LangLabelTTF::createFull(key, Quorvan::MainFontFile, scaled(kLabelSize),
                                         Size(scaled(84), scaled(20)), TextHAlignment::CENTER,
                                         TextVAlignment::CENTER);
        if (button == nullptr || label == nullptr)
            return static_cast<PanelButton*>(nullptr);
        // A translated caption longer than the 84 by 20 box is shrunk to fit.
        label->setOverflow(Label::Overflow::SHRINK);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(size.width / 2, size.height / 2);
        label->setColor(skinColour(5));
        button->addChild(label, 10, "name");
        button->setTag(tag);
        button->setAnchorPoint(anchor);
        button->setPosition(x, scaled(20));
        button->clickCallback = [this](PanelButton* pressed) { menuCallback(pressed); };
        addChild(button);
        addChildButton(button);
        return button;
    };
    LangLabelTTF* addLabel = nullptr;
    m_addButton = make(kAddTag, "earlyAdd", Vec2(0, 0), w * 0.5f + scaled(5), addLabel);
    m_deleteAllButton = make(kDeleteAllTag, "deleteAll", Vec2(1, 0), w * 0.5f - scaled(5), m_deleteAllLabel);
    if (m_addButton == nullptr || m_deleteAllButton == nullptr)
        return false;
    m_addButton->setImageColor(skinColour(4));

    m_separator = plainSprite(Size(w - scaled(10), scaled(1)), 11);
    if (m_separator == nullptr)
        return false;
    // Anchored by its top edge at 69, the one-unit line lies just under the list, which starts at
    // 70.
    m_separator->setAnchorPoint(Vec2(0, 1));
    m_separator->setPosition(scaled(5), scaled(69));
    addChild(m_separator, 10);
    return true;
}

bool EarlyWarningPanel::buildHeader()
{
    const float w = getContentSize().width;
    m_headerBar = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (m_headerBar == nullptr)
        return false;
    m_headerBar->setContentSize(Size(w, scaled(40)));
    m_headerBar->setAnchorPoint(Vec2(0, 0));
    m_headerBar->setPosition(0, scaled(470));
    addChild(m_headerBar);
    // Each caption is anchored on the side it lines up with: the first by its left edge, the
    // second by its middle, the third by its right edge. Translations of any length thus keep the
    // 20 unit margins.
    const struct {
        const char* key;
        float anchorX;
        float x;
    } columns[] = {{"earlyWarnCode", 0, scaled(20)}, {"warnningTime8", 0.5f, w * 0.5f}, {"earlyWarnState", 1, w - scaled(20)}};
    for (const auto& column : columns) {
        LangLabelTTF* label = LangLabelTTF::create(column.key, Quorvan::MainFontFile, scaled(kLabelSize));
        if (label == nullptr)
            return false;
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setAnchorPoint(Vec2(column.anchorX, 0.5f));
        label->setPosition(column.x, scaled(20));
        m_headerBar->addChild(label);
        m_headerLabels.push_back(label);
    }
    return true;
}

// ---- showing

void EarlyWarningPanel::showPanel()
{
    PopuPanelBase::showPanel();
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    // Rows are built only when m_rebuild is set, which is so at the start and after resetList.
    // Other shows keep the rows, their open state and the selection.
    if (m_rebuild) {
        m_rebuild = false;
        fillList();
    }
    for (EventBaseNode* button : getChildButtons())
        button->setTouchEnabled(true);
    const Size window = windowSize();
    setPositionInWindow(Vec2(window.width * 0.5f, window.height * 0.5f + getContentSize().height * 0.5f));
}

void EarlyWarningPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    m_list->setTouchEnabled(false);
    m_list->setMouseEnabled(false);
    for (EventBaseNode* button : getChildButtons())
        button->setTouchEnabled(false);
    // Closing hands input back to the scene, if there is one.
    if (WorldScene::exists())
        WorldScene::getInstance()->setSceneInputEnabled(true);
}

// ---- rows

void EarlyWarningPanel::fillList()
{
    // Clearing first also drops rows that updateWarnRow added while a rebuild was pending, which
    // would otherwise appear twice.
    clearList();
    ScrollViewItem* last = nullptr;
    for (const WarnInfo& alert : FavoritesData::getInstance()->getWarnings()) {
        if (ScrollViewItem* row = m_list->createRow([this](ScrollViewItem* pressed) { onRowClicked(pressed); }, alert))
            last = row;
    }
    // The last row opens, also when alerts of unknown symbols follow it.
    if (last != nullptr)
        onRowClicked(last);
    // Runs after the last row has opened, so that the content height already includes its action
    // bar.
    relayoutList();
}

void EarlyWarningPanel::relayoutList()
{
    // The rows are laid out first because the offset below is worked out from the container's new
    // height.
    m_list->relayoutRows();
    const float contentHeight = m_list->getContainer()->getContentSize().height;
    // The offset is that of the container's lower edge, so 0 shows the end of the list. For few
    // rows the tops are aligned instead: a content height of 150 in a view of 400 gives an offset
    // of 250, leaving the free space below the rows.
    if (m_list->getItems().size() < kRowsShownFromTop)
        m_list->setContentOffset(Vec2(0, m_list->getViewSize().height - contentHeight), false);
    else
        m_list->setContentOffset(Vec2(0, 0), false);
}

// Toggles a row and keeps at most one open through this path. At scale 1, pressing row A takes it
// from 50 to 95 high; pressing B then returns A to 50 and opens B; pressing B again closes it. The
// open state is kept in the row's text, which isOpen reads.
void EarlyWarningPanel::onRowClicked(ScrollViewItem* row)
{
    if (row == nullptr)
        return;
    const int barHeight = int(scaled(kBarHeight));
    if (EarlyWarScrollView::isOpen(row)) {
        // Closing leaves m_selectedRow and the highlight alone, so the row stays selected until
        // another is pressed or the selection is cleared.
        row->setText(EarlyWarScrollView::kClosedMenu);
        m_list->expandRow(row, 0);
        // The tag is the number of rows when this one was made, so only rows made early in the
        // list move it to its minimum offset on closing.
        if (row->getTag() < 8)
            m_list->setContentOffset(m_list->minContainerOffset(), false);
        return;
    }
    // The earlier selection gives up its highlight and its bar before the new row takes over. It
    // may already be closed, or be this very row, which then simply opens again below.
    if (m_selectedRow != nullptr) {
        m_selectedRow->setColor(skinColour(7));
        m_selectedRow->setText(EarlyWarScrollView::kClosedMenu);
        m_list->expandRow(m_selectedRow, 0);
        m_selectedRow = nullptr;
    }
    row->setColor(skinColour(8));
    m_selectedRow = row;
    row->setText(EarlyWarScrollView::kOpenMenu);
    m_list->expandRow(row, barHeight);
}

// Brings one row in line with the store. An id that is not stored is ignored, an existing row is
// refreshed in place without moving the list, and otherwise a row is appended.
void EarlyWarningPanel::updateWarnRow(uint32_t warnId)
{
    const WarnInfo* record = FavoritesData::getInstance()->findWarning(warnId);
    if (record == nullptr)
        return;
    for (ScrollViewItem* row : m_list->getItems()) {
        if (EarlyWarScrollView::warnIdOf(row) == warnId) {
            m_list->updateRow(row, *record);
            return;
        }
    }
    ScrollViewItem* row = m_list->createRow([this](ScrollViewItem* pressed) { onRowClicked(pressed); }, *record);
    // A row that is alone in the list opens at once, as the last row does in fillList. createRow
    // gives null for an unknown symbol, and then the list is only laid out again.
    if (row != nullptr && m_list->getItems().size() == 1)
        onRowClicked(row);
    else
        relayoutList();
}

void EarlyWarningPanel::removeWarnRow(uint32_t warnId)
{
    // The alert must still be stored, so a caller has to remove the row before it removes the
    // alert; in the other order the row would stay.
    if (FavoritesData::getInstance()->findWarning(warnId) == nullptr)
        return;
    for (ScrollViewItem* row : m_list->getItems()) {
        if (EarlyWarScrollView::warnIdOf(row) == warnId) {
            m_list->removeItem(row);
            m_selectedRow = nullptr;
            // Leaving the loop here matters, because removeItem changes the list being walked.
            break;
        }
    }
    relayoutList();
}

void EarlyWarningPanel::clearList()
{
    // The pointer is dropped before the rows go, so that nothing can reach a removed row through
    // it.
    m_selectedRow = nullptr;
    m_list->refreshView();
}

void EarlyWarningPanel::resetList()
{
    // The rows go now but return only with the next showPanel; a panel on screen is not refilled
    // by this call.
    clearList();
    m_rebuild = true;
}

// ---- buttons

void EarlyWarningPanel::tip(const char* key)
{
    // Without a notice panel the tip is dropped silently.
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, kTipSeconds);
}

// The one entry point for all buttons, called with the pressed button, whose tag selects the
// action. Unknown tags only play the sound.
void EarlyWarningPanel::menuCallback(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled(kHoverSound);
    switch (button->getTag()) {
    case kAddTag: {
        // With 99 alerts the chooser still opens; with 100 the user gets the tip instead.
        if (FavoritesData::getInstance()->getWarnings().size() >= kMaxAlerts) {
            tip("overwarning");
            return;
        }
        AddStockPanel* chooser = PopupLayer::exists() ? PopupLayer::getInstance()->getAddStockPanel() : nullptr;
        if (chooser == nullptr)
            return;
        // The callback holds this panel, so the panel has to outlive the chooser's use of it.
        chooser->showWithCallback([this](StockInfo* chosen) { addCallback(chosen); });
        const Size window = windowSize();
        chooser->setPositionInWindow(
            Vec2(window.width * 0.5f, window.height * 0.5f + chooser->getContentSize().height * 0.5f));
        break;
    }
    case kDeleteAllTag:
        openDialog("deleteAllWarning", &EarlyWarningPanel::confirmDeleteAllCallback);
        break;
    case EarlyWarScrollView::kDeleteTag:
        // Tested before the dialog opens, so the user is not asked to confirm a deletion that has
        // no target.
        if (m_selectedRow == nullptr)
            tip("earlySelectOne");
        else
            openDialog("whetherDeleteWarn", &EarlyWarningPanel::confirmDeleteCallback);
        break;
    case EarlyWarScrollView::kModifyTag:
        modifySelected();
        break;
    case EarlyWarScrollView::kOpenChartTag:
        openChart();
        break;
    case kCloseTag:
        hidePanel();
        break;
    default:
        break;
    }
}

void EarlyWarningPanel::addCallback(StockInfo* stock)
{
    if (stock == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "_stock is nullptr");
        return;
    }
    if (PopupLayer::exists())
        PopupLayer::getInstance()->showAddEarlyWarnPanel(stock->fullKey);
}

// Null has two meanings here: no row is selected, which shows a tip, or the row's alert has left
// the store, which is silent. The pointer leads into the store, so it should not be kept across
// calls that may change the alerts.
const WarnInfo* EarlyWarningPanel::selectedAlert()
{
    if (m_selectedRow == nullptr) {
        tip("earlySelectOne");
        return nullptr;
    }
    return FavoritesData::getInstance()->findWarning(EarlyWarScrollView::warnIdOf(m_selectedRow));
}

void EarlyWarningPanel::modifySelected()
{
    const WarnInfo* record = selectedAlert();
    if (record == nullptr || !PopupLayer::exists())
        return;
    // Copied because the record belongs to the store, while the popup is opened and filled in
    // further calls.
    const WarnInfo copy = *record;
    auto* popup = dynamic_cast<AddEarlyWarnPanel*>(PopupLayer::getInstance()->showAddEarlyWarnPanel(copy.code));
    if (popup == nullptr)
        return;
    if (WorldScene::exists())
        WorldScene::getInstance()->setAdvSubscription(true);
    popup->showModify(copy);
}

void EarlyWarningPanel::openChart()
{
    // Checked here as well as in selectedAlert, so that a missing selection ends with the tip and
    // only a missing alert reaches the log line below.
    if (m_selectedRow == nullptr) {
        tip("earlySelectOne");
        return;
    }
    const WarnInfo* record = selectedAlert();
    if (record == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "error getData");
        return;
    }
    StockInfo* stock = StockData::getInstance()->getStockInfo(record->code);
    if (stock == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "error get stockInfo");
        return;
    }
    ChartWindowManager* charts = ChartWindowManager::getInstance();
    // A chart already shown for this symbol is brought up instead of adding a second one.
    for (ChartWindow* window : charts->getShownWindows()) {
        if (window->getCode() == stock->fullKey) {
            if (WorldScene::exists())
                WorldScene::getInstance()->showChartWindow(window, true);
            hidePanel();
            return;
        }
    }
    // The row's position is relative to its parent, so it is converted to world coordinates before
    // the chart manager gets it.
    const Vec2 point = m_selectedRow->getParent() != nullptr
                           ? m_selectedRow->getParent()->convertToWorldSpace(m_selectedRow->getPosition())
                           : m_selectedRow->getPosition();
    charts->addStock(stock, point, true, nullptr, true);
    hidePanel();
}

// ---- deletions

void EarlyWarningPanel::openDialog(const char* messageKey, void (EarlyWarningPanel::*answer)(MessagePanel*, int))
{
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr)
        return;
    MessagePanel* dialog =
        MessagePanel::create(skinColour(7), Size(scaled(300), scaled(200)), messageKey, "cancel", "delete", this,
                             [this, answer](MessagePanel* pressed, int tag) { (this->*answer)(pressed, tag); });
    if (dialog == nullptr)
        return;
    scene->addChild(dialog, kConfirmZOrder);
    const Size window = windowSize();
    // Rounded down to whole units: a window 1025 wide gives 512, not 512.5.
    dialog->setPosition(std::floor(window.width / 2), std::floor(window.height / 2));
    dialog->showPanel();
}

void EarlyWarningPanel::confirmDeleteAllCallback(MessagePanel* dialog, int tag)
{
    // The dialog is still inside its own callback here, so its removal is left to an action
    // instead of being done directly. It goes whichever button was pressed.
    if (dialog != nullptr)
        dialog->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create(), nullptr));
    if (tag != MessagePanel::kRightTag)
        return;
    // Every known alert by its id; rows and chart lines go with the reply.
    WarnMessages::getInstance()->warnOpeartion(WarnInfo(), WarnMessages::kClearAlerts);
}

void EarlyWarningPanel::confirmDeleteCallback(MessagePanel* dialog, int tag)
{
    if (dialog != nullptr)
        dialog->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create(), nullptr));
    // The selection is tested again because it can be cleared while the dialog is open, for
    // example by removeWarnRow. The alert is looked up anew for the same reason.
    if (tag != MessagePanel::kRightTag || m_selectedRow == nullptr)
        return;
    const WarnInfo* record = FavoritesData::getInstance()->findWarning(EarlyWarScrollView::warnIdOf(m_selectedRow));
    if (record == nullptr)
        return;
    // The last row deletes its own alert by its id: alerts without a row
    // (their symbol unknown) stay.
    if (m_list->getItems().size() == 1) {
        WarnMessages::getInstance()->warnOpeartion(*record, WarnMessages::kClearAlerts);
        return;
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "---------------dele->warnID = %d", int(record->warnId));
    // Sends a list with this single id; the row stays until removeWarnRow is called for it.
    WarnMessages::getInstance()->deleteWarns(record->userId, {record->warnId});
}

// ---- skin

void EarlyWarningPanel::applySkin()
{
    PopuPanelBase::applySkin();
    // Without the list the other widgets may not exist yet, and they are used below without null
    // checks of their own.
    if (m_list == nullptr)
        return;
    tintBackground(skinColour(7));
    if (PanelButton* close = getCloseButton())
        close->setImageColor(skinColour(5));
    for (LangLabelTTF* label : m_headerLabels)
        label->setColor(skinColour(3));
    if (LangLabelTTF* title = getTitleLabel())
        title->setColor(skinColour(3));
    m_separator->setColor(skinColour(11));
    m_headerBar->setOpacity(SkinDataBase::getInstance()->getCurSkinColor().opacity);
    m_headerBar->setColor(skinColour(8));
    m_deleteAllButton->setImageColor(skinColour(8));
    m_deleteAllLabel->setColor(skinColour(5));
    m_list->applySkin();
}
