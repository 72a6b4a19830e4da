/*
 * Keeps each user's settings, keyed lists and chart drawings, and serves them to the client as
 * binary packets over HTTP. Every POST goes through route, which checks the session where asked,
 * takes a scripted answer, runs the handler under m_mutex, saves the user after a change and
 * records the request. The handlers share m_users and rely on route for the lock. With a folder
 * set by keepIn, each user is one file, written by encode and read back by decode; without one,
 * the data lives in memory only. The remaining public methods let a test set or read the same
 * data.
 */
#include "peers/market/UserDataService.h"

#include "netcore/MsgPacket.h"
#include "peers/market/BinaryFault.h"
#include "peers/market/KeptFile.h"
#include "peers/market/MarketScript.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace peers {

namespace {

std::string bytesOf(const MsgPacket& packet)
{
    return std::string(reinterpret_cast<const char*>(packet.data()), packet.length());
}

std::string textOf(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Base64 with padding, as the client reads the list entries of all-download.
std::string base64(const std::string& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The casts to uint8_t keep a byte above 127 from being widened as a negative number,
        // which would set the upper bits of the group. The two bytes "Ma" make the group 0x4D6100,
        // its first three six-bit parts are 19, 22 and 4, and the text is "TWE=".
        uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            group |= uint8_t(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// The reply to a drawing change: the result and the chart's version under
// its period key.
void writeChartReply(MsgPacket& reply, uint16_t result, uint64_t version, const std::string& code, uint32_t period)
{
    reply.writeUInt16(result);
    reply.writeUInt64(version);
    reply.writeString(code);
    reply.writeUInt32(period);
}

// Copies count raw bytes from the read position and moves past them. On failure neither the
// position nor the output changes.
bool takeBytes(MsgPacket& request, uint32_t count, std::string& bytes)
{
    const int32_t at = request.getReadPos();
    // The sum is made in 64 bits, so a huge count cannot wrap round and pass. With 30 bytes in the
    // packet and the position at 10, a count of 20 fits and 21 is refused.
    if (at < 0 || uint64_t(at) + count > request.length())
        return false;
    bytes.assign(reinterpret_cast<const char*>(request.data()) + at, count);
    request.setReadPos(at + int32_t(count));
    return true;
}

}  // namespace

UserDataService::UserDataService(MarketScript& script) : m_script(script) {}

void UserDataService::addRoutes(httplib::Server& server)
{
    // The last argument, true for the drawing services, makes route demand an x-token that belongs
    // to the user named in the body.
    route(server, "all-download", &UserDataService::allDownload);
    route(server, "setting-upload", &UserDataService::settingUpload);
    route(server, "setting-change", &UserDataService::settingChange);
    // Upload names the drawings by uint32 ids, modify by uint64 ones.
    route(server, "drawing-upload", &UserDataService::drawingStore<false>, true);
    route(server, "drawing-modify", &UserDataService::drawingStore<true>, true);
    route(server, "drawing-delete", &UserDataService::drawingDelete, true);
    route(server, "drawing-download", &UserDataService::drawingDownload, true);
    route(server, "favorite-add", &UserDataService::favoriteChange<true>);
    route(server, "favorite-delete", &UserDataService::favoriteChange<false>);
    route(server, "favorite-upload", &UserDataService::favoriteUpload);
    route(server, "bind-account", &UserDataService::bindAccount);
    // The server copy of a chart's drawings under the settings storage of a
    // user's folder (the decimal user id).
    server.Get(R"(/userSetting/(\d+)/drawing/([^/]+)/draw(\d+))",
               [this](const httplib::Request& http, httplib::Response& response) {
                   const std::string code = http.matches[2];
                   const uint64_t user = std::strtoull(http.matches[1].str().c_str(), nullptr, 10);
                   const auto periodKey = uint32_t(std::strtoul(http.matches[3].str().c_str(), nullptr, 10));
                   // The body is taken before the request is recorded, so a change that a test
                   // makes after seeing the record does not alter this reply.
                   const std::string body = drawingFile(user, code, periodKey);
                   const std::optional<ScriptedAnswer> answer = m_script.takeAnswer("drawing-file");
                   // As sent, before the path was decoded.
                   m_script.record(PeerRequest{"drawing-file", http.target, 0});
                   if (answer && answer->fault != ScriptedAnswer::None) {
                       response.status = 500;
                       return;
                   }
                   // An empty body means that the user or the chart is unknown. A scripted result
                   // other than 1 hides an existing file in the same way.
                   if (body.empty() || (answer && answer->result != 1)) {
                       response.status = 404;
                       return;
                   }
                   response.set_content(body, "application/octet-stream");
               });
}

void UserDataService::setDrawings(uint64_t user, const std::string& code, uint32_t period, uint64_t version,
                                  const std::map<uint64_t, std::string>& drawings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Chart& chart = m_users[user].charts[chartKey(code, period)];
    // The version is set as given, not counted up, and the drawings replace all those of the
    // chart.
    chart.version = version;
    chart.drawings = drawings;
    saveUser(user);
}

// Builds the file as period key, version and count, followed by the drawings' bytes one after
// another, with neither ids nor lengths between them. A known chart without drawings still gives
// the three leading numbers, so only an unknown user or chart gives an empty string.
std::string UserDataService::drawingFile(uint64_t user, const std::string& code, uint32_t periodKey) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_users.find(user);
    if (found == m_users.end())
        return std::string();
    const auto chart = found->second.charts.find(chartKey(code, periodKey));
    if (chart == found->second.charts.end())
        return std::string();
    MsgPacket file;
    file.setBounded(false);
    file.writeInt32(int32_t(periodKey));
    file.writeInt32(int32_t(chart->second.version));
    file.writeUInt16(uint16_t(chart->second.drawings.size()));
    for (const auto& [id, bytes] : chart->second.drawings)
        file.writeBytes(bytes.data(), uint32_t(bytes.size()));
    return bytesOf(file);
}

// Registers one POST service around a handler. The handler returns false for a body it cannot
// read, which becomes HTTP 400; a refusal in terms of the service is a result number inside a
// normal reply. Each path through here records the request once, whether it is served, refused or
// broken by a script.
void UserDataService::route(httplib::Server& server, const std::string& name, Handler handler, bool session)
{
    server.Post(kPath + name, [this, name, handler, session](const httplib::Request& http,
                                                            httplib::Response& response) {
        const std::string service = "userdata/" + name;
        if (session) {
            MsgPacket user;
            user.setBounded(false);
            uint64_t userId = 0;
            // The first eight bytes of the body are the user id. This check comes before the
            // scripted answer is taken, so a request refused with 401 leaves that answer queued
            // for the next one.
            if (!user.loadBytes(http.body.data(), uint32_t(http.body.size())) ||
                user.readUInt64(userId).readFailed() || !isUsersSession(http.get_header_value("x-token"), userId)) {
                m_script.record(PeerRequest{service, http.body, 0});
                response.status = 401;
                return;
            }
        }
        uint16_t result = 1;
        if (std::optional<ScriptedAnswer> answer = m_script.takeAnswer(service)) {
            if (answer->fault != ScriptedAnswer::None) {
                // The length is given because the text holds a zero byte, at which a plain C
                // string would end.
                answerBinaryFault(*answer, response, std::string("\xff\x00\x13", 3));
                m_script.record(PeerRequest{service, http.body, 0});
                return;
            }
            // A scripted result reaches the handler in place of 1. The handlers change settings,
            // lists and drawings only under 1, so a scripted refusal leaves those as they are and
            // still gets a well-formed reply.
            result = answer->result;
        }
        MsgPacket request;
        request.setBounded(false);
        MsgPacket reply;
        reply.setBounded(false);
        bool read = false;
        if (request.loadBytes(http.body.data(), uint32_t(http.body.size()))) {
            // The handlers do not lock for themselves. They must not call the methods that do,
            // such as list() or settings(), because std::mutex cannot be locked twice by one
            // thread.
            std::lock_guard<std::mutex> lock(m_mutex);
            read = (this->*handler)(request, reply, result) && !request.readFailed();
        }
        // Only downloads leave what is kept as it was.
        if (read && result == 1 && !m_folder.empty() && name.find("download") == std::string::npos) {
            MsgPacket body;
            body.setBounded(false);
            uint64_t userId = 0;
            // The handler has moved the read position of its own packet, so the user id is read
            // afresh from a second one. The handler's lock is already released here and is taken
            // again for saveUser.
            if (body.loadBytes(http.body.data(), uint32_t(http.body.size())) && !body.readUInt64(userId).readFailed()) {
                std::lock_guard<std::mutex> lock(m_mutex);
                saveUser(userId);
            }
        }
        // Recorded after the reply's effects, so that a test that waits for
        // the record sees them.
        m_script.record(PeerRequest{service, http.body, 0});
        if (!read) {
            response.status = 400;
            return;
        }
        response.set_content(bytesOf(reply), "application/octet-stream");
    });
}

// ---- the data folder ----

namespace {

constexpr char kFileMagic[] = "QUD1";
constexpr char kFilePrefix[] = "member-";
constexpr char kFileSuffix[] = ".data";

// Writes a 32-bit length and then the bytes, so a text may hold any byte, zero included. readLong
// is its counterpart.
void writeLong(MsgPacket& file, const std::string& bytes)
{
    file.writeUInt32(uint32_t(bytes.size()));
    file.writeBytes(bytes.data(), uint32_t(bytes.size()));
}

bool readLong(MsgPacket& file, std::string& bytes)
{
    uint32_t count = 0;
    return !file.readUInt32(count).readFailed() && takeBytes(file, count, bytes);
}

}  // namespace

// The order is: mark, settings text, settings version, lists, charts. Each group starts with its
// count, and each list entry is a key and a record. A chart is its key, its version and its
// drawings by id. decode reads exactly this order, so a change here needs the same change there.
std::string UserDataService::encode(const User& user)
{
    MsgPacket file;
    file.setBounded(false);
    // The array also holds a closing zero, so the length 4 is given to write just the four
    // letters.
    file.writeBytes(kFileMagic, 4);
    writeLong(file, user.settings);
    file.writeInt64(user.settingsVersion);
    file.writeUInt32(uint32_t(user.lists.size()));
    for (const auto& [kind, entries] : user.lists) {
        file.writeInt32(kind);
        file.writeUInt32(uint32_t(entries.size()));
        for (const auto& [key, record] : entries) {
            writeLong(file, key);
            writeLong(file, record);
        }
    }
    file.writeUInt32(uint32_t(user.charts.size()));
    for (const auto& [key, chart] : user.charts) {
        writeLong(file, key);
        file.writeUInt64(chart.version);
        file.writeUInt32(uint32_t(chart.drawings.size()));
        for (const auto& [id, bytes] : chart.drawings) {
            file.writeUInt64(id);
            writeLong(file, bytes);
        }
    }
    return bytesOf(file);
}

// Fills user while reading, so after a false return it may hold part of the data and must be
// thrown away, as keepIn does.
bool UserDataService::decode(const std::string& bytes, User& user)
{
    MsgPacket file;
    file.setBounded(false);
    std::string magic;
    if (!file.loadBytes(bytes.data(), uint32_t(bytes.size())) || !takeBytes(file, 4, magic) ||
        magic != std::string(kFileMagic, 4) || !readLong(file, user.settings) ||
        file.readInt64(user.settingsVersion).readFailed())
        return false;
    uint32_t kinds = 0;
    if (file.readUInt32(kinds).readFailed())
        return false;
    // A damaged count does no harm to memory: nothing is reserved from it, and the loop ends at
    // the first read that runs past the data.
    for (uint32_t k = 0; k < kinds; ++k) {
        int32_t kind = 0;
        uint32_t count = 0;
        if (file.readInt32(kind).readUInt32(count).readFailed())
            return false;
        std::map<std::string, std::string>& entries = user.lists[kind];
        for (uint32_t i = 0; i < count; ++i) {
            std::string key;
            // The key has to be read before it is used as the index; the || guarantees that order.
            if (!readLong(file, key) || !readLong(file, entries[key]))
                return false;
        }
    }
    uint32_t charts = 0;
    if (file.readUInt32(charts).readFailed())
        return false;
    for (uint32_t c = 0; c < charts; ++c) {
        std::string key;
        uint32_t count = 0;
        if (!readLong(file, key))
            return false;
        Chart& chart = user.charts[key];
        if (file.readUInt64(chart.version).readUInt32(count).readFailed())
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint64_t id = 0;
            if (file.readUInt64(id).readFailed() || !readLong(file, chart.drawings[id]))
                return false;
        }
    }
    // The data must end exactly here. Left-over bytes mark the file as damaged even when all the
    // fields could be read.
    return file.getReadPos() == int32_t(bytes.size());
}

std::string UserDataService::fileOf(uint64_t user) const
{
    return m_folder + "/" + kFilePrefix + std::to_string(user) + kFileSuffix;
}

// Makes folder the place where users are saved and loads those already there. A loaded user
// replaces the one in memory with the same id. Users who are only in memory stay, and get a file
// at their next saved change.
bool UserDataService::keepIn(const std::string& folder)
{
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    // Asked separately because create_directories also returns false for a folder that already
    // exists. On failure m_folder keeps its former value.
    if (!std::filesystem::is_directory(folder, failed))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folder = folder;
    const std::string prefix = kFilePrefix;
    const std::string suffix = kFileSuffix;
    // Listed first: a damaged file is renamed on the way.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
        files.push_back(entry.path());
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        // Other files in the folder are passed over untouched. The prefix has 7 characters and the
        // suffix 5, so a name needs at least 13: member-42.data has 14 and leaves the digits 42,
        // while member-.data has 12 and is skipped.
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        char* end = nullptr;
        const uint64_t id = std::strtoull(digits.c_str(), &end, 10);
        User user;
        // strtoull stops at the first character that is no digit, so member-42x.data is set aside
        // although it starts with a number. A file that decode refuses goes the same way, and
        // loading continues with the next one.
        if (end == digits.c_str() || *end != '\0' || !decode(readKeptFile(file.string()), user)) {
            setAsideKeptFile(file.string());
            continue;
        }
        m_users[id] = std::move(user);
    }
    return true;
}

