/*
 * Runs further windows beside a 64 x 64 main window and checks their drawing, closing, minimising,
 * scene changes, projection, window states and node capture. A test makes a window with
 * createWindow(), gives it a scene and advances frames with director->mainLoop(). Drawn pixels are
 * read back in a listener that runs before the frame is shown, while shownRed() asks the X server
 * what is on the screen. Effects that come through the window system are awaited with pumpUntil().
 * Windows are closed before the main view is taken down.
 */
#include "engine/window/NativeViewFixture.h"

#include "engine/director/CaptureNode.h"
#include "engine/core/Configuration.h"
#include "engine/core/Image.h"
#include "engine/core/MatrixStacks.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/director/SubWindow.h"
#include "support/QuadNode.h"

#include <GL/gl.h>

#include <array>

namespace {

using engine::Scene;
using engine::Size;
using engine::SubWindow;
using Pixel = std::array<unsigned char, 4>;

// Reads from whichever context is current, so the wanted window's must be. OpenGL counts y from
// the bottom edge, and the zeroed pixel keeps a failed read from returning leftover memory.
Pixel pixelAt(int x, int y)
{
    Pixel pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// A further window that says when it is asked to close and when it is
// destroyed.
class ProbeWindow : public SubWindow {
public:
    // The flag is written by the destructor, so it must outlive the window.
    explicit ProbeWindow(bool* destroyed) : m_destroyed(destroyed) {}
    ~ProbeWindow() override { *m_destroyed = true; }

    void requestClose() override
    {
        // Noted before the base class acts on the request, so a test can tell being asked from
        // being closed.
        closeRequested = true;
        SubWindow::requestClose();
    }

    bool closeRequested = false;

private:
    bool* m_destroyed;
};

// A scene that logs its life-cycle notifications.
class LogScene : public Scene {
public:
    // The log is set before initWithView() and must outlive the scene, whose cleanup still writes
    // to it. The scene is autoreleased, so hand it to a window before the pool is emptied.
    static LogScene* create(engine::GLView* view, std::vector<std::string>* log, const std::string& name)
    {
        auto* scene = new LogScene();
        scene->m_log = log;
        scene->m_name = name;
        scene->initWithView(view);
        scene->autorelease();
        return scene;
    }
    void onEnter() override
    {
        // Logged before the base call, so this entry comes ahead of whatever the base call sets
        // off; onExit() and cleanup() keep the same order.
        m_log->push_back(m_name + " enter");
        Scene::onEnter();
    }
    void onExit() override
    {
        m_log->push_back(m_name + " exit");
        Scene::onExit();
    }
    void cleanup() override
    {
        m_log->push_back(m_name + " cleanup");
        Scene::cleanup();
    }

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

// A main window of 64 x 64 and, made by the test, further windows of the
// same size.
class SubWindowTest : public NativeViewTest {
protected:
    void SetUp() override
    {
        NativeViewTest::SetUp();
        ASSERT_NE(mainView = createView(64, 64), nullptr);
    }

    void TearDown() override
    {
        // Further windows before the main one, which takes the layer down.
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            (*window)->close();
        // The shader caches are destroyed with the main view's context current, because the
        // further windows and their contexts are closed by now.
        director->makeViewCurrent(mainView);
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        NativeViewTest::TearDown();
    }

    // A further window, made and registered; the test's reference is the
    // window's own, given up by its close (a test that closes a window
    // forgets it).
    template <typename Window = SubWindow, typename... Args>
    Window* createWindow(Args... args)
    {
        // A window whose init() fails is released here and stays out of the list, so TearDown()
        // does not close it. Callers check for null.
        auto* window = new Window(args...);
        if (!window->init("sub", Size(64, 64), true, Size(8000, 6000), Size(32, 32))) {
            window->release();
            return nullptr;
        }
        windows.push_back(window);
        return window;
    }

    // A 2 x 2 texture of one colour, made through the Director's texture
    // cache while the main window's context is current.
    engine::Texture2D* makeTexture(unsigned char r, unsigned char g, unsigned char b)
    {
        // The texture is created in the main window's context even when a further window will draw
        // it, which is what makes the sharing between contexts visible to the tests.
        director->makeViewCurrent(mainView);
        std::vector<unsigned char> pixels;
        // Four opaque pixels of four bytes make the 16 bytes of a 2 x 2 RGBA image.
        for (int i = 0; i < 4; ++i)
            pixels.insert(pixels.end(), {r, g, b, 255});
        auto* image = new engine::Image();
        EXPECT_TRUE(image->initWithRawData(pixels.data(), ptrdiff_t(pixels.size()), 2, 2, 8, false));
        engine::Texture2D* texture = director->getTextureCache()->addImageObject(image, "colour");
        image->release();
        return texture;
    }

    // A scene of the window with a quad of the texture over its middle.
    Scene* sceneWithQuad(SubWindow* window, engine::Texture2D* texture)
    {
        Scene* scene = Scene::create(window->getGLView());
        // The quad spans 16 to 48 in both directions, so the sample at (32, 32) lies inside it and
        // the one at (4, 4) outside. The member points at the latest quad, which belongs to its
        // scene.
        quad = QuadNode::create(texture->getName(), Size(32, 32));
        quad->setPosition(16, 16);
        scene->addChild(quad);
        return scene;
    }

    // The middle and a corner of the window's finished frame, read before it
    // is shown.
    void readFrames(SubWindow* window)
    {
        // The listener is bound to this window's view, so frames of the main window are not
        // counted. It runs before the swap, while the back buffer still holds the finished frame.
        director->getEventDispatcher()->addCustomEventListener(
            window->getGLView(), "director_after_draw", [this](engine::EventCustom*) {
                middle = pixelAt(32, 32);
                corner = pixelAt(4, 4);
                ++framesDrawn;
            });
    }

    // The red of the middle of the window as the screen shows it.
    int shownRed(SubWindow* window)
    {
        // The window must be viewable, since XGetImage reports an error for an unmapped one; the
        // test waits for that first.
        XImage* image = XGetImage(client->display(), window->getGLView()->getNativeWindow(), 32, 32, 1, 1, AllPlanes,
                                  ZPixmap);
        if (!image)
            return -1;
        // Assumes a visual with red in bits 16 to 23: 0xff0000 gives 255. The -1 above cannot be
        // mistaken for a colour.
        const int red = int((XGetPixel(image, 0, 0) & image->red_mask) >> 16);
        XDestroyImage(image);
        return red;
    }

    bool viewable(SubWindow* window)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(client->display(), window->getGLView()->getNativeWindow(), &attributes);
        // IsViewable needs the window and all its ancestors to be mapped, which happens some time
        // after show() returns.
        return attributes.map_state == IsViewable;
    }

    engine::GLViewImpl* mainView = nullptr;
    std::vector<SubWindow*> windows;
    QuadNode* quad = nullptr;
    Pixel middle{}, corner{};
    int framesDrawn = 0;
};

TEST_F(SubWindowTest, ASecondWindowShowsATextureLoadedThroughTheFirst)
{
    SubWindow* window = createWindow();
    ASSERT_NE(window, nullptr);
    // A window that is not on the screen draws nothing.
    window->show();
    EXPECT_EQ(director->getAllViews(), (std::vector<engine::GLView*>{mainView, window->getGLView()}));
    // The Director must find the window's own renderer by its view, not that of the main window.
    EXPECT_EQ(director->getRendererForView(window->getGLView()), window->getRenderer());
    engine::Texture2D* red = makeTexture(255, 0, 0);
    window->pushScene(sceneWithQuad(window, red));
    readFrames(window);

    director->mainLoop();
    EXPECT_EQ(framesDrawn, 1);
    EXPECT_EQ(middle, (Pixel{255, 0, 0, 255}));
    // A corner that is not red shows that the quad, not a clear colour, made the middle red.
    EXPECT_NE(corner, (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(window->getRenderer()->getDrawnBatches(), 1u);
    // The further window is drawn after the main one, and its context stays current when the frame
    // ends.
    EXPECT_EQ(engine::getCurrentGLView(), window->getGLView());
}

TEST_F(SubWindowTest, AWindowWithoutAVisibleSceneNeitherClearsNorSwaps)
{
    SubWindow* window = createWindow();
    ASSERT_NE(window, nullptr);
    Scene* scene = sceneWithQuad(window, makeTexture(255, 0, 0));
    window->pushScene(scene);
    readFrames(window);
    // Shown, so that the screen holds what it swaps in.
    window->show();
    ASSERT_TRUE(pumpUntil([&] { return viewable(window); }));
    director->mainLoop();
    ASSERT_EQ(framesDrawn, 1);
    // Makes sure first that the screen can be read and shows red; without this the last check
    // could not tell an old frame from a new one.
    ASSERT_EQ(shownRed(window), 255);

    // Green waits in the back buffer: drawing would clear it, a swap would
    // show it.
    scene->setVisible(false);
    // The clear below must hit this window's back buffer, so its context is made current first. No
    // swap follows, so the green stays off the screen.
    director->makeViewCurrent(window->getGLView());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    director->mainLoop();
    EXPECT_EQ(framesDrawn, 1);
    // Green still in the back buffer rules out a clear, and red 255 on the screen rules out a
    // swap, as green would give 0.
    EXPECT_EQ(pixelAt(32, 32), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(shownRed(window), 255);
}

TEST_F(SubWindowTest, ClosingTakesEffectAtTheNextFrame)
{
    bool destroyed = false;
    ProbeWindow* window = createWindow<ProbeWindow>(&destroyed);
    ASSERT_NE(window, nullptr);
    window->show();
    // Sends the message a window manager sends when the user presses the close button.
    client->protocol(window->getGLView()->getNativeWindow(), "WM_DELETE_WINDOW");
    ASSERT_TRUE(pumpUntil([&] { return window->closeRequested; }));
    // Asked, not yet closed.
    EXPECT_FALSE(destroyed);
    // Main and further window are both still registered; the close waits for the next main loop.
    EXPECT_EQ(director->getAllViews().size(), 2u);

    director->mainLoop();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(director->getAllViews(), std::vector<engine::GLView*>{mainView});
    // The window is gone, so its pointer must leave the list before TearDown() would call close()
    // on it.
    windows.clear();
}

TEST_F(SubWindowTest, MinimisingHidesTheWindowAndActivatingBringsItBack)
{
    SubWindow* window = createWindow();
    ASSERT_NE(window, nullptr);
    Scene* scene = Scene::create(window->getGLView());
    window->pushScene(scene);
    director->mainLoop();
    window->show();
    ASSERT_TRUE(pumpUntil([&] { return viewable(window); }));

    // As from the taskbar: the system minimises it, the window hides itself.
    wndIconifyWindow(static_cast<engine::GLViewImpl*>(window->getGLView())->getWindow());
    ASSERT_TRUE(pumpUntil([&] { return window->isMinimized(); }));
    EXPECT_FALSE(scene->isVisible());
    EXPECT_FALSE(window->isSceneVisible());
    // Being minimised and being unmapped are awaited separately, as the two need not show up
    // together.
    ASSERT_TRUE(pumpUntil([&] { return !viewable(window); }));

    window->activate();
    // The scene is visible as soon as activate() returns, while the window itself is mapped later
    // and has to be awaited.
    EXPECT_TRUE(scene->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return viewable(window); }));
    ASSERT_TRUE(pumpUntil([&] { return !window->isMinimized(); }));
}

TEST_F(SubWindowTest, ReplacingThePendingSceneChangesNothingAndAnotherDropsIt)
{
    SubWindow* window = createWindow();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> log;
    window->pushScene(LogScene::create(window->getGLView(), &log, "first"));
    director->mainLoop();
    // A pushed scene enters during the main loop.
    ASSERT_EQ(log, std::vector<std::string>{"first enter"});

    LogScene* second = LogScene::create(window->getGLView(), &log, "second");
    window->replaceScene(second);
    // Giving the scene that is already pending must not clean it up, or it would enter in a
    // cleaned state.
    window->replaceScene(second);
    EXPECT_EQ(log, std::vector<std::string>{"first enter"});

    // The second scene is still pending and has not entered, so dropping it logs a cleanup at once
    // but no exit. The running scene is untouched until the next loop.
    window->replaceScene(LogScene::create(window->getGLView(), &log, "third"));
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "second cleanup"}));
    director->mainLoop();
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "second cleanup", "first exit", "first cleanup",
                                             "third enter"}));
    EXPECT_EQ(director->getRunningSceneForView(window->getGLView()), window->getRunningScene());

    // Closed here rather than in TearDown(), because the third scene logs its cleanup into a local
    // vector that is gone once the test body ends.
    window->close();
    windows.clear();
    EXPECT_EQ(log.back(), "third cleanup");
}

