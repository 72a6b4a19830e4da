#include "Classes/DataBase/CustomEvents.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

void postCustomEventToAllViews(const std::string& name)
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, name);
}