// The caller must hold m_mutex, since this reads m_users and m_folder without locking. It does
// nothing without a folder or for an unknown user.
void UserDataService::saveUser(uint64_t user) const
{
    const auto found = m_users.find(user);
    if (!m_folder.empty() && found != m_users.end())
        replaceKeptFile(fileOf(user), encode(found->second));
}

// Code and period together name a chart: rb2410 with period 60 becomes rb2410#60, so each period
// of a code has its own drawings and version. These keys are also stored in the users' files.
std::string UserDataService::chartKey(const std::string& code, uint32_t period)
{
    return code + "#" + std::to_string(period);
}

// ---- all-download and settings ----

bool UserDataService::allDownload(MsgPacket& request, MsgPacket& reply, uint16_t result)
{
    uint64_t userId = 0;
    request.readUInt64(userId);
    if (request.readFailed())
        return false;
    // No user: the client signed in as no one.
    if (userId == 0 && result == 1)
        result = 2;
    reply.writeUInt16(result);
    // A refused download still carries a text, an empty one, so the reply has the same two fields
    // in either case.
    if (result != 1) {
        reply.writeString("");
        return true;
    }
    // A user not seen before is created empty here and gets an empty JSON object with result 1.
    const User& user = m_users[userId];
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    if (!user.settings.empty()) {
        rapidjson::Document settings(&allocator);
        settings.Parse(user.settings.c_str());
        // Kept settings that are not a JSON object are left out of the reply, and the lists are
        // still sent. The version is added only to this copy, not to the stored text.
        if (!settings.HasParseError() && settings.IsObject()) {
            settings.AddMember("version", user.settingsVersion, allocator);
            rapidjson::Value copy(settings, allocator);
            document.AddMember("setting", copy, allocator);
        }
    }
    // Each kind becomes a member named by its number. Settings {"font":12} at version 3 and kind 1
    // with the bytes "Ma" under rb2410 give
    // {"setting":{"font":12,"version":3},"1":{"rb2410":"TWE="}}.
    for (const auto& [kind, entries] : user.lists) {
        rapidjson::Value list(rapidjson::kObjectType);
        for (const auto& [key, record] : entries)
            list.AddMember(rapidjson::Value(key.c_str(), allocator), rapidjson::Value(base64(record).c_str(), allocator),
                           allocator);
        document.AddMember(rapidjson::Value(std::to_string(kind).c_str(), allocator), list, allocator);
    }
    reply.writeString(textOf(document));
    return true;
}

