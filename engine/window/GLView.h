#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/renderer/PixelBox.h"
#include "os/NativeWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Node;
class Renderer;
class Scene;

// How the design resolution is mapped onto the window.
enum class ResolutionPolicy {
    FitStretch = 0, // each axis scaled on its own
    FitCover = 1,   // both axes take the larger scale
    FitContain = 2, // both axes take the smaller scale
    FitHeight = 3,  // both take the vertical scale; the design width follows the frame
    FitWidth = 4,   // both take the horizontal scale; the design height follows the frame
    Unset = 5,
};

// The bits of every GL context created from now on.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// What the engine sees of one native window: its size in pixels (the frame
// size), the design resolution the scene is laid out in and the policy that
// maps one onto the other, the viewport and scissor set in design points,
// and the entry points that turn pointer input into touch events for the
// listeners of this view. Main thread only.
class GLView : public Ref {
public:
    GLView();
    ~GLView() override;

    virtual void setCursorShape(int shape);
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    // Shows the frame drawn into the window's back buffer.
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;
    // Where the window's picture changes by recolouring alone (blinking
    // markers), in pixels of the window's frame: the window names them to
    // whoever watches it (a test waiting for the picture to hold still).
    virtual void setRecolouredBoxes(const std::vector<PixelBox>& /*boxes*/) {}
    virtual bool windowShouldClose();
    // Whether the window is on the screen, so that its frames can be seen;
    // false while it is minimised or hidden.
    virtual bool isShowingFrames() { return true; }
    // Whether the window the node is drawn in (the main window for a node
    // of none) shows its frames. What only moves the picture (a flash, a
    // tween) can take its end at once meanwhile instead of stepping through
    // passes nobody sees.
    static bool showsFramesOf(const Node* node);
    // Whether the user minimised the window.
    virtual bool isMinimised() const { return false; }
    // Whether the window lost what it showed since the last call (uncovered,
    // resized, shown again): its next frame must be drawn whatever it holds.
    virtual bool takeRedrawRequest() { return false; }
    virtual void pollInputEvents();
    virtual void pollEvents();
    // The descriptors pollEvents reads, for a frame loop that sleeps until
    // input comes, and whether input already waits where no descriptor
    // shows it (read ahead into a queue).
    virtual void addEventDescriptors(std::vector<int>& /*descriptors*/) {}
    virtual bool eventsWaiting() { return false; }

    virtual const Size& getFrameSize() const;
    // Frame and design size both become the size; the design resolution is
    // recomputed and the Director learns the new window size.
    virtual void setFrameSize(float width, float height);
    virtual void setFrameZoomFactor(float zoomFactor);
    virtual float getFrameZoomFactor() const;
    virtual void setCursorVisible(bool visible);
    virtual int getRetinaFactor() const;
    virtual bool setContentScaleFactor(float scaleFactor);
    virtual float getContentScaleFactor() const;
    virtual bool isRetinaDisplay() const;

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;

    // A width or height of 0 changes nothing.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const Size& getDesignResolutionSize() const;
    // The rectangle in design points becomes the cameras' default viewport
    // of this view.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    // The window pixels that setScissorInPoints with these values would
    // let drawing reach (before the limit of a box being drawn again).
    virtual PixelBox scissorPixels(float x, float y, float w, float h) const;
    virtual bool isScissorEnabled();
    virtual Rect getScissorRect() const;
    virtual void setViewName(const std::string& viewName);
    const std::string& getViewName() const { return m_viewName; }

    // Pointer input in frame pixels (y down). Touches go to the touch table
    // shared by all views (15 slots); the event reaches this view's listeners.
    virtual void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[],
                                    int button);
    virtual void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[],
                                   const float fs[], const float ms[]);
    virtual void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[], int button);
    virtual void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[],
                                     int button);

    // The X window of the view's window (0 without one).
    virtual os::NativeWindow getNativeWindow() = 0;
    // Makes this view's GL context the calling thread's current one; the
    // Director switches windows through it.
    virtual void makeContextCurrent() {}
    // Takes the view's window off the screen while the program runs on
    // (false), or brings it back and forward (true); nothing for a view
    // without a window of its own.
    virtual void setWindowShown(bool /*shown*/) {}
    // False while the program keeps the window off the screen; whatever
    // brings it back (another start of the program too) makes it true.
    virtual bool isWindowShown() const { return true; }

    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    const Rect& getViewPortRect() const { return m_viewPortRect; }
    ResolutionPolicy getResolutionPolicy() const { return m_resolutionPolicy; }
    // The cursor in design points as the native view last stored it.
    const Vec2& getLastCursorPosition() const { return m_lastCursorPosition; }
    void setLastCursorPosition(const Vec2& position) { m_lastCursorPosition = position; }

    // Renders the scene with the renderer, the identity as eye transform.
    void renderScene(Scene* scene, Renderer* renderer);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    // The view whose context is current (null before any).
    static GLView* getCurrentGLView();
    static void setCurrentGLView(GLView* view);

protected:
    void updateDesignResolutionSize();
    // The viewport and scissor in window pixels are the frame rectangle
    // times the factor (the native view's pixels per frame pixel).
    void setViewPortInPoints(float x, float y, float w, float h, float factor);
    void setScissorInPoints(float x, float y, float w, float h, float factor);
    PixelBox scissorPixels(float x, float y, float w, float h, float factor) const;
    Rect getScissorRect(float factor) const;

    Size m_screenSize; // the frame size
    Size m_designResolutionSize;
    Rect m_viewPortRect;
    std::string m_viewName;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    ResolutionPolicy m_resolutionPolicy = ResolutionPolicy::Unset;
    Vec2 m_lastCursorPosition;

private:
    enum class TouchPhase { Ended, Cancelled };
    void handleTouchesOfEndOrCancel(TouchPhase phase, int num, const intptr_t ids[], const float xs[],
                                    const float ys[], int button);
};

// Shows the UTF-8 text in a modal box without owner (logged as well; in the
// headless mode only logged).
void messageBox(const char* text, const char* caption);

} // namespace engine
