/*
 * Checks how sheet descriptions (property lists) turn into sprite frames held in the sprite-frame
 * cache, and what those frames then report about texture, rectangle, offset, size, anchor and
 * polygon. The tests build a description with the fixture's text helpers, hand it to the cache
 * together with a texture, and look the frames up by name. Sound sheets are covered first, one
 * format after another, then repeated names, nine-patch insets and reference counts. A table of
 * damaged sheets follows, in which a refusal must leave a log line and no frames. The cache is a
 * singleton shared by the code under test, and the fixture's TearDown destroys it so that frames
 * do not leak into the next test.
 */
#include "engine/scene/SpriteFixture.h"

#include "engine/renderer/TextureCache.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/SpriteFrame.h"

#include <cmath>

using namespace engine;

namespace {

// Compares the four parts with gtest's float tolerance, since scaled values may differ in the last
// bits. A failure is reported at a line in here, not at the caller's.
void expectRect(const Rect& actual, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(actual.origin.x, x);
    EXPECT_FLOAT_EQ(actual.origin.y, y);
    EXPECT_FLOAT_EQ(actual.size.width, width);
    EXPECT_FLOAT_EQ(actual.size.height, height);
}

class SpriteFrameCacheTest : public SpriteTest {
protected:
    // Asks for the instance on each call instead of storing it, because a test destroys the
    // singleton midway and a stored pointer would then dangle.
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
};

// A frame that knows only its texture's file loads it into the texture
// cache when the texture is first asked for, and keeps it.
TEST_F(SpriteFrameCacheTest, AFrameLoadsItsTextureFileOnFirstUse)
{
    // Three bytes a pixel, 8 * 4 * 3 = 96 in all. The frame below is made without a texture, so
    // this file is its one source of pixels.
    PngPicture picture;
    picture.width = 8;
    picture.height = 4;
    picture.rows.assign(size_t(8 * 4 * 3), 90);
    const std::string file = writePicture("later.png", pngBytes(picture));
    SpriteFrame* frame = SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 8, 4), false, Vec2::ZERO, Size(8, 4));
    frame->setTextureFilename(file);
    // Setting the file name must not load anything yet. Without this check, the lookup after
    // getTexture() could not show that the first request did the loading.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(file), nullptr);
    Texture2D* texture = frame->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(file), texture);
    // Asking again gives the same object, and a clone shares it too, so the file does not end up
    // as several textures.
    EXPECT_EQ(frame->getTexture(), texture);
    EXPECT_EQ(frame->clone()->getTexture(), texture);

    SpriteFrame* missing = SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 8, 4), false, Vec2::ZERO, Size(8, 4));
    // No picture was written under this name: a failed load has to come back as null.
    missing->setTextureFilename(folder.path("none.png"));
    EXPECT_EQ(missing->getTexture(), nullptr);
}

TEST_F(SpriteFrameCacheTest, ARotatedFrameKeepsPixelsAndPointsAtTheContentScale)
{
    // Two pixels per point, so the values in points are half of those in pixels. With a factor of
    // 1 the two could be mixed up unnoticed.
    director->setContentScaleFactor(2);
    Texture2D* texture = plainTexture(64, 32);
    // The rectangle gives the upright size, 8 x 12. Turned, the frame covers 12 x 8 pixels of the
    // sheet, from (10, 4) to (22, 12), which fits into 64 x 32.
    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(
        sheet(frame2("turned.png", "{{10,4},{8,12}}", true, "{1,-2}", "{12,16}"), 2, "{64,32}"), texture));

    SpriteFrame* turned = cache()->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getTexture(), texture);
    expectRect(turned->getRectInPixels(), 10, 4, 8, 12);
    // Position and size are both halved: (10, 4) becomes (5, 2) and 8 x 12 becomes 4 x 6. The
    // offset {1,-2} likewise becomes (0.5, -1).
    expectRect(turned->getRect(), 5, 2, 4, 6);
    EXPECT_FLOAT_EQ(turned->getOffset().x, 0.5f);
    EXPECT_FLOAT_EQ(turned->getOffset().y, -1);
    EXPECT_FLOAT_EQ(turned->getOriginalSize().width, 6);
    EXPECT_FLOAT_EQ(turned->getOriginalSizeInPixels().height, 16);
    // The entry has no keys for these three, and the frame must say so instead of offering default
    // values as if the sheet had set them.
    EXPECT_FALSE(turned->hasAnchorPoint());
    EXPECT_FALSE(turned->hasCenterRect());
    EXPECT_FALSE(turned->hasPolygonInfo());
}

