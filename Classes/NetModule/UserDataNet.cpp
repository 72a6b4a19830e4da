/*
 * Carries the user's settings, drawings and favourites to and from the server as packed binary
 * fields. A request method builds a body that opens with the user's id, sets the channel, name and
 * handler, and submits it to the one queue, m_queue. The handler later unpacks the reply in its
 * fixed field order and passes the result to the store concerned. Its return value tells the queue
 * whether the request is settled: false stands for a reply that is missing or cannot be read and,
 * for favourites, also for a refusal. A pending program exit is completed from the settings
 * change, once it has its answer or turns out to have nothing to send.
 */
#include "Classes/NetModule/UserDataNet.h"

#include "Classes/Common/Base64.h"
#include "Classes/Common/JsonParse.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/UserDataPoster.h"
#include "Classes/NetModule/UserDataViews.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Scheduler.h"
#include "netcore/MsgPacket.h"

#include <rapidjson/document.h>

#include <functional>
#include <map>

namespace {

constexpr const char* kChangeTag = "requestUpdateSetting";
constexpr const char* kClearDataChangeTag = "requestUpdateSettingByClearData";
constexpr const char* kSettingChannel = "setting";
constexpr float kToastSeconds = 2.0f;

// A request body: fields without an opcode, as long as the service takes.
class Body {
public:
    Body() { m_packet.setBounded(false); }
    MsgPacket* operator->() { return &m_packet; }
    // False when a field could not be written (a text over 65,535 bytes).
    bool fits() const { return !m_packet.writeFailed(); }
    // Empty when a field could not be written.
    std::string str() const
    {
        // An empty text instead of a partly written body: submitDrawing takes it as the sign not
        // to submit.
        if (!fits())
            return std::string();
        return std::string(reinterpret_cast<const char*>(m_packet.data()), m_packet.length());
    }

private:
    MsgPacket m_packet;
};

Body userBody()
{
    Body body;
    // The id is read when the body is built, so a waiting request keeps the user it was made for,
    // unless it has a rebuild function, which reads the id again.
    body->writeUInt64(UserData::getInstance()->getUserId());
    return body;
}

// The reply's fields; false for no reply or an empty one.
bool loadReply(const std::string* reply, MsgPacket& packet)
{
    // The bound is lifted before the bytes go in, since a reply such as the all-download holds
    // every setting and list in one packet.
    packet.setBounded(false);
    return reply != nullptr && packet.loadBytes(reply->data(), uint32_t(reply->size()));
}

// Each list has its own channel, so kind 3 waits in "favorite:3" apart from the others, while
// adds, deletes and whole uploads of that list share it.
std::string channelOfKind(uint8_t kind) { return "favorite:" + std::to_string(kind); }

std::string drawingChannel(const std::string& code, uint32_t period)
{
    // Upload, modify, delete and download of one chart share this channel; the same code with
    // another period gets a different one.
    return "drawing:" + code + ":" + std::to_string(period);
}

// What became of a settings text put into a request body.
enum class SettingsBody { Empty, Built, TooLong };

// A body of the user's id, the fields that `before` writes and the settings
// text; a text longer than a request's text field holds is logged.
SettingsBody settingsBody(const char* name, const std::string& text, const std::function<void(Body&)>& before,
                          std::string& bytes)
{
    // Cleared first, so bytes holds something only for Built. A caller may therefore test bytes
    // and ignore the result, as requestSettingUpload does.
    bytes.clear();
    if (text.empty())
        return SettingsBody::Empty;
    Body body = userBody();
    // These fields stand between the id and the text: the change set puts its version there, the
    // full upload nothing.
    before(body);
    body->writeString(text);
    if (!body.fits()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "%s: the settings text of %zu bytes is longer than a request carries", name,
               text.size());
        return SettingsBody::TooLong;
    }
    bytes = body.str();
    return SettingsBody::Built;
}

// The body of the change set, taken now. One too long to send stays
// pending, for a later change set.
SettingsBody changeSetBody(std::string& bytes)
{
    SettingData* settings = SettingData::getInstance();
    // buildChangeText() is an argument and so runs before settingsBody calls the lambda. The
    // version written is therefore the one SettingData holds after the change text has been built.
    const SettingsBody built =
        settingsBody(UserDataNet::kSettingChange, settings->buildChangeText(),
                     [settings](Body& body) { body->writeUInt64(uint64_t(settings->getVersion())); }, bytes);
    if (built == SettingsBody::TooLong)
        settings->keepChangeSet();
    return built;
}

