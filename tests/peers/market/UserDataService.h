#pragma once

#include "peers/market/MarketService.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class MsgPacket;

namespace peers {

class MarketScript;

// The user-data web service: POST "/userdata/" followed by the request's
// name. Bodies and replies are plain little-endian fields (strings as a
// uint16 byte length and the bytes). It keeps, per user id, the settings
// document with its version, the watch-list kinds (entry key -> entry record)
// and each chart's drawings; "all-download" gives them back as one JSON
// document whose list entries are Base64 texts of the records. Records each
// request as service "userdata/<name>"; the script's answers for that service
// replace the reply (a result, or a fault).
//
// "bind-account" (uint32 user id, phone, password digest, code, nick name)
// binds a phone: with the script's verification code the phone becomes a
// member with that password and the answer is 1; a wrong code gives 9, a
// phone that is a member already 11.
//
// Drawings are kept per user, code and period key, by drawing id, with a
// version that every accepted change raises. The drawing requests must carry
// the user-centre token of an open session of the body's user in the header
// "x-token" (else HTTP 401). "drawing-download" answers kind 1 with every drawing when
// the client's version is behind, else kind 2; a scripted result of 3 makes
// it kind 3 (fetch the server copy). The server copies are served by GET and
// recorded as "drawing-file"; a scripted answer of that service with a
// result other than 1 makes the copy missing (404), a fault an HTTP 500.
class UserDataService : public MarketService {
public:
    static constexpr const char* kPath = "/userdata/";

    // One "favorite-upload" that was read, in the order its entries came.
    struct FavoriteUpload {
        uint64_t user = 0;
        int kind = 0;
        std::vector<std::pair<std::string, std::string>> entries;
    };

    explicit UserDataService(MarketScript& script);

    void addRoutes(httplib::Server& server) override;

    // Keeps every member's data in the folder (made when missing), one file a
    // member, so that it outlives the peer: reads what the folder holds now
    // and writes a member's file again after each accepted change (a new file
    // renamed over the old one). A file that does not read is set aside as
    // "<name>.damaged" with a line on stderr. Without a folder the data lives
    // in memory only. False when the folder cannot be made.
    bool keepIn(const std::string& folder);

    // What the service keeps, for tests; the setters write to the folder
    // like accepted requests.
    std::map<std::string, std::string> list(uint64_t user, int kind) const;
    void setList(uint64_t user, int kind, const std::map<std::string, std::string>& entries);
    // Every upload that was read, whatever its answer, oldest first.
    std::vector<FavoriteUpload> favoriteUploads() const;
    // The settings document (without version); empty when none was stored.
    std::string settings(uint64_t user, int64_t* version = nullptr) const;
    void setSettings(uint64_t user, const std::string& document, int64_t version);
    // The drawings of a chart: drawing id -> the bytes uploaded with it.
    std::map<uint64_t, std::string> drawings(uint64_t user, const std::string& code, uint32_t period) const;
    void setDrawings(uint64_t user, const std::string& code, uint32_t period, uint64_t version,
                     const std::map<uint64_t, std::string>& drawings);
    // The server copy that GET "/userSetting/<user>/drawing/<code>/draw<key>"
    // serves: int32 period key, int32 version, uint16 count, the drawings'
    // bytes one after another; empty for a chart never stored.
    std::string drawingFile(uint64_t user, const std::string& code, uint32_t periodKey) const;

private:
    struct Chart {
        uint64_t version = 0;
        std::map<uint64_t, std::string> drawings;
    };
    struct User {
        std::string settings;
        int64_t settingsVersion = 0;
        std::map<int, std::map<std::string, std::string>> lists;
        std::map<std::string, Chart> charts;
    };
    // Reads the request and writes the reply's fields with the result (1,
    // or the script's); only result 1 changes what is kept. False when the
    // request does not read (answered with HTTP 400).
    using Handler = bool (UserDataService::*)(MsgPacket& request, MsgPacket& reply, uint16_t result);

    // With session set, the body's user (its first field) must be the
    // header token's.
    void route(httplib::Server& server, const std::string& name, Handler handler, bool session = false);

    bool allDownload(MsgPacket& request, MsgPacket& reply, uint16_t result);
    bool settingUpload(MsgPacket& request, MsgPacket& reply, uint16_t result);
    bool settingChange(MsgPacket& request, MsgPacket& reply, uint16_t result);
    // Upload and modify: the entries (uint64 ids when wideIds, else uint32)
    // replace the drawings of their ids.
    template <bool wideIds>
    bool drawingStore(MsgPacket& request, MsgPacket& reply, uint16_t result);
    // Whether the header's token is that of an open session of the user.
    bool isUsersSession(const std::string& token, uint64_t user) const;
    bool drawingDelete(MsgPacket& request, MsgPacket& reply, uint16_t result);
    bool drawingDownload(MsgPacket& request, MsgPacket& reply, uint16_t result);
    // Add (with the entry's record) or delete one entry of a kind.
    template <bool add>
    bool favoriteChange(MsgPacket& request, MsgPacket& reply, uint16_t result);
    bool favoriteUpload(MsgPacket& request, MsgPacket& reply, uint16_t result);
    bool bindAccount(MsgPacket& request, MsgPacket& reply, uint16_t result);

    static std::string chartKey(const std::string& code, uint32_t period);

    // A member's file: what is kept of it, and back.
    static std::string encode(const User& user);
    static bool decode(const std::string& bytes, User& user);
    std::string fileOf(uint64_t user) const;
    // Nothing without a folder. Called with the mutex held.
    void saveUser(uint64_t user) const;

    MarketScript& m_script;
    mutable std::mutex m_mutex;
    std::map<uint64_t, User> m_users;
    std::vector<FavoriteUpload> m_favoriteUploads;
    std::string m_folder;
};

}  // namespace peers