TEST_F(SpriteFrameCacheTest, FormatsZeroAndOneReadTheirOwnKeys)
{
    Texture2D* texture = plainTexture(64, 32);
    // Format 0 spells every number out under a key of its own, as an integer or a real; both kinds
    // are mixed here on purpose of the check. The untrimmed width is negative.
    const std::string old = frame("old.png", {{"x", "<integer>2</integer>"},
                                              {"y", "<real>3</real>"},
                                              {"width", "<integer>10</integer>"},
                                              {"height", "<integer>6</integer>"},
                                              {"offsetX", "<real>1.5</real>"},
                                              {"offsetY", "<integer>-1</integer>"},
                                              {"originalWidth", "<integer>-20</integer>"},
                                              {"originalHeight", "<integer>8</integer>"}});
    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(sheet(old, 0), texture));
    SpriteFrame* zero = cache()->getSpriteFrameByName("old.png");
    ASSERT_NE(zero, nullptr);
    expectRect(zero->getRectInPixels(), 2, 3, 10, 6);
    EXPECT_FLOAT_EQ(zero->getOffsetInPixels().x, 1.5f);
    // The sign of an untrimmed size is dropped: -20 in the entry is read as 20.
    EXPECT_FLOAT_EQ(zero->getOriginalSizeInPixels().width, 20);
    EXPECT_FALSE(zero->isRotated());

    // Format 1 has no rotation, whatever the entry says.
    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(sheet(frame2("one.png", "{{0,0},{4,8}}", true), 1), texture));
    SpriteFrame* one = cache()->getSpriteFrameByName("one.png");
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->isRotated());
    // The rectangle comes from the same "frame" text that format 2 uses.
    expectRect(one->getRectInPixels(), 0, 0, 4, 8);
}

