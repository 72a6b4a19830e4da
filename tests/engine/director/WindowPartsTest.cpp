// A window whose frames change in a few places gets only those places
// copied to the screen; what the screen shows, read back from the X server,
// must then equal the same frame drawn and shown whole.
#include "engine/window/NativeViewFixture.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/Color4F.h"
#include "engine/core/FileUtils.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/FontTestSupport.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::LayerColor;
using engine::PixelBox;

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr const char* kFont = "mem/windowparts.ttf";

// Letters are blocks filling the em; each digit a bar as wide as the others
// but of its own height (a tenth of the em for each unit, 0 the lowest),
// so that a text of other digits keeps its size and draws other pixels.
TinyFontSpec barsSpec()
{
    TinyFontSpec spec = blockSpec();
    for (TinyGlyph& glyph : spec.glyphs) {
        if (glyph.code >= u'0' && glyph.code <= u'9')
            glyph = {glyph.code, 0, 0, 800, 100 * int(glyph.code - u'0' + 1), 1000};
    }
    return spec;
}

// Counts the passes in which the scene was visited.
class VisitCounter : public engine::Node {
public:
    static VisitCounter* create()
    {
        auto* counter = new VisitCounter();
        counter->autorelease();
        return counter;
    }
    void draw(engine::Renderer*, const engine::Mat4&, uint32_t) override { ++visits; }
    int visits = 0;
};

// A grey window with squares placed off its middle lines, so that a box
// copied to a mirrored place shows.
class WindowPartsTest : public NativeViewTest {
protected:
    void SetUp() override
    {
        NativeViewTest::SetUp();
        ASSERT_NE(view = createView(kWidth, kHeight), nullptr);
        director->setClearColor(engine::Color4F(0, 0, 0, 1));
        engine::Scene* scene = engine::Scene::create();
        background = LayerColor::create(Color4B(60, 60, 60, 255), kWidth, kHeight);
        scene->addChild(background);
        const float places[][2] = {{4, 6}, {70, 40}, {30, 44}};
        for (const auto& place : places) {
            LayerColor* square = LayerColor::create(Color4B(200, 40, 40, 255), 10, 10);
            square->setPosition(place[0], place[1]);
            scene->addChild(square);
            squares.push_back(square);
        }
        visits = VisitCounter::create();
        scene->addChild(visits);
        director->pushScene(scene);
        registerFont(kFont, barsSpec());
        engine::FileUtils::addVirtualFile(kFont);
        // The server reads back only a window that shows on the screen.
        ASSERT_TRUE(pumpUntil([this] {
            XWindowAttributes attributes;
            XGetWindowAttributes(display(), view->getNativeWindow(), &attributes);
            return attributes.map_state == IsViewable;
        }));
    }

    void TearDown() override
    {
        engine::FontAtlasCache::purgeCachedData();
        engine::FontFreeType::shutdownFreeType();
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        NativeViewTest::TearDown();
    }

    // The first frame, and again once the server said the window shows
    // (the director's first frame differs from the next in its settings).
    void showFirstFrame()
    {
        director->mainLoop();
        ASSERT_EQ(drawnArea(), windowArea()) << "the first frame is drawn whole";
        pump();
        engine::ChangeMark::mark();
        director->mainLoop();
    }

    // Frames that each change a little, each drawn and shown in part.
    void changeInPart(const std::vector<std::function<void()>>& changes)
    {
        for (size_t i = 0; i < changes.size(); ++i) {
            SCOPED_TRACE(i);
            changes[i]();
            director->mainLoop();
            EXPECT_GT(drawnArea(), 0);
            EXPECT_LT(drawnArea(), windowArea() / 2) << "drawn and shown in part";
        }
    }

    // A white picture of the size, in a sprite recoloured alone.
    static engine::Sprite* recolouredSprite(int width, int height)
    {
        const std::vector<unsigned char> white(size_t(width * height * 4), 255);
        auto* texture = new engine::Texture2D();
        EXPECT_TRUE(texture->initWithData(white.data(), white.size(), engine::Texture2D::PixelFormat::RGBA8888,
                                          width, height, engine::Size(float(width), float(height))));
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        texture->release();
        sprite->setRecolouredAlone(true);
        return sprite;
    }

