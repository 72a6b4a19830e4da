#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {
class Node;
class Size;
}  // namespace engine
class DrawingBase;
class DrawingKLine;
class DrawingToolManager;
class WarnInfo;

// What the drawing-tool manager asks of parts that come later: the colour
// and line-width pickers of the property bar, the drawing file with its
// synchronisation, and the alert lines. Each part
// registers itself here when it exists; until then a manager goes without
// it. Main thread only.

// The drawings of a manager in the local file and on the user-data service.
class DrawingStorage {
public:
    virtual ~DrawingStorage() = default;
    // Writes the file when the drawings changed; with upload the pending
    // lists go to the service too.
    virtual void save(DrawingToolManager& tools, bool upload) = 0;
    // A new code or period: asks the service which copy to load.
    virtual void beginLoad(DrawingToolManager& tools) = 0;
    virtual void loadLocalFile(DrawingToolManager& tools) = 0;
    virtual void loadServerList(DrawingToolManager& tools, uint32_t version,
                                const std::map<uint64_t, std::string>& entries) = 0;
    virtual void onServerFileResponse(DrawingToolManager& tools, const std::string& body) = 0;
    // Every drawing as the service's entries; the number written.
    virtual int writeTools(DrawingToolManager& tools, std::string& stream) = 0;
};

// The price-alert lines: one line per alert of the pane's code.
class AlertLines {
public:
    virtual ~AlertLines() = default;
    // A line for the alert on the view, null when none can be made.
    virtual DrawingBase* create(DrawingKLine& view, const WarnInfo& alert) = 0;
    virtual void update(DrawingBase& line, const WarnInfo& alert) = 0;
    virtual void markTriggered(DrawingBase& line) = 0;
};

class DrawingToolNeighbours {
public:
    // A picker of the view, hidden, whose choice (a palette or a width
    // index) goes to the callback; null when none is made.
    using PickerMaker = std::function<engine::Node*(DrawingKLine& view, int skinSlot, const engine::Size& size,
                                                    const std::function<void(int index)>& chosen)>;
    static inline PickerMaker colorPicker;
    static inline PickerMaker widthPicker;

    static DrawingStorage* storage() { return s_storage; }
    static void setStorage(DrawingStorage* storage) { s_storage = storage; }
    static AlertLines* alertLines() { return s_alertLines; }
    static void setAlertLines(AlertLines* lines) { s_alertLines = lines; }

private:
    static inline DrawingStorage* s_storage = nullptr;
    static inline AlertLines* s_alertLines = nullptr;
};
