/*
 * Builds the bulletin popup and connects three parties: the store that holds the bulletins, the
 * list that draws them and UserMessages, which sends the read and delete requests. Showing the
 * panel reloads the list and reports the unread ids; store events repeat this for changes that
 * come while it is visible. A delete goes through openDialog, which keeps the chosen ids in
 * m_selectedIds until the dialog is answered. No row is taken out here: the list is reloaded from
 * the store after the remove event.
 */
#include "Classes/UIModule/Login/UserNewsView.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "Classes/UIModule/Login/UserNewsScrollView.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"

#include <algorithm>

using namespace engine;

namespace {

// Unscaled, like the other sizes here: each use multiplies it by the UI scale.
constexpr float kTitleHeight = 30;
constexpr int kDialogZOrder = 9999;

void setSceneInput(bool enabled)
{
    if (WorldScene* world = WorldScene::getInstance())
        world->setSceneInputEnabled(enabled);
}

}  // namespace

UserNewsView* UserNewsView::create(const Color3B& colour, float width, float height)
{
    auto* view = new UserNewsView();
    return autoreleasedIf(view, view->initView(colour, width, height));
}

UserNewsView::~UserNewsView() { removeEventListeners(); }

bool UserNewsView::initView(const Color3B& colour, float width, float height)
{
    const float s = Quorvan::UIScale;
    if (!initPanel(colour, Size(width, height), true))
        return false;
    addTitle(Size(width, kTitleHeight * s), "transactionNews", true, 14 * s);
    // The middle of the title strip: a height of 500 at scale 1 gives 485.
    m_titleY = height - kTitleHeight * s / 2;
    m_deleteAll = PanelButton::create("icon_del.png", "icon_del_sel.png");
    if (m_deleteAll == nullptr)
        return false;
    m_deleteAll->setImageSize(Size(30 * s, 30 * s));
    m_deleteAll->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_deleteAll->setTipsInfo("deleteAll", true);
    m_deleteAll->setTag(kDeleteAllTag);
    m_deleteAll->clickCallback = [this](PanelButton*) { confirmDeleteAll(); };
    addChild(m_deleteAll, 10);
    m_deleteAll->setPosition(width - 60 * s, m_titleY);

    // The store must measure rows for the width the list gets, so both use the same sum; 460 at
    // scale 1 gives 440. Change one and the other must follow, here and in resizeTo.
    UserNewsManager::getInstance()->setRowWidth(width - 20 * s);
    m_list = UserNewsScrollView::create(Size(width - 20 * s, height - kTitleHeight * s), unsigned(45 * s));
    if (m_list == nullptr)
        return false;
    m_list->setPosition(10 * s, 0);
    m_list->setIconCallback([this](const std::string& id) { confirmDelete(id); });
    addChild(m_list, 5);
    applySkin();
    return true;
}

void UserNewsView::setContentSize(const Size& room)
{
    // The base sizes the background while the view is being made.
    if (m_list == nullptr)
        PopuPanelBase::setContentSize(room);
    else
        fitToWindow(room.width, room.height);
}

void UserNewsView::reloadList()
{
    if (m_list != nullptr)
        m_list->reloadAll();
}

void UserNewsView::showPanel()
{
    PopuPanelBase::showPanel();
    UserNewsManager* news = UserNewsManager::getInstance();
    // Opening the panel counts as having seen what the pop-up value announced.
    news->setPopupValue(0);
    setSceneInput(false);
    reloadList();
    UserMessages::getInstance()->readUserMessages(news->getUnreadIds());
}

void UserNewsView::hidePanel()
{
    PopuPanelBase::hidePanel();
    setSceneInput(true);
}

void UserNewsView::addEventListeners()
{
    // Dropping the old listeners first keeps a second call from handling each event twice.
    removeEventListeners();
    m_listeners.add(WorldScene::kAddUserNewsEvent, [this](EventCustom* event) {
        // A hidden panel can skip the event, since showPanel reloads the list and reports
        // everything unread.
        if (!isVisible())
            return;
        const auto* id = static_cast<const std::string*>(event->getUserData());
        const UserNewsItem* item = id != nullptr ? UserNewsManager::getInstance()->findItem(*id) : nullptr;
        // A bulletin that arrives while the list is on screen is reported read at once; the lookup
        // may find nothing if the event has no id or the store no longer holds it.
        if (item != nullptr && item->flagA == 0)
            UserMessages::getInstance()->readUserMessages({item->id});
        reloadList();
    });
    m_listeners.add(WorldScene::kRemoveUserNewsEvent, [this](EventCustom*) {
        if (isVisible())
            reloadList();
    });
}

