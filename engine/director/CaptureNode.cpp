#include "engine/director/CaptureNode.h"

#include "engine/core/AsyncTaskPool.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/director/Director.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/window/GLView.h"

#include <GL/gl.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace engine {
namespace utils {

namespace {

// One capture at a time, on the main thread: pending from the request until
// its window has drawn, running from the read-back until the save completes.
struct CaptureState {
    CustomCommand command;
    // Retained while pending, so that a listener the dispatcher dropped
    // (its window closed, the Director was reset) can be told apart.
    EventListenerCustom* afterDrawListener = nullptr;
    // Retained from the request until the capture has read it.
    Node* node = nullptr;
    bool running = false;
    // Written by the I/O task, read by its completion.
    bool lastSaveResult = false;
};

CaptureState& captureState()
{
    static CaptureState state;
    return state;
}

// The capture no longer waits for its window's frame.
void dropListener()
{
    CaptureState& state = captureState();
    if (state.afterDrawListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(state.afterDrawListener);
    state.afterDrawListener->release();
    state.afterDrawListener = nullptr;
}

// A pending capture whose listener the dispatcher dropped (its window
// closed, the Director was reset) can never run: it is given up so that it
// does not block the next one.
bool isPending()
{
    CaptureState& state = captureState();
    if (state.afterDrawListener && !state.afterDrawListener->isRegistered()) {
        dropListener();
        state.node->release();
        state.node = nullptr;
    }
    return state.afterDrawListener != nullptr;
}

// The view the node is drawn in; the main window's when it has none.
GLView* windowOf(Node* node)
{
    return node->getGLView() ? node->getGLView() : Director::getInstance()->getOpenGLView();
}

// The current frame buffer's pixels of the rectangle, top row first.
std::vector<unsigned char> readPixelsTopDown(int x, int y, int width, int height)
{
    const size_t rowBytes = size_t(width) * 4;
    std::vector<unsigned char> bottomUp(rowBytes * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int row = 0; row < height; ++row)
        memcpy(&topDown[row * rowBytes], &bottomUp[(height - 1 - row) * rowBytes], rowBytes);
    return topDown;
}

void onCaptureNode(Node* node, float scale, const CaptureCallback& afterCaptured, const std::string& fileName)
{
    CaptureState& state = captureState();
    if (state.running) {
        if (afterCaptured)
            afterCaptured(false, fileName);
        return;
    }
    state.running = true;

    Director* director = Director::getInstance();
    const Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : node->getAnchorPoint();
    Size size = node->getContentSize() * scale;
    Vec2 origin = node->getPosition() - Vec2(anchor.x * size.width, anchor.y * size.height);
    origin = origin * director->getContentScaleFactor();
    if (Node* parent = node->getParent())
        origin = parent->convertToWorldSpace(origin);
    // The zoom of the window the node is drawn in: a further window has its
    // own, which need not be the main window's.
    GLView* view = windowOf(node);
    size = size * view->getFrameZoomFactor() * float(view->getRetinaFactor());
    const int width = int(size.width);
    const int height = int(size.height);

    Image* image = new Image();
    bool made = false;
    if (width > 0 && height > 0) {
        const std::vector<unsigned char> pixels = readPixelsTopDown(int(origin.x), int(origin.y), width, height);
        made = image->initWithRawData(pixels.data(), ptrdiff_t(pixels.size()), width, height, 8, false);
    }
    if (!made) {
        image->release();
        if (afterCaptured)
            afterCaptured(false, "");
        state.running = false;
        return;
    }

    FileUtils* files = FileUtils::getInstance();
    const std::string outputFile = files->isAbsolutePath(fileName) ? fileName : files->getWritablePath() + fileName;
    // The image belongs to the I/O task from here on.
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_IO,
        [afterCaptured, outputFile](void*) {
            CaptureState& state = captureState();
            if (afterCaptured)
                afterCaptured(state.lastSaveResult, outputFile);
            state.running = false;
        },
        nullptr,
        [image, outputFile] {
            captureState().lastSaveResult = image->saveToFile(outputFile, true);
            image->release();
        });
}

}  // namespace

void captureNode(Node* node, float scale, const CaptureCallback& afterCaptured, const std::string& fileName)
{
    if (isPending() || scale <= 0)
        return;
    CaptureState& state = captureState();
    Director* director = Director::getInstance();
    GLView* view = windowOf(node);
    state.node = node;
    node->retain();
    // The pixels are read from the frame the window draws next: it must be
    // drawn, even when it repeats the one the window shows.
    if (Renderer* renderer = director->getRendererForView(view))
        renderer->forgetLastFrame();
    ChangeMark::mark();
    state.command.init(FLT_MAX, view);
    state.command.func = [scale, afterCaptured, fileName](GLView*) {
        CaptureState& state = captureState();
        Node* node = state.node;
        state.node = nullptr;
        onCaptureNode(node, scale, afterCaptured, fileName);
        node->release();
    };
    state.afterDrawListener = director->getEventDispatcher()->addCustomEventListener(
        view, "director_after_draw", [](EventCustom*) {
            dropListener();
            CaptureState& state = captureState();
            if (Renderer* renderer = Director::getInstance()->getRendererForView(nullptr)) {
                renderer->addCommand(&state.command);
                renderer->render();
            }
            // A renderer that could not draw the command gives the node back.
            if (state.node) {
                state.node->release();
                state.node = nullptr;
            }
        });
    state.afterDrawListener->retain();
}

}  // namespace utils
}  // namespace engine
