/*
 * Makes autoreleased integer objects; a caller that keeps one must retain it.
 */
#include "engine/core/__Integer.h"

namespace engine {

__Integer* __Integer::create(int value)
{
    auto* object = new __Integer(value);
    object->autorelease();
    return object;
}

}  // namespace engine
