/*
 * Draws particle systems into a small GL target and reads pixels back, and checks the quads and
 * arrays behind them. The tests share one way of building a system that gives a single motionless
 * particle after one second, so its place, size and colour are known exactly. Time moves only
 * through update, which emits particles and refreshes their quads; a draw without it shows the
 * previous state.
 */
#include "engine/renderer/RendererFixture.h"

#include "engine/scene/ParticleSystemQuad.h"

#include <GL/gl.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class ParticleSystemQuadTest : public RendererTest {
protected:
    void SetUp() override
    {
        // The base comes first, since making a texture needs the GL context it sets up. TearDown
        // goes the other way round and lets go of the texture while the context still exists.
        RendererTest::SetUp();
        whiteTexture = makeTexture2D(255, 255, 255, 255);
    }

    void TearDown() override
    {
        whiteTexture.reset();
        RendererTest::TearDown();
    }

    // One particle of 16 points in the given colour, standing still for ten
    // seconds at the node's origin, with a white texture.
    ParticleSystemQuad* still(const Color4F& color, float spin = 0)
    {
        // Room for four but one emission a second, so update(1.0f) gives exactly one particle, and
        // its life of ten seconds outlasts the tests' steps. Equal start and end values keep it
        // from changing as it ages.
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(4);
        system->setDuration(ParticleSystem::DURATION_INFINITY);
        system->setLife(10);
        system->setEmissionRate(1);
        system->setStartSize(16);
        system->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        system->setStartColor(color);
        system->setEndColor(color);
        system->setStartSpin(spin);
        system->setEndSpin(spin);
        system->setTexture(whiteTexture.get());
        system->setGLView(view);
        return system;
    }

    void draw(Node* node)
    {
        renderer->clear();
        node->visit(renderer.get(), Mat4::IDENTITY, 0);
        renderer->render();
    }

    // How many of the first 65,536 names of the context are buffer objects.
    static int bufferObjects()
    {
        // glIsBuffer is true only for names that have been bound at least once, so a name merely
        // generated is not counted.
        int count = 0;
        for (GLuint name = 1; name <= 65536; ++name)
            count += glIsBuffer(name) ? 1 : 0;
        return count;
    }

    Held<Texture2D> whiteTexture;
    const Pixel kRed{{255, 0, 0, 255}};
    const Pixel kBlack{{0, 0, 0, 255}};
};

TEST_F(ParticleSystemQuadTest, EachParticleIsAQuadOfItsSizeRotationAndColour)
{
    ParticleSystemQuad* system = still(Color4F(1, 0, 0, 1));
    system->setPosition(32, 32);
    draw(system);
    // Nothing emitted yet: nothing drawn.
    EXPECT_EQ(renderer->getDrawnBatches(), 0u);

    system->update(1.0f);
    ASSERT_EQ(system->getParticleCount(), 1);
    draw(system);
    // The 16-point square around (32, 32) reaches from 24 to 40: (25, 39) is just inside its
    // corner, (42, 32) and (41, 41) are beyond its edges.
    EXPECT_EQ(pixelAt(32, 32), kRed);
    EXPECT_EQ(pixelAt(25, 39), kRed);
    EXPECT_EQ(pixelAt(42, 32), kBlack);
    EXPECT_EQ(pixelAt(41, 41), kBlack);

    // Turned by 45 degrees the square reaches 11 points along the axes.
    ParticleSystemQuad* turned = still(Color4F(1, 0, 0, 1), 45);
    turned->setPosition(32, 32);
    turned->update(1.0f);
    draw(turned);
    // Half the diagonal is 8 * 1.41 = 11.3, so 10 points along the axis are now covered, while
    // (39, 39), with 7 + 7 = 14, lies outside the diamond.
    EXPECT_EQ(pixelAt(42, 32), kRed);
    EXPECT_EQ(pixelAt(39, 39), kBlack);
}

