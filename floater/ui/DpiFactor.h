#pragma once

#include <string>

namespace floater::kit {

// The DPI factor of the X resources' text: "Xft.dpi" divided by 96; 1 when
// the text has no usable value.
float dpiFactorFromResources(const std::string& resources);

// The factor of the window layer's display (its resource manager string);
// 1 without a display. The layer must be started.
float readDpiFactor();

}  // namespace floater::kit
