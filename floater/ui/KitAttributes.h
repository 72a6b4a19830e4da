#pragma once

#include "floater/ui/KitTypes.h"

#include <cstdint>
#include <string>

namespace floater::kit {

// An ARGB colour as the layouts write it ("FF171E31", "#64333333",
// "0xffff00ff"): the hexadecimal digits after an optional "#" or "0x", read
// up to the first character that is none.
uint32_t parseKitColor(const std::string& text);

// "l,t,r,b" (missing numbers are 0), each times the factor and truncated.
KitRect parseKitRect(const std::string& text, float factor);

// "w,h" times the factor and truncated.
KitPoint parseKitSize(const std::string& text, float factor);

// A plain file name or the quoted form with file, corner and mask; the
// corner is scaled by the factor.
KitImage parseKitImage(const std::string& text, float factor);

// A length of the layouts times the factor, truncated.
int scaleKit(int value, float factor);

}  // namespace floater::kit
