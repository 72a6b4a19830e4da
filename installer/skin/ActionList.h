#pragma once

#include <functional>
#include <vector>

class BaseAction;
class CImageEx;
class CScaleTo;
class SkinWindow;

using ActionList = std::vector<BaseAction*>;

// The process's running actions, made on first use.
ActionList& actionList();

// A new scale of the target from its current display size to width x
// height over the duration (seconds), appended to the action list.
CScaleTo* scaleTo(CImageEx* target, std::function<void()> completion, float duration, float width, float height);

// Moves every action on by dt; finished ones are stopped, taken out and
// deleted (which runs their completion). Then the window, when given, is
// invalidated. Nothing at all for an empty list.
void stepAllActions(ActionList& list, float dt, SkinWindow* window);

// Stops and deletes every action without running a completion, and empties
// the list: what a dialog does before it starts a new slide.
void discardAllActions(ActionList& list);