TEST_F(SubWindowTest, DefaultsAndACustomProjectionThatWritesNoMatrix)
{
    SubWindow* window = createWindow();
    ASSERT_NE(window, nullptr);
    // Giving the view its frame size applied the two-dimensional projection,
    // as for the main window.
    EXPECT_EQ(window->getProjection(), engine::Director::Projection::_2D);
    EXPECT_FLOAT_EQ(window->getAnimationInterval(), 1.0f / 30);
    EXPECT_TRUE(window->getWinSize().equals(Size(64, 64)));

    engine::MatrixStacks& stacks = window->getMatrixStacks();
    // A translation matches neither the identity nor an orthographic projection, so any write to
    // either stack shows up.
    engine::Mat4 marker;
    engine::Mat4::createTranslation(engine::Vec3(5, 6, 7), &marker);
    stacks.loadMatrix(engine::MatrixStackType::MATRIX_STACK_PROJECTION, marker);
    stacks.loadMatrix(engine::MatrixStackType::MATRIX_STACK_MODELVIEW, marker);
    int projectionEvents = 0;
    director->getEventDispatcher()->addCustomEventListener(
        window->getGLView(), "director_projection_changed", [&](engine::EventCustom*) { ++projectionEvents; });
    auto isMarker = [&](engine::MatrixStackType type) {
        // Compares the bytes of the top matrix, so the match must be exact, without rounding
        // tolerance.
        return memcmp(stacks.getMatrix(type).m, marker.m, sizeof(marker.m)) == 0;
    };

    // The custom projection is recorded and announced by one event, but both stacks keep the
    // marker for the program to replace.
    director->setProjection(window->getGLView(), engine::Director::Projection::CUSTOM);
    EXPECT_EQ(window->getProjection(), engine::Director::Projection::CUSTOM);
    EXPECT_TRUE(isMarker(engine::MatrixStackType::MATRIX_STACK_PROJECTION));
    EXPECT_TRUE(isMarker(engine::MatrixStackType::MATRIX_STACK_MODELVIEW));
    EXPECT_EQ(projectionEvents, 1);

    window->setProjection(engine::Director::Projection::_2D);
    engine::Mat4 orthographic;
    // One unit is one pixel of the 64 x 64 window, with depth from -1024 to 1024. Going back to
    // this projection also resets the model-view matrix to the identity and sends a second event.
    engine::Mat4::createOrthographicOffCenter(0, 64, 0, 64, -1024, 1024, &orthographic);
    EXPECT_EQ(memcmp(stacks.getMatrix(engine::MatrixStackType::MATRIX_STACK_PROJECTION).m, orthographic.m,
                     sizeof(orthographic.m)),
              0);
    EXPECT_EQ(memcmp(stacks.getMatrix(engine::MatrixStackType::MATRIX_STACK_MODELVIEW).m,
                     engine::Mat4::IDENTITY.m, sizeof(marker.m)),
              0);
    EXPECT_EQ(projectionEvents, 2);
}

