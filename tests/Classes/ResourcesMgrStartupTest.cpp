/*
 * Checks the resource pack and the start-up that loads it, first by reading the built pack's
 * entries directly, then by running ResourcesMgr on it at three interface scales, and last by
 * running it on tiny packs with chosen entries missing or damaged. In the cases that use the
 * manager, loadExtenData() opens the pack before anything is asked of it, and initResources() then
 * fills the texture, sprite-frame and animation caches and writes sounds to disk. Those caches,
 * the file utilities, the fonts and the interface scale are shared by the whole process. The
 * fixtures therefore set them up and clear them around each case, so that what one case loads
 * cannot answer for another.
 */
#include "Classes/ResourcesMgr.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Common/AppLogCapture.h"
#include "support/PackBytes.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/FontFreeType.h"
#include "engine/core/GeometryText.h"
#include "engine/core/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/TextureFixture.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/PackFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// What start-up asks of the pack, as the program's start-up names it.
const std::vector<std::string> kSounds = {"res/audio/mouseHover.mp3", "res/audio/alert.mp3",
                                          "res/audio/newNotice.mp3", "res/audio/click.mp3"};
const std::vector<std::string> kFonts = {Quorvan::MainFontFile, Quorvan::NumberFontFile};
const std::vector<std::string> kBackgrounds = {
    "res/bg/closedBg.png",  "res/bg/lineTypeBg.png", "res/bg/loadingLeft.png", "res/bg/login_bg.png",
    "res/bg/chart_bg0.png", "res/bg/chart_bg1.png",  "res/bg/chart_bg2.png",   "res/bg/update_bg.png",
    "res/particle/flower.png"};
// Bare names: the users add a scale's folder and the ending. Each one must also be a key of
// expectedFrames(), since the sheet test looks it up with at(), which throws for an unknown name.
const std::vector<std::string> kSheets = {"image", "colorPicker", "flags", "loading", "businessOpen"};

// How one interface scale names its files. Number atlases stay in one folder and change their
// ending, while sheets keep their names and change folder.
struct Scale {
    float value;
    // Holds the file ending too, so it is added to a base name that has none.
    const char* atlasSuffix;
    const char* sheetFolder;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Scale. Without
// it a failing parameter would be printed as raw bytes.
void PrintTo(const Scale& scale, std::ostream* out) { *out << "scale " << scale.value; }

// Scale 1 has to stay first: the size tests record their reference sizes on that pass and compare
// the later passes with them. The three values are exact in binary, so comparing them with == is
// sound.
const Scale kScales[] = {{1.0f, ".png", "res/plist/"}, {1.5f, "1.5X.png", "res/plist/md/"}, {2.0f, "2X.png", "res/plist/hd/"}};

// The order of the names is the same at every scale, so an index stands for the same atlas
// throughout, and index 0 is the quote digits. At 1.5 the first name becomes
// res/number/quoteNumber1.5X.png.
std::vector<std::string> numberAtlases(const Scale& scale)
{
    std::vector<std::string> names;
    for (const char* base : {"res/number/quoteNumber", "res/number/smallNumber", "res/number/cleanModeNumber"})
        names.push_back(base + std::string(scale.atlasSuffix));
    return names;
}

// The frames that the program's panels ask the sheets for by name.
std::map<std::string, std::vector<std::string>> expectedFrames()
{
    // Keyed by sheet name. The loading sheet is not in this literal: the second loop below creates
    // its entry through operator[].
    std::map<std::string, std::vector<std::string>> frames = {
        {"image",
         {"logo.png", "rili_g_defualt.png", "whiteFrame.png", "captionClose.png", "captionMax.png",
          "captionRestore.png", "captionMin.png", "ic_floater.png", "btnTop.png", "btnTop_sel.png",
          "checkBtnBox2.png", "checkBtnDot2.png", "showDown.png", "lineWidth_1.png", "lineWidth_2.png",
          "lineWidth_3.png"}},
        {"colorPicker",
         {"menuColourPanelBackground.png", "huePickerBackground.png", "colourPicker.png", "colourPickerBackground.png",
          "colourPickerOverlay.png", "colourPickerShadow.png"}},
        {"flags", {"Beijing.png", "Newyork.png", "London.png", "Tokyo.png", "Sydney.png", "Singapore.png", "Hongkong.png"}},
        {"businessOpen",
         {"businessOpen.png", "businessOpen_Close.png", "businessOpen_Login.png", "businessOpen_Btn.png",
          "businessOpen_unSelect.png", "businessOpen_Select.png"}},
    };
    // Counts from 1 with two digits, giving color_01.png to color_12.png.
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "color_%02d.png", i);
        frames["image"].push_back(name);
    }
    // Counts from 0, unlike the colours: loading_00.png to loading_39.png. These 40 names match
    // the frame count the animation test expects, so the two change together.
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "loading_%02d.png", i);
        frames["loading"].push_back(name);
    }
    return frames;
}