bool UserDataService::settingUpload(MsgPacket& request, MsgPacket& reply, uint16_t result)
{
    uint64_t userId = 0;
    std::string text;
    request.readUInt64(userId).readString(text);
    if (request.readFailed())
        return false;
    User& user = m_users[userId];
    // The text replaces the kept settings whole and is not parsed here. Under another result the
    // reply names the version that is still in force.
    if (result == 1) {
        user.settings = text;
        ++user.settingsVersion;
    }
    reply.writeUInt16(result);
    reply.writeUInt64(uint64_t(user.settingsVersion));
    return true;
}

bool UserDataService::settingChange(MsgPacket& request, MsgPacket& reply, uint16_t result)
{
    uint64_t userId = 0;
    uint64_t version = 0;
    std::string text;
    request.readUInt64(userId).readUInt64(version).readString(text);
    if (request.readFailed())
        return false;
    User& user = m_users[userId];
    rapidjson::Document change;
    change.Parse(text.c_str());
    // A change that is no JSON object gives result 0 even when the script asked for another one,
    // and the version stays.
    if (change.HasParseError() || !change.IsObject())
        result = 0;
    if (result == 1) {
        // The changed members replace those kept.
        rapidjson::Document settings(rapidjson::kObjectType);
        if (!user.settings.empty())
            settings.Parse(user.settings.c_str());
        // Kept text that cannot be used as an object is dropped, and the change starts from an
        // empty one.
        if (settings.HasParseError() || !settings.IsObject())
            settings.SetObject();
        for (auto& member : change.GetObject()) {
            // AddMember does not look for an existing name, so without this removal the member
            // would appear twice. Only the top level is merged: {"a":1,"b":{"x":1}} changed by
            // {"b":{"y":2}} becomes {"a":1,"b":{"y":2}}.
            settings.RemoveMember(member.name);
            // Name and value are copied with the allocator of settings, because a value must not
            // be moved between documents that have different allocators.
            rapidjson::Value name(member.name, settings.GetAllocator());
            rapidjson::Value value(member.value, settings.GetAllocator());
            settings.AddMember(name, value, settings.GetAllocator());
        }
        user.settings = textOf(settings);
        ++user.settingsVersion;
    }
    reply.writeUInt16(result);
    reply.writeUInt64(uint64_t(user.settingsVersion));
    return true;
}

