#pragma once

#include <string>

namespace engine {
class Scene;
} // namespace engine

// What the dialogs and notices ask of the parts of the program above them:
// the main window's world scene and the mini window. Each part registers
// itself here when it exists (NoticeNeighbours::set...); until then the
// notices go without it.

// The main window's world scene (WorldScene).
class NoticeWorld {
public:
    virtual ~NoticeWorld() = default;
    // The sign-in popup, shown over the running scene.
    virtual void showLoginPanel() = 0;
    // The picture of a note shown large, with the note's text.
    virtual void showNewsImage(const std::string& text, const std::string& imageAddress) = 0;
};

// The mini window (MiniWindow).
class NoticeMiniWindow {
public:
    virtual ~NoticeMiniWindow() = default;
    // The scene that the mini window draws; null while it has none.
    virtual engine::Scene* getScene() = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class NoticeNeighbours {
public:
    static NoticeWorld* world() { return s_world; }
    static void setWorld(NoticeWorld* world) { s_world = world; }
    static NoticeMiniWindow* miniWindow() { return s_miniWindow; }
    static void setMiniWindow(NoticeMiniWindow* miniWindow) { s_miniWindow = miniWindow; }

private:
    static inline NoticeWorld* s_world = nullptr;
    static inline NoticeMiniWindow* s_miniWindow = nullptr;
};