// The language table of the manager's pack, loaded as start-up loads it.
void loadLanguageTable(ResourcesMgr& resources)
{
    // The opener below captures nothing and reaches the manager through this static pointer. Each
    // call points it at the manager of the current case, so the opener is meant for use only while
    // that manager lives.
    static ResourcesMgr* source = nullptr;
    source = &resources;
    DataBasePack::setOpener([](const std::string& name, uint8_t key) { return source->openExtenPacket(name, key); });
    // The manager's pack must be open already, because the table is read through the opener set
    // above. A failed ASSERT leaves only this helper, and the calling test goes on with the
    // failure recorded.
    ASSERT_TRUE(LanguageDataBase::init(DataBaseFiles::kLanguage, true));
}

// Copies by length, not up to a terminator, so zero bytes inside fonts and pictures survive.
std::string bytesOf(const ExtenEntry& entry)
{
    return std::string(reinterpret_cast<const char*>(entry.data), entry.length);
}

// Reads the pack through CExtendFile alone, with no manager and no GL context, so a failure here
// points at the pack's contents and not at the loading.
class BuiltPack : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests may take an open
    // pack for granted.
    void SetUp() override { ASSERT_GT(pack.openExtenFile(QUORVAN_PACK_FILE, ""), 0u); }
    // The sheet test creates the file utilities to parse property lists; the instance is dropped
    // here so that it does not carry over into other fixtures.
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    CExtendFile pack;
};

TEST_F(BuiltPack, HoldsEverythingStartUpAsksForAtEveryScale)
{
    // The list grows to 54 names: 4 sounds, 2 fonts and 9 backgrounds that are the same at every
    // scale, then 3 atlases and 5 sheets of two files each for each of the 3 scales.
    std::vector<std::string> names = kSounds;
    names.insert(names.end(), kFonts.begin(), kFonts.end());
    names.insert(names.end(), kBackgrounds.begin(), kBackgrounds.end());
    for (const Scale& scale : kScales) {
        for (const std::string& atlas : numberAtlases(scale))
            names.push_back(atlas);
        for (const std::string& sheet : kSheets) {
            names.push_back(scale.sheetFolder + sheet + ".plist");
            names.push_back(scale.sheetFolder + sheet + ".png");
        }
    }
    for (const std::string& name : names) {
        const ExtenEntry* entry = pack.findEntry(name);
        // Has to be an ASSERT: the next line uses the entry, and the signature checks further down
        // dereference findEntry() without asking again, relying on this loop to have stopped the
        // test.
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_GT(entry->length, 0u) << name;
    }
    // Sounds are MP3 files, fonts TrueType (the main face the first face of
    // a collection).
    for (const std::string& sound : kSounds) {
        const std::string bytes = bytesOf(*pack.findEntry(sound));
        // An MP3 starts either with an ID3 tag or straight with a frame, whose first eleven bits
        // are set: 0xFF, then a byte such as 0xFB, where 0xFB & 0xE0 is 0xE0. The casts matter
        // because a plain char may be signed, and 0xFF would then compare as -1.
        EXPECT_TRUE(bytes.compare(0, 3, "ID3") == 0 || (uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0))
            << sound;
    }
    EXPECT_EQ(bytesOf(*pack.findEntry(Quorvan::MainFontFile)).substr(0, 4), "ttcf");
    // The length is given because the signature starts with a zero byte; built from the literal
    // alone, the string would be empty.
    EXPECT_EQ(bytesOf(*pack.findEntry(Quorvan::NumberFontFile)).substr(0, 4), std::string("\0\1\0\0", 4));
}

