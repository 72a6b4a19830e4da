/*
 * Carries one price alert between its message form and the values used for display. Reading and
 * writing must keep the same field order. Only the integers and the code travel; the float prices
 * and flags are derived from them, so whoever changes more or less must call updatePrices
 * afterwards.
 */
#include "Classes/DataBase/WarnInfo.h"

#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WirePrice.h"
#include "netcore/MsgPacket.h"

namespace {

// Both comparisons are strict, so either unset value counts as no bound.
bool isBound(int64_t wire) { return wire > -WarnInfo::kPriceUnset && wire < WarnInfo::kPriceUnset; }

}  // namespace

WarnInfo::WarnInfo() : userId(uint32_t(UserData::getInstance()->getUserId())) {}

WarnInfo::WarnInfo(MsgPacket& message) { readFrom(message); }

bool WarnInfo::readFrom(MsgPacket& message)
{
    message.readUInt8(state).readUInt32(userId).readUInt32(warnId).readString(code).readUInt32(time);
    message.readInt64(more).readInt64(less);
    updatePrices();
    return !message.readFailed();
}

void WarnInfo::writeTo(MsgPacket& message) const
{
    message.writeUInt8(state);
    message.writeUInt32(userId);
    message.writeUInt32(warnId);
    message.writeString(code);
    message.writeUInt32(time);
    message.writeInt64(more);
    message.writeInt64(less);
}

void WarnInfo::updatePrices()
{
    morePrice = wirePriceToFloat(more);
    lessPrice = wirePriceToFloat(less);
    hasMore = isBound(more);
    hasLess = isBound(less);
}
