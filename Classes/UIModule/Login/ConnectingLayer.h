#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "engine/scene/Layer.h"

#include <rapidjson/fwd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine
class DrawingKLine;
class KLineNode;
class LangLabelTTF;
class MadeUpBars;
class UpdateOffer;

// What the user sees first: a dark start screen with an area chart of
// made-up bars creeping to the left, a spinning loading icon with the logo,
// "connecting" and a notice block. Behind it the stage deletes what an
// earlier self-update left ("._old_" files), fetches the version file (its
// members retarget service addresses, switch the main logger and the usage
// reports), offers the updater for a newer build, and then puts the world
// scene and the popup layer under itself and signs in with the stored pair,
// or opens the sign-in layer. It stays on top until the world scene ends its
// first connect sequence and fades it out. One instance, made on first use
// and kept by its parent. Main thread only.
class ConnectingLayer : public engine::Layer, public ReSizeNode {
public:
    using Random = std::function<int()>;

    static constexpr int kUpdatePanelZOrder = 9999;
    static constexpr float kCheckDelay = 0.1f;
    static constexpr float kNoCheckDelay = 0.5f;
    static constexpr float kCandleInterval = 1.5f;
    // The newest made-up bar ends here, as a fraction of the width, once the
    // version request went out.
    static constexpr float kNewestBarFraction = 0.9f;

    // Null when the layer cannot be made; the next call tries again.
    static ConnectingLayer* getInstance();
    static bool exists();
    // Registers the stage with the shell, which adds the layer to the first
    // scene and fades it out after the first connect sequence.
    static void install();
    // Where the made-up bars take their numbers (rand() when none); for the
    // layers made after the call.
    static void setRandomSource(Random random);
    // The updater, once it exists; null: none.
    static void setUpdateOffer(UpdateOffer* offer);

    ~ConnectingLayer() override;

    bool init() override;
    void onWindowResized(float width, float height) override;

    virtual bool isUpdated() const { return m_updated; }
    virtual bool isFinished() const { return m_finished; }
    bool isConnected() const { return m_connected; }
    void setConnected(bool connected) { m_connected = connected; }
    int getFailures() const { return m_failures; }

    // Marks the stage as brought up to date by the world scene; no tick.
    using engine::Layer::update;
    void update() { m_updated = true; }

    // Ends the version stage; fromUpdatePanel: the updater's skip.
    void checkForUpdateFinished(bool fromUpdatePanel);
    void startCheck();
    void checkForUpdate();
    void checkForUpdateCallback(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // Deletes what an earlier update moved aside in the program folder.
    void deleteOldFile();
    // Deletes the regular files ending in "._old_" in the folder and its
    // subfolders, following no link.
    static void deleteOldFiles(const std::string& folder);
    void candleTick(float elapsed);

    DrawingKLine* getCandleView() const { return m_candleView; }
    const std::vector<KLineNode*>& getCandles() const;
    engine::Node* getUpdatePanel() const { return m_updatePanel; }
    engine::Sprite* getLoadingIcon() const { return m_loadingIcon; }
    LangLabelTTF* getConnectingLabel() const { return m_connectingLabel; }
    engine::Label* getNoticeLabel() const { return m_noticeLabel; }
    engine::Sprite* getBackground() const { return m_background; }

private:
    ConnectingLayer();

    void initView();
    void initConnectingLabel();
    void initNoticeLabel();
    void initCandleView();
    void addFakeCandle();
    // Applies the version file's members; true when a newer build is offered.
    bool applyVersionFile(const rapidjson::Document& json);
    void offerUpdate(const rapidjson::Document& json);
    void signIn();

    bool m_updated = false;
    bool m_finished = false;
    DrawingKLine* m_candleView = nullptr;
    engine::Node* m_updatePanel = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_logo = nullptr;
    engine::Sprite* m_loadingIcon = nullptr;
    LangLabelTTF* m_connectingLabel = nullptr;
    engine::Label* m_noticeLabel = nullptr;
    std::unique_ptr<MadeUpBars> m_candles;
    bool m_firstRequest = true;
    bool m_viewBuilt = false;
    int m_failures = 0;
    bool m_connected = false;
};
