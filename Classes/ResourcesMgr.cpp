/*
 * Opens the resource pack and turns its entries into what the interface draws and plays: textures,
 * sprite frames, font faces and sound files on disk. Lookups go through m_extendFile, so
 * loadExtenData has to succeed first; until then they return null and the loaders built on them
 * report failure. initResources walks the fixed lists below and gathers the names that failed in
 * m_failedResources. It also needs the interface scale chosen and the language table loaded,
 * because the scale picks the atlases and sheets and the table decides whether the main font is
 * accepted.
 */
#include "Classes/ResourcesMgr.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstring>
#include <set>
#include <vector>

namespace {

// Each path serves twice: as the entry's name in the pack and as the path below the writable
// folder where the sound is written.
const char* const kSounds[] = {"res/audio/mouseHover.mp3", "res/audio/alert.mp3", "res/audio/newNotice.mp3",
                               "res/audio/click.mp3"};
const char* const kFonts[] = {Quorvan::MainFontFile, Quorvan::NumberFontFile};
// Base names: the interface scale adds the suffix.
const char* const kNumberAtlases[] = {"res/number/quoteNumber", "res/number/smallNumber",
                                      "res/number/cleanModeNumber"};
const char* const kBackgrounds[] = {"res/bg/closedBg.png",   "res/bg/lineTypeBg.png", "res/bg/loadingLeft.png",
                                    "res/bg/login_bg.png",   "res/bg/chart_bg0.png",  "res/bg/chart_bg1.png",
                                    "res/bg/chart_bg2.png",  "res/bg/update_bg.png",  "res/particle/flower.png"};
const char* const kSheets[] = {"image", "colorPicker", "flags", "loading", "businessOpen"};
// The size at which a font's face is tried once at start-up.
constexpr float kFontCheckSize = 14;

// Whether the main face has a glyph for every character of the language
// table's texts, in both languages: a text it cannot draw would show empty
// boxes. Logs the first character it lacks.
bool faceCoversLanguage(engine::FontFreeType* face)
{
    // The set tests each character once however many texts use it, and its ascending order means
    // the character logged is the lowest code point lacking.
    std::set<char32_t> characters;
    LanguageDataBase::forEachEntry([&characters](const LangData& entry) {
        for (int language = 0; language < 2; ++language) {
            std::u32string text;
            if (!engine::StringUtils::UTF8ToUTF32(entry.getTextByIndex(language), text))
                continue;
            for (char32_t character : text) {
                // Line breaks and tabs are laid out, not drawn.
                if (character >= 0x20)
                    characters.insert(character);
            }
        }
    });
    for (char32_t character : characters) {
        if (!face->hasGlyph(character)) {
            APPLOG(applog::LOG_LEVEL_ERROR, "init font failed:%s has no glyph for U+%04X of the language table",
                   Quorvan::MainFontFile, unsigned(character));
            return false;
        }
    }
    // Also reached when the table yields no characters, so the check means something only after
    // the language table has loaded. Texts that fail the UTF-8 conversion are skipped and do not
    // fail the font.
    return true;
}

}  // namespace

ResourcesMgr* ResourcesMgr::getInstance()
{
    static ResourcesMgr instance;
    return &instance;
}

ResourcesMgr::ResourcesMgr() = default;
ResourcesMgr::~ResourcesMgr() = default;

bool ResourcesMgr::loadExtenData()
{
    // A repeated call keeps the pack that is already open and counts as success.
    if (m_extendFile)
        return true;
    // The file stays local until it has opened, so a failure leaves m_extendFile empty and a later
    // call can try again.
    auto file = std::make_unique<CExtendFile>();
    if (file->openExtenFile(kPackName, std::string()) == 0) {
        APPLOG(applog::LOG_LEVEL_ERROR, "load exten file failed!");
        return false;
    }
    m_extendFile = std::move(file);
    APPLOG(applog::LOG_LEVEL_INFO, "load exten file success");
    return true;
}

void ResourcesMgr::closeExtenData()
{
    // From here lookups return null until loadExtenData runs again. Textures already cached are
    // still found, since addImageFormExtenFile asks the cache before the pack.
    m_extendFile.reset();
}

const ExtenEntry* ResourcesMgr::findExtenEntry(const std::string& name) const
{
    return m_extendFile ? m_extendFile->findEntry(name) : nullptr;
}

std::unique_ptr<CCmdPacket> ResourcesMgr::openExtenPacket(const std::string& name, uint8_t key) const
{
    return m_extendFile ? m_extendFile->openPacket(name, key) : nullptr;
}

