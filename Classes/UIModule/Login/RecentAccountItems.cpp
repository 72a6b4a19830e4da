/*
 * Refills a drop list's panel with one closable item per stored account and hands the created
 * items back to the caller.
 */
#include "Classes/UIModule/Login/RecentAccountItems.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/DropListPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

using namespace engine;

namespace {

constexpr float kCaptionX = 20;

}  // namespace

// A null list gives an empty result. The old items are taken out first, so pointers returned by an
// earlier call no longer stand for items of the list.
std::vector<PanelButton*> rebuildRecentItems(DropList* list, const std::vector<UserData::AccountPair>& accounts,
                                             const Color3B& captionColour, const Color3B& imageColour,
                                             bool listClosed)
{
    std::vector<PanelButton*> items;
    if (list == nullptr)
        return items;
    DropListPanel* panel = list->getListPanel();
    panel->removeAllItems();
    for (const auto& entry : accounts) {
        PanelButton* item = panel->addClosableItem(entry.first);
        // An item that could not be made is skipped, so the result can be shorter than the
        // accounts and its indexes need not match theirs.
        if (item == nullptr)
            continue;
        if (Node* caption = item->getChildByTag(DropListPanel::kCaptionTag)) {
            caption->setColor(captionColour);
            caption->setAnchorPoint(Vec2(0, 0.5f));
            caption->setPositionX(kCaptionX * Quorvan::UIScale);
        }
        item->setImageColor(imageColour);
        // The remove button is an event node of its own and is switched off separately; whoever
        // opens the list has to switch both on again.
        if (listClosed) {
            item->setEventsEnabled(false);
            if (auto* close = dynamic_cast<EventBaseNode*>(item->getChildByName(DropListPanel::kCloseName)))
                close->setEventsEnabled(false);
        }
        items.push_back(item);
    }
    return items;
}
