/*
 * Turns alert requests into CMD_WARN packets and spreads the server's answers. Requests leave
 * through send, which picks the link; answers come back under the same opcode into HandleWarn,
 * where the first 16-bit field selects the case. Where HandleWarn changes the favourites store, it
 * does so before the popups and the views are told, so that they find the new state there. Sending
 * changes nothing in the store: a new alert enters it when the server's accepted result arrives.
 * The popups, the notices and the views may each be absent, and their step is then skipped.
 */
#include "Classes/NetModule/WarnMessages.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/AlertViews.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/SessionMgr.h"
#include "netcore/MsgPacket.h"

#include <algorithm>

namespace {

// The quote record that follows a triggered alert: its prices as sent, for
// the log (the record is 72 bytes: eight 64-bit values, two 32-bit ones).
constexpr int kQuoteValues = 8;
constexpr uint32_t kQuoteRecordSize = 72;

}  // namespace

WarnMessages* WarnMessages::getInstance()
{
    static WarnMessages instance;
    return &instance;
}

void WarnMessages::registerHandlers(const QuoteRegistrar& registrar)
{
    // The handler captures this, so the object must outlive the table it is put into.
    registrar(CMD_WARN, [this](MsgPacket& message) { HandleWarn(message); });
}

void WarnMessages::send(const MsgPacket& message)
{
    if (m_sender)
        m_sender(message);
    else
        CHandleMsg::getInstance()->sendPacket(message);
}

void WarnMessages::keyNotice(const char* key)
{
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showKeyNotice(key, kNoticeSeconds, false);
}

void WarnMessages::warnOpeartion(const WarnInfo& alert, uint16_t operation)
{
    if (UserData::getInstance()->getLoginType() != 0) {
        keyNotice("noInformation");
        return;
    }
    if (operation == kClearAlerts) {
        std::vector<uint32_t> ids;
        if (alert.warnId != 0) {
            ids.push_back(alert.warnId);
        } else {
            // An id the store lists twice is sent once: 7, 9, 7 becomes 7, 9.
            for (const WarnInfo& known : FavoritesData::getInstance()->getWarnings()) {
                if (std::find(ids.begin(), ids.end(), known.warnId) == ids.end())
                    ids.push_back(known.warnId);
            }
        }
        // Goes out as operation 3 with explicit ids; an empty store sends nothing, because
        // deleteWarns stops at an empty list.
        deleteWarns(alert.userId, ids);
        return;
    }
    MsgPacket message;
    message.resetCmd16(CMD_WARN);
    message.writeUInt16(operation);
    alert.writeTo(message);
    // Only setting an alert is reported as a usage event; the packet is built the same way for
    // other operations.
    if (operation == kSetAlert)
        SessionMgr::getInstance()->addWarnEvent(alert.code, alert.more, alert.less);
    send(message);
    APPLOG(applog::LOG_LEVEL_DEBUG, "warn opeartion[%d]:%u, %s, %lld, %lld", int(operation), alert.warnId,
           alert.code.c_str(), static_cast<long long>(alert.more), static_cast<long long>(alert.less));
}

void WarnMessages::deleteWarns(uint32_t userId, const std::vector<uint32_t>& warnIds)
{
    if (warnIds.empty())
        return;
    MsgPacket message;
    message.resetCmd16(CMD_WARN);
    message.writeUInt16(kDeleteAlerts);
    message.writeUInt32(userId);
    // After the opcode, two ids make 16 bytes: 2 for the operation, 4 for the user, 2 for the
    // count and 4 for each id.
    message.writeUInt16(uint16_t(warnIds.size()));
    for (uint32_t id : warnIds)
        message.writeUInt32(id);
    send(message);
}