TEST_F(ParticleSystemQuadTest, FreeParticlesStayWhereTheyWereBornAndGroupedOnesFollow)
{
    const struct {
        ParticleSystem::PositionType type;
        int shownAt;
    } cases[] = {
        {ParticleSystem::PositionType::FREE, 16},
        {ParticleSystem::PositionType::RELATIVE, 16},
        {ParticleSystem::PositionType::GROUPED, 48},
    };
    for (const auto& c : cases) {
        Node* parent = Node::create();
        parent->setGLView(view);
        ParticleSystemQuad* system = still(Color4F(1, 0, 0, 1));
        system->setPositionType(c.type);
        system->setStartSize(8);
        parent->addChild(system);
        system->setPosition(16, 32);
        system->update(1.0f);
        system->setPosition(48, 32);
        // A step of no time emits nothing but rebuilds the quads for the new position. The parent
        // stands still, so RELATIVE gives the same place as FREE; the mirrored pixel, 64 - 16 =
        // 48, proves that the particle is not in the other place.
        system->update(0.0f);
        draw(parent);
        EXPECT_EQ(pixelAt(c.shownAt, 32), kRed) << int(c.type);
        EXPECT_EQ(pixelAt(64 - c.shownAt, 32), kBlack) << int(c.type);
    }
}

TEST_F(ParticleSystemQuadTest, OpacityModifiesTheColourWithAPremultipliedTexture)
{
    ParticleSystemQuad* system = still(Color4F(1, 0.5f, 0, 0.5f));
    system->update(1.0f);
    EXPECT_EQ(system->getQuads()[0].tl.colors, Color4B(255, 127, 0, 127));
    system->setOpacityModifyRGB(true);
    // Rebuilds the quads without moving time on. Half of 255 is cut to 127; multiplied by the
    // opacity, red becomes 127 and green 0.5 * 0.5 * 255 = 63, while alpha stays.
    system->updateParticleQuads();
    EXPECT_EQ(system->getQuads()[0].br.colors, Color4B(127, 63, 0, 127));
}

TEST_F(ParticleSystemQuadTest, GrowingMakesNewArraysAndAFailedGrowthKeepsTheParticles)
{
    ParticleSystemQuad* system = still(Color4F(1, 0, 0, 1));
    system->setEmissionRate(100);
    // At 100 a second five particles would be due after 0.05 seconds, but the room for four caps
    // them.
    system->update(0.05f);
    ASSERT_EQ(system->getParticleCount(), 4);
    const float born = system->getParticleData().timeToLive[2];

    // Beyond what one draw shows: refused, nothing changes.
    system->setTotalParticles(QuadCommand::MAX_QUADS + 1);
    EXPECT_EQ(system->getAllocatedParticles(), 4);
    EXPECT_EQ(system->getTotalParticles(), 4);
    EXPECT_EQ(system->getParticleCount(), 4);
    EXPECT_EQ(system->getParticleData().timeToLive[2], born);

    // Lower: the room stays.
    system->setTotalParticles(2);
    EXPECT_EQ(system->getAllocatedParticles(), 4);
    // The rate follows the new total over the life: 2 / 10 = 0.2.
    EXPECT_EQ(system->getEmissionRate(), 0.2f);

    // Higher: new room, every quad with the whole texture, and the living
    // particles die at the next step.
    system->setTotalParticles(300);
    EXPECT_EQ(system->getAllocatedParticles(), 300);
    EXPECT_EQ(system->getParticleData().getCapacity(), 300);
    // Index 299 is the last quad of the new room; its far corner at (1, 1) shows that the texture
    // coordinates were filled in to the very end.
    EXPECT_EQ(system->getQuads()[299].br.texCoords.u, 1);
    EXPECT_EQ(system->getQuads()[299].br.texCoords.v, 1);
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
    system->update(1.0f);
    EXPECT_GT(system->getParticleCount(), 0);
    draw(system);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);

    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(QuadCommand::MAX_QUADS + 1), nullptr);
    EXPECT_EQ(system->getDescription(), "<ParticleSystemQuad | Tag = -1, Total Particles = 300>");
}

// The particles are drawn straight from memory: a system keeps no GL buffer
// of its own to upload them into, neither made, grown nor stepped.
TEST_F(ParticleSystemQuadTest, ASystemKeepsNoBufferOfItsOwn)
{
    // Compared as a difference, because the renderer may have buffers of its own in the same
    // context.
    const int before = bufferObjects();
    ParticleSystemQuad* system = still(Color4F(1, 0, 0, 1));
    system->update(1.0f);
    system->setTotalParticles(40);
    system->update(1.0f);
    ASSERT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(bufferObjects(), before);
}

}  // namespace
