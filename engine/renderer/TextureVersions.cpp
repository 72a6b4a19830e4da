#include "engine/renderer/TextureVersions.h"

#include <unordered_map>

namespace engine {

namespace {

struct Versions {
    std::unordered_map<unsigned int, uint64_t> byName;
    // Never handed out twice: a name that GL gives again after its deletion
    // gets a version of its own.
    uint64_t last = 0;
};

Versions& versions()
{
    static Versions all;
    return all;
}

}  // namespace

void TextureVersions::changed(unsigned int name)
{
    Versions& all = versions();
    all.byName[name] = ++all.last;
}

void TextureVersions::forget(unsigned int name)
{
    versions().byName.erase(name);
}

uint64_t TextureVersions::of(unsigned int name)
{
    const auto& byName = versions().byName;
    const auto found = byName.find(name);
    return found != byName.end() ? found->second : 0;
}

}  // namespace engine