// Base64 in its one form: a text that does not encode back to itself is
// refused.
bool decodeRecord(const rapidjson::Value& value, std::string& record)
{
    if (!value.IsString())
        return false;
    const std::string text(value.GetString(), value.GetStringLength());
    // Encoding again is the whole test, as the decoder's result is not checked otherwise. "QQ=="
    // stands for the byte "A" and comes back unchanged; "QR==" is refused, because "A" encodes as
    // "QQ==".
    record = Base64Decode(text);
    return Base64Encode(reinterpret_cast<const uint8_t*>(record.data()), record.size()) == text;
}

// A drawing upload or modify: the chart, its drawing count and the stream.
std::string drawingStreamBody(const std::string& code, uint32_t period, uint32_t count, const std::string& stream)
{
    Body body = userBody();
    body->writeString(code);
    body->writeUInt32(period);
    // The count is written as given and not worked out from the stream, so the caller has to keep
    // the two in step.
    body->writeUInt32(count);
    body->writeBytes(stream.data(), uint32_t(stream.size()));
    return body.str();
}

// The fields that open an added or deleted favourite's body.
Body favoriteBody(uint8_t kind, const std::string& key)
{
    Body body = userBody();
    body->writeUInt8(kind);
    body->writeString(key);
    return body;
}

using FavoriteCallback = void (FavoritesData::*)(uint16_t, int, const std::string&);

// The reply to an added or deleted favourite (result, kind, key), handed to
// the store's callback; true when the server took it.
std::function<bool(const std::string*)> favoriteReply(FavoriteCallback callback)
{
    return [callback](const std::string* reply) {
        MsgPacket packet;
        if (!loadReply(reply, packet))
            return false;
        uint16_t result = 0;
        uint8_t kind = 0;
        std::string key;
        packet.readUInt16(result).readUInt8(kind).readString(key);
        // One check covers the three reads above. It has to stand before the callback, or a short
        // reply would reach the store with kind 0 or an empty key.
        if (packet.readFailed())
            return false;
        (FavoritesData::getInstance()->*callback)(result, kind, key);
        // The store has heard the result by now, a refusal included. Any result but 1 then gives
        // the queue the same answer as an unreadable reply.
        return result == 1;
    };
}

// An added or deleted favourite; a later one of the same entry replaces it
// while it waits.
UserDataQueue::Request favoriteRequest(const char* name, uint8_t kind, const std::string& key, const Body& body,
                                       FavoriteCallback callback)
{
    UserDataQueue::Request request;
    // Channel and key together name the entry: an add and a delete of "X" in list 2 both carry
    // "favorite:2" and "X", so a delete can take the place of an add that still waits.
    request.channel = channelOfKind(kind);
    request.key = key;
    request.name = name;
    request.body = body.str();
    request.handle = favoriteReply(callback);
    return request;
}

}  // namespace

UserDataNet* UserDataNet::getInstance()
{
    // Made on first use and not deleted, so the handlers and the scheduled functions that hold
    // this stay valid until the program ends.
    static UserDataNet* instance = new UserDataNet();
    return instance;
}

void UserDataNet::scheduleUpdates()
{
    // Without director services nothing is scheduled and the caller is not told, so this has to be
    // called once they exist.
    if (engine::DirectorServices* director = engine::getDirectorServices())
        director->getScheduler()->scheduleQuietPerFrame([this](float seconds) { update(seconds); }, this, 0, false,
                                                        [this] { return m_queue.secondsUntilRetry(); });
}

UserDataNet::UserDataNet(UserDataPoster* poster) : m_queue(poster) {}

// ---- all-download ----

void UserDataNet::requestAllDownload()
{
    UserDataQueue::Request request;
    request.channel = kAllDownload;
    request.key = kAllDownload;
    request.name = kAllDownload;
    request.body = userBody().str();
    request.handle = [this](const std::string* reply) { return onAllDownload(reply); };
    // The connect sequence waits for this stage, so giving up has to release it as well.
    // onAllDownload releases it in the two other endings, a refusal and a finished download.
    request.giveUp = []() {
        if (SettingsDownloadStage* stage = NetNeighbours::settingsDownload())
            stage->checkSkipDownSettingCallback();
    };
    m_queue.submit(std::move(request));
}