TEST_F(BuiltPack, PicturesDecodeAndGrowWithTheScale)
{
    // One width and height for each name of numberAtlases(), filled on the scale 1 pass and read
    // on the other two.
    std::vector<std::pair<int, int>> atlasSizes(3);
    for (const Scale& scale : kScales) {
        const std::vector<std::string> names = numberAtlases(scale);
        for (size_t i = 0; i < names.size(); ++i) {
            const ExtenEntry* entry = pack.findEntry(names[i]);
            ASSERT_NE(entry, nullptr) << names[i];
            auto* image = new engine::Image;
            ASSERT_TRUE(image->initWithImageData(entry->data, entry->length)) << names[i];
            // The larger sizes are rounded half up, as adding 0.5 before the cut to int does. An
            // atlas 25 pixels high must be 38 high at 1.5 (37.5 + 0.5 = 38) and 50 high at 2.
            if (scale.value == 1.0f) {
                atlasSizes[i] = {image->getWidth(), image->getHeight()};
            } else {
                // Cells keep their place: sizes follow the scale exactly.
                EXPECT_EQ(image->getWidth(), int(atlasSizes[i].first * scale.value + 0.5f)) << names[i];
                EXPECT_EQ(image->getHeight(), int(atlasSizes[i].second * scale.value + 0.5f)) << names[i];
            }
            image->release();
        }
    }
    // Backgrounds have a single picture for all scales, so they are decoded once, outside the
    // scale loop, and have no size to compare.
    for (const std::string& name : kBackgrounds) {
        auto* image = new engine::Image;
        EXPECT_TRUE(image->initWithImageData(pack.findEntry(name)->data, pack.findEntry(name)->length)) << name;
        image->release();
    }
}

// The sheets' property lists: the form the sprite-frame cache reads, every
// frame the panels ask for, inside the sheet's picture and holding some of it.
TEST_F(BuiltPack, SheetsDescribeTheirFramesAtEveryScale)
{
    const auto expected = expectedFrames();
    // Source size of each frame at scale 1, under "sheet/frame", so that equal frame names in two
    // sheets would not overwrite each other.
    std::map<std::string, std::pair<float, float>> sizesAtScale1;
    for (const Scale& scale : kScales) {
        for (const std::string& sheet : kSheets) {
            const std::string what = scale.sheetFolder + sheet;
            const ExtenEntry* plist = pack.findEntry(what + ".plist");
            const ExtenEntry* png = pack.findEntry(what + ".png");
            ASSERT_NE(plist, nullptr) << what;
            ASSERT_NE(png, nullptr) << what;

            auto* image = new engine::Image;
            ASSERT_TRUE(image->initWithImageData(png->data, png->length)) << what;
            // Four bytes for each pixel with no row padding. The search for a drawn pixel below
            // computes its offsets from this, so another layout has to stop the test here.
            ASSERT_EQ(image->getDataLen(), ptrdiff_t(image->getWidth()) * image->getHeight() * 4) << what;

            engine::ValueMap root =
                engine::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(plist->data),
                                                                      int(plist->length));
            engine::ValueMap& metadata = root["metadata"].asValueMap();
            EXPECT_EQ(metadata["format"].asInt(), 2) << what;
            EXPECT_EQ(metadata["textureFileName"].asString(), sheet + ".png") << what;
            // The size is text in the property list, and it must agree with the decoded picture,
            // since the frame rectangles are checked against it further down.
            const engine::Size size = engine::SizeFromString(metadata["size"].asString());
            EXPECT_EQ(size.width, float(image->getWidth())) << what;
            EXPECT_EQ(size.height, float(image->getHeight())) << what;

            engine::ValueMap& frames = root["frames"].asValueMap();
            for (const std::string& name : expected.at(sheet))
                EXPECT_EQ(frames.count(name), 1u) << what << " " << name;
            // Goes through all frames the sheet lists, not just the expected ones, so a damaged
            // frame is found even if no name above asks for it.
            for (auto& [name, value] : frames) {
                engine::ValueMap& frame = value.asValueMap();
                const engine::Rect rect = engine::RectFromString(frame["frame"].asString());
                const engine::Size source = engine::SizeFromString(frame["sourceSize"].asString());
                EXPECT_FALSE(frame["rotated"].asBool()) << name;
                // These three are ASSERTs because the rectangle is used to index the pixel data
                // below; one that runs past the right or bottom edge must end the test before that
                // read.
                ASSERT_GT(rect.size.width, 0.0f) << what << " " << name;
                ASSERT_LE(rect.origin.x + rect.size.width, size.width) << what << " " << name;
                ASSERT_LE(rect.origin.y + rect.size.height, size.height) << what << " " << name;
                // The rectangle may be smaller than the source size, as for a frame with its empty
                // border trimmed away, but never larger.
                EXPECT_LE(rect.size.width, source.width) << name;
                EXPECT_LE(rect.size.height, source.height) << name;

                // Looks for one pixel whose alpha, the fourth byte, is not zero, and both loops
                // stop at the first. In a picture 100 wide, pixel x = 3, y = 2 has its alpha at (2
                // * 100 + 3) * 4 + 3 = 815.
                bool drawn = false;
                for (int y = int(rect.origin.y); y < int(rect.origin.y + rect.size.height) && !drawn; ++y) {
                    for (int x = int(rect.origin.x); x < int(rect.origin.x + rect.size.width) && !drawn; ++x)
                        drawn = image->getData()[(size_t(y) * size_t(image->getWidth()) + size_t(x)) * 4 + 3] != 0;
                }
                EXPECT_TRUE(drawn) << what << " " << name << " is empty";

                const std::string key = sheet + "/" + name;
                // The source size is compared, not the rectangle, because trimming may differ
                // between scales. The tolerance of one pixel leaves room for rounding: 15 wide
                // becomes 22.5 at 1.5, and a frame of 23 passes.
                if (scale.value == 1.0f) {
                    sizesAtScale1[key] = {source.width, source.height};
                } else {
                    // Frames are drawn at the interface scale (rounded up at 1.5).
                    EXPECT_NEAR(source.width, sizesAtScale1[key].first * scale.value, 1.0f) << what << " " << name;
                    EXPECT_NEAR(source.height, sizesAtScale1[key].second * scale.value, 1.0f) << what << " " << name;
                }
            }
            image->release();
        }
    }
}

