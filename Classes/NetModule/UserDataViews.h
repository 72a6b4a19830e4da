#pragma once

#include <cstdint>
#include <map>
#include <string>

// What the user-data requests ask of the chart panes, besides the gateway's
// neighbours (NetNeighbours). The panes' manager registers itself
// (UserDataNet::setDrawings) once it exists; until then the requests go
// without it.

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
