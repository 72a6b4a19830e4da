#include "engine/scene/ActionInstant.h"

namespace engine {

void ActionInstant::step(float /*dt*/)
{
    update(1);
}

}  // namespace engine
