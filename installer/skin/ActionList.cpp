/*
 * Owns the running picture animations through raw pointers. scaleTo appends a heap-made action to
 * the shared list, and stepAllActions or discardAllActions deletes it, so its returned pointer
 * must not be kept past either.
 */
#include "installer/skin/ActionList.h"

#include "installer/skin/CScaleTo.h"
#include "installer/skin/SkinWindow.h"

#include <utility>

ActionList& actionList()
{
    static ActionList* list = new ActionList;
    return *list;
}

CScaleTo* scaleTo(CImageEx* target, std::function<void()> completion, float duration, float width, float height)
{
    CScaleTo* action = new CScaleTo(target, std::move(completion), duration, width, height);
    actionList().push_back(action);
    return action;
}

void stepAllActions(ActionList& list, float dt, SkinWindow* window)
{
    if (list.empty())
        return;
    for (size_t i = 0; i < list.size();) {
        BaseAction* action = list[i];
        action->step(dt);
        if (action->isDone()) {
            action->stop();
            // Taken out before the delete, so a completion that appends actions finds a consistent
            // list.
            list.erase(list.begin() + std::ptrdiff_t(i));
            delete action;
        } else {
            ++i;
        }
    }
    if (window != nullptr)
        window->invalidate();
}

void discardAllActions(ActionList& list)
{
    // Emptied first: nothing run during the deletes can reach a dying action.
    ActionList taken;
    taken.swap(list);
    for (BaseAction* action : taken) {
        action->stop();
        if (auto* scale = dynamic_cast<CScaleTo*>(action))
            scale->dropCompletion();
        delete action;
    }
}