// ---- drawings ----

bool UserDataService::isUsersSession(const std::string& token, uint64_t user) const
{
    const std::optional<std::string> name = token.empty() ? std::nullopt : m_script.userCenterAccount(token);
    const std::optional<MarketAccount> account = name ? m_script.findAccount(*name) : std::nullopt;
    // An empty or unknown token, a name without an account and the token of another user all give
    // false.
    return account && account->userId == user;
}

// Adds or replaces drawings by id and keeps the chart's others. A chart at version 4 with ids 1
// and 2 that receives 2 and 3 ends with 1, 2 and 3 at version 5: one step for each request, not
// for each drawing.
template <bool wideIds>
bool UserDataService::drawingStore(MsgPacket& request, MsgPacket& reply, uint16_t result)
{
    uint64_t userId = 0;
    std::string code;
    uint32_t period = 0;
    uint32_t count = 0;
    request.readUInt64(userId).readString(code).readUInt32(period).readUInt32(count);
    if (request.readFailed())
        return false;
    // All entries are read before the chart is touched, so a body that breaks off in the middle
    // changes nothing. When an id comes twice, the later one stays.
    std::map<uint64_t, std::string> entries;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t id = 0;
        uint32_t narrowId = 0;
        uint32_t length = 0;
        if (wideIds)
            request.readUInt64(id);
        else
            id = (request.readUInt32(narrowId), narrowId);
        std::string bytes;
        if (request.readUInt32(length).readFailed() || !takeBytes(request, length, bytes))
            return false;
        entries[id] = bytes;
    }
    Chart& chart = m_users[userId].charts[chartKey(code, period)];
    if (result == 1) {
        for (auto& [id, bytes] : entries)
            chart.drawings[id] = std::move(bytes);
        ++chart.version;
    }
    writeChartReply(reply, result, chart.version, code, period);
    return true;
}

