/*
 * Keeps the change count and the lists of recoloured commands, which markRecoloured fills and
 * takeRecoloured empties.
 */
#include "engine/core/ChangeMark.h"

#include <algorithm>

namespace engine {

uint64_t ChangeMark::s_count = 0;
int ChangeMark::s_recolouring = 0;
int ChangeMark::s_passing = 0;
std::vector<const void*> ChangeMark::s_recoloured;
std::vector<const void*> ChangeMark::s_forEver;

namespace {

void keepOnce(std::vector<const void*>& kept, const void* command)
{
    if (std::find(kept.begin(), kept.end(), command) == kept.end())
        kept.push_back(command);
}

}  // namespace

void ChangeMark::markRecoloured(const void* command)
{
    // Without an open scope nothing is listed and the change is counted.
    if (s_recolouring == 0) {
        mark();
        return;
    }
    keepOnce(s_recoloured, command);
    if (s_passing == 0)
        keepOnce(s_forEver, command);
}

std::vector<const void*> ChangeMark::takeRecoloured(std::vector<const void*>* forEver)
{
    std::vector<const void*> taken;
    taken.swap(s_recoloured);
    if (forEver != nullptr)
        forEver->swap(s_forEver);
    // After the swap this holds what the caller's list contained before, so it is cleared in
    // either case.
    s_forEver.clear();
    return taken;
}

}  // namespace engine