void UserNewsView::removeEventListeners() { m_listeners.removeAll(); }

void UserNewsView::confirmDeleteAll()
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // The ids are taken at the click, so a bulletin that arrives while the dialog is open is not
    // deleted with the others.
    std::vector<std::string> ids = UserNewsManager::getInstance()->getIds();
    if (!ids.empty())
        openDialog("deleteAllNews", std::move(ids));
}

void UserNewsView::confirmDelete(const std::string& id)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    openDialog("deleteNews", {id});
}

void UserNewsView::openDialog(const char* messageKey, std::vector<std::string> ids)
{
    // One dialog at a time: a second request is dropped, and the ids of the first stay as they
    // were.
    if (m_dialog != nullptr)
        return;
    const float s = Quorvan::UIScale;
    MessagePanel* dialog =
        MessagePanel::create(SkinDataBase::getCurColor(7), Size(300 * s, 200 * s), messageKey, "cancel", "delete",
                             this, [this](MessagePanel* closing, int tag) {
                                 // Only the right button sends the request; any other tag just
                                 // closes the dialog. The ids must be sent before they are cleared
                                 // below.
                                 if (tag == MessagePanel::kRightTag)
                                     UserMessages::getInstance()->deleteUserMessages(m_selectedIds);
                                 m_selectedIds.clear();
                                 m_dialog = nullptr;
                                 closing->hidePanel();
                                 // Removal waits for the action to run, so the dialog is not taken
                                 // from the scene inside its own callback.
                                 closing->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
                             });
    Scene* scene = Director::getInstance()->getRunningScene();
    if (dialog == nullptr || scene == nullptr)
        return;
    // Set only once both dialog and scene exist; after a failure m_dialog stays null and the next
    // click can try again.
    m_selectedIds = std::move(ids);
    m_dialog = dialog;
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    dialog->setPosition(window.width * 0.5f, window.height * 0.5f);
    scene->addChild(dialog, kDialogZOrder);
    dialog->showPanel();
}

void UserNewsView::fitToWindow(float windowWidth, float windowHeight)
{
    const float s = Quorvan::UIScale;
    // A window with room for the full panel leaves size and position alone: at scale 1 that is 480
    // by 500 or more.
    if (kWidth * s <= windowWidth - 20 * s && kHeight * s <= windowHeight)
        return;
    // Cut from the full size, not the current one. At scale 1 a window of 400 by 450 gives a panel
    // of 380 by 450, placed at 200, 212.5.
    const Size size(std::min(kWidth * s, windowWidth - 20 * s), std::min(kHeight * s, windowHeight));
    setPosition(windowWidth * 0.5f, (windowHeight - 25 * s) * 0.5f);
    if (size.equals(getContentSize()))
        return;
    resizeTo(size);
}

void UserNewsView::resizeTo(const Size& size)
{
    const float s = Quorvan::UIScale;
    m_titleY = size.height - kTitleHeight * s / 2;
    // The base is named outright: this class's own setContentSize would take the size for a
    // window's and lead back to fitToWindow.
    PopuPanelBase::setContentSize(size);
    m_deleteAll->setPosition(size.width - 60 * s, m_titleY);
    UserNewsManager* news = UserNewsManager::getInstance();
    news->setRowWidth(size.width - 20 * s);
    // Heights depend on the row width, so they are measured after it is set and before the list is
    // resized, as the list reads them through rowHeight.
    news->recomputeHeights();
    if (m_list != nullptr)
        m_list->resize(size.width - 20 * s, size.height - kTitleHeight * s);
}

void UserNewsView::applySkin()
{
    PopuPanelBase::applySkin();
    if (m_deleteAll != nullptr) {
        m_deleteAll->setLabelColor(SkinDataBase::getCurColor(8));
        m_deleteAll->setImageColor(SkinDataBase::getCurColor(5));
    }
}
