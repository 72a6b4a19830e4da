/*
 * Checks the particle emitter by simulating it by hand: the tests build emitters, step them
 * through update() with chosen times and read the particle arrays back, so the expected numbers
 * follow from rate, life and speed. An emitter comes either from a particle count or from property
 * list text that plist() builds in memory. Emitters from steady() draw their seeds from a counter,
 * so their particles repeat from run to run. Steps within a test build on one another, because
 * particles, their ages and the unspent fraction of a particle carry over from one update() to the
 * next.
 */
#include "PropertyList.h"
#include "engine/director/EngineFixture.h"

#include "engine/scene/ParticleSystem.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The emitter's model alone: nothing of it touches GL.
class Emitter : public ParticleSystem {
public:
    // The reference made by new goes to the autorelease pool, so a caller that needs the emitter
    // for longer must retain it. A refused count gives null; the object is then deleted directly,
    // because it has not entered the pool yet.
    static Emitter* create(int total)
    {
        auto* emitter = new Emitter();
        if (!emitter->initWithTotalParticles(total)) {
            delete emitter;
            return nullptr;
        }
        emitter->autorelease();
        return emitter;
    }

    // Takes the description as text; file is the name the emitter then reports as its plist file.
    // Ownership and the null on failure are as in create().
    static Emitter* createWithText(const std::string& file, const std::string& text)
    {
        auto* emitter = new Emitter();
        if (!emitter->initWithFile(file, text)) {
            delete emitter;
            return nullptr;
        }
        emitter->autorelease();
        return emitter;
    }
};

class ParticleSystemTest : public EngineTest {
protected:
    // Ten particles a second for ever, living two seconds, each seeded from
    // the same sequence.
    Emitter* steady(int total = 50)
    {
        Emitter* emitter = Emitter::create(total);
        emitter->setDuration(ParticleSystem::DURATION_INFINITY);
        emitter->setLife(2);
        emitter->setEmissionRate(10);
        emitter->setStartSize(10);
        emitter->setEndSize(4);
        emitter->setStartColor(Color4F(1, 1, 1, 1));
        // The counter lives inside the function object, so each emitter starts again at seed 1 and
        // two emitters do not disturb each other's sequence. A test that wants other seeds
        // replaces the source before the first update().
        emitter->setSeedSource([seed = 1u]() mutable { return seed++; });
        return emitter;
    }
};

// Compares exact floats, since a seed stands for one fixed sequence. The rows for 0 and 1 overlap:
// the second and third draws after seed 0 are the first and second after seed 1, so one step from
// 0 leads to where seed 1 begins.
TEST(ParticleRandomTest, EachDrawStepsTheStateAndGivesAFloatBelowOne)
{
    const struct {
        uint32_t seed;
        float draws[3];
    } cases[] = {
        {0, {-0.999938965f, -0.937133789f, -0.31060791f}},
        {1, {-0.937133789f, -0.31060791f, 0.384521484f}},
        {12345, {0.329956055f, -0.475158691f, -0.938232422f}},
        {0xFFFFFFFFu, {0.937255859f, 0.436340332f, 0.994262695f}},
    };
    for (const auto& c : cases) {
        ParticleRandom random;
        random.seed(c.seed);
        for (float expected : c.draws)
            EXPECT_EQ(random.next(), expected) << c.seed;
    }
    ParticleRandom random;
    random.seed(99);
    // The range is half open: -1 is allowed, 1 is not. ASSERT stops at the first bad value instead
    // of reporting up to 100000 of them.
    for (int i = 0; i < 100000; ++i) {
        const float value = random.next();
        ASSERT_GE(value, -1.0f);
        ASSERT_LT(value, 1.0f);
    }
}