    // A yellow text of the test's font there, in the parent.
    static engine::Label* yellowText(const char* text, float size, engine::Node* parent, float x, float y)
    {
        engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
        EXPECT_NE(label, nullptr);
        if (label == nullptr)
            return nullptr;
        label->setTextColor(Color4B(255, 255, 0, 255));
        label->setPosition(x, y);
        parent->addChild(label);
        return label;
    }

    // Each step drawn alone over the last frame (no visit, a few pixels),
    // after a frame changed in part; the last step ends it.
    void stepAloneBetweenFramesInPart(const std::vector<std::function<void()>>& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            squares[0]->setPosition(float(4 + i), 6);
            director->mainLoop();
            const int visited = visits->visits;
            steps[i]();
            director->mainLoop();
            EXPECT_EQ(visits->visits, visited) << "drawn without a visit";
            EXPECT_GT(drawnArea(), 0);
            EXPECT_LT(drawnArea(), windowArea() / 2) << "the node's pixels alone";
        }
    }
    // One more step, drawn alone right after the last (no frame between),
    // then the screen, which must equal the frame drawn whole.
    std::vector<unsigned long> stepAloneThenShown(const std::function<void()>& step)
    {
        const int visited = visits->visits;
        step();
        director->mainLoop();
        EXPECT_EQ(visits->visits, visited) << "drawn without a visit";
        const std::vector<unsigned long> partly = shown();
        EXPECT_TRUE(partly == shownWhole());
        return partly;
    }
    // The node's opacity stepped so.
    void fadeBetweenFramesInPart(engine::Node* node)
    {
        std::vector<std::function<void()>> steps;
        for (const uint8_t opacity : {90, 0, 90, 180, 90})
            steps.push_back([node, opacity] { node->setOpacity(opacity); });
        stepAloneBetweenFramesInPart(steps);
    }

    long long windowArea() const
    {
        const engine::Size size = view->getFrameSize();
        return (long long)(size.width) * (long long)(size.height);
    }

    // The window layer's own connection: its server is the one the window
    // is on, whichever the layer was started with.
    static Display* display() { return wndGetNativeDisplay(); }

    engine::Renderer* renderer() const { return director->getRendererForView(view); }

    long long drawnArea() const
    {
        long long area = 0;
        for (const PixelBox& box : renderer()->getDrawnBoxes())
            area += box.area();
        return area;
    }

    // The window's pixels as the X server shows them, rows from the top.
    std::vector<unsigned long> shown()
    {
        XSync(wndGetNativeDisplay(), False);
        std::vector<unsigned long> pixels;
        const int width = int(view->getFrameSize().width);
        const int height = int(view->getFrameSize().height);
        XImage* image = XGetImage(display(), view->getNativeWindow(), 0, 0, unsigned(width), unsigned(height),
                                  AllPlanes, ZPixmap);
        if (!image) {
            ADD_FAILURE() << "the window cannot be read back";
            return pixels;
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
        }
        XDestroyImage(image);
        return pixels;
    }

    // Draws the frame as it stands again, whole, and shows it.
    std::vector<unsigned long> shownWhole()
    {
        renderer()->forgetLastFrame();
        engine::ChangeMark::mark();
        director->mainLoop();
        EXPECT_EQ(drawnArea(), windowArea());
        return shown();
    }

    engine::GLViewImpl* view = nullptr;
    LayerColor* background = nullptr;
    std::vector<LayerColor*> squares;
    VisitCounter* visits = nullptr;
};

TEST_F(WindowPartsTest, AfterFramesChangedInPartTheScreenShowsTheWholeFrame)
{
    showFirstFrame();
    changeInPart({
        [this] { squares[0]->setPosition(12, 20); },
        [this] { squares[1]->setColor(Color3B(40, 200, 40)); },
        [this] { squares[2]->setVisible(false); },
        [this] { squares[0]->setPosition(80, 2); },
        [this] { squares[2]->setVisible(true); },
        [this] { squares[1]->setPosition(50, 10); },
    });
    const std::vector<unsigned long> partly = shown();
    EXPECT_TRUE(partly == shownWhole());
}