TEST_F(SpriteFrameCacheTest, FormatThreeBringsAliasesPolygonsAndAnchors)
{
    director->setContentScaleFactor(2);
    Texture2D* texture = plainTexture(64, 32);
    // The changes keep apart values that are equal in the plain polygon frame. An untrimmed height
    // of 10 against a trimmed 8 shows which one the vertices are measured from, and a 99 x 99
    // rectangle would not fit the 64 x 32 sheet if its size were used.
    const std::string shape = polygonFrame("shape.png", {{"aliases", "<array><string>alias.png</string></array>"},
                                                         {"spriteSourceSize", text("{8,10}")},
                                                         {"textureRect", text("{{16,4},{99,99}}")},
                                                         {"verticesUV", text("16 4 24 4 16 12")},
                                                         {"anchor", text("{0.25,0.75}")}});
    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(sheet(shape, 3, "{64,32}"), texture));

    SpriteFrame* frame = cache()->getSpriteFrameByName("shape.png");
    ASSERT_NE(frame, nullptr);
    // An alias is a second name for the same frame object, not a copy, so a change made through
    // one name shows under the other.
    EXPECT_EQ(cache()->getSpriteFrameByName("alias.png"), frame);
    EXPECT_EQ(cache()->getSpriteFrameByName("nothing.png"), nullptr);
    // The size comes from "spriteSize", not from the rectangle text.
    expectRect(frame->getRectInPixels(), 16, 4, 8, 8);
    // An anchor is a fraction of the frame, so the scale factor of 2 leaves it as written.
    ASSERT_TRUE(frame->hasAnchorPoint());
    EXPECT_FLOAT_EQ(frame->getAnchorPoint().y, 0.75f);

    ASSERT_TRUE(frame->hasPolygonInfo());
    const PolygonInfo& polygon = frame->getPolygonInfo();
    ASSERT_EQ(polygon.getVertCount(), 3);
    EXPECT_EQ(polygon.getTrianglesCount(), 1);
    // The polygon's rectangle has the untrimmed size and stays in pixels, unlike its vertices.
    expectRect(polygon.getRect(), 0, 0, 8, 10);
    // Vertices in points, y from the bottom of the untrimmed size; texture
    // coordinates as fractions of the sheet.
    const Vertex& second = polygon.getVertices()[1];
    // The second vertex is "8 0" in pixels from the top left: x is 8 / 2 = 4 and y is (10 - 0) / 2
    // = 5. Measured from the trimmed height of 8, y would be 4.
    EXPECT_FLOAT_EQ(second.vertices.x, 4);
    EXPECT_FLOAT_EQ(second.vertices.y, 5);
    EXPECT_FLOAT_EQ(second.texCoords.u, 24.0f / 64);
    EXPECT_FLOAT_EQ(second.texCoords.v, 4.0f / 32);
    const Vertex& third = polygon.getVertices()[2];
    // The third vertex is "0 8": (10 - 8) / 2 = 1.
    EXPECT_FLOAT_EQ(third.vertices.y, 1);
    EXPECT_EQ(third.colors.a, 255);
}

TEST_F(SpriteFrameCacheTest, ASheetAddedTwiceKeepsTheFirstFrames)
{
    // Both textures look the same, so only their addresses tell which sheet a frame came from.
    Texture2D* first = plainTexture(64, 32);
    Texture2D* second = plainTexture(64, 32);
    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(sheet(frame2("a.png", "{{0,0},{4,4}}")), first));
    SpriteFrame* a = cache()->getSpriteFrameByName("a.png");
    // The second sheet repeats "a.png" with another rectangle and adds "b.png". A name already
    // taken is no error: the call still returns true.
    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(
        sheet(frame2("a.png", "{{8,8},{4,4}}") + frame2("b.png", "{{8,8},{2,2}}")), second));
    // The same pointer as before, so whoever already holds the frame and whoever looks it up now
    // agree.
    EXPECT_EQ(cache()->getSpriteFrameByName("a.png"), a);
    EXPECT_EQ(a->getTexture(), first);
    // The repeated name does not stop the rest of the sheet: the new frame is stored with the
    // second texture.
    ASSERT_NE(cache()->getSpriteFrameByName("b.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("b.png")->getTexture(), second);
}

TEST_F(SpriteFrameCacheTest, NinePatchFramesTakeTheirInsetsFromTheSheetsMarkers)
{
    // A 20 x 10 sheet: a plain frame at the left, a nine-patch frame at the
    // right whose border marks columns 3 to 6 and rows 2 to 7.
    PngPicture png;
    png.width = 20;
    png.height = 10;
    png.colorType = PNG_COLOR_TYPE_RGBA;
    // Four bytes a pixel, all zero, so the sheet starts fully transparent and only the marks below
    // stand out.
    png.rows.assign(20 * 10 * 4, 0);
    // Sets only the alpha byte, the fourth of a pixel. For (13, 0) that is byte (0 * 20 + 13) * 4
    // + 3 = 55.
    auto mark = [&](int x, int y) { png.rows[size_t((y * 20 + x) * 4 + 3)] = 255; };
    // The frame begins at sheet column 10, so its columns 3 to 6 are 13 to 16 on the sheet. They
    // go into its top row.
    for (int x = 3; x <= 6; ++x)
        mark(10 + x, 0);
    // The rows are marked in the frame's own left column, which is column 10 of the sheet, not
    // column 0.
    for (int y = 2; y <= 7; ++y)
        mark(10, y);
    Texture2D* texture = TextureCache::getInstance()->addImage(writePicture("sheet.png", pngBytes(png)), false);
    ASSERT_NE(texture, nullptr);

    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(
        sheet(frame2("plain.png", "{{0,0},{10,10}}") + frame2("button.9.png", "{{10,0},{10,10}}")), texture));
    SpriteFrame* button = cache()->getSpriteFrameByName("button.9.png");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(texture->isContain9PatchInfo());
    // Counted from the frame's corner, not the sheet's: x 3 and y 2, with both end marks included,
    // so the width is 6 - 3 + 1 = 4 and the height 7 - 2 + 1 = 6.
    expectRect(texture->getSpriteFrameCapInset(button), 3, 2, 4, 6);
    // Other frames of the sheet have none of their own.
    expectRect(texture->getSpriteFrameCapInset(cache()->getSpriteFrameByName("plain.png")), 0, 0, 0, 0);
}