TEST_F(ParticleSystemTest, ANewSystemEmitsInGravityModeWithItsRoom)
{
    Emitter* emitter = Emitter::create(25);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getTotalParticles(), 25);
    EXPECT_EQ(emitter->getAllocatedParticles(), 25);
    EXPECT_TRUE(emitter->isActive());
    EXPECT_EQ(emitter->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(emitter->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_EQ(emitter->getBlendFunc(), (BlendFunc{1, 771}));
    EXPECT_FALSE(emitter->isAutoRemoveOnFinish());
    // A count below zero or above MAX_PARTICLES fails the initialisation, so create() gives null
    // instead of an emitter without room.
    EXPECT_EQ(Emitter::create(-1), nullptr);
    EXPECT_EQ(Emitter::create(ParticleData::MAX_PARTICLES + 1), nullptr);
}

// Time that does not fill a whole particle is kept for the next step. At ten a second, 0.25 s
// gives two particles and leaves 0.05 s; the next 0.1 s makes that 0.15 s, so one more is born. A
// further second would bring ten, but the limit of 5 cuts them off.
TEST_F(ParticleSystemTest, TheRateTurnsTimeIntoParticlesUpToTheLimit)
{
    Emitter* emitter = steady(5);
    emitter->update(0.25f);
    EXPECT_EQ(emitter->getParticleCount(), 2);
    emitter->update(0.1f);
    EXPECT_EQ(emitter->getParticleCount(), 3);
    emitter->update(1.0f);
    EXPECT_EQ(emitter->getParticleCount(), 5);

    emitter->pauseEmissions();
    // The oldest particles are at most 0.25 + 0.1 + 1 + 0.5 = 1.85 s old here, short of their two
    // seconds, so no death can hide a birth during the pause.
    emitter->update(0.5f);
    EXPECT_EQ(emitter->getParticleCount(), 5);
    emitter->resumeEmissions();

    // All die at the next step; emission starts again.
    emitter->resetSystem();
    // A step of no length is enough to clear the particles, and as no time passes, no new ones are
    // born to blur the count.
    emitter->update(0.0f);
    EXPECT_EQ(emitter->getParticleCount(), 0);
    emitter->update(0.1f);
    EXPECT_GT(emitter->getParticleCount(), 0);

    // Past the duration the system stops; the living particles stay.
    emitter->setDuration(0.5f);
    // This step alone is longer than the duration of 0.5 s. The living particles are far from two
    // seconds old, which is why the step after it loses none.
    emitter->update(0.6f);
    EXPECT_FALSE(emitter->isActive());
    const int living = emitter->getParticleCount();
    emitter->update(0.1f);
    EXPECT_EQ(emitter->getParticleCount(), living);
}

TEST_F(ParticleSystemTest, AFixedSeedGivesTheSameParticlesTwice)
{
    // Starts the seeds at firstSeed, gives several properties a variance and flattens the living
    // particles into one list, five values each. Twenty steps of 0.07 s make 1.4 s, less than the
    // shortest life of 2 - 0.5 = 1.5 s, so no particle has died and changed the order.
    auto run = [this](uint32_t firstSeed) {
        Emitter* emitter = steady();
        emitter->setSeedSource([seed = firstSeed]() mutable { return seed++; });
        emitter->setLifeVar(0.5f);
        emitter->setSpeed(30);
        emitter->setSpeedVar(10);
        emitter->setAngleVar(180);
        emitter->setStartSizeVar(3);
        emitter->setStartColorVar(Color4F(0.2f, 0.2f, 0.2f, 0));
        emitter->setPosVar(Vec2(5, 5));
        for (int i = 0; i < 20; ++i)
            emitter->update(0.07f);
        const ParticleData& p = emitter->getParticleData();
        std::vector<float> values;
        for (int i = 0; i < emitter->getParticleCount(); ++i)
            values.insert(values.end(), {p.posx[i], p.posy[i], p.size[i], p.colorR[i], p.timeToLive[i]});
        return values;
    };
    const std::vector<float> first = run(7);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(7), first);
    // Without this check an emitter that ignored its seeds would pass as well.
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, AnEndSizeOfMinusOneKeepsTheStartSize)
{
    Emitter* emitter = steady();
    // The value is a marker and not a size: taken as a number it would shrink the particles from
    // 10 towards -1.
    emitter->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    for (int i = 0; i < 10; ++i)
        emitter->update(0.1f);
    ASSERT_GT(emitter->getParticleCount(), 5);
    for (int i = 0; i < emitter->getParticleCount(); ++i)
        EXPECT_EQ(emitter->getParticleData().size[i], 10) << i;

    // Any other end size is reached at the end of the life: from 10 to 4 in
    // two seconds, counted from the step of the birth.
    Emitter* shrinking = steady();
    shrinking->update(0.1f);
    shrinking->update(1.0f);
    // Three units a second over 0.1 + 1 s take 3.3 off the size and leave 6.7.
    EXPECT_NEAR(shrinking->getParticleData().size[0], 10 - 3 * 1.1f, 1e-4);
}

