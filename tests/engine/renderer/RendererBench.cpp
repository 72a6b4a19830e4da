// CPU time of one frame of 10,000 quads: each quad command initialised as its
// node would, queued, then sorted, batched and submitted by the renderer.
// Run by hand under an X server: DISPLAY=... build/tests/engine/renderer/engine_renderer_bench

#include "engine/core/CurrentGLView.h"
#include "engine/director/Director.h"
#include "engine/director/SubWindowBase.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Vertex.h"
#include "engine/window/layer/WindowLayer.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// Times the same frame under three orders of texture use. A single Setup, built on first use,
// holds the window, GL context, textures and quads. Each benchmark passes drawFrames a function
// from quad index to texture index, and drawFrames queues and renders the frame once per
// iteration. As only that function differs, gaps between the results come from how often the
// texture changes along the queue.
constexpr int kQuads = 10000;
constexpr int kSize = 64;

// The benchmark's window as the Director sees it; its view is only an
// identity.
class BenchWindow : public SubWindowBase {
public:
    // The object's own address, so it is unique and not null; there is no GLView behind it, and
    // nothing may call through it.
    GLView* getGLView() const override { return reinterpret_cast<GLView*>(const_cast<BenchWindow*>(this)); }
    Scene* getRunningScene() const override { return nullptr; }
    Renderer* getRenderer() const override { return renderer.get(); }
    Size getWinSize() const override { return Size(kSize, kSize); }
    Size getWinSizeInPixels() const override { return getWinSize(); }
    void setWinSize(int, int) override {}
    void setWinSizeValue(const Size&) override {}
    Director::Projection getProjection() const override { return Director::Projection::_2D; }
    void setProjection(Director::Projection) override {}
    MatrixStacks& getMatrixStacks() override { return stacks; }
    void tick() override {}
    void requestClose() override {}
    void close() override {}

    // Null until Setup has a current GL context to make it under.
    std::unique_ptr<Renderer> renderer;
    MatrixStacks stacks;
};

// One window, its renderer and the programs, made once for all runs.
struct Setup {
    // An early return leaves ready false, which drawFrames checks before touching the renderer.
    // The address of subWindow is handed out here, so a Setup must not be copied or moved
    // afterwards.
    Setup()
    {
        if (!wndInit())
            return;
        window = wndCreateWindow(kSize, kSize, "bench", nullptr, nullptr);
        if (!window)
            return;
        // The GL calls below need a current context.
        wndMakeContextCurrent(window);
        Mat4 projection;
        // One unit is one pixel, with the origin at the lower left.
        Mat4::createOrthographicOffCenter(0, kSize, 0, kSize, -1024, 1024, &projection);
        subWindow.stacks.loadMatrix(MatrixStackType::MATRIX_STACK_PROJECTION, projection);
        subWindow.renderer = std::make_unique<Renderer>();
        Director::getInstance()->addSubWindow(&subWindow);
        setCurrentGLView(subWindow.getGLView());
        GL::createStateCacheForView(subWindow.getGLView());
        subWindow.renderer->initGLView(subWindow.getGLView());
        state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        state->setUniformFloat("u_saturation", 1);
        state->setUniformFloat("u_brightness", 1);
        for (GLuint& texture : textures) {
            const unsigned char white[4] = {255, 255, 255, 255};
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // GL's default minifying filter wants mipmaps, and a texture with only level 0 would
            // be incomplete under it.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        }
        quads.resize(kQuads);
        for (int i = 0; i < kQuads; ++i) {
            // Quads of 2 x 2 fill the window in 32 rows of 32, then start over on top: quad 33 is
            // at (2, 2), quad 1024 at (0, 0) again.
            const float x = float(i % 32) * 2;
            const float y = float(i / 32 % 32) * 2;
            const Color4B color(255, 255, 255, 255);
            quads[size_t(i)] = {{Vec3(x, y + 2, 0), color, {0, 0}},
                                {Vec3(x, y, 0), color, {0, 1}},
                                {Vec3(x + 2, y + 2, 0), color, {1, 0}},
                                {Vec3(x + 2, y, 0), color, {1, 1}}};
        }
        ready = true;
    }

    bool ready = false;
    WndWindow* window = nullptr;
    BenchWindow subWindow;
    GLProgramState* state = nullptr;
    GLuint textures[10] = {};
    std::vector<Quad> quads;
};

Setup& setup()
{
    // Built inside the first benchmark but ahead of its timed loop, so the cost is not measured. A
    // failed setup is not tried again.
    static Setup instance;
    return instance;
}

// materialOf(i): which of the ten textures quad i uses.
template <typename MaterialOf>
void drawFrames(benchmark::State& benchState, MaterialOf materialOf)
{
    Setup& s = setup();
    if (!s.ready) {
        benchState.SkipWithError("no GL window (is DISPLAY set?)");
        return;
    }
    Renderer& renderer = *s.subWindow.renderer;
    // Queued by address, so the commands must stay in place until render returns; they are reused
    // by each frame.
    std::vector<QuadCommand> commands(kQuads);
    const BlendFunc blend{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    for (auto _ : benchState) {
        // Cleared per frame, so drawCalls reports the last frame and not a sum.
        renderer.clearDrawStats();
        for (int i = 0; i < kQuads; ++i) {
            QuadCommand& command = commands[size_t(i)];
            command.init(0, s.textures[materialOf(i)], s.state, blend, &s.quads[size_t(i)], 1, Mat4::IDENTITY, 0,
                         s.subWindow.getGLView());
            renderer.addCommand(&command);
        }
        renderer.render();
        // Waits for GL to complete the frame, so no work spills into the next iteration.
        glFinish();
    }
    benchState.counters["drawCalls"] = double(renderer.getDrawnBatches());
}

void oneMaterial(benchmark::State& state)
{
    drawFrames(state, [](int) { return 0; });
}

void tenMaterialsInRuns(benchmark::State& state)
{
    // Runs of 1000: quads 0 to 999 use texture 0, quad 9999 uses texture 9. kQuads must stay a
    // multiple of 10, or the last index could reach 10, past the array.
    drawFrames(state, [](int i) { return i / (kQuads / 10); });
}

void tenMaterialsInterleaved(benchmark::State& state)
{
    // Neighbours always differ, yet each texture still gets 1000 quads, as in the runs.
    drawFrames(state, [](int i) { return i % 10; });
}

}  // namespace

BENCHMARK(oneMaterial)->Unit(benchmark::kMillisecond);
BENCHMARK(tenMaterialsInRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(tenMaterialsInterleaved)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