TEST_F(SpriteFrameCacheTest, DestroyingTheCacheReleasesItsFrames)
{
    Texture2D* texture = plainTexture(8, 8);
    ASSERT_TRUE(cache()->addSpriteFramesWithFileContent(sheet(frame2("a.png", "{{0,0},{4,4}}")), texture));
    // Drops the autoreleased references, which leaves the cache as the frame's only owner.
    // Otherwise the counts below would include references that are still waiting to be released.
    clearFrame();
    SpriteFrame* kept = cache()->getSpriteFrameByName("a.png");
    // This reference must be taken before the cache goes. Without it the frame would be deleted
    // along with the cache, and reading its count would touch freed memory.
    kept->retain();
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    SpriteFrameCache::destroyInstance();
    // The cache gave up exactly its one reference, 2 - 1.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // cache() makes a new instance here, which must start empty.
    EXPECT_EQ(cache()->getSpriteFrameByName("a.png"), nullptr);
    kept->release();
}

// ---------------------------------------------------------------- damaged sheets

struct DamagedSheet {
    // Names the case in failure messages and, with other characters turned into underscores, in
    // the test's name. It therefore has to stay unique even after that change.
    const char* what;
    // The whole property list as it is passed to the cache.
    std::string description;
    // A piece of the log line that refuses it.
    const char* logged;
};

// gtest finds this by the argument's type, so it must stay in the same namespace as DamagedSheet.
// It keeps the output to the short label instead of a dump of the object.
void PrintTo(const DamagedSheet& sheet, std::ostream* out) { *out << sheet.what; }

// A sound frame to put beside damage, so that a sheet stored in part would be noticed. This and
// kPlist must stay above the table, because the strings are initialized in the order they are
// written.
const std::string kGood = frame2("good.png", "{{0,0},{8,4}}");
// The opening for sheets that sheet() cannot produce. What is appended has to close the outer
// dictionary and the plist itself.
const std::string kPlist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";