bool UserDataService::drawingDelete(MsgPacket& request, MsgPacket& reply, uint16_t result)
{
    uint64_t userId = 0;
    uint64_t drawingId = 0;
    std::string code;
    uint32_t period = 0;
    request.readUInt64(userId).readUInt64(drawingId).readString(code).readUInt32(period);
    if (request.readFailed())
        return false;
    Chart& chart = m_users[userId].charts[chartKey(code, period)];
    if (result == 1) {
        // Id 0 stands for all drawings of the chart. An id that is not there is no error, and the
        // version rises all the same.
        if (drawingId == 0)
            chart.drawings.clear();
        else
            chart.drawings.erase(drawingId);
        ++chart.version;
    }
    writeChartReply(reply, result, chart.version, code, period);
    return true;
}

bool UserDataService::drawingDownload(MsgPacket& request, MsgPacket& reply, uint16_t result)
{
    uint64_t userId = 0;
    std::string code;
    uint32_t period = 0;
    uint64_t localVersion = 0;
    request.readUInt64(userId).readString(code).readUInt32(period).readUInt64(localVersion);
    if (request.readFailed())
        return false;
    const Chart& chart = m_users[userId].charts[chartKey(code, period)];
    // With the chart at version 5, a client at 3 gets the list, while one at 5 or above is told
    // that its file is current. Any scripted result other than 1 also holds the list back.
    const bool behind = result == 1 && localVersion < chart.version;
    // Kind 1 carries the list, kind 2 says the local file is current, kind 3
    // (scripted) sends the client to the server copy; then the period key
    // and the version.
    reply.writeUInt16(result == 3 ? 3 : behind ? 1 : 2);
    reply.writeString(code);
    reply.writeUInt32(period);
    reply.writeUInt32(uint32_t(chart.version));
    // The count is written in every case, as 0 when no list follows, so the fields before the list
    // are the same for all kinds.
    reply.writeUInt32(behind ? uint32_t(chart.drawings.size()) : 0);
    if (behind) {
        for (const auto& [id, bytes] : chart.drawings) {
            reply.writeUInt64(id);
            reply.writeUInt32(uint32_t(bytes.size()));
            reply.writeBytes(bytes.data(), uint32_t(bytes.size()));
        }
    }
    return true;
}

