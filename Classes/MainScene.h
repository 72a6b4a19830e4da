#pragma once

#include "engine/scene/Scene.h"

#include <cstdint>
#include <memory>
#include <vector>

class CaptionPanel;
class ShowTipsNode;
namespace engine {
class EventListenerCustom;
class GLView;
}  // namespace engine

// The one scene of the main window for the whole run. The launch puts the
// connecting and background layers into it, the connecting stage later the
// world scene and the popup layer. It carries the window's caption buttons
// and hover tooltip, hands the window's resizes to every resize-aware node,
// follows the focus of the main and the mini window, answers the close
// button and keeps the one-second clock: the server time, the time zones'
// daylight saving and the morning reset of the markets' trading phases.
class MainScene : public engine::Scene {
public:
    // Made and initialised on first use, kept for the rest of the run.
    static MainScene* getInstance();
    // Releases the instance (the program's end and tests).
    static void destroyInstance();

    bool init() override;

    // The main window's events.
    virtual void onWindowResized();
    virtual void onWindowClose();
    virtual void onFocusedMain();
    virtual void onUnFocusedMain();
    virtual void onFocusedMini();
    virtual void onUnFocusedMini();

    // The mini window's focus events reach the scene through its view.
    void listenFocusEvents(engine::GLView* view);

    // One second of the clock.
    void tick(float elapsed);

    // Null when it could not be made.
    CaptionPanel* getCaptionPanel() const { return m_captionPanel; }
    // The main window's hover tooltip, which the widget kit shows.
    ShowTipsNode* getTips() const { return m_tips.get(); }
    bool isMainFocused() const { return m_mainFocused; }
    bool isMiniFocused() const { return m_miniFocused; }

private:
    MainScene();
    ~MainScene() override;

    void listen(engine::GLView* view, const char* eventName, void (MainScene::*handler)());
    void placeCaptionPanel();
    void passFocus();

    CaptionPanel* m_captionPanel = nullptr;
    std::unique_ptr<ShowTipsNode> m_tips;
    bool m_mainFocused = false;
    bool m_miniFocused = false;
    // Set at 09:29 of a weekday once the phases were cleared, cleared at
    // 09:30.
    bool m_phaseCleared = false;
    std::vector<engine::EventListenerCustom*> m_listeners;
};