TEST_F(SubWindowTest, NoTaskbarEntryAndOnTopOnRequest)
{
    SubWindow* window = createWindow();
    ASSERT_NE(window, nullptr);
    const Window handle = window->getGLView()->getNativeWindow();
    // Checked before show(), so the hint has to be in place while the window is still unmapped.
    EXPECT_TRUE(client->hasAtom(handle, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
    window->show();
    ASSERT_TRUE(pumpUntil([&] { return viewable(window); }));

    window->setTopmost(true);
    // Polled, because the state property may change only after setTopmost() has returned; the test
    // waits for removal in the same way.
    EXPECT_TRUE(pumpUntil([&] { return client->hasAtom(handle, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }));
    window->setTopmost(false);
    EXPECT_TRUE(pumpUntil([&] { return !client->hasAtom(handle, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }));
}

TEST_F(SubWindowTest, ANodeOfAFurtherWindowIsCapturedAfterThatWindowDrew)
{
    TempFolder folder;
    SubWindow* window = createWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    window->pushScene(sceneWithQuad(window, makeTexture(0, 0, 255)));
    bool answered = false, succeeded = false;
    std::string written;
    const std::string file = folder.path() + "/capture.png";
    // Half the node's size from its origin: all of it blue.
    engine::utils::captureNode(quad, 0.5f, [&](bool success, const std::string& name) {
        // The callback writes to locals of the test by reference, so the test has to stay in its
        // body until the answer comes.
        answered = true;
        succeeded = success;
        written = name;
    }, file);

    ASSERT_TRUE(pumpUntil([&] {
        // The capture is taken after the window has drawn, so waiting for events alone would not
        // bring the answer; the poll runs frames too.
        director->mainLoop();
        return answered;
    }));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(written, file);
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(file));
    // The quad is 32 units wide and the scale is 0.5, so the picture is 16 pixels on a side.
    ASSERT_EQ(picture.getWidth(), 16);
    ASSERT_EQ(picture.getHeight(), 16);
    const unsigned char* pixels = picture.getData();
    // The loaded file may come with or without alpha, so the step between pixels follows the
    // image: pixel 2 starts at byte 8 or at byte 6.
    const int channels = picture.hasAlpha() ? 4 : 3;
    for (int i = 0; i < 16 * 16; ++i) {
        ASSERT_EQ(pixels[i * channels], 0) << i;
        ASSERT_EQ(pixels[i * channels + 1], 0) << i;
        ASSERT_EQ(pixels[i * channels + 2], 255) << i;
    }
}

}  // namespace
