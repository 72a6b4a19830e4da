/*
 * Sends a link to the replacement opener while one is set, and otherwise to the desktop's browser
 * through os::openWebAddress.
 */
#include "installer/skin/SkinLinkOpener.h"

#include "os/Browser.h"

#include <utility>

namespace {

SkinLinkOpener& opener()
{
    static SkinLinkOpener current;
    return current;
}

} // namespace

void setSkinLinkOpener(SkinLinkOpener replacement) { opener() = std::move(replacement); }

bool openSkinLink(const std::string& address)
{
    if (opener())
        return opener()(address);
    return os::openWebAddress(address);
}
