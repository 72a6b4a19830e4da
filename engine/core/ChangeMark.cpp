#include "engine/core/ChangeMark.h"

namespace engine {

uint64_t ChangeMark::s_count = 0;

}  // namespace engine
