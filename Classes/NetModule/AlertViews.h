#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WarnInfo;

// What the price-alert messages ask of the parts of the program above them:
// the alert panels of the popup layer and the alert lines of the chart
// windows (their notices go through NetNeighbours). They register one object
// (WarnMessages::setViews) once they exist; until then the messages go
// without them.
class AlertViews {
public:
    virtual ~AlertViews() = default;
    // The alert panels: kind 1 list, 2 set, 3 delete, 4 clear; warn id -1
    // for none.
    virtual void updateEarlyWarning(int kind, int result, const std::string& code, int64_t warnId) = 0;
    // The alert lines of the chart panes.
    virtual void initWarnLines() = 0;
    virtual void updateWarnLines(const WarnInfo& alert) = 0;
    virtual void removeWarnLines(const std::vector<uint32_t>& warnIds) = 0;
    virtual void onWarnTriggered(const WarnInfo& alert) = 0;
};
