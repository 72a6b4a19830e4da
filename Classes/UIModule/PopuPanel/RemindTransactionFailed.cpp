/*
 * Builds the failure form of an order's result from the parts of its base class, choosing its own
 * mark, text size and colours.
 */
#include "Classes/UIModule/PopuPanel/RemindTransactionFailed.h"

#include "Classes/DataBase/SkinDataBase.h"

RemindTransactionFailed* RemindTransactionFailed::create(const std::string& title, const std::string& message)
{
    auto* p = new RemindTransactionFailed();
    // Three pairs of empty strings only fill the shared signature; initResult ignores them.
    return autoreleasedIf(p, p->initResult(title, message, Rows()));
}

bool RemindTransactionFailed::initResult(const std::string& title, const std::string& message, const Rows& /*rows*/)
{
    if (!initHeader(title) || !addMark("ic_order_failure.png", 90) || !addMessage(message, 20, 60))
        return false;
    applySkin();
    return true;
}

void RemindTransactionFailed::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    colourParts(skin[1], skin[5], skin[12]);
}