// The driver gives a window's back buffer the window's size at its first
// use after a swap and keeps it until the next swap. A window that grows
// in between (as the program's does when it opens maximised) has its next
// frame drawn at the old size: the frames after it must still show the
// window whole, then its changes.
TEST_F(WindowPartsTest, AWindowThatGrewAfterItsBackBufferWasSizedShowsItsFramesWhole)
{
    showFirstFrame();
    // The back buffer is used at the first size, then the window grows.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    const int width = kWidth * 2, height = kHeight * 2;
    XResizeWindow(display(), view->getNativeWindow(), unsigned(width), unsigned(height));
    ASSERT_TRUE(pumpUntil([&] { return view->getFrameSize().equals(engine::Size(width, height)); }));
    background->setContentSize(engine::Size(width, height));
    squares[1]->setPosition(150, 100);
    director->mainLoop();
    ASSERT_EQ(drawnArea(), windowArea()) << "a grown window is drawn whole";
    // That frame may have gone to a back buffer of the old size: the window
    // may ask for one more.
    director->mainLoop();

    changeInPart({
        [this] { squares[0]->setPosition(12, 20); },
        [this] { squares[1]->setColor(Color3B(40, 200, 40)); },
        [this] { squares[1]->setPosition(170, 80); },
    });
    const std::vector<unsigned long> partly = shown();
    EXPECT_TRUE(partly == shownWhole());
}

// A sprite that blinks is drawn alone over the last frame, between frames
// changed in part: the screen still equals the frame drawn whole.
TEST_F(WindowPartsTest, ABlinkDrawnAloneBetweenFramesInPartShowsTheWholeFrame)
{
    engine::Sprite* blink = recolouredSprite(1, 1);
    blink->setScale(8);
    blink->setPosition(60, 20);
    background->getParent()->addChild(blink);
    showFirstFrame();
    fadeBetweenFramesInPart(blink);
    const std::vector<unsigned long> partly = shown();
    EXPECT_TRUE(partly == shownWhole());
}

// A framed notice (a frame whose text takes its opacity; the text wider
// than the frame) fades alone over the last frame, between frames changed
// in part: the screen still equals the frame drawn whole, its letters
// faded with the frame inside it and beyond it.
TEST_F(WindowPartsTest, ANoticeFadingAloneBetweenFramesInPartShowsTheWholeFrame)
{
    engine::Sprite* notice = recolouredSprite(40, 16);
    notice->setColor(Color3B(30, 30, 120));
    notice->setPosition(56, 24);
    notice->setCascadeOpacityEnabled(true);
    ASSERT_NE(yellowText("ABCDEFG", 8, notice, 20, 8), nullptr);
    background->getParent()->addChild(notice);
    showFirstFrame();
    ASSERT_TRUE(notice->drawsRecolouredAlone());
    fadeBetweenFramesInPart(notice);
    const std::vector<unsigned long> partly = shown();
    EXPECT_TRUE(partly == shownWhole());
    // At 90 of 255: the text's red inside the frame and beyond it.
    for (const int x : {52, 30}) {
        SCOPED_TRACE(x);
        const unsigned long red = (partly[size_t((kHeight - 24) * kWidth + x)] >> 16) & 0xff;
        EXPECT_GT(red, 60u);
        EXPECT_LT(red, 160u);
    }
}

// A clock whose digits change keeps its size: each new text is drawn alone
// over the last frame where its letters were and where they now reach (a
// taller digit reaches higher), between frames changed in part, and the
// screen still equals the frame drawn whole. A text of another size is a
// change of the scene, drawn by a whole frame.
TEST_F(WindowPartsTest, AClockTickingAloneBetweenFramesInPartShowsTheWholeFrame)
{
    engine::Label* clock = yellowText("111111", 10, background->getParent(), 44, 30);
    ASSERT_NE(clock, nullptr);
    clock->setRecolouredAlone(true);
    showFirstFrame();
    std::vector<std::function<void()>> ticks;
    // The last, taller than the one before, reaches pixels it did not.
    for (const char* text : {"999999", "111112", "505050", "111113", "999999"})
        ticks.push_back([clock, text] { clock->setString(text); });
    stepAloneBetweenFramesInPart(ticks);
    // Right after, lower again: the taller digits' pixels go too.
    stepAloneThenShown([clock] { clock->setString("111114"); });

    const int whole = visits->visits;
    clock->setString("1111");
    director->mainLoop();
    EXPECT_EQ(visits->visits, whole + 1) << "a new size is drawn by a whole frame";
    const std::vector<unsigned long> shorter = shown();
    EXPECT_TRUE(shorter == shownWhole());
}