// ---- watch-list kinds ----

template <bool add>
bool UserDataService::favoriteChange(MsgPacket& request, MsgPacket& reply, uint16_t result)
{
    uint64_t userId = 0;
    uint8_t kind = 0;
    std::string key;
    uint32_t length = 0;
    std::string record;
    request.readUInt64(userId).readUInt8(kind).readString(key);
    // Only an added entry has a length and a record after its key; the body of a deletion ends
    // with the key.
    if (add)
        request.readUInt32(length);
    if (request.readFailed() || (add && !takeBytes(request, length, record)))
        return false;
    // Adding a key that exists replaces its record, and deleting one that is absent changes
    // nothing; both are answered with result 1.
    if (result == 1) {
        std::map<std::string, std::string>& list = m_users[userId].lists[kind];
        if (add)
            list[key] = record;
        else
            list.erase(key);
    }
    reply.writeUInt16(result);
    reply.writeUInt8(kind);
    reply.writeString(key);
    return true;
}

bool UserDataService::favoriteUpload(MsgPacket& request, MsgPacket& reply, uint16_t result)
{
    uint64_t userId = 0;
    uint8_t kind = 0;
    uint32_t count = 0;
    request.readUInt64(userId).readUInt8(kind).readUInt32(count);
    if (request.readFailed())
        return false;
    // The upload is kept twice: here as it was sent, with its order and repeated keys, and below
    // as a map, where a repeated key keeps its last record.
    FavoriteUpload upload{userId, kind, {}};
    std::map<std::string, std::string> entries;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        uint32_t length = 0;
        std::string record;
        request.readString(key).readUInt32(length);
        if (request.readFailed() || !takeBytes(request, length, record))
            return false;
        entries[key] = record;
        upload.entries.emplace_back(key, record);
    }
    // Noted whatever the result is, so a test also sees an upload that the script refused. An
    // unreadable one has already returned and is not noted.
    m_favoriteUploads.push_back(std::move(upload));
    // The whole kind is replaced.
    if (result == 1)
        m_users[userId].lists[kind] = entries;
    reply.writeUInt16(result);
    reply.writeUInt8(kind);
    return true;
}

