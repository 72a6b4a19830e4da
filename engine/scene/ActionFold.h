#pragma once

#include "engine/scene/ExtraAction.h"

#include <initializer_list>

namespace engine {

// Folds a null-ended list of actions pairwise from the left with
// Pair::createWithTwoActions: (a, b, c) is Pair(Pair(a, b), c). A lone action
// is paired with one that does nothing; a list that starts with null gives
// null.
template <class Pair>
Pair* foldActions(std::initializer_list<FiniteTimeAction*> actions)
{
    auto it = actions.begin();
    if (*it == nullptr)
        return nullptr;
    FiniteTimeAction* result = *it++;
    if (it == actions.end() || *it == nullptr)
        return Pair::createWithTwoActions(result, ExtraAction::create());
    for (; it != actions.end() && *it; ++it)
        result = Pair::createWithTwoActions(result, *it);
    return static_cast<Pair*>(result);
}

}  // namespace engine