// An icon that turns (a bar, as a turn shows, stepped as a turning action
// does, its two rotations one after the other) is drawn alone over the last
// frame where it was and where it now reaches, between frames changed in
// part, and the screen still equals the frame drawn whole. A sprite whose
// child cannot write its own transform (a layer) turns in a whole frame.
TEST_F(WindowPartsTest, AnIconTurningAloneBetweenFramesInPartShowsTheWholeFrame)
{
    engine::Sprite* icon = recolouredSprite(20, 4);
    icon->setColor(Color3B(40, 200, 200));
    icon->setPosition(60, 24);
    icon->setRecolouredAlone(true, false);
    background->getParent()->addChild(icon);
    showFirstFrame();
    std::vector<std::function<void()>> turns;
    for (const float angle : {30.0f, 95.0f, 180.0f, 250.0f, 359.0f}) {
        turns.push_back([icon, angle] {
            icon->setRotationSkewX(angle);
            icon->setRotationSkewY(angle);
        });
    }
    stepAloneBetweenFramesInPart(turns);
    stepAloneThenShown([icon] { icon->setRotation(0); });

    icon->addChild(LayerColor::create(Color4B(200, 40, 40, 255), 3, 3));
    director->mainLoop();
    const int whole = visits->visits;
    icon->setRotation(45);
    director->mainLoop();
    EXPECT_EQ(visits->visits, whole + 1) << "a sprite with a layer in it turns in a whole frame";
    const std::vector<unsigned long> withChild = shown();
    EXPECT_TRUE(withChild == shownWhole());
}

// A framed notice that grows in (a frame with a text in it, scaled up as a
// growing action steps it, and once past its full size and back) is drawn
// alone over the last frame, where it was and where it now reaches, between
// frames changed in part: its text grows with it, and the screen still
// equals the frame drawn whole. A hidden text in it does not stop that.
TEST_F(WindowPartsTest, ANoticeGrowingAloneBetweenFramesInPartShowsTheWholeFrame)
{
    engine::Sprite* notice = recolouredSprite(40, 16);
    notice->setColor(Color3B(30, 30, 120));
    notice->setPosition(56, 24);
    notice->setRecolouredAlone(true, false);
    ASSERT_NE(yellowText("ABCDEFG", 8, notice, 20, 8), nullptr);
    engine::Label* hidden = yellowText("HIJ", 8, notice, 20, 2);
    ASSERT_NE(hidden, nullptr);
    hidden->setVisible(false);
    notice->setScale(0.5f);
    background->getParent()->addChild(notice);
    showFirstFrame();
    // Each axis on its own, as a growing action steps it.
    std::vector<std::function<void()>> steps;
    for (const float scale : {0.62f, 0.8f, 1.0f, 1.12f}) {
        steps.push_back([notice, scale] {
            notice->setScaleX(scale);
            notice->setScaleY(scale);
            notice->setScaleZ(scale);
        });
    }
    steps.push_back([notice] { notice->setScale(1.0f, 0.9f); });
    stepAloneBetweenFramesInPart(steps);
    const std::vector<unsigned long> grown = stepAloneThenShown([notice] { notice->setScale(1.0f); });
    // The frame at full size reaches beyond where it ended at half size,
    // over the grey background.
    const unsigned long frame = grown[size_t((kHeight - 30) * kWidth + 74)];
    EXPECT_NE(frame, 0x3c3c3cu);
}

// Another window over part of this one, then gone: the screen lost that
// part, and the next frame, though it changes elsewhere, shows it again.
TEST_F(WindowPartsTest, AnUncoveredWindowIsShownWholeAgain)
{
    showFirstFrame();
    Display* display = WindowPartsTest::display();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0x00ffff;
    attributes.override_redirect = True;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, view->getNativeWindow(), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const Window cover = XCreateWindow(display, DefaultRootWindow(display), x + 20, y + 10, 50, 40, 0,
                                       CopyFromParent,
                                       InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    XDestroyWindow(display, cover);
    XSync(display, False);

    squares[1]->setColor(Color3B(40, 40, 200));
    director->mainLoop();
    const std::vector<unsigned long> afterCover = shown();
    EXPECT_TRUE(afterCover == shownWhole());
    EXPECT_EQ(std::count(afterCover.begin(), afterCover.end(), 0x00ffffUL), 0);
}

}  // namespace