bool UserDataNet::onAllDownload(const std::string* reply)
{
    // Done before the reply is judged, so it also happens when the reply is missing or cannot be
    // read.
    if (SettingsDownloadStage* stage = NetNeighbours::settingsDownload())
        stage->setDownloadSettingTimeout(false);
    MsgPacket packet;
    uint16_t result = 0;
    std::string text;
    const bool loaded = loadReply(reply, packet);
    if (loaded)
        packet.readUInt16(result).readString(text);
    if (!loaded || packet.readFailed()) {
        APPLOG(applog::LOG_LEVEL_INFO, "requestAllSettingFavDownload fail, download again");
        return false;
    }
    // A refusal is an answer, so this branch returns true; only the unreadable replies return
    // false and have the download repeated.
    if (result != 1) {
        if (NetNotices* notices = NetNeighbours::notices())
            notices->showMessage("errorUserID", engine::Color3B::YELLOW, kToastSeconds);
        // Refused: the connect sequence goes on with the local settings, as
        // when the download is given up.
        if (SettingsDownloadStage* stage = NetNeighbours::settingsDownload())
            stage->checkSkipDownSettingCallback();
        return true;
    }
    rapidjson::Document document;
    if (!parseJson(document, text.data(), text.size()) || !document.IsObject()) {
        APPLOG(applog::LOG_LEVEL_WARN, "all-download: the document does not read, download again");
        return false;
    }
    // A missing "setting" object is passed over and is no failure: the favourites are still
    // applied and the download still counts as finished.
    auto setting = document.FindMember("setting");
    if (setting != document.MemberEnd() && setting->value.IsObject())
        SettingData::getInstance()->applyDownloadedSettings(setting->value);
    FavoritesData* favorites = FavoritesData::getInstance();
    // The lists are members named "1" to "7". A list that is absent is left as it was, while one
    // that is present but empty reaches applyDownload with no entries.
    for (int kind = 1; kind <= 7; ++kind) {
        auto list = document.FindMember(std::to_string(kind).c_str());
        if (list == document.MemberEnd() || !list->value.IsObject())
            continue;
        std::map<std::string, std::string> entries;
        for (const auto& entry : list->value.GetObject()) {
            const std::string key(entry.name.GetString(), entry.name.GetStringLength());
            std::string record;
            // An unreadable entry costs only itself; the rest of its list is still applied.
            if (!decodeRecord(entry.value, record)) {
                APPLOG(applog::LOG_LEVEL_WARN, "all-download: list %d, entry %s does not read", kind, key.c_str());
                continue;
            }
            // If a name comes twice, its last readable record is kept.
            entries[key] = std::move(record);
        }
        favorites->applyDownload(kind, entries);
    }
    // These steps follow the settings and the lists, so whoever acts on the ready flag or the
    // finished stage finds the downloaded data in place.
    favorites->markDownloadReceived();
    if (GatewayScene* scene = NetNeighbours::scene())
        scene->setUserSettingsReady(true);
    if (SettingsDownloadStage* stage = NetNeighbours::settingsDownload())
        stage->finishSettingDownload();
    return true;
}

// ---- settings ----

void UserDataNet::requestSettingUpload()
{
    // The same function makes the first body and every rebuilt one, so a rebuilt request carries
    // the settings as they are at that time. Bytes stay empty for a text that is empty or too
    // long, and the upload is then not submitted.
    auto build = []() {
        std::string bytes;
        settingsBody(kSettingUpload, SettingData::getInstance()->toJsonText(false), [](Body&) {}, bytes);
        return bytes;
    };
    UserDataQueue::Request request;
    request.channel = kSettingChannel;
    request.key = kSettingUpload;
    request.name = kSettingUpload;
    request.body = build();
    if (request.body.empty())
        return;
    request.rebuild = build;
    request.handle = [](const std::string* reply) {
        MsgPacket packet;
        uint16_t result = 0;
        uint64_t version = 0;
        if (!loadReply(reply, packet))
            return false;
        packet.readUInt16(result).readUInt64(version);
        if (packet.readFailed())
            return false;
        // Any reply that can be read settles the upload, whatever its result; what a refusal means
        // is left to the store.
        SettingData::getInstance()->uploadSettingCallback(result, int64_t(version));
        return true;
    };
    m_queue.submit(std::move(request));
}

