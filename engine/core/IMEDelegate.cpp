/*
 * Passes listing, attaching and detaching to the shared dispatcher, which alone records who is
 * attached.
 */
#include "engine/core/IMEDelegate.h"

#include "engine/core/IMEDispatcher.h"

namespace engine {

IMEDelegate::IMEDelegate()
{
    IMEDispatcher::sharedDispatcher()->addDelegate(this);
}

IMEDelegate::~IMEDelegate()
{
    // Derived parts are already destroyed here, so virtual calls reach this class's versions.
    IMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool IMEDelegate::attachWithIME()
{
    return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool IMEDelegate::detachWithIME()
{
    return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

const std::string& IMEDelegate::getContentText()
{
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    return empty;
}

}  // namespace engine