void WarnMessages::HandleWarn(MsgPacket& message)
{
    FavoritesData* store = FavoritesData::getInstance();
    uint16_t subType = 0;
    message.readUInt16(subType);
    switch (subType) {
    case kAlertList: {
        // The list replaces what the store holds, so an alert missing from it disappears here too.
        store->clearWarnings();
        uint16_t count = 0;
        message.readUInt16(count);
        uint32_t largest = 0;
        for (uint16_t i = 0; i < count; ++i) {
            WarnInfo alert;
            // A list cut short ends with its last whole record.
            if (!alert.readFrom(message))
                break;
            APPLOG(applog::LOG_LEVEL_DEBUG, "warnid:%u,state:%d,code:%s,time:%u,more:%llu,less:%llu", alert.warnId,
                   int(alert.state), alert.code.c_str(), alert.time, static_cast<unsigned long long>(alert.more),
                   static_cast<unsigned long long>(alert.less));
            store->addWarning(alert);
            largest = std::max(largest, alert.warnId);
        }
        APPLOG(applog::LOG_LEVEL_DEBUG, "warn list count:%d, cur max warn id:%u", int(count), largest);
        // Set after an empty or shortened list as well, so loaded means that an answer came, not
        // that it had alerts in it.
        store->setWarningsLoaded(1);
        if (GatewayPopups* popups = NetNeighbours::popups())
            popups->updateEarlyWarning(1, 0, "", -1);
        if (m_views != nullptr)
            m_views->initWarnLines();
        break;
    }
    case kSetResult: {
        uint16_t result = 0;
        message.readUInt16(result);
        WarnInfo alert;
        // A record that cannot be read ends the case before anyone is told, whatever the result
        // said.
        if (!alert.readFrom(message))
            break;
        APPLOG(applog::LOG_LEVEL_DEBUG, "set warn [%d] warnid:%u,state:%d,code:%s,time:%u,more:%llu,less:%llu",
               int(result), alert.warnId, int(alert.state), alert.code.c_str(), alert.time,
               static_cast<unsigned long long>(alert.more), static_cast<unsigned long long>(alert.less));
        // A refused set changes nothing: the store, the rows and the lines
        // keep what the server holds.
        const bool accepted = result == 1;
        if (accepted)
            store->addWarning(alert);
        // The popups hear of a refusal too, with its result; the store and the lines change only
        // for a result of 1.
        if (GatewayPopups* popups = NetNeighbours::popups())
            popups->updateEarlyWarning(2, result, alert.code, alert.warnId);
        if (accepted && m_views != nullptr)
            m_views->updateWarnLines(alert);
        break;
    }
    case kDeleted: {
        uint16_t count = 0;
        message.readUInt16(count);
        std::vector<uint32_t> ids;
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t id = 0;
            message.readUInt32(id);
            // Checked before the push, so a count of 3 followed by two ids yields those two and no
            // made-up 0.
            if (message.readFailed())
                break;
            ids.push_back(id);
        }
        if (ids.empty())
            break;
        if (m_views != nullptr)
            m_views->removeWarnLines(ids);
        if (GatewayPopups* popups = NetNeighbours::popups())
            popups->updateEarlyWarning(3, 1, "", -1);
        keyNotice("WarningDeleted");
        break;
    }
    case kClearResult: {
        uint16_t result = 0;
        message.readUInt16(result);
        APPLOG(applog::LOG_LEVEL_DEBUG, "clear warn result:%d", int(result));
        if (GatewayPopups* popups = NetNeighbours::popups())
            popups->updateEarlyWarning(4, result, "", -1);
        break;
    }
    case kTriggered: {
        WarnInfo alert;
        if (!alert.readFrom(message))
            break;
        uint64_t quote[kQuoteValues] = {};
        // The quote is read only when all 72 bytes remain: with the read position at 40 the
        // message must be at least 112 long. Otherwise the values stay 0 and the log shows zeros.
        // The loop takes the first 64 bytes and leaves the two 32-bit values unread.
        if (message.length() >= uint32_t(message.getReadPos()) + kQuoteRecordSize) {
            for (int i = 0; i < kQuoteValues; ++i)
                message.readUInt64(quote[i]);
        }
        // An alert that carries a time is only logged; one without goes on to the store and the
        // views.
        if (alert.time != 0) {
            APPLOG(applog::LOG_LEVEL_DEBUG, "trigger time warn:%u => %u, cur price:%llu", alert.warnId, alert.time,
                   static_cast<unsigned long long>(quote[0]));
            break;
        }
        APPLOG(applog::LOG_LEVEL_DEBUG, "trigger price warn:%s[%d] => %llu,%llu,%llu,%llu,%llu", alert.code.c_str(),
               int(alert.warnId), static_cast<unsigned long long>(alert.more),
               static_cast<unsigned long long>(alert.less), static_cast<unsigned long long>(quote[0]),
               static_cast<unsigned long long>(quote[1]), static_cast<unsigned long long>(quote[2]));
        store->onWarningTriggered(alert.warnId);
        if (m_views != nullptr)
            m_views->onWarnTriggered(alert);
        break;
    }
    case kUnknownUser:
        APPLOG(applog::LOG_LEVEL_ERROR, "user not login.......");
        break;
    case kAlertsOff:
        keyNotice("warningClose");
        break;
    default:
        break;
    }
}