// Start-up with the built pack and a real GL context, at each scale.
class StartUpResources : public TextureTest, public testing::WithParamInterface<Scale> {
protected:
    // The scale has to be set before a test calls initResources(), which picks the number atlases
    // and sheets by it. The search path leads the manager to the folder of the built pack.
    void SetUp() override
    {
        TextureTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(packFolder(), true);
        Quorvan::UIScale = GetParam().value;
    }
    void TearDown() override
    {
        // The scale is a global, so it goes back to 1 for the tests that follow, the small-pack
        // ones among them, which expect the file names of scale 1.
        Quorvan::UIScale = 1.0f;
        clearFrame();
        // Animations refer to sprite frames, and frames to textures, so the caches go in that
        // order and before the base fixture's own teardown.
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        TextureTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // GoogleTest builds a new fixture for each case, so each one starts with a manager that has no
    // pack open.
    ResourcesMgr resources;
};

TEST_P(StartUpResources, LoadsTheSharedResources)
{
    const Scale& scale = GetParam();
    ASSERT_TRUE(resources.loadExtenData());
    // The language table comes first, as at start-up: the main face is
    // checked against it.
    loadLanguageTable(resources);
    // An EXPECT, so that the checks below still run and show which resource is at fault.
    EXPECT_TRUE(resources.initResources());

    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Sounds end up as real files under the writable path, with their pack name as the relative
    // path, and must match the pack byte for byte.
    const std::string writable = files->getWritablePath();
    for (const std::string& sound : kSounds)
        EXPECT_EQ(readWholeFile(writable + sound), bytesOf(*resources.findExtenEntry(sound))) << sound;
    // Fonts are held in memory but count as present, and their faces open
    // from the pack's bytes.
    for (const std::string& font : kFonts) {
        EXPECT_TRUE(files->isFileExist(font)) << font;
        EXPECT_FALSE(std::filesystem::exists(writable + font)) << font;
        engine::FontFreeType* face = engine::FontFreeType::create(font, 14, engine::GlyphCollection::DYNAMIC, nullptr);
        EXPECT_NE(face, nullptr) << font;
        // The face belongs to this test and is given back at once. The null check lets the loop go
        // on to the other font after a failure.
        if (face != nullptr)
            face->release();
    }

    // Textures are cached under their names in the pack, so the cache can be asked directly.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& atlas : numberAtlases(scale))
        EXPECT_NE(cache->getTextureForKey(atlas), nullptr) << atlas;
    for (const std::string& background : kBackgrounds)
        EXPECT_NE(cache->getTextureForKey(background), nullptr) << background;
    // Of the 15 sheet pictures, only the 5 of the current scale may be loaded. Finding one of
    // another scale means start-up chose the wrong folder or loads too much.
    for (const Scale& other : kScales) {
        for (const std::string& sheet : kSheets) {
            const std::string name = other.sheetFolder + sheet + ".png";
            engine::Texture2D* texture = cache->getTextureForKey(name);
            if (other.value != scale.value) {
                EXPECT_EQ(texture, nullptr) << name;
                continue;
            }
            ASSERT_NE(texture, nullptr) << name;
            EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR) << name;
        }
    }
    // Number atlases keep sharp digits.
    EXPECT_EQ(textureParameter(cache->getTextureForKey(numberAtlases(scale)[0]), GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    // An image already cached is served from the cache, not decoded again.
    engine::Texture2D* background = cache->getTextureForKey("res/bg/login_bg.png");
    // Comparing pointers is the proof: a second decoding would give a different texture object.
    EXPECT_EQ(resources.addImageFormExtenFile("res/bg/login_bg.png"), background);
}

// Every frame the panels ask for is in the sprite-frame cache, on the
// texture of its sheet at the interface scale, and the loading animation is
// built from the loading sheet.
TEST_P(StartUpResources, SheetsReachTheSpriteFrameCache)
{
    const Scale& scale = GetParam();
    ASSERT_TRUE(resources.loadExtenData());
    // The result is left to the test above, which loads the language table first; this one looks
    // only at what reached the caches.
    resources.initResources();

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const auto& [sheet, names] : expectedFrames()) {
        engine::Texture2D* texture = textures->getTextureForKey(scale.sheetFolder + sheet + ".png");
        ASSERT_NE(texture, nullptr) << sheet;
        for (const std::string& name : names) {
            engine::SpriteFrame* frame = frames->getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << sheet << " " << name;
            // Frame names are the same at every scale, so finding a name does not tell which sheet
            // it came from. The texture does.
            EXPECT_EQ(frame->getTexture(), texture) << name;
            const engine::Rect& rect = frame->getRectInPixels();
            EXPECT_LE(rect.origin.x + rect.size.width, float(texture->getPixelsWide())) << name;
            EXPECT_LE(rect.origin.y + rect.size.height, float(texture->getPixelsHigh())) << name;
        }
    }
    engine::Animation* loading = engine::AnimationCache::getInstance()->getAnimation("loading");
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getFrames().size(), 40u);
    // The last index must hold the last name, which shows that the frames end in the order of
    // their numbers.
    EXPECT_EQ(loading->getFrames().at(39)->getSpriteFrame(), frames->getSpriteFrameByName("loading_39.png"));
    EXPECT_EQ(loading->getLoops(), 1u);
    EXPECT_TRUE(loading->getRestoreOriginalFrame());
    engine::Animate* animate = AnimationMgr::getAnimate("loading");
    ASSERT_NE(animate, nullptr);
    // 40 frames of a thirtieth of a second, played once: about 1.33 seconds.
    EXPECT_FLOAT_EQ(animate->getDuration(), 40 * 0.033333335f);
}