void UserDataNet::requestSettingChange(bool clearData)
{
    UserDataQueue::Request request;
    // The change set is taken now; a retry takes what has gathered by then.
    const SettingsBody built = changeSetBody(request.body);
    // Nothing is submitted, so no reply will come that could complete a pending exit; it has to be
    // completed here, for an empty change set as well as for one too long.
    if (built != SettingsBody::Built) {
        if (built == SettingsBody::TooLong && CHandleMsg::getInstance()->isExitPending())
            APPLOG(applog::LOG_LEVEL_WARN, "the program ends without its changed settings uploaded");
        endIfExiting();
        return;
    }
    request.channel = kSettingChannel;
    request.name = kSettingChange;
    // clearData changes the tag and the handling of the reply, not the body.
    request.tag = clearData ? kClearDataChangeTag : kChangeTag;
    request.rebuild = []() {
        std::string bytes;
        changeSetBody(bytes);
        return bytes;
    };
    request.handle = [this, clearData](const std::string* reply) { return onSettingChange(reply, clearData); };
    m_queue.submit(std::move(request));
}

bool UserDataNet::onSettingChange(const std::string* reply, bool clearData)
{
    MsgPacket packet;
    uint16_t result = 0;
    uint64_t version = 0;
    const bool loaded = loadReply(reply, packet);
    if (loaded)
        packet.readUInt16(result).readUInt64(version);
    if (!loaded || packet.readFailed()) {
        // Nothing of it arrived: it is sent again with what changed since.
        SettingData::getInstance()->updateSettingCallback(0, 0);
        // With an exit pending the shutdown starts here and true settles the request, so it does
        // not hold the program back. Otherwise this is false, and the change is sent again.
        return endIfExiting();
    }
    // After a clear-data change, a reply that can be read settles the request without SettingData
    // being told its result.
    if (clearData)
        return true;
    SettingData::getInstance()->updateSettingCallback(result, int64_t(version));
    // This comes after the store has taken the result, since it may start the shutdown.
    endIfExiting();
    return true;
}

bool UserDataNet::endIfExiting()
{
    // The result says that an exit is pending, even when there is no scene to shut down.
    if (!CHandleMsg::getInstance()->isExitPending())
        return false;
    if (GatewayScene* scene = NetNeighbours::scene())
        scene->froceShutDown(1);
    return true;
}

// ---- drawings ----

void UserDataNet::submitDrawing(const char* name, const std::string& code, uint32_t period, const std::string& body,
                                const std::string& key)
{
    // A body that fits holds at least the user's id, so it is empty only when a field could not be
    // written.
    if (body.empty()) {
        APPLOG(applog::LOG_LEVEL_WARN, "%s: the drawings of %s do not fit a request", name, code.c_str());
        return;
    }
    UserDataQueue::Request request;
    request.channel = drawingChannel(code, period);
    request.key = key;
    request.name = name;
    request.body = body;
    // name is a character pointer, so one side has to be a std::string; comparing two pointers
    // would compare addresses. The handler below keeps the pointer too, so name must outlive the
    // request, as the constants passed here do.
    if (name == std::string(kDrawingDownload))
        request.handle = [this](const std::string* reply) { return onDrawingDownload(reply); };
    else
        request.handle = [this, name](const std::string* reply) { return onDrawingReply(name, reply); };
    m_queue.submit(std::move(request));
}

void UserDataNet::requestDrawingUpload(const std::string& code, uint32_t period, uint32_t count,
                                       const std::string& stream)
{
    // The key is empty here, as for modify and delete; of the drawing requests only the download
    // passes one.
    submitDrawing(kDrawingUpload, code, period, drawingStreamBody(code, period, count, stream), "");
}

void UserDataNet::requestDrawingModify(const std::string& code, uint32_t period, uint32_t count,
                                       const std::string& stream)
{
    submitDrawing(kDrawingModify, code, period, drawingStreamBody(code, period, count, stream), "");
}

void UserDataNet::requestDrawingDelete(uint64_t drawingId, const std::string& code, uint32_t period)
{
    Body body = userBody();
    // The drawing's id stands before the chart's code and period here, while the other drawing
    // bodies begin with the code.
    body->writeUInt64(drawingId);
    body->writeString(code);
    body->writeUInt32(period);
    submitDrawing(kDrawingDelete, code, period, body.str(), "");
}

void UserDataNet::requestDrawingDownload(const std::string& code, uint32_t period, uint64_t localVersion)
{
    Body body = userBody();
    body->writeString(code);
    body->writeUInt32(period);
    body->writeUInt64(localVersion);
    submitDrawing(kDrawingDownload, code, period, body.str(), kDrawingDownload);
}

