#pragma once

#include "floater/ui/KitPainter.h"
#include "floater/ui/KitWindow.h"

#include <functional>
#include <memory>

struct WndWindow;

namespace floater::kit {

class PaintManager;

// A kit window on the engine's window layer: an undecorated native window of
// a class of the program's choosing, at the size its layout gives, whose
// pointer input goes to its paint manager. The layout's caption band drags
// it (the layer's own drag, whose end is reported), its size box resizes it
// where its size may change. The layer must be started. Main thread only.
class KitLayerWindow : public KitWindow {
public:
    // A hidden window for the manager (which must outlive it); isValid
    // tells whether the layer could make it.
    KitLayerWindow(const char* className, const char* title, PaintManager* manager);
    ~KitLayerWindow() override;
    KitLayerWindow(const KitLayerWindow&) = delete;
    KitLayerWindow& operator=(const KitLayerWindow&) = delete;

    bool isValid() const { return m_window != nullptr; }
    // Hands the window's input and painting to another manager (which must
    // outlive it), for a window made before its controls.
    void attach(PaintManager* manager) override { m_manager = manager; }
    WndWindow* handle() const { return m_window; }

    KitPoint clientSize() const override;
    void placeTopmost(int x, int y) override;
    void show() override;
    void hide() override;
    // Hides the window and marks it closed with the code; the owner's loop
    // then destroys it (never from inside the window's own handling).
    void close(int returnCode) override;
    bool setTaskbarButton(bool add) override;
    bool getWindowRect(KitRect* rect) const override;
    void moveTo(int x, int y) override;
    void resize(int width, int height, bool topMost) override;
    void setSizeLimits(KitPoint minSize, KitPoint maxSize) override;
    KitRect workArea() const override;

    bool isClosed() const { return m_closed; }
    int returnCode() const { return m_returnCode; }
    bool virtualScreen(KitRect* rect) const override;
    void setTopMost(bool on) override;
    // Written as _NET_WM_WINDOW_OPACITY, the alpha in every byte.
    void setOpacity(uint8_t alpha) override;
    // Told after every hit test (the pointer over the window, in its client
    // area or not).
    void setHitTestHandler(std::function<void()> handler) { m_onHitTest = std::move(handler); }
    // Told the pointer's root position when a caption drag ends.
    void setMoveEndHandler(std::function<void(int, int)> handler) { m_onMoveEnd = std::move(handler); }

    // Taken as soon as the window can be grabbed (a window manager may map
    // it later): tried at once and at every paint until the server agrees.
    void grabInput(std::function<void()> onDismiss) override;
    bool hasInput() const { return m_grabbed; }

    // Draws the controls and shows the frame on the screen; the first paint
    // sends "windowinit".
    void paint() override;
    void refresh() override;

private:
    static KitLayerWindow* owner(WndWindow* window);
    static void onCursorPos(WndWindow* window, double x, double y);
    static void onCursorEnter(WndWindow* window, int entered);
    static void onMouseButton(WndWindow* window, int button, int action, int mods);
    static void onScroll(WndWindow* window, double xoffset, double yoffset);
    static void onKey(WndWindow* window, int key, int scancode, int action, int mods);
    // A press outside the window or Escape while it holds the input.
    void dismiss();
    void draw(bool always);
    static int onHitTest(WndWindow* window, int x, int y);
    static void onMoveEnd(WndWindow* window, int rootX, int rootY);
    static void onSize(WndWindow* window, int width, int height);

    WndWindow* m_window = nullptr;
    PaintManager* m_manager;
    // Made and freed with the window's context current: the pictures'
    // numbers are the context's own.
    std::unique_ptr<KitPainter> m_painter = std::make_unique<KitPainter>();
    bool m_closed = false;
    int m_returnCode = 0;
    std::function<void(int, int)> m_onMoveEnd;
    std::function<void()> m_onHitTest;
    std::function<void()> m_onDismiss;
    bool m_grabbed = false;
    // The size the window's round corners were cut for.
    KitPoint m_shapedSize;
};

}  // namespace floater::kit
