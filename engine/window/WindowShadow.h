#pragma once

#include "os/NativeWindow.h"

#include <cstdint>
#include <vector>

struct WndWindow;

namespace engine {

// The soft shadow around a borderless window: a window with per-pixel alpha
// 10 pixels larger than its owner on every side, kept directly below it,
// painted from one of two nine-slice pictures (focused and unfocused) whose
// centre is left empty. It exists only where the desktop composites windows;
// otherwise the object has no window and every operation does nothing.
class WindowShadow {
public:
    // How far the shadow reaches beyond its window on each side.
    static constexpr int MARGIN = 10;

    WindowShadow() = default;
    ~WindowShadow();
    WindowShadow(const WindowShadow&) = delete;
    WindowShadow& operator=(const WindowShadow&) = delete;

    // Makes the (hidden) shadow window with that screen rectangle and its
    // two pictures; false, without a window, where it cannot be had.
    bool create(int x, int y, int width, int height);
    os::NativeWindow getWindow() const { return m_window; }

    // Paints the picture for an owner's client size.
    void paintFocused(int clientWidth, int clientHeight);
    void paintUnfocused(int clientWidth, int clientHeight);

    void resize(int width, int height);
    void move(int x, int y);
    // Directly below the owner in the stacking order, and shown.
    void placeBelow(WndWindow* owner);
    void show();
    void hide();

    // A picture: premultiplied ARGB pixels, rows from the top.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };

private:
    // Draws the image's corners and edges (insets left, top and the
    // stretchable centre width and height) onto a cx x cy picture.
    void paint(const Image& image, int cx, int cy, int left, int top, int centreWidth, int centreHeight);

    Image m_focused;
    Image m_unfocused;
    os::NativeWindow m_window = 0;
};

} // namespace engine
