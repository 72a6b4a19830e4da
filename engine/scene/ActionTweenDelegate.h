#pragma once

#include <string>

namespace engine {

// What a tween drives: it hands over the new value of the property it
// animates, named by the key.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;

    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

}  // namespace engine
