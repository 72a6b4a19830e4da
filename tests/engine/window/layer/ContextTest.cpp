/*
 * Checks the layer's OpenGL contexts: textures shared between windows, the current context, and
 * the attributes and extensions a context reports. Two further groups need no window and cover the
 * rules for context hints and the choice of a framebuffer configuration. GL calls act on whichever
 * context is current, so the order of the wndMakeContextCurrent calls decides what each check is
 * about. Errors reach the global recorded through the error callback, and several checks count
 * them to prove that the calls in between reported nothing. The last test reads the monitor of a
 * private server, whose screen size is known.
 */
#include "LayerFixture.h"

#include "engine/window/layer/LayerState.h"

#include <GL/gl.h>

namespace {

// Needs a current context, and the texture belongs to that context's share group. The name is not
// deleted by the tests.
GLuint makeRedTexture()
{
    const unsigned char red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter wants mipmaps, and only level 0 is uploaded. Without this line
    // the texture would be incomplete and the quad would come out untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    // Another context may only count on the upload once it has completed here.
    glFinish();
    return texture;
}

// Draws the texture over the whole window and reads the centre pixel back.
std::vector<unsigned char> drawAndRead(GLuint texture)
{
    glViewport(0, 0, 64, 64);
    // Blue marks a draw that never reached the pixel, so red can only come from the texture.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // No matrix is set, so the identity defaults make -1 to 1 cover the whole viewport. The
    // default white colour leaves the texel's red unchanged.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glFinish();
    std::vector<unsigned char> pixel(4);
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

} // namespace

TEST_F(LayerTest, TextureOfTheFirstContextDrawsInASharingWindow)
{
    WndWindow* first = wndCreateWindow(64, 64, "first", nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    wndMakeContextCurrent(first);
    const GLuint texture = makeRedTexture();

    WndWindow* second = wndCreateWindow(64, 64, "second", nullptr, first);
    ASSERT_NE(second, nullptr);
    // Creation leaves the caller's context current.
    EXPECT_EQ(wndGetCurrentContext(), first);
    wndMakeContextCurrent(second);
    // A generated name counts as a texture only after it was bound, which makeRedTexture did. The
    // draw that follows proves that the texels are shared, not just the name.
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    EXPECT_EQ(drawAndRead(texture), (std::vector<unsigned char>{255, 0, 0, 255}));

    // A window outside the share group does not know the texture.
    WndWindow* alone = wndCreateWindow(64, 64, "alone", nullptr, nullptr);
    ASSERT_NE(alone, nullptr);
    wndMakeContextCurrent(alone);
    // Nothing may create a texture in this context before the check: its names are counted
    // separately, and the same number could then exist here too.
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
    EXPECT_TRUE(recorded.errors.empty());
}

TEST_F(LayerTest, CurrentContextIsPerThreadAndCanBeReleased)
{
    WndWindow* window = wndCreateWindow(64, 64, "gl", nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    wndMakeContextCurrent(window);
    // Making the current context current again must be harmless. The single error expected at the
    // end covers this call as well.
    wndMakeContextCurrent(window);
    EXPECT_EQ(wndGetCurrentContext(), window);
    wndMakeContextCurrent(nullptr);
    EXPECT_EQ(wndGetCurrentContext(), nullptr);
    EXPECT_FALSE(wndExtensionSupported("GL_ARB_multitexture"));
    ASSERT_EQ(recorded.errors.size(), 1u);
    EXPECT_EQ(recorded.errors[0].first, WND_NO_CURRENT_CONTEXT);
}

TEST_F(LayerTest, ContextAttributesAndExtensions)
{
    WndWindow* window = wndCreateWindow(64, 64, "gl", nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(wndGetWindowAttrib(window, WND_CLIENT_API), WND_OPENGL_API);
    EXPECT_EQ(wndGetWindowAttrib(window, WND_CONTEXT_CREATION_API), WND_NATIVE_CONTEXT_API);
    const int major = wndGetWindowAttrib(window, WND_CONTEXT_VERSION_MAJOR);
    const int minor = wndGetWindowAttrib(window, WND_CONTEXT_VERSION_MINOR);
    // Folds the version into one number, so 1.5 gives 15 and 3.2 gives 32. Profiles exist from 3.2
    // on, hence the condition below.
    EXPECT_GE(major * 10 + minor, 15);
    if (major * 10 + minor >= 32) {
        EXPECT_EQ(wndGetWindowAttrib(window, WND_OPENGL_PROFILE), WND_OPENGL_COMPAT_PROFILE);
    }
    wndMakeContextCurrent(window);
    EXPECT_TRUE(wndExtensionSupported("GL_ARB_texture_non_power_of_two"));
    EXPECT_TRUE(wndExtensionSupported("GLX_ARB_create_context"));
    EXPECT_FALSE(wndExtensionSupported("GL_ARB_texture")); // only whole names count
    EXPECT_FALSE(wndExtensionSupported(""));
    // Only the empty name is an error. Asking for an unknown extension just answers false.
    ASSERT_EQ(recorded.errors.size(), 1u);
    EXPECT_EQ(recorded.errors[0].second, "Extension name is empty string");
    wndSwapBuffers(window);

    WndWindow* plain = plainWindow();
    wndMakeContextCurrent(plain);
    wndSwapBuffers(plain);
    // The three errors are the empty name, making plain current and swapping plain. The swap of
    // the first window therefore added none.
    EXPECT_EQ(recorded.errors.size(), 3u);
    EXPECT_EQ(recorded.errors[2].first, WND_NO_WINDOW_CONTEXT);
    EXPECT_EQ(wndCreateWindow(64, 64, "share", nullptr, plain), nullptr);
    EXPECT_EQ(recorded.errors.back().first, WND_NO_WINDOW_CONTEXT);
}

struct ContextCase {
    WndContextConfig config;
    const char* error; // null: valid
};

// Runs without a fixture, so the layer is not started and the loop installs the error callback
// itself.
TEST(ContextConfig, ChecksTheContextHints)
{
    auto make = [](int client, int major, int minor, int profile = 0, bool forward = false) {
        WndContextConfig c;
        c.client = client;
        c.major = major;
        c.minor = minor;
        c.profile = profile;
        c.forward = forward;
        return c;
    };
    WndContextConfig badSource;
    badSource.source = 5;
    WndContextConfig badRobustness;
    badRobustness.robustness = 7;
    WndContextConfig badRelease;
    badRelease.release = 7;
    // Each major version ends at its last real minor, so 1.5 passes and 1.6 fails. With WND_NO_API
    // the version is ignored and 9.9 passes. Messages print bad values in decimal: 0x32009 appears
    // as 204809.
    const ContextCase cases[] = {
        {make(WND_OPENGL_API, 1, 0), nullptr},
        {make(WND_OPENGL_API, 1, 5), nullptr},
        {make(WND_OPENGL_API, 1, 6), "Invalid OpenGL version 1.6"},
        {make(WND_OPENGL_API, 2, 2), "Invalid OpenGL version 2.2"},
        {make(WND_OPENGL_API, 3, 4), "Invalid OpenGL version 3.4"},
        {make(WND_OPENGL_API, 4, 6), nullptr},
        {make(WND_OPENGL_API, 3, 2, WND_OPENGL_CORE_PROFILE), nullptr},
        {make(WND_OPENGL_API, 3, 1, WND_OPENGL_CORE_PROFILE),
         "Context profiles are only defined for OpenGL version 3.2 and above"},
        {make(WND_OPENGL_API, 3, 3, 0x32009), "Invalid OpenGL profile 204809"},
        {make(WND_OPENGL_API, 2, 1, 0, true), "Forward-compatibility is only defined for OpenGL version 3.0 and above"},
        {make(WND_OPENGL_ES_API, 1, 1), nullptr},
        {make(WND_OPENGL_ES_API, 2, 1), "Invalid OpenGL ES version 2.1"},
        {make(WND_OPENGL_ES_API, 3, 2), nullptr},
        {make(WND_NO_API, 9, 9), nullptr},
        {make(0x30009, 1, 0), "Invalid client API 196617"},
        {badSource, "Invalid context creation API 5"},
        {badRobustness, "Invalid context robustness mode 7"},
        {badRelease, "Invalid context release behavior 7"},
    };
    for (const ContextCase& c : cases) {
        // recorded is global, so without this reset the count below would include the errors of
        // earlier rows.
        recorded = Recorded{};
        wndSetErrorCallback(recordError);
        EXPECT_EQ(wndCheckContextConfig(c.config), c.error == nullptr) << (c.error ? c.error : "valid");
        if (c.error) {
            ASSERT_EQ(recorded.errors.size(), 1u);
            EXPECT_EQ(recorded.errors[0].second, c.error);
        }
    }
}

TEST(FramebufferChoice, PicksTheClosestConfiguration)
{
    // One number serves for red, green and blue. The handle only tells the candidates apart in the
    // checks.
    auto config = [](int r, int a, int depth, int stencil, unsigned long handle) {
        WndFramebufferConfig c;
        c.redBits = c.greenBits = c.blueBits = r;
        c.alphaBits = a;
        c.depthBits = depth;
        c.stencilBits = stencil;
        c.handle = handle;
        return c;
    };
    WndFramebufferConfig wanted; // 8 8 8 8, depth 24, stencil 8, double buffered
    std::vector<WndFramebufferConfig> candidates = {
        config(10, 2, 24, 8, 0),  // colour far off
        config(8, 8, 24, 0, 1),   // stencil missing
        config(8, 8, 16, 8, 2),   // depth off, nothing missing
        config(8, 8, 24, 8, 3),   // exact
        config(8, 8, 24, 8, 4),   // exact too: the earlier one stays
    };
    EXPECT_EQ(wndChooseFramebufferConfig(wanted, candidates)->handle, 3u);
    // Leaves candidates 0 to 2. Number 2 is 8 depth bits short but lacks no buffer, so it wins.
    candidates.erase(candidates.begin() + 3, candidates.end());
    EXPECT_EQ(wndChooseFramebufferConfig(wanted, candidates)->handle, 2u);
    // Leaves 0, with colours 2 bits too deep and alpha 6 bits short, against 1, which matches
    // except for its absent stencil.
    candidates.pop_back();
    // A missing buffer weighs more than any colour distance.
    EXPECT_EQ(wndChooseFramebufferConfig(wanted, candidates)->handle, 0u);

    WndFramebufferConfig single = config(8, 8, 24, 8, 9);
    single.doublebuffer = false;
    // Double buffering and stereo are conditions, not distances: a lone candidate that fails one
    // gives null.
    EXPECT_EQ(wndChooseFramebufferConfig(wanted, {single}), nullptr);
    wanted.stereo = true;
    EXPECT_EQ(wndChooseFramebufferConfig(wanted, {config(8, 8, 24, 8, 0)}), nullptr);
    wanted.stereo = false;
    wanted.redBits = wanted.greenBits = wanted.blueBits = -1; // no wish: colour does not count
    // The wish for 8 alpha bits still stands, so the second candidate, which has none, loses to
    // the first despite its 5-bit colours.
    EXPECT_EQ(wndChooseFramebufferConfig(wanted, {config(5, 8, 24, 8, 0), config(8, 0, 24, 8, 1)})->handle, 0u);
}

TEST_F(PrivateLayerTest, PrimaryMonitorAndItsMode)
{
    WndMonitor* monitor = wndGetPrimaryMonitor();
    ASSERT_NE(monitor, nullptr);
    const WndVideoMode mode = wndGetVideoMode(monitor);
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 800);
    EXPECT_EQ(mode.redBits, 8);
    EXPECT_EQ(mode.greenBits, 8);
    EXPECT_EQ(mode.blueBits, 8);
    // A null monitor yields a mode of width 0.
    const WndVideoMode none = wndGetVideoMode(nullptr);
    EXPECT_EQ(none.width, 0);
}
