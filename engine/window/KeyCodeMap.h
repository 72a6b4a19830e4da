#pragma once

#include "engine/core/EventKeyboard.h"

namespace engine {

// The engine's code of a window-layer key: every key gives the code of the
// same key; keypad digits, decimal point and equal sign give those of the
// main keys, both super keys one code, the first extra key the grave
// accent's; F13 to F25, the second extra key and unknown keys give KEY_NONE.
EventKeyboard::KeyCode engineKeyCode(int layerKey);

} // namespace engine
