#pragma once

#include "Classes/DataBase/FavoritesNeighbours.h"
#include "Classes/DataBase/SettingsNeighbours.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/UserDataQueue.h"

#include <cstdint>
#include <string>

class DrawingReplies;
class UserDataPoster;

// The signed-in user's data on the user-data service: the settings, the
// watch-list kinds with the calendar reminders, and the chart drawings.
// Every request is a POST of a body of little-endian fields (strings as a
// uint16 byte length and the bytes), its reply read the same way, and goes
// to the store that asked. Requests travel through a UserDataQueue: in order
// per list, kind or chart, and sent again with growing waits when they fail.
//
// All-download carries the binary entry records of the lists as Base64 texts
// inside its JSON document.
//
// One process-wide instance, main thread only.
class UserDataNet : public UserDataRequests, public SettingsRequests, public FavoritesRequests {
public:
    static UserDataNet* getInstance();
    explicit UserDataNet(UserDataPoster* poster = nullptr);

    void setPoster(UserDataPoster* poster) { m_queue.setPoster(poster); }
    void setDrawings(DrawingReplies* drawings) { m_drawings = drawings; }
    // The retries' clock.
    void update(float seconds) { m_queue.update(seconds); }
    // Moves the clock on every frame, by the engine's scheduler.
    void scheduleUpdates();
    const UserDataQueue& queue() const { return m_queue; }
    // Drops every request on its way or waiting (tests start each case
    // without any).
    void dropRequests() { m_queue.clear(); }

    // "all-download": the settings and every list; refused, or given up
    // after its retries, the connect sequence goes on with the local
    // settings (as after the download's time limit).
    void requestAllDownload() override;
    // "setting-upload": the whole settings document.
    void requestSettingUpload() override;
    // "setting-change": the change set, when there is one; without one and
    // with the program ending, it ends now. The reply of a change made while
    // clearing data is not read.
    void requestSettingChange(bool clearData);

    void requestDrawingUpload(const std::string& code, uint32_t period, uint32_t count, const std::string& stream);
    void requestDrawingModify(const std::string& code, uint32_t period, uint32_t count, const std::string& stream);
    // Drawing id 0 deletes every drawing of the code and period.
    void requestDrawingDelete(uint64_t drawingId, const std::string& code, uint32_t period);
    void requestDrawingDownload(const std::string& code, uint32_t period, uint64_t localVersion);

    void requestFavoriteAdd(uint8_t kind, const std::string& key, const std::string& record) override;
    void requestFavoriteDelete(uint8_t kind, const std::string& key) override;
    // Nothing for an empty payload.
    void requestFavoriteUpload(uint8_t kind, const std::string& payload) override;

    // The request names (the path after the service's address).
    static constexpr const char* kAllDownload = "all-download";
    static constexpr const char* kSettingUpload = "setting-upload";
    static constexpr const char* kSettingChange = "setting-change";
    static constexpr const char* kDrawingUpload = "drawing-upload";
    static constexpr const char* kDrawingDownload = "drawing-download";
    static constexpr const char* kDrawingModify = "drawing-modify";
    static constexpr const char* kDrawingDelete = "drawing-delete";
    static constexpr const char* kFavoriteAdd = "favorite-add";
    static constexpr const char* kFavoriteDelete = "favorite-delete";
    static constexpr const char* kFavoriteUpload = "favorite-upload";

private:
    bool onAllDownload(const std::string* reply);
    bool onSettingChange(const std::string* reply, bool clearData);
    // Ends the program when it waits for its last settings.
    bool endIfExiting();
    void submitDrawing(const char* name, const std::string& code, uint32_t period, const std::string& body,
                       const std::string& key);
    bool onDrawingReply(const char* name, const std::string* reply);
    bool onDrawingDownload(const std::string* reply);

    UserDataQueue m_queue;
    DrawingReplies* m_drawings = nullptr;
};
