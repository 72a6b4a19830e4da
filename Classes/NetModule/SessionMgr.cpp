/*
 * Gathers usage events as small JSON texts in a queue and sends them in batches, beside a separate
 * session report, over the link given to setClient. Each typed add method builds its text with
 * JsonObject and passes it with a fixed type number to addEvent, which stamps the time, trims the
 * queue and flushes it once enough events wait. flushEvents only counts what the link took; its
 * caller must erase that many from the front, or they would be sent again. The session report
 * skips the queue.
 */
#include "Classes/NetModule/SessionMgr.h"

#include "Classes/Common/SortedJsonText.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "netcore/ClientBase.h"
#include "netcore/MsgPacket.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr uint16_t kSessionInfo = 12000;
constexpr uint16_t kSessionEvents = 12001;

// The members of one event or report, written in key order.
class JsonObject {
public:
    JsonObject& text(const char* key, const std::string& value)
    {
        rapidjson::Value text;
        // Passing the allocator copies the characters into the document, so the caller's string
        // may go away before str() is called.
        text.SetString(value.data(), rapidjson::SizeType(value.size()), m_document.GetAllocator());
        // StringRef keeps only the pointer, so a key must outlive the object; the string literals
        // passed here do.
        m_document.AddMember(rapidjson::StringRef(key), text, m_document.GetAllocator());
        return *this;
    }
    JsonObject& number(const char* key, double value)
    {
        m_document.AddMember(rapidjson::StringRef(key), value, m_document.GetAllocator());
        return *this;
    }
    JsonObject& flag(const char* key, bool value)
    {
        m_document.AddMember(rapidjson::StringRef(key), value, m_document.GetAllocator());
        return *this;
    }
    // A chain that starts from a temporary JsonObject has to reach this call in the same
    // expression, because the object is gone after it.
    std::string str() const { return SortedJsonText(m_document); }

private:
    rapidjson::Document m_document{rapidjson::kObjectType};
};

}  // namespace

SessionMgr* SessionMgr::getInstance()
{
    static SessionMgr instance;
    return &instance;
}

void SessionMgr::setReporting(bool enabled)
{
    m_reporting = enabled;
    if (!enabled)
        m_events.clear();
}

void SessionMgr::addEvent(uint8_t type, const std::string& json)
{
    if (!m_reporting)
        return;
    SessionEvent event;
    event.type = type;
    // Casting through uint32_t keeps the low 32 bits, and writeBatch casts back, so nothing more
    // is lost: 2147483648 is stored as -2147483648 and goes out as 2147483648.
    event.time = int32_t(uint32_t(time(nullptr)));
    event.json = json;
    m_events.push_back(std::move(event));
    // Tested after the push, so the new event stays and the oldest goes: 201 become 200. One
    // removal is enough because each call adds one event.
    if (m_events.size() > kMaxQueued) {
        APPLOG(applog::LOG_LEVEL_WARN, "usage events: %zu waiting, the oldest dropped", m_events.size());
        m_events.pop_front();
    }
    // At or above the limit, not just equal to it: if the link took nothing at five events, the
    // sixth tries again with all six.
    if (m_events.size() >= kBatchLimit) {
        const size_t sent = flushEvents();
        // Events the link did not take stay in front, in order, for the next attempt.
        m_events.erase(m_events.begin(), m_events.begin() + std::ptrdiff_t(sent));
    }
}

size_t SessionMgr::writeBatch(MsgPacket& message, size_t first, size_t limit) const
{
    // `first` must not exceed the queue size, or the unsigned subtraction would wrap. The upper
    // bound is what the 16-bit count can hold.
    const size_t count = std::min(limit, std::min(m_events.size() - first, size_t(0xFFFF)));
    // flushEvents may pass the same packet a second time and relies on this to start it over.
    message.resetCmd16(kSessionEvents);
    // The count is written before it is known whether all the events fit, so a message that breaks
    // off early announces too many and has to be written again.
    message.writeUInt16(uint16_t(count));
    for (size_t i = 0; i < count; ++i) {
        const SessionEvent& event = m_events[first + i];
        message.writeUInt32(uint32_t(event.time));
        message.writeUInt8(event.type);
        message.writeString(event.json);
        // Event i is the one that did not fit, so i events before it did; that number is the right
        // limit for the second pass.
        if (message.writeFailed())
            return i;
    }
    return count;
}

size_t SessionMgr::flushEvents()
{
    size_t sent = 0;
    while (m_client != nullptr && sent < m_events.size()) {
        MsgPacket message;
        // Example: 7 events wait and 5 fit. The first pass fails and gives 5, the second writes
        // exactly 5, and the next round starts at index 5 with the remaining 2.
        size_t count = writeBatch(message, sent, m_events.size());
        // Not all of them fit one message: as many as fit go in this one.
        if (message.writeFailed() && count > 0)
            writeBatch(message, sent, count);
        // The loop condition leaves at least one event to write, so 0 can only mean that the first
        // one did not fit.
        if (count == 0) {
            // One event larger than a message: it can never go, so it goes
            // as if sent, and the rest follow.
            APPLOG(applog::LOG_LEVEL_WARN, "usage event %d too long to send", int(m_events[sent].type));
            ++sent;
            continue;
        }
        // A refusal ends the loop, but messages taken earlier still count, so their events are not
        // sent twice.
        if (!m_client->sendDirect(message))
            break;
        sent += count;
    }
    return sent;
}