bool UserDataNet::onDrawingReply(const char* name, const std::string* reply)
{
    MsgPacket packet;
    if (!loadReply(reply, packet))
        return false;
    uint16_t result = 0;
    uint64_t version = 0;
    std::string code;
    uint32_t period = 0;
    packet.readUInt16(result).readUInt64(version).readString(code).readUInt32(period);
    if (packet.readFailed())
        return false;
    // With no drawings registered the reply is dropped but counts as settled, as false would have
    // the request sent again.
    if (m_drawings == nullptr)
        return true;
    // Whatever is neither upload nor modify is taken as a delete. That holds because submitDrawing
    // gives the download its own handler, so a new kind of request needs a branch here. The chart
    // comes from the reply's own code and period.
    const std::string which = name;
    if (which == kDrawingUpload)
        m_drawings->onDrawingUploadReply(result, version, code, period);
    else if (which == kDrawingModify)
        m_drawings->onDrawingModifyReply(result, version, code, period);
    else
        m_drawings->onDrawingDeleteReply(result, version, code, period);
    return true;
}

bool UserDataNet::onDrawingDownload(const std::string* reply)
{
    MsgPacket packet;
    if (!loadReply(reply, packet))
        return false;
    uint16_t kind = 0;
    std::string code;
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t count = 0;
    packet.readUInt16(kind).readString(code).readUInt32(first).readUInt32(second).readUInt32(count);
    if (packet.readFailed())
        return false;
    std::map<uint64_t, std::string> drawings;
    // The count comes from the reply and is only an upper limit: the loop ends at the first entry
    // that is not there in full, and those read before it are still handed on. No memory is set
    // aside by the count.
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t id = 0;
        uint32_t length = 0;
        packet.readUInt64(id).readUInt32(length);
        if (packet.readFailed())
            break;
        // An entry is taken by its whole length; one that would reach past
        // the reply ends the list, and nothing of it is kept.
        const uint64_t at = uint64_t(packet.getReadPos());
        // The sum is made in 64 bits, so it cannot wrap. With at 20 and a length of 4,294,967,280,
        // a 32-bit sum would be 4 and would pass the test.
        if (at + length > packet.length())
            break;
        drawings[id] = std::string(reinterpret_cast<const char*>(packet.data()) + at, length);
        // The drawing was copied straight from the buffer, which does not move the read position;
        // without this the next id would be read from the drawing's own bytes.
        packet.setReadPos(int32_t(at + length));
    }
    if (m_drawings != nullptr)
        m_drawings->onDrawingServerReply(kind, code, first, second, drawings);
    return true;
}

// ---- favourites ----

void UserDataNet::requestFavoriteAdd(uint8_t kind, const std::string& key, const std::string& record)
{
    Body body = favoriteBody(kind, key);
    // The record goes as raw bytes after its own 32-bit length, so it is not held to the 65,535
    // bytes of a text field.
    body->writeUInt32(uint32_t(record.size()));
    body->writeBytes(record.data(), uint32_t(record.size()));
    m_queue.submit(favoriteRequest(kFavoriteAdd, kind, key, body, &FavoritesData::addFavoritesCallback));
}

void UserDataNet::requestFavoriteDelete(uint8_t kind, const std::string& key)
{
    Body body = favoriteBody(kind, key);
    m_queue.submit(favoriteRequest(kFavoriteDelete, kind, key, body, &FavoritesData::deleteFavoritesCallback));
}

void UserDataNet::requestFavoriteUpload(uint8_t kind, const std::string& payload)
{
    // An empty payload sends nothing, so this call cannot be used to empty a list on the server.
    if (payload.empty())
        return;
    Body body = userBody();
    body->writeUInt8(kind);
    body->writeBytes(payload.data(), uint32_t(payload.size()));
    UserDataQueue::Request request;
    request.channel = channelOfKind(kind);
    // The payload stands for the list as a whole, so no entry key is set; the adds and deletes of
    // the same kind are in this channel too.
    request.wholeChannel = true;
    request.name = kFavoriteUpload;
    request.body = body.str();
    request.handle = [](const std::string* reply) {
        MsgPacket packet;
        if (!loadReply(reply, packet))
            return false;
        uint16_t result = 0;
        // This kind is the reply's own; the lambda does not capture the argument of the same name.
        uint8_t kind = 0;
        packet.readUInt16(result).readUInt8(kind);
        if (packet.readFailed())
            return false;
        // The store is told of a refusal too, before the false below reports it to the queue, as
        // with a single favourite.
        FavoritesData::getInstance()->uploadFavoritesCallback(result, kind);
        return result == 1;
    };
    m_queue.submit(std::move(request));
}