engine::Texture2D* ResourcesMgr::addImageFormExtenFile(const std::string& name)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    if (cache == nullptr)
        return nullptr;
    // The entry's name is the cache key, so asking twice for one image decodes it once.
    if (engine::Texture2D* cached = cache->getTextureForKey(name))
        return cached;
    const ExtenEntry* entry = findExtenEntry(name);
    if (entry == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "addImage failed:%s", name.c_str());
        return nullptr;
    }
    auto* image = new engine::Image;
    engine::Texture2D* texture = nullptr;
    if (image->initWithImageData(entry->data, ptrdiff_t(entry->length)))
        texture = cache->addImageObject(image, name);
    // The image is needed only to make the texture; this drops the reference that new gave,
    // whether or not decoding worked.
    image->release();
    // Covers both failures, data that does not decode and a cache that returns no texture.
    if (texture == nullptr)
        APPLOG(applog::LOG_LEVEL_ERROR, "add image failed:%s", name.c_str());
    return texture;
}

bool ResourcesMgr::saveExtenFile(const std::string& name, const std::string& path) const
{
    const ExtenEntry* entry = findExtenEntry(name);
    if (entry == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "exten file not exist:%s", name.c_str());
        return false;
    }
    // A failed write returns false without a log line here, unlike a missing entry.
    return BinaryReader::SaveFile(path, entry->data, entry->length);
}

bool ResourcesMgr::initSpriteFrame(const std::string& description, const std::string& image)
{
    const ExtenEntry* entry = findExtenEntry(description);
    // The image is loaded before the description is checked, so a missing description can still
    // leave the texture in the cache.
    engine::Texture2D* texture = addImageFormExtenFile(image);
    if (entry == nullptr || texture == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "init sprite frame failed:%s,%s", description.c_str(), image.c_str());
        return false;
    }
    texture->setAntiAliasTexParameters();
    // The length is passed explicitly, so the text does not depend on a terminating zero in the
    // pack's data.
    const std::string text(reinterpret_cast<const char*>(entry->data), entry->length);
    if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(text, texture)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "init sprite frame failed:%s,%s", description.c_str(), image.c_str());
        return false;
    }
    return true;
}

std::string ResourcesMgr::sheetFolder(float scale)
{
    // Exact comparison works because InitDirector assigns 1.0, 1.5 or 2.0, which floats hold
    // exactly. Any value other than the first two gets the hd folder.
    if (scale == 1.0f)
        return "res/plist/";
    if (scale == 1.5f)
        return "res/plist/md/";
    return "res/plist/hd/";
}

bool ResourcesMgr::initResources()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files == nullptr)
        return false;
    const std::string writable = files->getWritablePath();
    files->addSearchPath(writable, false);
    // Every resource is tried, so that the log names all that failed.
    std::vector<std::string> failed;

    // The audio engine plays files: the sounds go to the writable folder.
    for (const char* sound : kSounds) {
        if (!saveExtenFile(sound, writable + sound))
            failed.push_back(sound);
    }
    // Has to follow the loop above, which puts the files in place; it runs even if some of them
    // could not be written.
    preloadEffects();

    for (const char* font : kFonts)
        engine::FileUtils::addVirtualFile(font);
    for (const char* font : kFonts) {
        if (!initFont(font))
            failed.push_back(font);
    }

    for (const char* atlas : kNumberAtlases) {
        // The scaled name is the one looked up and, on failure, the one reported.
        const std::string name = GetImageNameByScale(atlas);
        if (addImageFormExtenFile(name) == nullptr)
            failed.push_back(name);
    }
    for (const char* background : kBackgrounds) {
        if (addImageFormExtenFile(background) == nullptr)
            failed.push_back(background);
    }

    const std::string folder = sheetFolder(Quorvan::UIScale);
    for (const char* sheet : kSheets) {
        // Only the description's name is recorded, even when the image was at fault; the log line
        // of initSpriteFrame names both.
        if (!initSpriteFrame(folder + sheet + ".plist", folder + sheet + ".png"))
            failed.push_back(folder + sheet + ".plist");
    }
    AnimationMgr::loadAnimations();

    // Cleared first so that a second run lists only its own failures; two failed names "a" and "b"
    // give "a, b".
    m_failedResources.clear();
    for (const std::string& name : failed)
        m_failedResources += (m_failedResources.empty() ? "" : ", ") + name;
    if (failed.empty())
        return true;
    APPLOG(applog::LOG_LEVEL_ERROR, "************ init resources failed! ************");
    APPLOG(applog::LOG_LEVEL_ERROR, "init resources failed at: %s", m_failedResources.c_str());
    return false;
}

bool ResourcesMgr::initFont(const char* font)
{
    const ExtenEntry* entry = findExtenEntry(font);
    if (entry == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "init font failed:%s", font);
        return false;
    }
    // Labels name the font as a file; its face is read from these bytes.
    engine::FontFreeType::addFontData(font, entry->data, entry->length);
    // A face that FreeType cannot open would leave every label empty.
    engine::FontFreeType* face =
        engine::FontFreeType::create(font, kFontCheckSize, engine::GlyphCollection::DYNAMIC, nullptr);
    if (face == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "init font failed, no face:%s", font);
        return false;
    }
    // The main face draws the language table's texts: it must have them all.
    const bool usable = std::strcmp(font, Quorvan::MainFontFile) != 0 || faceCoversLanguage(face);
    // The face was made only for this trial, and the coverage check above must finish before its
    // reference is given up.
    face->release();
    return usable;
}
