#pragma once

#include <string>

namespace floater::kit {

// The DPI factor of the X resources' text: "Xft.dpi" divided by 96; 0 when
// the text states no usable value.
float dpiFactorFromResources(const std::string& resources);

// The main program's interface scale in force, from the text of its
// settings file ("winScale": 1 is 1.5, 2 is 2, anything else 1).
float interfaceScaleFromSettings(const std::string& settings);

// The factor of the window layer's display: the desktop's "Xft.dpi" where
// the X server holds one; where none does (a bare X server, whose windows
// no desktop scales), the interface scale the user chose in the main
// program, so that the floater stands beside it at the same size. The
// layer must be started.
float readDpiFactor();

}  // namespace floater::kit
