/*
 * Holds one program-wide pointer to a provider function and asks it for the Director on every
 * call.
 */
#include "engine/core/DirectorServices.h"

namespace engine {

namespace {
DirectorServicesProvider s_provider = nullptr;
}  // namespace

DirectorServices* getDirectorServices()
{
    // Null until a provider has been registered.
    return s_provider ? s_provider() : nullptr;
}

void setDirectorServicesProvider(DirectorServicesProvider provider)
{
    s_provider = provider;
}

}  // namespace engine
