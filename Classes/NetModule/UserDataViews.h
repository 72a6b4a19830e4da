#pragma once

#include <cstdint>
#include <map>
#include <string>

// What the user-data requests ask of the parts of the program above them
// besides the gateway's neighbours (NetNeighbours). They register themselves
// (UserDataNet::setScene, setDrawings) once they exist; until then the
// requests go without them.

// The main scene's end of the settings download and the program's orderly
// exit.
class UserDataScene {
public:
    virtual ~UserDataScene() = default;
    // The downloaded settings are in: the connect sequence goes on.
    virtual void finishSettingDownload() = 0;
    // Ends the program.
    virtual void froceShutDown(int code) = 0;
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
