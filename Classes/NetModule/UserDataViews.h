#pragma once

#include "engine/core/Color3B.h"

#include <cstdint>
#include <map>
#include <string>

// What the user-data requests ask of the parts of the program above them.
// They register themselves (UserDataNet::setScene, setDrawings) once they
// exist; until then the requests go without them.

// The connect sequence of the main scene and its background layer, the
// toast box and the program's orderly exit.
class UserDataScene {
public:
    virtual ~UserDataScene() = default;
    // True arms the 10-second settings-download time-out, false cancels it.
    virtual void setDownloadSettingTimeout(bool armed) = 0;
    // Goes on with the connect sequence without downloaded settings.
    virtual void checkSkipDownSettingCallback() = 0;
    virtual void setSettingsReady(bool ready) = 0;
    // The downloaded settings are in: the connect sequence goes on.
    virtual void finishSettingDownload() = 0;
    // Whether the program ends once its last settings are saved.
    virtual bool isExitPending() = 0;
    // Ends the program.
    virtual void froceShutDown(int code) = 0;
    // A toast with the text of the language key.
    virtual void showToast(const std::string& key, const engine::Color3B& color, float seconds) = 0;
};

// The chart windows, which hand each reply to the drawing-tool manager of
// the pane that shows the symbol at the period.
class DrawingReplies {
public:
    virtual ~DrawingReplies() = default;
    virtual void onDrawingUploadReply(int result, uint64_t version, const std::string& code, uint32_t period) = 0;
    virtual void onDrawingModifyReply(int result, uint64_t version, const std::string& code, uint32_t period) = 0;
    virtual void onDrawingDeleteReply(int result, uint64_t version, const std::string& code, uint32_t period) = 0;
    // The drawings the service keeps: drawing id -> its text.
    virtual void onDrawingServerReply(int kind, const std::string& code, uint32_t first, uint32_t second,
                                      const std::map<uint64_t, std::string>& drawings) = 0;
};