TEST_F(ParticleSystemTest, AnEndRadiusOfMinusOneKeepsTheStartRadius)
{
    Emitter* emitter = steady();
    emitter->setEmitterMode(ParticleSystem::Mode::RADIUS);
    emitter->setStartRadius(20);
    emitter->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    emitter->setRotatePerSecond(90);
    emitter->update(0.1f);
    emitter->update(1.0f);
    const ParticleData& p = emitter->getParticleData();
    // The marker must leave a radius change of zero, so the value stays exactly 20 and needs no
    // tolerance.
    EXPECT_EQ(p.modeB.radius[0], 20);
    // A quarter turn a second, from angle 0: the particle is on its circle.
    EXPECT_NEAR(std::hypot(p.posx[0], p.posy[0]), 20, 1e-4);
    // The speed is set in degrees but the angle is kept in radians: 90 degrees a second for 1.1 s
    // are 99 degrees, about 1.728.
    EXPECT_NEAR(p.modeB.angle[0], 1.1f * 3.14159265f / 2, 1e-4);
}

TEST_F(ParticleSystemTest, GravityAcceleratesAndTheFlipTurnsTheVerticalAround)
{
    // One run leaves the key out, which must act like an explicit 1.
    for (const char* flip : {"", "1", "-1"}) {
        std::vector<std::pair<std::string, std::string>> entries{{"maxParticles", "2"},      {"emitterType", "0"},
                                                                 {"particleLifespan", "10"}, {"speed", "10"},
                                                                 {"gravityy", "-10"},        {"duration", "-1"}};
        if (*flip)
            entries.emplace_back("yCoordFlipped", flip);
        Emitter* emitter = Emitter::createWithText("gravity.plist", plist(entries));
        ASSERT_NE(emitter, nullptr);
        const int flipped = *flip ? std::stoi(flip) : 1;
        EXPECT_EQ(emitter->getYCoordFlipped(), flipped);
        // The description names no rate. It follows from count and life, 2 particles / 10 s = 0.2
        // a second, so the first particle is due after five seconds.
        EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 0.2f);

        // One particle after five seconds, moved in that same step, then
        // half a second more: speed 10 to the right, falling.
        emitter->update(5.0f);
        ASSERT_EQ(emitter->getParticleCount(), 1);
        emitter->update(0.5f);
        const ParticleData& p = emitter->getParticleData();
        EXPECT_FLOAT_EQ(p.modeA.dirX[0], 10);
        // The speed changes first, and the position then moves with the new speed. After 5 s the
        // vertical speed is -50 and the height -50 * 5 = -250; half a second later they are -55
        // and -250 - 55 * 0.5 = -277.5. The flip multiplies the height alone, so dirY is the same
        // in all three runs.
        EXPECT_FLOAT_EQ(p.modeA.dirY[0], -55);
        EXPECT_FLOAT_EQ(p.posx[0], 55);
        EXPECT_FLOAT_EQ(p.posy[0], -277.5f * float(flipped)) << flip;
    }
}

TEST_F(ParticleSystemTest, ADeadParticleTakesTheLastLivingOnesPlace)
{
    Emitter* emitter = steady(3);
    emitter->setLifeVar(1);
    emitter->update(0.3f);
    ASSERT_EQ(emitter->getParticleCount(), 3);
    // The cast allows writing into the emitter's own arrays, so the lives can be chosen exactly.
    // As p refers to those arrays, it also shows the state after update().
    ParticleData& p = const_cast<ParticleData&>(emitter->getParticleData());
    p.timeToLive[0] = 0.01f;
    p.timeToLive[1] = 5;
    // The last slot dies in the same step as the first and so must not fill its gap. The survivor
    // from slot 1 has to end up in slot 0, recognised by its start position of 42 and its life of
    // 5 - 0.05 = 4.95.
    p.timeToLive[2] = 0.02f;
    p.startPosX[1] = 42;
    // A birth in the coming step would take a freed slot and spoil the count.
    emitter->pauseEmissions();
    emitter->update(0.05f);
    ASSERT_EQ(emitter->getParticleCount(), 1);
    EXPECT_EQ(p.startPosX[0], 42);
    EXPECT_FLOAT_EQ(p.timeToLive[0], 4.95f);
}