INSTANTIATE_TEST_SUITE_P(EveryScale, StartUpResources, testing::ValuesIn(kScales),
                         [](const testing::TestParamInfo<Scale>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the point of 1.5 has to go: times ten, the cases are
                             // called Scale10, Scale15 and Scale20.
                             return std::string("Scale") + std::to_string(int(info.param.value * 10));
                         });

// Each case writes its own small pack to program/res.ext in a temporary folder and must do so
// before loadExtenData(), which finds it through the search path set here.
class StartUpWithSmallPack : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        // Sheets, sounds and faces an earlier case loaded would hide the ones
        // missing here (a font name keeps the first bytes registered under it).
        forgetFonts();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // Sounds written out by an earlier case would otherwise still be on disk. The remembered
        // file lookups are purged after the removal, so that none of them answers for a file that
        // is gone.
        std::filesystem::remove_all(files->getWritablePath() + "res/");
        files->purgeCachedEntries();
        files->addSearchPath(folder.path("program/"), true);
    }
    void TearDown() override
    {
        clearFrame();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        TextureTest::TearDown();
        engine::FileUtils::destroyInstance();
        // A font name keeps the first bytes registered under it.
        forgetFonts();
    }

    // Ending FreeType frees every face it opened: the cached atlases, which
    // the next label of their font would take, go first.
    static void forgetFonts()
    {
        engine::FontAtlasCache::purgeCachedData();
        engine::FontFreeType::shutdownFreeType();
    }

    // The smallest useful picture: 2 by 2 pixels of three bytes each make the 12 bytes. It is
    // returned as a string because the pack entries are written as strings.
    static std::string picture()
    {
        PngPicture png;
        png.width = 2;
        png.height = 2;
        png.rows.assign(12, 200);
        const Bytes bytes = pngBytes(png);
        return std::string(bytes.begin(), bytes.end());
    }

    ResourcesMgr resources;
};

