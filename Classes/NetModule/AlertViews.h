#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WarnInfo;

// What the price-alert messages ask of the chart panes, beside the popup
// layer's alert panels and the notices (NetNeighbours). The panes' manager
// registers itself (WarnMessages::setViews) once it exists; until then the
// messages go without it.
class AlertViews {
public:
    virtual ~AlertViews() = default;
    // The alert lines of the chart panes.
    virtual void initWarnLines() = 0;
    virtual void updateWarnLines(const WarnInfo& alert) = 0;
    virtual void removeWarnLines(const std::vector<uint32_t>& warnIds) = 0;
    virtual void onWarnTriggered(const WarnInfo& alert) = 0;
};
