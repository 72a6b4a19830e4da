/*
 * Fills the quote list's context menu with two items, a dividing line and three more items, all on
 * one callback.
 */
#include "Classes/AdvancedMenu.h"

#include "Classes/Common/UIScale.h"
#include "engine/core/Ref.h"

AdvancedMenu* AdvancedMenu::create(const std::function<void(PopuMenuItem*)>& callback)
{
    auto* menu = new AdvancedMenu();
    return engine::autoreleasedIf(menu, menu->initWithCallback(callback));
}

bool AdvancedMenu::initWithCallback(const std::function<void(PopuMenuItem*)>& callback)
{
    const float scale = Quorvan::UIScale;
    if (!initMenu(engine::Size(kWidth * scale, kRowHeight * scale)))
        return false;
    // The quote panel later finds items by the key given second, and its callback switches on the
    // tag given last.
    addItem("", "chartWindow", callback, kChartWindow);
    addItem("", "addToOptional", callback, kAddToOptional);
    addLine();
    addItem("", "editSort", callback, kEditSort);
    addItem("", "moveToTop", callback, kMoveToTop);
    addItem("", "moveToBottom", callback, kMoveToBottom);
    applySkin();
    return true;
}