// Any resource that cannot be had fails start-up (a font FreeType cannot
// open, a missing one, a missing picture, sheet or sound), but it does not
// keep the rest from loading, and the log names every one that failed.
TEST_F(StartUpWithSmallPack, AResourceThatCannotBeHadFailsStartUpAfterTheRest)
{
    // The pack itself is well formed, so loadExtenData() succeeds and the trouble shows only in
    // initResources(). The font's bytes are no font, the sheet's description is empty, and the
    // picture and the sound are good.
    folder.write("program/res.ext", packBytes({{Quorvan::MainFontFile, "font"},
                                               {"res/bg/login_bg.png", picture()},
                                               {"res/plist/image.plist", "<plist/>"},
                                               {"res/plist/image.png", picture()},
                                               {"res/audio/click.mp3", "click"}}));
    AppLogCapture log;
    ASSERT_TRUE(resources.loadExtenData());
    EXPECT_FALSE(resources.initResources());

    engine::TextureCache* cache = engine::TextureCache::getInstance();
    EXPECT_NE(cache->getTextureForKey("res/bg/login_bg.png"), nullptr);
    // The sheet's picture is cached even though its description is refused, so a texture in the
    // cache does not mean that the sheet has frames.
    EXPECT_NE(cache->getTextureForKey("res/plist/image.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("res/bg/closedBg.png"), nullptr);
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(readWholeFile(writable + "res/audio/click.mp3"), "click");
    EXPECT_FALSE(std::filesystem::exists(writable + "res/audio/alert.mp3"));

    std::string failedLine;
    // The log text may lag behind the call, so this polls for up to 500 * 10 ms = 5 seconds. The
    // list of names is searched from the failure message onwards, and only that one line is kept,
    // so names logged elsewhere cannot satisfy the checks below.
    for (int round = 0; round < 500 && failedLine.empty(); ++round) {
        const std::string text = log.text();
        const size_t failed = text.find("init resources failed!");
        const size_t names = text.find("init resources failed at: ", failed == std::string::npos ? 0 : failed);
        if (failed != std::string::npos && names != std::string::npos)
            failedLine = text.substr(names, text.find('\n', names) - names);
        else
            usleep(10000);
    }
    // One name for each way to fail: unreadable font, missing font, missing sound, missing
    // background, missing atlas, refused sheet and missing sheet.
    for (const char* name : {"res/fonts/pheav.ttf", "res/fonts/betnum.ttf", "res/audio/alert.mp3",
                             "res/bg/closedBg.png", "res/number/quoteNumber.png", "res/plist/image.plist",
                             "res/plist/flags.plist"})
        EXPECT_NE(failedLine.find(name), std::string::npos) << name << " in " << failedLine;
    // What did load must not be blamed.
    for (const char* name : {"res/bg/login_bg.png", "res/audio/click.mp3"})
        EXPECT_EQ(failedLine.find(name), std::string::npos) << name << " in " << failedLine;
}

TEST_F(StartUpWithSmallPack, ImagesAndSheetsThatCannotBeHad)
{
    // Each entry serves one check: bytes that do not decode, bytes hidden behind a cached texture,
    // a sheet picture without a description, and a description without a picture.
    folder.write("program/res.ext", packBytes({{"res/bg/broken.png", "not a picture"},
                                               {"res/bg/cached.png", "not a picture either"},
                                               {"res/plist/flags.png", picture()},
                                               {"res/plist/loading.plist", "<plist/>"}}));
    ASSERT_TRUE(resources.loadExtenData());
    EXPECT_EQ(resources.addImageFormExtenFile("res/bg/missing.png"), nullptr);
    EXPECT_EQ(resources.addImageFormExtenFile("res/bg/broken.png"), nullptr);
    // A failed decoding must leave nothing under the name, or a later request would be served from
    // the cache.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("res/bg/broken.png"), nullptr);

    // A name already in the texture cache is served from it, never decoded.
    auto* image = new engine::Image;
    const std::string bytes = picture();
    ASSERT_TRUE(image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), ptrdiff_t(bytes.size())));
    // The pack's bytes under this name are no picture, so getting this texture back shows that
    // they were not decoded.
    engine::Texture2D* cached = engine::TextureCache::getInstance()->addImageObject(image, "res/bg/cached.png");
    image->release();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(resources.addImageFormExtenFile("res/bg/cached.png"), cached);
    // A sheet needs both its description and its picture.
    EXPECT_FALSE(resources.initSpriteFrame("res/plist/flags.plist", "res/plist/flags.png"));
    EXPECT_FALSE(resources.initSpriteFrame("res/plist/loading.plist", "res/plist/loading.png"));
}

