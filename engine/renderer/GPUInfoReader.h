#pragma once

#include "engine/core/Configuration.h"

namespace engine {

// The texts, limits and extensions of the GL implementation whose context
// is current; texts the driver does not give are empty.
Configuration::GPUInfo readGPUInfo();

}  // namespace engine
