/*
 * Scales lengths, looks up skin colours, builds flat coloured sprites and puts question dialogs on
 * screen for the trading area's pages. A dialog goes from showDialog, which ties the caller's
 * pointer to the close callback, through placeDialog, which picks the window, to closeAnswered
 * once it has an answer. No state is kept here: the dialog pointer and the life flag come from the
 * calling page.
 */
#include "Classes/UIModule/TradingArea/TradingAreaKit.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/MiniWindow.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace TradingAreaKit {

float scaled(float value)
{
    // At a UIScale of 1.5, a length of 50 becomes 75.
    return value * Quorvan::UIScale;
}

const engine::Color3B& skin(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

engine::Sprite* plainRect(const engine::Size& size, const engine::Color3B& colour, const engine::Vec2& anchor)
{
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite == nullptr)
        return nullptr;
    // The sprite has no image, so the texture rectangle alone gives it its size; resizing it later
    // takes another setTextureRect.
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    sprite->setAnchorPoint(anchor);
    sprite->setColor(colour);
    return sprite;
}

namespace {

void placeDialog(MessagePanel* dialog)
{
    MiniWindow* mini = MiniWindow::ifMade();
    engine::Scene* miniScene = mini != nullptr ? mini->getScene() : nullptr;
    // The setting alone is not enough: without a mini window that has a scene, the dialog falls
    // through to the running scene.
    if (SettingData::getInstance()->miniWindowOpen.get() && miniScene != nullptr) {
        dialog->setMaskShown(false);
        dialog->setInMainWindow(false);
        miniScene->addChild(dialog, PopupLayer::kPopupZOrder);
        const engine::Size size = mini->getSize();
        dialog->centerInWindow(int(size.width), int(size.height));
        return;
    }
    dialog->setMaskShown(true);
    dialog->setInMainWindow(true);
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
        running->addChild(dialog, PopupLayer::kPopupZOrder);
    const engine::Size window = engine::Director::getInstance()->getWinSizeForView(nullptr);
    dialog->centerInWindow(int(window.width), int(window.height));
}

}  // namespace

void showDialog(MessagePanel*& slot, const std::weak_ptr<bool>& alive)
{
    // The callback keeps the address of the pointer, not its value, so `slot` must be a member of
    // the page that `alive` stands for.
    MessagePanel** const page = &slot;
    slot->setCloseCallback([page, alive] {
        if (!alive.expired() && *alive.lock())
            *page = nullptr;
    });
    placeDialog(slot);
    slot->showPanel();
}

void closeAnswered(MessagePanel*& slot, MessagePanel* dialog)
{
    if (dialog == nullptr)
        return;
    // A page that already holds another dialog keeps its pointer.
    if (dialog == slot)
        slot = nullptr;
    dialog->closeAndRemove();
}

}  // namespace TradingAreaKit
