#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ChartLayoutSource;

// What the user settings ask of the parts of the program above them. Each
// part registers itself with the settings store when it exists
// (SettingData::setScene, setRequests, setRiseColors, and setNotices for the
// notices of StoreNotices.h); until then the settings go without it.

// The main scene (WorldScene), which registers itself while it exists.
class SettingsScene {
public:
    virtual ~SettingsScene() = default;
    // Redraws the bottom bar after the settings were loaded.
    virtual void updateBottomBar() = 0;
    // Redraws the news, the calendar and the charts after the display time
    // zone changed.
    virtual void refreshNewsCalendarCharts() = 0;
    // Every chart window, the shown ones first, then the pooled ones.
    virtual void getAllChartWindows(std::vector<ChartLayoutSource*>& windows) = 0;
    // The id of the chart layout shown now.
    virtual int getLayoutId() const = 0;
};

// The user-data requests.
class SettingsRequests {
public:
    virtual ~SettingsRequests() = default;
    // Uploads the whole settings document ("setting-upload").
    virtual void requestSettingUpload() = 0;
};

// The symbol store's colours of rises and falls.
class RiseColorTarget {
public:
    virtual ~RiseColorTarget() = default;
    // 1 when rises and falls exchange their colours ("inverColor"), else 0.
    virtual void setRiseColorMode(uint8_t mode) = 0;
};
