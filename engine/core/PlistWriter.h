#pragma once

#include "engine/core/Value.h"

#include <string>

namespace engine {

// The property-list document of a map or a vector, indented, as DictMaker
// reads it back. Entries of kinds a property list cannot hold (none, byte,
// unsigned and integer-key maps) are left out; in a map their key stays.
std::string plistTextForMap(const ValueMap& dict);
std::string plistTextForVector(const ValueVector& array);

}  // namespace engine