TEST_F(ParticleSystemTest, AFinishedSystemWithAutoRemoveLeavesItsParent)
{
    Node* parent = Node::create();
    Emitter* emitter = steady();
    emitter->setDuration(0.15f);
    emitter->setLife(0.5f);
    emitter->setAutoRemoveOnFinish(true);
    parent->addChild(emitter);

    // One particle is born in each of these two steps, and the second step also passes the
    // duration of 0.15 s. The step of 0.35 s brings the first particle to 0.55 s, past its life of
    // 0.5 s, but the second only to 0.45 s, which keeps the emitter on its parent. The last step
    // ends that one too.
    emitter->update(0.1f);
    emitter->update(0.1f);
    EXPECT_FALSE(emitter->isActive());
    const int born = emitter->getParticleCount();
    EXPECT_EQ(born, 2);
    emitter->update(0.35f);
    EXPECT_EQ(emitter->getParticleCount(), 1);
    EXPECT_EQ(emitter->getParent(), parent);
    // Holds the emitter past its removal from the parent, so that it can still be asked for
    // getParent(); the release() below gives this reference back.
    emitter->retain();
    emitter->update(0.2f);
    EXPECT_EQ(emitter->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    emitter->release();
}

TEST_F(ParticleSystemTest, ALowerLimitKeepsTheRoomAndAHigherOneMustFitIt)
{
    Emitter* emitter = steady(10);
    emitter->setTotalParticles(4);
    EXPECT_EQ(emitter->getTotalParticles(), 4);
    EXPECT_EQ(emitter->getAllocatedParticles(), 10);
    EXPECT_EQ(emitter->getParticleData().getCapacity(), 10);
    // A second at this rate would bring ten particles, and the arrays have room for them; the
    // limit of 4 alone stops the emission.
    emitter->update(1.0f);
    EXPECT_EQ(emitter->getParticleCount(), 4);
    // The plain system cannot grow its arrays.
    emitter->setTotalParticles(11);
    // Eleven exceeds the room of 10, so the call changes nothing: the limit stays at 4 and is not
    // raised to 10 either.
    EXPECT_EQ(emitter->getTotalParticles(), 4);
}

// The additive state and the blend pair must agree after each switch. Switching it off leads to
// the same pair that a new system starts with.
TEST_F(ParticleSystemTest, BlendingFollowsAdditiveAndTheDescription)
{
    Emitter* emitter = steady();
    emitter->setBlendAdditive(true);
    EXPECT_TRUE(emitter->isBlendAdditive());
    EXPECT_EQ(emitter->getBlendFunc(), (BlendFunc{770, 1}));
    // Without a texture the premultiplied pair comes back.
    emitter->setBlendAdditive(false);
    EXPECT_EQ(emitter->getBlendFunc(), (BlendFunc{1, 771}));
}

TEST_F(ParticleSystemTest, TheDescriptionFillsTheEmitter)
{
    Emitter* emitter = Emitter::createWithText("effects/stars.plist", plist({{"maxParticles", "40"},
                                                                             {"configName", "stars"},
                                                                             {"angle", "90"},
                                                                             {"angleVariance", "15"},
                                                                             {"duration", "2.5"},
                                                                             {"blendFuncSource", "770.9"},
                                                                             {"blendFuncDestination", "1"},
                                                                             {"startColorRed", "0.5"},
                                                                             {"startColorAlpha", "1"},
                                                                             {"finishColorVarianceBlue", "0.25"},
                                                                             {"startParticleSize", "12"},
                                                                             {"finishParticleSize", "-1"},
                                                                             {"sourcePositionx", "30"},
                                                                             {"sourcePositiony", "40"},
                                                                             {"sourcePositionVariancex", "3"},
                                                                             {"rotationEnd", "180"},
                                                                             {"emitterType", "1"},
                                                                             {"maxRadius", "12.7"},
                                                                             {"minRadius", "2.2"},
                                                                             {"rotatePerSecond", "45.5"},
                                                                             {"maxRadiusVariance", "1.5"},
                                                                             {"particleLifespan", "4"},
                                                                             {"particleLifespanVariance", "1"}}));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getPlistFile(), "effects/stars.plist");
    EXPECT_EQ(emitter->getConfigName(), "stars");
    EXPECT_EQ(emitter->getTotalParticles(), 40);
    EXPECT_EQ(emitter->getAngle(), 90);
    EXPECT_EQ(emitter->getAngleVar(), 15);
    EXPECT_EQ(emitter->getDuration(), 2.5f);
    // The blend factors are integers, so 770.9 loses its fraction.
    EXPECT_EQ(emitter->getBlendFunc(), (BlendFunc{770, 1}));
    // Colour channels that the description leaves out read as 0, here green and blue.
    EXPECT_EQ(emitter->getStartColor(), Color4F(0.5f, 0, 0, 1));
    EXPECT_EQ(emitter->getEndColorVar(), Color4F(0, 0, 0.25f, 0));
    EXPECT_EQ(emitter->getEndSize(), -1);
    // The offset of (30, 40) goes to the node's position, while the emitter's own source position
    // stays at the origin.
    EXPECT_EQ(emitter->getPosition(), Vec2(30, 40));
    EXPECT_EQ(emitter->getPosVar(), Vec2(3, 0));
    EXPECT_EQ(emitter->getSourcePosition(), Vec2(0, 0));
    EXPECT_EQ(emitter->getEndSpin(), 180);
    EXPECT_EQ(emitter->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    // With a configuration name these are read as integers.
    EXPECT_EQ(emitter->getStartRadius(), 12);
    // maxRadius fills the start radius and minRadius the end radius. Fractions are cut off, not
    // rounded: 12.7 becomes 12 and 45.5 becomes 45. The variance is not among these values and
    // keeps its 1.5.
    EXPECT_EQ(emitter->getEndRadius(), 2);
    EXPECT_EQ(emitter->getRotatePerSecond(), 45);
    EXPECT_EQ(emitter->getStartRadiusVar(), 1.5f);
    EXPECT_EQ(emitter->getEndRadiusVar(), 0);
    EXPECT_EQ(emitter->getLife(), 4);
    EXPECT_EQ(emitter->getEmissionRate(), 10);
    // This absent key must give 1 where other absent numbers give 0, because a factor of 0 would
    // flatten the height of the particles to nothing.
    EXPECT_EQ(emitter->getYCoordFlipped(), 1);
    EXPECT_EQ(emitter->getTexture(), nullptr);

    // Without one, as floats.
    Emitter* plain = Emitter::createWithText("plain.plist", plist({{"maxParticles", "5"},
                                                                   {"emitterType", "1"},
                                                                   {"maxRadius", "12.5"},
                                                                   {"blendFuncSource", "1"},
                                                                   {"blendFuncDestination", "771"},
                                                                   {"particleLifespan", "1"}}));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getStartRadius(), 12.5f);
    EXPECT_EQ(plain->getBlendFunc(), (BlendFunc{1, 771}));
}

// Each text makes initWithFile() fail, so createWithText() deletes the emitter and returns null.
// The last one has a valid life, which leaves the count of zero as the reason.
TEST_F(ParticleSystemTest, AnUnknownEmitterTypeNoRoomOrNoDescriptionIsRefused)
{
    EXPECT_EQ(Emitter::createWithText("bad.plist", plist({{"maxParticles", "5"}, {"emitterType", "2"}})), nullptr);
    EXPECT_EQ(Emitter::createWithText("bad.plist", plist({{"maxParticles", "-3"}, {"emitterType", "0"}})), nullptr);
    // Text that is no property list reads as an empty map: no particles.
    EXPECT_EQ(Emitter::createWithText("bad.plist", "not a description"), nullptr);
    EXPECT_EQ(Emitter::createWithText("bad.plist", plist({{"maxParticles", "0"}, {"particleLifespan", "1"}})),
              nullptr);
}

}  // namespace