// ---- for tests ----

std::map<std::string, std::string> UserDataService::list(uint64_t user, int kind) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Looked up with find, so asking for an unknown user or kind gives an empty map and creates
    // nothing.
    auto found = m_users.find(user);
    if (found == m_users.end())
        return {};
    auto entries = found->second.lists.find(kind);
    return entries == found->second.lists.end() ? std::map<std::string, std::string>() : entries->second;
}

std::vector<UserDataService::FavoriteUpload> UserDataService::favoriteUploads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_favoriteUploads;
}

void UserDataService::setList(uint64_t user, int kind, const std::map<std::string, std::string>& entries)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces the whole kind, as favorite-upload does, and saves at once if a folder is set.
    m_users[user].lists[kind] = entries;
    saveUser(user);
}

std::string UserDataService::settings(uint64_t user, int64_t* version) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_users.find(user);
    // The version is optional: a null pointer skips it. An unknown user has version 0 and empty
    // settings.
    if (version != nullptr)
        *version = found == m_users.end() ? 0 : found->second.settingsVersion;
    return found == m_users.end() ? std::string() : found->second.settings;
}

void UserDataService::setSettings(uint64_t user, const std::string& document, int64_t version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_users[user].settings = document;
    m_users[user].settingsVersion = version;
    saveUser(user);
}

std::map<uint64_t, std::string> UserDataService::drawings(uint64_t user, const std::string& code,
                                                          uint32_t period) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_users.find(user);
    if (found == m_users.end())
        return {};
    auto chart = found->second.charts.find(chartKey(code, period));
    return chart == found->second.charts.end() ? std::map<uint64_t, std::string>() : chart->second.drawings;
}

// ---- phone binding ----

bool UserDataService::bindAccount(MsgPacket& request, MsgPacket& reply, uint16_t result)
{
    uint32_t userId = 0;
    std::string phone;
    std::string digest;
    std::string code;
    std::string nick;
    request.readUInt32(userId).readString(phone).readString(digest).readString(code).readString(nick);
    // A request without a phone or a password digest is treated like an unreadable one and ends as
    // HTTP 400, not as a result number.
    if (request.readFailed() || phone.empty() || digest.empty())
        return false;
    // The code is checked first, so a wrong one gives 9 even for a phone that is already a member;
    // 11 needs the right code. Both checks are skipped when the script has set another result.
    if (result == 1 && code != m_script.verificationCode())
        result = 9;
    else if (result == 1 && m_script.findAccount(phone))
        result = 11;
    // Tested again because the checks above may have turned the 1 into a refusal; only a request
    // that passed both registers the member.
    if (result == 1)
        m_script.registerMember(phone, digest);
    reply.writeUInt16(result);
    return true;
}

}  // namespace peers
