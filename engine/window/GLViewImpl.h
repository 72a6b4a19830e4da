#pragma once

#include "engine/window/GLView.h"

#include <memory>
#include <string>

struct WndWindow;

namespace os {
class MessageChannel;
}

namespace engine {

class EventDispatcher;
class WindowShadow;

// The view of one borderless top-level window of the window layer, with an
// OpenGL context that shares objects with the first window's. It turns the
// window's input into touch, mouse and key events for its own listeners and
// its changes into named custom events (resize, focus, minimise, close, copy
// data), gives the window its caption band and resize borders, and keeps a
// drop shadow under it where the desktop composites windows.
//
// The first view owns the main window: only it receives copy data, which
// other programs hand over through the message channel of its window class,
// and the request to come forward that a second start of the program sends.
class GLViewImpl : public GLView {
public:
    // Where the pointer is, in design points, for the mouse move that the
    // view's listeners get when it leaves the window: outside every node.
    static constexpr float kCursorOutside = -9999.0f;

    // Only the rectangle's size is used. Autoreleased; null when the window
    // or a usable GL context cannot be had (a box tells the user why).
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f,
                                      bool resizable = false, const Size& maxSize = Size(8000, 6000),
                                      const Size& minSize = Size(1, 1));

    void end() override;
    void setCursorShape(int shape) override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    void setIMEKeyboardState(bool open) override;
    void setRecolouredBoxes(const std::vector<PixelBox>& boxes) override;
    bool windowShouldClose() override;
    bool isShowingFrames() override;
    bool isMinimised() const override;
    bool takeRedrawRequest() override;
    void pollEvents() override;
    void addEventDescriptors(std::vector<int>& descriptors) override;
    bool eventsWaiting() override;
    void setFrameSize(float width, float height) override;
    void setFrameZoomFactor(float zoomFactor) override;
    float getFrameZoomFactor() const override;
    int getRetinaFactor() const override;
    void setCursorVisible(bool visible) override;
    void setViewPortInPoints(float x, float y, float w, float h) override;
    void setScissorInPoints(float x, float y, float w, float h) override;
    PixelBox scissorPixels(float x, float y, float w, float h) const override;
    Rect getScissorRect() const override;
    void setViewName(const std::string& viewName) override;
    os::NativeWindow getNativeWindow() override;
    // Nothing once the window is gone.
    void makeContextCurrent() override;
    // realizeHidden (false) or bringForward (true).
    void setWindowShown(bool shown) override;
    bool isWindowShown() const override { return !m_takenOff; }

    // The rectangle (screen pixels) is kept as the saved window rectangle;
    // with centre the window is centred on the primary monitor.
    void setWindowRect(const Rect& rect, bool centre);
    bool isFullMonitor() const { return m_isFullMonitor; }
    void setFullMonitorFlag(bool flag) { m_isFullMonitor = flag; }
    // A size the application keeps here; the view never reads it.
    const Size& getSavedSize() const { return m_savedSize; }
    void setSavedSize(const Size& size) { m_savedSize = size; }

    void maximize();
    void minimize();
    // Out of the maximised or minimised state; a window whose placed size
    // does not fit the work area it stands in (one as large as the
    // monitor, under a panel's strip) comes back fitted and centred in it.
    void restore();
    void toggleMaximize(WndWindow* window);
    bool isMaximized();
    void showMaximized();
    void minimizeAndHide();
    // Shown again (with its shadow) when hidden, restored when minimised,
    // then raised and focused.
    void bringForward();
    // Takes the window and its shadow off the screen while the program still
    // runs it as its main window (mini-window mode, the last frames of an
    // exit).
    void realizeHidden();
    void centerWindow();
    void enterFullMonitor();
    void exitFullMonitor();
    // Centred on the primary monitor at that size; a resizable window may
    // then take 680 x 520 to 8000 x 6000 pixels, another only this size.
    void resizeCentered(int width, int height, bool resizable);
    // The client size; 800 x 600 without a window.
    Size getWindowSize();
    // The primary monitor's size, asked once; 800 x 600 without one.
    static Size getMonitorSize();
    // A close request: the window stays; the view's listeners decide.
    void onClose();

    // The system's hit-test code of a client point: caption band, resize
    // borders and corners, or 0 for the client area.
    int hitTest(int x, int y);
    // The part of the caption band, in pixels from the right edge, that does
    // not drag the window (where the caption buttons lie); 140 at first.
    void setCaptionRightMargin(int pixels) { m_captionRightMargin = pixels; }
    int getCaptionRightMargin() const { return m_captionRightMargin; }

    WndWindow* getWindow() const { return m_window; }
    // The window layer's errors as the start-up failure box shows them:
    // collected while the first view makes its window, the last one after.
    const std::string& getLastError() const { return m_lastError; }
    WindowShadow* getShadow() const { return m_shadow.get(); }
    bool isSubWindow() const { return m_isSubWindow; }

private:
    friend struct GLViewImplCallbacks;

    GLViewImpl();
    ~GLViewImpl() override;

    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable,
                      const Size& maxSize, const Size& minSize);
    bool initGlew();
    void updateFrameSize();
    // Copy data from other programs of the user (main window only).
    void openMessageChannel();
    // The program's own engine log lines as copy data 1, while on.
    void receiveLogLines(bool receive);
    // Windowed at the centre of the primary monitor's work area, with that
    // client size as far as the area holds it; nothing without a window or
    // a monitor.
    void placeCentred(int width, int height);
    // Where the window stands now, as the place a restore brings it back to.
    void rememberRestoredRect();
    // The window just restored from maximised stands inside the work area
    // of its place.
    void keepRestoredInsideWorkArea();
    static EventDispatcher* eventDispatcher();
    float pixelFactor() const { return static_cast<float>(m_retinaFactor) * m_frameZoomFactor; }
    // The last cursor position in design points (y up).
    Vec2 cursorInDesignPoints() const;
    void dispatchToSelf(const char* eventName, void* userData = nullptr);

    void onMouseButton(int button, int action);
    void onCursorPos(double x, double y);
    void onCursorEnter(bool entered);
    // The mouse move to kCursorOutside.
    void dispatchPointerGone();
    void onScroll(double x, double y);
    void onChar(unsigned int codepoint);
    void onKey(int key, int action);
    void onWindowPos(int x, int y);
    void onWindowSize(int width, int height);
    void onIconify(bool iconified);
    void onFocus(bool focused);
    void onCopyData(unsigned long dataWord, unsigned int size, const void* data);

    std::unique_ptr<WindowShadow> m_shadow;
    bool m_captured = false;
    // The pointer left the window (and has not come back).
    bool m_pointerOutside = false;
    int m_retinaFactor = 1;
    float m_frameZoomFactor = 1.0f;
    WndWindow* m_window = nullptr;
    std::string m_lastError;
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    bool m_isFullMonitor = false;
    // Set by realizeHidden, cleared by bringForward.
    bool m_takenOff = false;
    // Whether the window was maximised when realizeHidden took it off.
    bool m_hiddenMaximized = false;
    Size m_savedSize;
    Rect m_savedWindowRect;
    // The window's place before it was last maximised (screen pixels).
    Rect m_restoredRect;
    bool m_isSubWindow = false;
    const int m_borderWidth = 5;
    const int m_captionHeight = 25;
    int m_captionRightMargin = 140;
    std::unique_ptr<os::MessageChannel> m_channel;
    // What the window's recoloured boxes property holds.
    std::vector<long> m_recolouredNumbers;
};

} // namespace engine