// The limits refer to the 64 x 32 texture the test passes in. A frame at x 60 and 8 wide ends at
// 68, beyond 64; one at y 30 and 4 high ends at 34, beyond 32. The rotated one at y 28 ends at 28
// + 8 = 36, though unrotated it would end at 32 and fit. 1e39 is more than a float can hold. Index
// 3 is too high for three vertices, numbered 0 to 2. A new entry should have a single flaw, or
// another check may log first.
const DamagedSheet kDamagedSheets[] = {
    {"no frames", kPlist + "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>",
     "without \"frames\""},
    {"frames not a dictionary", kPlist + "<key>frames</key><string>x</string></dict></plist>", "without \"frames\""},
    {"not a property list", "frames", "without \"frames\""},
    {"unknown format", sheet(kGood, 4), "format 4"},
    {"no format", kPlist + "<key>frames</key><dict>" + kGood + "</dict><key>metadata</key><dict></dict></dict></plist>",
     "integer \"format\""},
    {"size of another texture", sheet(kGood, 2, "{32,32}"), "size \"{32,32}\""},
    {"frame rectangle missing",
     sheet(frame("bad.png", {{"offset", text("{0,0}")}, {"rotated", "<false/>"}, {"sourceSize", text("{8,4}")}})),
     "\"frame\" of frame \"bad.png\" is missing"},
    {"frame rectangle not a text",
     sheet(frame("bad.png", {{"frame", "<integer>3</integer>"},
                             {"offset", text("{0,0}")},
                             {"rotated", "<false/>"},
                             {"sourceSize", text("{8,4}")}})),
     "is not a text"},
    {"rotation missing",
     sheet(frame("bad.png",
                 {{"frame", text("{{0,0},{8,4}}")}, {"offset", text("{0,0}")}, {"sourceSize", text("{8,4}")}})),
     "\"rotated\" of frame \"bad.png\" is missing"},
    {"rotation not a boolean",
     sheet(frame("bad.png", {{"frame", text("{{0,0},{8,4}}")},
                             {"offset", text("{0,0}")},
                             {"rotated", text("yes")},
                             {"sourceSize", text("{8,4}")}})),
     "not true or false"},
    {"untrimmed size missing",
     sheet(frame("bad.png", {{"frame", text("{{0,0},{8,4}}")}, {"offset", text("{0,0}")}, {"rotated", "<false/>"}})),
     "\"sourceSize\" of frame \"bad.png\" is missing"},
    {"untrimmed size unreadable", sheet(frame2("bad.png", "{{0,0},{8,4}}", false, "{0,0}", "{8;4}")), "is not a size"},
    {"untrimmed smaller than the frame", sheet(frame2("bad.png", "{{0,0},{8,4}}", false, "{0,0}", "{4,4}")),
     "larger than its untrimmed size"},
    {"frame beyond the right edge", sheet(frame2("bad.png", "{{60,0},{8,4}}")), "outside its texture"},
    {"frame beyond the bottom", sheet(frame2("bad.png", "{{0,30},{8,4}}")), "outside its texture"},
    {"rotated frame beyond the bottom", sheet(frame2("bad.png", "{{0,28},{8,4}}", true, "{0,0}", "{8,4}")),
     "outside its texture"},
    {"frame left of the texture", sheet(frame2("bad.png", "{{-1,0},{8,4}}")), "outside its texture"},
    {"frame without size", sheet(frame2("bad.png", "{{0,0},{0,4}}", false, "{0,0}", "{1,4}")), "has no size"},
    {"frame rectangle unreadable", sheet(frame2("bad.png", "{{0,0},{8}}", false, "{0,0}", "{8,4}")), "has no size"},
    {"frame beyond every number", sheet(frame2("bad.png", "{{0,0},{1e39,4}}", false, "{0,0}", "{8,4}")),
     "out of range"},
    {"frame entry not a dictionary", sheet(kGood + "<key>bad.png</key><string>x</string>"), "not a dictionary"},
    {"one damaged frame among good ones", sheet(kGood + frame2("bad.png", "{{0,0},{80,4}}")), "outside its texture"},
    {"format 0 coordinate missing",
     sheet(frame("old.png", {{"y", "<integer>0</integer>"},
                             {"width", "<integer>4</integer>"},
                             {"height", "<integer>4</integer>"},
                             {"offsetX", "<integer>0</integer>"},
                             {"offsetY", "<integer>0</integer>"},
                             {"originalWidth", "<integer>4</integer>"},
                             {"originalHeight", "<integer>4</integer>"}}),
           0),
     "\"x\" of frame \"old.png\" is missing"},
    {"format 0 width not a number",
     sheet(frame("old.png", {{"x", "<integer>0</integer>"},
                             {"y", "<integer>0</integer>"},
                             {"width", text("wide")},
                             {"height", "<integer>4</integer>"},
                             {"offsetX", "<integer>0</integer>"},
                             {"offsetY", "<integer>0</integer>"},
                             {"originalWidth", "<integer>4</integer>"},
                             {"originalHeight", "<integer>4</integer>"}}),
           0),
     "\"width\" of frame \"old.png\" is not a number"},
    {"format 3 aliases not a list", sheet(polygonFrame("shape.png", {{"aliases", text("other.png")}}), 3, "{64,32}"),
     "is not a list"},
    {"format 3 odd vertex count", sheet(polygonFrame("shape.png", {{"vertices", text("0 0 8 0 0")}}), 3, "{64,32}"),
     "do not pair up"},
    {"format 3 texture coordinates missing", sheet(polygonFrame("shape.png", {{"verticesUV", ""}}), 3, "{64,32}"),
     "\"verticesUV\" of frame \"shape.png\" is missing"},
    {"format 3 vertices not integers",
     sheet(polygonFrame("shape.png", {{"vertices", text("0 0 8 x 0 8")}}), 3, "{64,32}"), "not a list of integers"},
    {"format 3 two spaces in a list", sheet(polygonFrame("shape.png", {{"triangles", text("0  1 2")}}), 3, "{64,32}"),
     "not a list of integers"},
    {"format 3 triangle beyond the vertices",
     sheet(polygonFrame("shape.png", {{"triangles", text("0 1 3")}}), 3, "{64,32}"), "a vertex it does not have"},
    {"format 3 triangles not in threes",
     sheet(polygonFrame("shape.png", {{"triangles", text("0 1 2 0")}}), 3, "{64,32}"), "not three indices each"},
    {"format 3 texture coordinates outside the sheet",
     sheet(polygonFrame("shape.png", {{"verticesUV", text("0 0 80 0 0 8")}}), 3, "{64,32}"),
     "polygon outside its texture"},
    {"format 3 polygon of a sheet without size", sheet(polygonFrame("shape.png", {}), 3), "the sheet has no size"},
};