std::string SessionMgr::sessionInfoText(uint64_t userId, const std::string& installSource,
                                        const std::string& deviceType, const std::string& systemVersion,
                                        const std::string& profileText)
{
    // The account type is decided from the same low 32 bits that are reported; 0 there means a
    // guest.
    const uint32_t uid = uint32_t(userId);
    return JsonObject()
        .number("uid", uid)
        .text("accountType", uid != 0 ? "register" : "guest")
        .text("appVer", getAppVersionText())
        .number("numVer", getAppVersionCode())
        .text("deviceID", getDeviceName())
        .text("model", deviceType)
        .text("osVer", systemVersion)
        .text("platform", getAppName())
        .text("phoneNumber", profileText)
        .text("channel", installSource)
        .text("resolution", getScreenSize())
        .str();
}

void SessionMgr::sendUserSessionInfo(uint64_t userId, const std::string& installSource,
                                     const std::string& deviceType, const std::string& systemVersion,
                                     const std::string& profileText)
{
    // Tested before the link, so that switched-off reporting leaves no warning in the log.
    if (!m_reporting)
        return;
    // A report that fails here is not kept, so the caller has to ask again once the link is up.
    if (m_client == nullptr || !m_client->isConnected()) {
        APPLOG(applog::LOG_LEVEL_WARN, "send user session info failed: socket not connected!");
        return;
    }
    MsgPacket message;
    message.resetCmd16(kSessionInfo);
    message.writeString(sessionInfoText(userId, installSource, deviceType, systemVersion, profileText));
    m_client->sendDirect(message);
}

// The type number travels as its own byte beside the JSON, so each number belongs to one set of
// keys.
void SessionMgr::addRegisterEvent(const std::string& account) { addEvent(1, JsonObject().text("account", account).str()); }

void SessionMgr::addFuncEvent(const std::string& func) { addEvent(2, JsonObject().text("func", func).str()); }

void SessionMgr::addNewsEvent(const std::string& news) { addEvent(3, JsonObject().text("news", news).str()); }

void SessionMgr::addNewsEvent4(const std::string& news, const std::string& zhu)
{
    addEvent(4, JsonObject().text("news", news).text("zhu", zhu).str());
}

void SessionMgr::addNewsEvent5(const std::string& news, const std::string& img)
{
    addEvent(5, JsonObject().text("news", news).text("img", img).str());
}

void SessionMgr::addPeriodEvent(const std::string& code, int timeType)
{
    addEvent(6, JsonObject().text("code", code).number("timeType", timeType).str());
}

void SessionMgr::addFavoriteEvent(const std::string& code, bool add)
{
    addEvent(7, JsonObject().text("code", code).flag("add", add).str());
}

// A bound held as 1250000 goes out as 1250000; a negative one wraps, so -1 becomes about 1.8e19.
// The conversion to double is exact up to 2^53.
void SessionMgr::addWarnEvent(const std::string& code, int64_t maxPrice, int64_t minPrice)
{
    // The bounds go as the unsigned numbers the service has always read.
    addEvent(8, JsonObject()
                    .text("code", code)
                    .number("max_price", double(uint64_t(maxPrice)))
                    .number("min_price", double(uint64_t(minPrice)))
                    .str());
}

void SessionMgr::addIndicatorEvent(const std::string& code, const std::string& name)
{
    addEvent(9, JsonObject().text("code", code).text("name", name).str());
}

void SessionMgr::addDrawingEvent(const std::string& code, int type)
{
    addEvent(10, JsonObject().text("code", code).number("type", type).str());
}

// The members equal those of addDrawingEvent; only the type number tells the two apart.
void SessionMgr::addDrawingEvent2(const std::string& code, int type)
{
    addEvent(11, JsonObject().text("code", code).number("type", type).str());
}

void SessionMgr::addClosePositionEvent(const std::string& code, const std::string& order, double handNum)
{
    addEvent(12, JsonObject().text("code", code).text("order", order).number("hand_num", handNum).str());
}

void SessionMgr::addOrderEvent(const std::string& code, const std::string& order, int tradeDirection)
{
    addEvent(13, JsonObject().text("code", code).text("order", order).number("tradeDirection", tradeDirection).str());
}

void SessionMgr::addCancelOrderEvent(const std::string& code, const std::string& order)
{
    addEvent(14, JsonObject().text("code", code).text("order", order).str());
}

void SessionMgr::addCalendarEvent(const std::string& calendar)
{
    addEvent(15, JsonObject().text("calendar", calendar).str());
}

void SessionMgr::addCalendarStateEvent(int state, const std::string& countryOrRegion)
{
    addEvent(16, JsonObject().number("state", state).text("countryOrRegion", countryOrRegion).str());
}

// The time passes through a double, which holds whole numbers exactly up to 2^53.
void SessionMgr::addRemindEvent(const std::string& remind, int64_t addTime)
{
    addEvent(17, JsonObject().text("remind", remind).number("addTime", double(addTime)).str());
}

void SessionMgr::addCalendarFilterEvent(bool firstList, int type1, int type2)
{
    addEvent(18, JsonObject().flag("A_type", firstList).number("type1", type1).number("type2", type2).str());
}

void SessionMgr::addLiveEvent(const std::string& live) { addEvent(19, JsonObject().text("live", live).str()); }

void SessionMgr::addKeyEvent(const std::string& key) { addEvent(20, JsonObject().text("key", key).str()); }

// The type is 22, not 21: the numbers are fixed codes, not a running count.
void SessionMgr::addAdEvent(const std::string& adUrl) { addEvent(22, JsonObject().text("adUrl", adUrl).str()); }
