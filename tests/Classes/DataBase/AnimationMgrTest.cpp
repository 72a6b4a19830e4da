/*
 * Builds animations from the numbered frames of a small sprite sheet and checks what the cache and
 * the log hold afterwards. The fixture makes the sheet's property list as text, ties it to a blank
 * texture and puts both into the sprite frame cache, where addAnimation finds frames by name.
 * getAnimate then turns a cached animation into an action. The caches are singletons, so the
 * fixture destroys them after each test.
 */
#include "Classes/DataBase/AnimationMgr.h"

#include "DataBaseTestSupport.h"
#include "engine/renderer/TextureFixture.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// A sheet of four 4 x 4 frames "spin_00.png" to "spin_03.png".
std::string spinSheet()
{
    std::string frames;
    for (int i = 0; i < 4; ++i) {
        const std::string x = std::to_string(4 * i);
        // Frames stand side by side in one row: frame 2 starts at x = 8 and is 4 by 4.
        frames += "<key>spin_0" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + x +
                  ",0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{4,4}</string></dict>";
    }
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
}

class AnimationMgrTest : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        // 16 by 4 pixels of 4 bytes, 256 bytes in all; the picture does not matter, just its size.
        const unsigned char pixels[16 * 4 * 4] = {};
        auto* texture = new engine::Texture2D();
        ASSERT_TRUE(texture->initWithData(pixels, sizeof pixels, engine::Texture2D::PixelFormat::RGBA8888, 16, 4,
                                          engine::Size(16, 4)));
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(spinSheet(), texture));
        // Gives up the reference from new; the cached frames keep the texture in use.
        texture->release();
    }
    void TearDown() override
    {
        clearFrame();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        TextureTest::TearDown();
    }
};

TEST_F(AnimationMgrTest, FramesByNumberPlayOnceAndReturnToTheFrameBefore)
{
    AppLogCapture log;
    // The count is also the last number tried: 4 asks for frames 0 to 4, five names for a sheet of
    // four.
    AnimationMgr::addAnimation("spin_%02d.png", 4, 0.25f, "spin");
    engine::Animation* spin = engine::AnimationCache::getInstance()->getAnimation("spin");
    ASSERT_NE(spin, nullptr);
    // Frame 4 is not in the sheet: logged and left out.
    ASSERT_EQ(spin->getFrames().size(), 4u);
    EXPECT_EQ(spin->getFrames().at(3)->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("spin_03.png"));
    EXPECT_EQ(spin->getLoops(), 1u);
    EXPECT_TRUE(spin->getRestoreOriginalFrame());

    engine::Animate* animate = AnimationMgr::getAnimate("spin");
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->getAnimation(), spin);
    // Four frames of 0.25 seconds each; the absent fifth adds no time.
    EXPECT_FLOAT_EQ(animate->getDuration(), 1);
    EXPECT_EQ(countOf(log.text(), "animation spin lacks frame:spin_04.png"), 1);
}

TEST_F(AnimationMgrTest, UnknownNamesGiveNoAction)
{
    AppLogCapture log;
    // No name from this pattern is in the sheet, so nothing is cached, not even an empty
    // animation.
    AnimationMgr::addAnimation("none_%02d.png", 3, 0.25f, "none");
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("none"), nullptr);
    EXPECT_EQ(AnimationMgr::getAnimate("none"), nullptr);
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "add animation failed:none"), 1);
    // The direct look into the cache above adds no such line; getAnimate logs the failure once.
    EXPECT_EQ(countOf(text, "get animation failed:none"), 1);
}

}  // namespace
