#include "engine/core/ChangeMark.h"

#include <algorithm>

namespace engine {

uint64_t ChangeMark::s_count = 0;
int ChangeMark::s_recolouring = 0;
std::vector<const void*> ChangeMark::s_recoloured;

void ChangeMark::markRecoloured(const void* command)
{
    if (s_recolouring == 0) {
        mark();
        return;
    }
    if (std::find(s_recoloured.begin(), s_recoloured.end(), command) == s_recoloured.end())
        s_recoloured.push_back(command);
}

std::vector<const void*> ChangeMark::takeRecoloured()
{
    std::vector<const void*> taken;
    taken.swap(s_recoloured);
    return taken;
}

}  // namespace engine