// A sheet whose description the sprite-frame cache refuses fails, and so
// does the animation built from it; start-up fails with them.
TEST_F(StartUpWithSmallPack, ADamagedSheetLeavesNoFramesAndNoAnimation)
{
    // The only frame claims 4 by 4 pixels, while picture() is 2 by 2, so it reaches outside its
    // sheet. The list is otherwise readable, so it is the content that gets refused and not the
    // XML.
    const std::string frameOutside = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                                     "<key>loading_00.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                                     "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                                     "<key>sourceSize</key><string>{4,4}</string></dict></dict>"
                                     "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    // The built pack is opened only to copy the real faces out of it, so that fonts are not among
    // the causes of failure here.
    CExtendFile built;
    ASSERT_GT(built.openExtenFile(QUORVAN_PACK_FILE, ""), 0u);
    folder.write("program/res.ext",
                 packBytes({{Quorvan::MainFontFile, bytesOf(*built.findEntry(Quorvan::MainFontFile))},
                            {Quorvan::NumberFontFile, bytesOf(*built.findEntry(Quorvan::NumberFontFile))},
                            {"res/plist/loading.plist", frameOutside},
                            {"res/plist/loading.png", picture()}}));
    ASSERT_TRUE(resources.loadExtenData());
    EXPECT_FALSE(resources.initSpriteFrame("res/plist/loading.plist", "res/plist/loading.png"));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("loading_00.png"), nullptr);
    EXPECT_FALSE(resources.initResources());
    // Without frames no animation may be registered, not even an empty one, and asking for it by
    // name gives null.
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("loading"), nullptr);
    EXPECT_EQ(AnimationMgr::getAnimate("loading"), nullptr);
}

// The main face must draw every character of the language table: a face
// without its Chinese characters fails start-up, with the first character
// it lacks in the log.
TEST_F(StartUpWithSmallPack, AMainFaceWithoutTheTablesCharactersFailsStartUp)
{
    CExtendFile built;
    ASSERT_GT(built.openExtenFile(QUORVAN_PACK_FILE, ""), 0u);
    const std::string latin = readWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
    // The face comes from the system's fonts, so a machine without it stops here, and not with a
    // misleading result further down.
    ASSERT_FALSE(latin.empty());
    // The language table is the real one, with its Chinese text, while both faces are valid fonts
    // that open. Only the missing glyphs can therefore produce the message looked for below.
    folder.write("program/res.ext",
                 packBytes({{Quorvan::MainFontFile, latin},
                            {Quorvan::NumberFontFile, latin},
                            {DataBaseFiles::kLanguage, bytesOf(*built.findEntry(DataBaseFiles::kLanguage))}}));
    ASSERT_TRUE(resources.loadExtenData());
    loadLanguageTable(resources);
    AppLogCapture log;
    EXPECT_FALSE(resources.initResources());
    // Exactly one message, though the face lacks many of the table's characters: the check reports
    // the first and stops.
    EXPECT_EQ(log.count("of the language table"), 1u) << log.text();
    EXPECT_NE(log.text().find("init font failed:res/fonts/pheav.ttf has no glyph for U+"), std::string::npos);
}

}  // namespace
