#pragma once

#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/RetryDelay.h"
#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Sprite;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine

// An invisible layer under everything in the main scene. It loads the symbol
// list, from its cache file or from the server, parsed on a worker and
// installed on the main thread; takes screenshots on request or with Ctrl
// and the grave key, into a folder on the desktop; and gives the download of
// the user's settings a time limit, after which the local settings file is
// used.
class BackgroundLayer : public engine::Layer, public SettingsDownloadStage {
public:
    // Announced to every window once a symbol list was installed: the byte
    // it carries is 1 when the list came from the cache, 0 when downloaded.
    static constexpr const char* kParsedEvent = "on_parse_symble_list";
    static constexpr const char* kParseFailedEvent = "on_parse_symble_list_fail";
    // The waits before the list is asked for again after a failure: the
    // first, doubled after each further failure up to the cap.
    static constexpr float kRetryDelay = 3.0f;
    static constexpr float kMaxRetryDelay = 300.0f;
    static constexpr float kSettingTimeout = 10.0f;
    static constexpr int kSettingTimeoutTag = 1542;
    static constexpr int kRetryTag = 1543;

    // Made and initialised on first use; its parent keeps it.
    static BackgroundLayer* getInstance();
    static bool exists();

    bool init() override;

    // The symbol list: the cache file parsed on a worker when there is one,
    // else a download.
    void loadSymbleList();
    void downloadSymbleList();
    void onDownloadSymbleList(engine::network::HttpResponse* response);
    void parseSymbleListCallback(engine::EventCustom* event);
    void parseSymbleListFailCallback(engine::EventCustom* event);
    // The address of the symbol list.
    static std::string getSymbolListUrl();

    // A picture of the node, with the logo in its corner, into the desktop's
    // screenshot folder; nothing while one is being taken.
    void captureScreen(engine::Node* node, float scale);
    void captureWorldScene();
    void onCaptured(bool success, const std::string& path);
    // Shows the folder of the last screenshot in the file manager.
    void openScreenshotFolder();
    bool isCapturing() const { return m_capturing; }
    const std::string& getLastScreenshot() const { return m_lastScreenshot; }
    // The folder screenshots go into, with its trailing "/"; empty when the
    // user has no desktop folder.
    static std::string getScreenshotFolder();

    // The settings download's time limit (SettingsDownloadStage).
    void setDownloadSettingTimeout(bool armed) override;
    void checkSkipDownSettingCallback() override;
    // The settings download was handled: once the settings are in place
    // (downloaded, or the local file after the time limit), the world scene
    // applies them again and finishes its connect sequence.
    void finishSettingDownload() override;

    void onKeyPressed(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

private:
    BackgroundLayer() = default;
    ~BackgroundLayer() override;

    void addLogo(engine::Node* node, float scale);
    void removeLogo();

    engine::Sprite* m_logo = nullptr;
    bool m_capturing = false;
    std::string m_lastScreenshot;
    bool m_ctrlHeld = false;
    RetryDelay m_retryDelay{kRetryDelay, kMaxRetryDelay};
    engine::EventListenerCustom* m_parsedListener = nullptr;
    engine::EventListenerCustom* m_failedListener = nullptr;
};
