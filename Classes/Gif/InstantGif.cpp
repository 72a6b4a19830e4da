/*
 * Plays a GIF file as a sprite. Loading checks the signature, hands the open file to a GIFMovie
 * and makes the first texture from the canvas at time 0. From then on updateGif adds the passed
 * milliseconds to the movie and swaps the texture only when the movie reports another frame.
 */
#include "Classes/Gif/InstantGif.h"

#include "Classes/Gif/GIFMovie.h"
#include "Classes/Gif/GifFile.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace {

// The number of the last sprite made; all bits set is never a number.
uint32_t s_lastInstanceNumber = 0;

uint32_t nextInstanceNumber()
{
    // The first sprite gets 1; after 0xFFFFFFFE the count goes on at 0.
    uint32_t next = s_lastInstanceNumber + 1;
    if (next == 0xFFFFFFFFu)
        next = 0;
    s_lastInstanceNumber = next;
    return next;
}

}  // namespace

InstantGif::InstantGif() : m_instanceNumber(nextInstanceNumber()) {}

InstantGif::~InstantGif()
{
    delete m_movie;
    if (engine::TextureCache* cache = engine::getDirectorServices()->getTextureCache())
        cache->removeTextureForKey(getGifFrameName(0));
}

InstantGif* InstantGif::create(const std::string& path)
{
    auto* gif = new InstantGif();
    return autoreleasedIf(gif, gif->initWithFile(path));
}

bool InstantGif::initWithFile(const std::string& path) { return initWithFile(openBinaryFile(path), path); }

bool InstantGif::initWithFile(std::FILE* file, const std::string& name)
{
    m_name = name;
    if (!isGifFile(file)) {
        // The movie never receives a refused file, so it is closed here; GIFMovie::create closes
        // the one it is given.
        if (file)
            std::fclose(file);
        return false;
    }
    // Loading again frees the earlier movie. A failed create leaves the pointer null, and
    // updateGif then does nothing.
    delete m_movie;
    m_movie = GIFMovie::create(file);
    if (!m_movie || m_movie->getImageCount() < 1)
        return false;
    // A single frame never changes, so it needs no updates.
    if (m_movie->getImageCount() > 1)
        scheduleUpdate();
    m_movie->setTime(0);
    engine::Texture2D* texture = createTexture(m_movie->bitmap(), 0, false);
    if (!texture)
        return false;
    const bool initialised = initWithTexture(texture);
    // Gives up the reference that createTexture handed over.
    texture->release();
    return initialised;
}

void InstantGif::updateGif(uint32_t milliseconds)
{
    if (!m_movie || !m_movie->appendTime(milliseconds))
        return;
    if (engine::Texture2D* texture = createTexture(m_movie->bitmap(), 0, false)) {
        setTexture(texture);
        texture->release();
    }
}

std::string InstantGif::getGifFrameName(int /*frameIndex*/)
{
    return engine::StringUtils::format("%s_instant_%u", m_name.c_str(), m_instanceNumber);
}
