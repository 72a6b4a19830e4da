/*
 * Emits, ages and moves particles, and sets an emitter up from a description. The description
 * first sizes the arrays through initWithTotalParticles(), which also sets defaults, and then
 * overrides the settings. While the node is entered, update() adds particles through
 * addParticles(), removes the dead, moves and recolours the rest and calls updateParticleQuads().
 * Living particles fill the indices from 0 up to m_particleCount without gaps, and every loop
 * relies on that. Changes over a particle's life are worked out at birth as rates per second, so
 * update() needs no more than a multiplication by dt.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/core/Base64.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/core/ZipUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr BlendFunc kPremultipliedAlpha{1, 771};
constexpr BlendFunc kStraightAlpha{770, 771};
constexpr BlendFunc kAdditive{770, 1};

uint32_t libraryRandom() { return uint32_t(std::rand()); }

float clamp01(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

// A missing key reads as 0, so callers cannot tell it from a written 0. Keys for which that
// matters are looked up separately in initWithDictionary().
float floatOf(const ValueMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? 0.0f : found->second.asFloat();
}

int intOf(const ValueMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? 0 : found->second.asInt();
}

std::string textOf(const ValueMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

// The file utilities' pop-up notice stays off while a texture loads.
// Pictures that were not files (a resource pack's) are cached under their
// names only.
Texture2D* loadTextureQuietly(const std::string& name)
{
    TextureCache* cache = getDirectorServices()->getTextureCache();
    if (!cache)
        return nullptr;
    if (Texture2D* cached = cache->getTextureForKey(name))
        return cached;
    FileUtils* files = FileUtils::getInstance();
    // The old setting is put back rather than set to true, so a caller that had already switched
    // the notice off keeps it off.
    const bool notify = files->isPopupNotify();
    files->setPopupNotify(false);
    Texture2D* texture = cache->addImage(name, true);
    files->setPopupNotify(notify);
    return texture;
}

// A picture written into the description: Base64 of a zlib or gzip stream
// of an image file. Cached under the key; null when any step fails.
Texture2D* textureFromImageData(const std::string& text, const std::string& key)
{
    TextureCache* cache = getDirectorServices()->getTextureCache();
    if (!cache)
        return nullptr;
    // Both buffers belong to this function and are freed on every path. Freeing null does nothing,
    // so a step that yields no buffer and one that yields an empty buffer share the same exit.
    unsigned char* packed = nullptr;
    const unsigned int packedLength =
        base64Decode(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()), &packed);
    if (!packed || packedLength == 0) {
        std::free(packed);
        return nullptr;
    }
    unsigned char* bytes = nullptr;
    const ptrdiff_t length = ZipUtils::inflateMemory(packed, ptrdiff_t(packedLength), &bytes);
    std::free(packed);
    if (!bytes || length <= 0) {
        std::free(bytes);
        return nullptr;
    }
    auto* image = new Image();
    const bool decoded = image->initWithImageData(bytes, length);
    std::free(bytes);
    Texture2D* texture = decoded ? cache->addImageObject(image, key) : nullptr;
    // Drops the reference that came with new, once the cache has had its chance to build the
    // texture from the image.
    image->release();
    return texture;
}

}  // namespace

ParticleSystem::~ParticleSystem()
{
    if (m_texture)
        m_texture->release();
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    // Storage comes first: when it cannot be had, neither the old arrays nor any setting has
    // changed.
    if (!m_particleData.init(numberOfParticles)) {
        log("particle system: no room for %d particles", numberOfParticles);
        return false;
    }
    m_totalParticles = numberOfParticles;
    // The allocated count is the fixed ceiling, while m_totalParticles may later be moved below it
    // by setTotalParticles().
    m_allocatedParticles = numberOfParticles;
    m_particleCount = 0;
    m_isActive = true;
    m_blendFunc = kPremultipliedAlpha;
    m_positionType = PositionType::FREE;
    m_emitterMode = Mode::GRAVITY;
    m_isAutoRemoveOnFinish = false;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile, const std::string& plistText)
{
    // Stored before the description is read, because initWithDictionary() uses it in the cache key
    // and the log text of an embedded picture.
    m_plistFile = plistFile;
    const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromData(plistText.data(), int(plistText.size()));
    // The directory keeps its slash: "fx/fire.plist" gives "fx/", and a bare file name gives an
    // empty string.
    const size_t slash = plistFile.rfind('/');
    const std::string dirname = slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
    return initWithDictionary(dictionary, dirname);
}

// Fails when no particles are named, storage cannot be had, the emitter type is unknown or an
// embedded picture cannot be decoded. The last two are found after many fields have been written,
// so a failed call can leave a mixture of old and new settings.
bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& dirname)
{
    // What is no description at all (an empty or foreign map) names no particles.
    const int particles = intOf(dictionary, "maxParticles");
    if (particles <= 0) {
        log("particle system: the description names no particles");
        return false;
    }
    if (!initWithTotalParticles(particles))
        return false;

    m_configName = textOf(dictionary, "configName");
    const bool named = !m_configName.empty();
    m_angle = floatOf(dictionary, "angle");
    m_angleVar = floatOf(dictionary, "angleVariance");
    m_duration = floatOf(dictionary, "duration");
    // A description with a configName has its source factor read as a float and then cut to an
    // integer. The destination factor is read as an integer either way.
    m_blendFunc.src =
        named ? unsigned(int(floatOf(dictionary, "blendFuncSource"))) : unsigned(intOf(dictionary, "blendFuncSource"));
    m_blendFunc.dst = unsigned(intOf(dictionary, "blendFuncDestination"));

    m_startColor = Color4F(floatOf(dictionary, "startColorRed"), floatOf(dictionary, "startColorGreen"),
                           floatOf(dictionary, "startColorBlue"), floatOf(dictionary, "startColorAlpha"));
    m_startColorVar =
        Color4F(floatOf(dictionary, "startColorVarianceRed"), floatOf(dictionary, "startColorVarianceGreen"),
                floatOf(dictionary, "startColorVarianceBlue"), floatOf(dictionary, "startColorVarianceAlpha"));
    m_endColor = Color4F(floatOf(dictionary, "finishColorRed"), floatOf(dictionary, "finishColorGreen"),
                         floatOf(dictionary, "finishColorBlue"), floatOf(dictionary, "finishColorAlpha"));
    m_endColorVar =
        Color4F(floatOf(dictionary, "finishColorVarianceRed"), floatOf(dictionary, "finishColorVarianceGreen"),
                floatOf(dictionary, "finishColorVarianceBlue"), floatOf(dictionary, "finishColorVarianceAlpha"));

    m_startSize = floatOf(dictionary, "startParticleSize");
    m_startSizeVar = floatOf(dictionary, "startParticleSizeVariance");
    m_endSize = floatOf(dictionary, "finishParticleSize");
    m_endSizeVar = floatOf(dictionary, "finishParticleSizeVariance");

    setPosition(floatOf(dictionary, "sourcePositionx"), floatOf(dictionary, "sourcePositiony"));
    m_posVar = Vec2(floatOf(dictionary, "sourcePositionVariancex"), floatOf(dictionary, "sourcePositionVariancey"));

    m_startSpin = floatOf(dictionary, "rotationStart");
    m_startSpinVar = floatOf(dictionary, "rotationStartVariance");
    m_endSpin = floatOf(dictionary, "rotationEnd");
    m_endSpinVar = floatOf(dictionary, "rotationEndVariance");

    const int emitterType = intOf(dictionary, "emitterType");
    // The description's number is compared with the enum's own value, so renumbering Mode would
    // change how existing descriptions are read.
    if (emitterType == int(Mode::GRAVITY)) {
        m_emitterMode = Mode::GRAVITY;
        m_gravity = Vec2(floatOf(dictionary, "gravityx"), floatOf(dictionary, "gravityy"));
        m_speed = floatOf(dictionary, "speed");
        m_speedVar = floatOf(dictionary, "speedVariance");
        m_radialAccel = floatOf(dictionary, "radialAcceleration");
        m_radialAccelVar = floatOf(dictionary, "radialAccelVariance");
        m_tangentialAccel = floatOf(dictionary, "tangentialAcceleration");
        m_tangentialAccelVar = floatOf(dictionary, "tangentialAccelVariance");
        auto rotationIsDir = dictionary.find("rotationIsDir");
        m_rotationIsDir = rotationIsDir != dictionary.end() && rotationIsDir->second.asBool();
    } else if (emitterType == int(Mode::RADIUS)) {
        m_emitterMode = Mode::RADIUS;
        if (named) {
            // The radius runs from maxRadius at birth to minRadius at death. A named description
            // has these and the turning speed read as integers, an unnamed one as floats.
            m_startRadius = float(intOf(dictionary, "maxRadius"));
            m_endRadius = float(intOf(dictionary, "minRadius"));
            m_rotatePerSecond = float(intOf(dictionary, "rotatePerSecond"));
        } else {
            m_startRadius = floatOf(dictionary, "maxRadius");
            m_endRadius = floatOf(dictionary, "minRadius");
            m_rotatePerSecond = floatOf(dictionary, "rotatePerSecond");
        }
        m_startRadiusVar = floatOf(dictionary, "maxRadiusVariance");
        m_endRadiusVar = floatOf(dictionary, "minRadiusVariance");
        m_rotatePerSecondVar = floatOf(dictionary, "rotatePerSecondVariance");
    } else {
        log("particle system: unknown emitter type %d", emitterType);
        return false;
    }

    m_life = floatOf(dictionary, "particleLifespan");
    m_lifeVar = floatOf(dictionary, "particleLifespanVariance");
    // Spreads the full count over one mean lifetime: 100 particles living 2 seconds make 50 per
    // second, so births balance deaths about when the system is full.
    m_emissionRate = float(m_totalParticles) / m_life;
    m_opacityModifyRGB = false;

    std::string textureName = textOf(dictionary, "textureFileName");
    const size_t slash = textureName.rfind('/');
    // The description's own directory replaces the one written in the texture name: with dirname
    // "fx/", both "img/spark.png" and "spark.png" become "fx/spark.png". An empty dirname leaves
    // the name as written.
    if (slash != std::string::npos) {
        if (!dirname.empty() && textureName.substr(0, slash + 1) != dirname)
            textureName = dirname + textureName.substr(slash + 1);
    } else if (!dirname.empty() && !textureName.empty()) {
        textureName = dirname + textureName;
    }

    Texture2D* texture = textureName.empty() ? nullptr : loadTextureQuietly(textureName);
    // A texture found by name wins over the embedded picture. With neither a loadable name nor
    // embedded data the system still succeeds, without a new texture.
    if (texture) {
        setTexture(texture);
    } else {
        const std::string imageData = textOf(dictionary, "textureImageData");
        if (!imageData.empty()) {
            texture = textureFromImageData(imageData, m_plistFile + textureName);
            if (!texture) {
                log("particle system: the picture of \"%s\" cannot be decoded", m_plistFile.c_str());
                return false;
            }
            setTexture(texture);
        }
    }

    // A factor on vertical movement, hence the default of 1: a missing key must not read as 0,
    // which would hold gravity particles at their starting height.
    m_yCoordFlipped = dictionary.count("yCoordFlipped") ? intOf(dictionary, "yCoordFlipped") : 1;
    return true;
}

// The source is asked for one seed per addParticles() call, so a source that repeats its seeds
// repeats the particles' random draws. An empty function brings back std::rand().
void ParticleSystem::setSeedSource(std::function<uint32_t()> source) { m_seedSource = std::move(source); }

// Gives the point that addParticles() records with each newborn particle: the node's world
// position for FREE, its own position for RELATIVE and zero for GROUPED.
Vec2 ParticleSystem::emitterPosition() const
{
    switch (m_positionType) {
    case PositionType::FREE:
        return convertToWorldSpace(Vec2::ZERO);
    case PositionType::RELATIVE:
        return m_position;
    case PositionType::GROUPED:
        break;
    }
    return Vec2::ZERO;
}

// The caller must see that count fits, as nothing here compares it with the allocated room;
// update() limits it to what m_totalParticles leaves. Values are drawn attribute by attribute from
// one seed, so reordering the loops or adding a draw changes every later value for the same seed.
void ParticleSystem::addParticles(int count)
{
    if (m_paused)
        return;
    m_random.seed(m_seedSource ? m_seedSource() : libraryRandom());
    const int start = m_particleCount;
    m_particleCount += count;
    const int end = m_particleCount;
    ParticleData& p = m_particleData;
    auto random = [this] { return m_random.next(); };

    // Life is drawn before everything else because the rates below divide by it. A variance larger
    // than the mean could make it negative, so it stops at 0.
    for (int i = start; i < end; ++i)
        p.timeToLive[i] = std::max(0.0f, m_life + m_lifeVar * random());
    for (int i = start; i < end; ++i)
        p.posx[i] = m_sourcePosition.x + m_posVar.x * random();
    for (int i = start; i < end; ++i)
        p.posy[i] = m_sourcePosition.y + m_posVar.y * random();

    auto fill = [&](float* values, float base, float variance) {
        for (int i = start; i < end; ++i)
            values[i] = clamp01(base + variance * random());
    };
    fill(p.colorR, m_startColor.r, m_startColorVar.r);
    fill(p.colorG, m_startColor.g, m_startColorVar.g);
    fill(p.colorB, m_startColor.b, m_startColorVar.b);
    fill(p.colorA, m_startColor.a, m_startColorVar.a);
    // The delta arrays hold the end colours for a moment, and the next loop turns them into rates.
    // A start of 1, an end of 0.2 and a life of 4 seconds give -0.2 per second.
    fill(p.deltaColorR, m_endColor.r, m_endColorVar.r);
    fill(p.deltaColorG, m_endColor.g, m_endColorVar.g);
    fill(p.deltaColorB, m_endColor.b, m_endColorVar.b);
    fill(p.deltaColorA, m_endColor.a, m_endColorVar.a);
    for (int i = start; i < end; ++i) {
        p.deltaColorR[i] = (p.deltaColorR[i] - p.colorR[i]) / p.timeToLive[i];
        p.deltaColorG[i] = (p.deltaColorG[i] - p.colorG[i]) / p.timeToLive[i];
        p.deltaColorB[i] = (p.deltaColorB[i] - p.colorB[i]) / p.timeToLive[i];
        p.deltaColorA[i] = (p.deltaColorA[i] - p.colorA[i]) / p.timeToLive[i];
    }

    for (int i = start; i < end; ++i)
        p.size[i] = std::max(0.0f, m_startSize + m_startSizeVar * random());
    // The marker value means a constant size. No end size is drawn then, so the later attributes
    // receive earlier numbers of the sequence than they otherwise would.
    if (m_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        for (int i = start; i < end; ++i)
            p.deltaSize[i] = 0;
    } else {
        // A size going from 32 to 8 in 3 seconds gets a rate of -8 per second.
        for (int i = start; i < end; ++i) {
            const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * random());
            p.deltaSize[i] = (endSize - p.size[i]) / p.timeToLive[i];
        }
    }

    for (int i = start; i < end; ++i)
        p.rotation[i] = m_startSpin + m_startSpinVar * random();
    for (int i = start; i < end; ++i) {
        const float endSpin = m_endSpin + m_endSpinVar * random();
        p.deltaRotation[i] = (endSpin - p.rotation[i]) / p.timeToLive[i];
    }

    // Taken once for the whole batch, since all its particles are born at the same emitter
    // position.
    const Vec2 emitter = emitterPosition();
    for (int i = start; i < end; ++i) {
        p.startPosX[i] = emitter.x;
        p.startPosY[i] = emitter.y;
    }

    // Just the arrays of the current mode are filled; those of the other keep whatever the slots
    // held before.
    if (m_emitterMode == Mode::RADIUS) {
        for (int i = start; i < end; ++i)
            p.modeB.radius[i] = m_startRadius + m_startRadiusVar * random();
        for (int i = start; i < end; ++i)
            p.modeB.angle[i] = (m_angle + m_angleVar * random()) * kDegreesToRadians;
        // Despite the array's name the stored speed is in radians per second, because update()
        // adds it straight to an angle in radians.
        for (int i = start; i < end; ++i)
            p.modeB.degreesPerSecond[i] = (m_rotatePerSecond + m_rotatePerSecondVar * random()) * kDegreesToRadians;
        if (m_endRadius == START_RADIUS_EQUAL_TO_END_RADIUS) {
            for (int i = start; i < end; ++i)
                p.modeB.deltaRadius[i] = 0;
        } else {
            for (int i = start; i < end; ++i) {
                const float endRadius = m_endRadius + m_endRadiusVar * random();
                p.modeB.deltaRadius[i] = (endRadius - p.modeB.radius[i]) / p.timeToLive[i];
            }
        }
    } else {
        for (int i = start; i < end; ++i)
            p.modeA.radialAccel[i] = m_radialAccel + m_radialAccelVar * random();
        for (int i = start; i < end; ++i)
            p.modeA.tangentialAccel[i] = m_tangentialAccel + m_tangentialAccelVar * random();
        // Angle and speed are drawn in turn for each particle here, unlike the loops above, which
        // finish one attribute before the next.
        for (int i = start; i < end; ++i) {
            const float angle = (m_angle + m_angleVar * random()) * kDegreesToRadians;
            const float speed = m_speed + m_speedVar * random();
            p.modeA.dirX[i] = std::cos(angle) * speed;
            p.modeA.dirY[i] = std::sin(angle) * speed;
            // The heading replaces the spin drawn earlier. A particle moving along positive y has
            // an atan2 of 90 degrees and so gets a rotation of -90.
            if (m_rotationIsDir)
                p.rotation[i] = -std::atan2(p.modeA.dirY[i], p.modeA.dirX[i]) * kRadiansToDegrees;
        }
    }
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

// Undoes onEnter() in reverse order, so the update is unscheduled before the base class leaves.
void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::resetSystem()
{
    m_isActive = true;
    m_elapsed = 0;
    // The particles are not dropped here. With their life at 0, the next update() removes them in
    // its usual sweep.
    for (int i = 0; i < m_particleCount; ++i)
        m_particleData.timeToLive[i] = 0;
}

// Ends emission only. Ageing and movement in update() do not depend on m_isActive, so living
// particles run out their time. Clearing the counter keeps a fraction of a particle from carrying
// over into a restart.
void ParticleSystem::stopSystem()
{
    m_isActive = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

// Changes the limit without touching the arrays, so it can go back up as far as the count
// allocated at initialisation but not beyond. A value out of range is logged and leaves the limit
// as it was.
void ParticleSystem::setTotalParticles(int totalParticles)
{
    if (totalParticles < 0 || totalParticles > m_allocatedParticles) {
        log("particle system: %d particles do not fit the room for %d", totalParticles, m_allocatedParticles);
        return;
    }
    m_totalParticles = totalParticles;
}

void ParticleSystem::update(float dt)
{
    // A rate of 0 means no emission and would otherwise be divided by in the next line.
    if (m_isActive && m_emissionRate != 0) {
        // Seconds per particle. At 50 per second this is 0.02: a step of 0.05 makes 2.5 wanted, 2
        // are added, and 0.01 seconds stay in the counter for the next step.
        const float rate = 1.0f / m_emissionRate;
        // No time is saved up while the system is full, or a burst would follow as soon as
        // particles died.
        if (m_particleCount < m_totalParticles)
            m_emitCounter += std::max(dt, 0.0f);
        const float wanted = m_emitCounter / rate;
        // The comparison is made in floats so that a huge wanted value is cut to the room before
        // it becomes an int. After the limit was lowered the room can be negative: with 80 living
        // and a limit of 50, count is -30 and addParticles() drops the last 30.
        const float room = float(m_totalParticles - m_particleCount);
        const int count = int(wanted < room ? wanted : room);
        addParticles(count);
        m_emitCounter -= rate * float(count);
        m_elapsed += std::max(dt, 0.0f);
        // The infinite duration is a marker, not a length, and must be excluded before the
        // comparison.
        if (m_duration != DURATION_INFINITY && m_duration < m_elapsed)
            stopSystem();
    }

    // Ageing follows emission, so particles born in this step lose dt as well.
    ParticleData& p = m_particleData;
    for (int i = 0; i < m_particleCount; ++i)
        p.timeToLive[i] -= dt;

    // Closes gaps without shifting the whole array, at the price of the particles' order. Lives of
    // 3, 0, 5, 0 show it: at index 1 the search passes the dead index 3, index 2 is copied down,
    // and the count becomes 2 with lives 3, 5. When nothing after i lives, the count becomes i and
    // the loop ends.
    for (int i = 0; i < m_particleCount; ++i) {
        if (p.timeToLive[i] > 0)
            continue;
        // The last living particle takes the dead one's place.
        int last = m_particleCount - 1;
        while (last > i && p.timeToLive[last] <= 0)
            --last;
        if (last > i)
            p.copyParticle(i, last);
        m_particleCount = last;
        if (m_particleCount == 0 && m_isAutoRemoveOnFinish) {
            unscheduleUpdate();
            // This may be the last reference: nothing of the node is
            // touched after it.
            removeFromParentAndCleanup(true);
            return;
        }
    }

    if (m_emitterMode == Mode::GRAVITY) {
        for (int i = 0; i < m_particleCount; ++i) {
            const float x = p.posx[i];
            const float y = p.posy[i];
            // The unit vector from the origin to the particle steers both accelerations: at (3, 4)
            // the radial one acts along (0.6, 0.8) and the tangential one along (-0.8, 0.6). The
            // length test keeps a particle at the origin out of the division.
            const float length = std::sqrt(x * x + y * y);
            Vec2 normal;
            if (length == 1)
                normal = Vec2(x, y);
            else if (length >= 2e-37f)
                normal = Vec2(x / length, y / length);
            const float radial = p.modeA.radialAccel[i];
            const float tangential = p.modeA.tangentialAccel[i];
            // Velocity changes first and the position then uses the new velocity; swapping the two
            // would alter the paths.
            p.modeA.dirX[i] += (normal.x * radial - normal.y * tangential + m_gravity.x) * dt;
            p.modeA.dirY[i] += (normal.y * radial + normal.x * tangential + m_gravity.y) * dt;
            p.posx[i] += p.modeA.dirX[i] * dt;
            p.posy[i] += p.modeA.dirY[i] * dt * float(m_yCoordFlipped);
        }
    } else {
        for (int i = 0; i < m_particleCount; ++i) {
            // The position is rebuilt from angle and radius on each step, replacing the one drawn
            // at birth. The minus signs put angle 0 on the negative x side: a radius of 10 gives x
            // at -10.
            p.modeB.angle[i] += p.modeB.degreesPerSecond[i] * dt;
            p.modeB.radius[i] += p.modeB.deltaRadius[i] * dt;
            p.posx[i] = -std::cos(p.modeB.angle[i]) * p.modeB.radius[i];
            p.posy[i] = -std::sin(p.modeB.angle[i]) * p.modeB.radius[i] * float(m_yCoordFlipped);
        }
    }

    // Colours need no clamp here: both ends were clamped at birth and expired particles are
    // already gone, so forward steps stay between the ends apart from rounding.
    for (int i = 0; i < m_particleCount; ++i) {
        p.colorR[i] += p.deltaColorR[i] * dt;
        p.colorG[i] += p.deltaColorG[i] * dt;
        p.colorB[i] += p.deltaColorB[i] * dt;
        p.colorA[i] += p.deltaColorA[i] * dt;
    }
    for (int i = 0; i < m_particleCount; ++i)
        p.size[i] = std::max(0.0f, p.size[i] + p.deltaSize[i] * dt);
    for (int i = 0; i < m_particleCount; ++i)
        p.rotation[i] += p.deltaRotation[i] * dt;

    // The quads are refreshed for an invisible system too; just postStep() depends on visibility.
    updateParticleQuads();
    if (m_visible)
        postStep();
}

bool ParticleSystem::isBlendAdditive() const { return m_blendFunc == kAdditive; }

// Switching additive blending off picks the function that suits the texture's alpha. Without a
// texture, premultiplied alpha is assumed, as in initWithTotalParticles().
void ParticleSystem::setBlendAdditive(bool additive)
{
    if (additive)
        m_blendFunc = kAdditive;
    else if (!m_texture || m_texture->hasPremultipliedAlpha())
        m_blendFunc = kPremultipliedAlpha;
    else
        m_blendFunc = kStraightAlpha;
}

void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc)
{
    if (blendFunc == m_blendFunc)
        return;
    m_blendFunc = blendFunc;
    // May replace the function just stored when it does not suit the texture, so m_blendFunc can
    // differ from the argument afterwards.
    updateBlendFunc();
}

// Matches the blend function to the texture. Premultiplied blending stays, with m_opacityModifyRGB
// set, when the texture has premultiplied alpha, and otherwise turns into straight alpha. Any
// other function is kept with the flag off. Without a texture nothing is decided until
// setTexture() calls this again.
void ParticleSystem::updateBlendFunc()
{
    if (!m_texture)
        return;
    m_opacityModifyRGB = false;
    if (m_blendFunc == kPremultipliedAlpha) {
        if (m_texture->hasPremultipliedAlpha())
            m_opacityModifyRGB = true;
        else
            m_blendFunc = kStraightAlpha;
    }
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    if (texture == m_texture)
        return;
    // The member must hold the new texture before updateBlendFunc() runs, since that reads the
    // alpha kind from it. Null is accepted and leaves the blend function alone.
    replaceRetained(m_texture, texture);
    if (m_texture)
        m_texture->setAntiAliasTexParameters();
    updateBlendFunc();
}

}  // namespace engine