// The first base brings the cache and its teardown, the second GetParam(), which yields one table
// entry per test.
class DamagedSheets : public SpriteFrameCacheTest, public testing::WithParamInterface<DamagedSheet> {};

TEST_P(DamagedSheets, AreRefusedWholeWithALogLine)
{
    // The capture spans just the load and ends before the first check, so that gtest's own output
    // is not swallowed.
    testing::internal::CaptureStderr();
    // The size has to match the "{64,32}" in the table; with another one those sheets would be
    // refused for their size and not for the damage they are meant to show.
    const bool added = cache()->addSpriteFramesWithFileContent(GetParam().description, plainTexture(64, 32));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(added);
    EXPECT_NE(logged.find(GetParam().logged), std::string::npos) << logged;
    // These are the frame names the table's entries use. "good.png" matters most: it shows that
    // sound frames of a refused sheet are not kept either.
    for (const char* name : {"good.png", "bad.png", "old.png", "shape.png"})
        EXPECT_EQ(cache()->getSpriteFrameByName(name), nullptr) << name;
}

INSTANTIATE_TEST_SUITE_P(Sheets, DamagedSheets, testing::ValuesIn(kDamagedSheets),
                         [](const testing::TestParamInfo<DamagedSheet>& info) {
                             // gtest allows only letters, digits and underscores here, so "no
                             // frames" becomes "no_frames".
                             std::string name;
                             // The cast is needed because std::isalnum is undefined for negative
                             // values, which a plain char can have.
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(SpriteFrameCacheTest, ASheetWithoutATextureIsRefused)
{
    testing::internal::CaptureStderr();
    // The sheet itself is sound, so the null texture is the only ground for refusing it.
    EXPECT_FALSE(cache()->addSpriteFramesWithFileContent(sheet(kGood), nullptr));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("without a texture"), std::string::npos);
    EXPECT_EQ(cache()->getSpriteFrameByName("good.png"), nullptr);
}

}  // namespace
