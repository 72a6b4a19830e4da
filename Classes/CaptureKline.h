#pragma once

#include "Classes/CaptureConfig.h"
#include "Classes/CaptureRecord.h"
#include "Classes/NetModule/NetClient.h"
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Label;
}
class CapturePane;

// The editors' chart-capture tool: for one symbol and one economic indicator
// it fetches the indicator's releases from the calendar's open-data
// service, shows the symbol's chart a few minutes after each release with a
// title and a verdict, captures it as a PNG into "<desktop>/QuorvanImage/",
// uploads each image to the object store with temporary credentials, and at
// the end posts the list of results to the editors' service and keeps a text
// copy beside the images. Its task is "capture.conf" of the writable folder;
// without that file the tool does not start. One tool at a time; it leaves
// the scene and deletes itself when it ends. Main thread only; the requests
// and uploads go through the program's shared web clients.
class CaptureKline : public engine::Node {
public:
    // Phases of the current capture.
    enum Phase { kWaiting = 0, kCapturing = 1, kCaptured = 2 };

    static constexpr float kTickSeconds = 0.5f;
    static constexpr int kMaxAttempts = 6;
    static constexpr int kWindowWidth = 1059;
    static constexpr int kWindowHeight = 676;
    static constexpr float kHorizontalScale = 3.5f;
    static constexpr float kToastSeconds = 3;
    static constexpr int kOverlayZ = 9999;
    static constexpr const char* kFolderName = "QuorvanImage";
    static constexpr const char* kDefaultAppId = "Rb7TqWm3Lk9PzXsd";

    // Configuration keys: the services' addresses (each followed by its
    // path), the object store's and the application id.
    static constexpr const char* kDataHostKey = "captureDataHost";
    static constexpr const char* kTokenHostKey = "captureTokenHost";
    static constexpr const char* kResultHostKey = "captureResultHost";
    static constexpr const char* kStoreHostKey = "captureStoreHost";
    static constexpr const char* kAppIdKey = "captureAppId";

    // "capture.conf" in the writable folder.
    static std::string configPath();
    // The capture pane of the selected chart, null when none; the chart
    // panes register it.
    static inline std::function<std::unique_ptr<CapturePane>()> selectedPane;

    // Starts a tool on the pane into the running scene when "capture.conf"
    // exists and no tool runs; null otherwise.
    static CaptureKline* launch(CapturePane* pane);
    // The same on the selected chart pane (Shift+F12).
    static CaptureKline* launchOnSelectedPane();
    // The running tool, null when none.
    static CaptureKline* running();

    // Remembers the pane and loads the task; with no pane the toast "Chart
    // windows is null.." and the end.
    void start(CapturePane* pane);
    // Reads the task file and sends the data request.
    void LoadCode(const std::string& path);
    void onRequestData(NetClient::HttpClient* client, NetClient::HttpResponse* response);
    void startCapture();
    void NextCapture();
    void captureTick(float elapsed);
    void captureImage(const std::string& code, uint32_t stamp);
    void postImage(const std::string& path);
    void onPostImage(NetClient::HttpClient* client, NetClient::HttpResponse* response);
    void onUploaded(NetClient::HttpClient* client, NetClient::HttpResponse* response);
    bool checkFinished();
    void postResult();
    void onPostJson(NetClient::HttpClient* client, NetClient::HttpResponse* response);
    // Removes the overlay, tells the user and ends the tool.
    void CaptureEnd(bool success);

    const CaptureConfig& getConfig() const { return m_config; }
    const std::vector<CaptureRecord>& getReleases() const { return m_releases; }
    const std::vector<CaptureRecord>& getCaptures() const { return m_captures; }
    const CaptureRecord& getCurrent() const { return m_current; }
    int getPhase() const { return m_phase; }
    bool isFinished() const { return m_finished; }
    int getCurrentMinutes() const { return m_minutes; }
    engine::Label* getTitleLabel() const { return m_titleLabel; }
    engine::Label* getVerdictLabel() const { return m_verdictLabel; }
    // The folder of the images, "<desktop>/QuorvanImage/".
    static std::string imageFolder();
    // The chart period that shows the minutes: 2 for 5, 14 for 15, 3 for 30,
    // else 2.
    static int periodOfMinutes(int minutes);

private:
    CaptureKline();
    // launch, the tool keeping the pane when it is given as owned.
    static CaptureKline* launch(CapturePane* pane, std::unique_ptr<CapturePane> owned);
    ~CaptureKline() override;

    // Shows the white toast and ends with failure.
    void fail(const std::string& text);
    void buildOverlay();
    std::vector<std::string> headers(const char* version) const;
    // The verdict text of the state, clamped to the four tips.
    const std::string& tipOf(int state) const;
    // The capture of the image path that waits for its upload, from the
    // last; null when none.
    CaptureRecord* captureOfImage(const std::string& path);
    void writeTextCopy();

    CapturePane* m_pane = nullptr;
    std::unique_ptr<CapturePane> m_ownedPane;
    CaptureConfig m_config;
    std::vector<CaptureRecord> m_releases;
    size_t m_releaseIndex = 0;
    size_t m_minutesIndex = 0;
    int m_minutes = 0;
    CaptureRecord m_current;
    std::vector<CaptureRecord> m_captures;
    std::string m_imagePath;
    bool m_finished = false;
    bool m_ending = false;
    int m_ticks = 0;
    int m_phase = kWaiting;
    engine::Node* m_overlay = nullptr;
    engine::Label* m_titleLabel = nullptr;
    engine::Label* m_verdictLabel = nullptr;
    // The public address of each image on its way to the store.
    std::map<std::string, std::string> m_uploadAddresses;
    // Gone with the tool: a capture that answers later finds it expired.
    std::shared_ptr<bool> m_alive;
    static CaptureKline* s_running;
};
