/*
 * Hands out plain components, autoreleased once their init has succeeded.
 */
#include "engine/scene/Component.h"

namespace engine {

Component* Component::create()
{
    auto* component = new Component();
    return autoreleasedIf(component, component->init());
}

}  // namespace engine
