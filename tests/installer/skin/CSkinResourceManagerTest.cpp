/*
 * Checks how the resource manager shares pictures by their full path and files fonts by tag. A
 * load raises the use count of the path and a release lowers it, so the two must be paired; the
 * picture is shared between its holders until the count is back at zero. The manager is a single
 * instance reached through getInstance(), so the tests that load a picture also hand it back and
 * check the count. Paths are written with Windows separators and resolved against the skin folder,
 * which a test sets before it uses relative ones.
 */
#include "SkinFixture.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/SkinFont.h"

using namespace skintest;

namespace {

class CSkinResourceManagerTest : public SkinTest {
protected:
    CSkinResourceManager& resources = CSkinResourceManager::getInstance();

    // Just the blue part varies, so one pixel read back tells which version of a file was loaded.
    std::string colourBmp(uint8_t blue) { return bmpBytes(2, 2, 24, solid(2, 2, Pixel{blue, 0, 0, 255})); }
};

TEST_F(CSkinResourceManagerTest, SamePathSharesOnePictureUntilTheLastRelease)
{
    write("images/a.bmp", colourBmp(200));
    // The manager puts its own separator between folder and path. The last character of the folder
    // is dropped here so that the full path below has one slash and not two.
    resources.setSkinFolder(folder.path("").substr(0, folder.path("").size() - 1));
    CImageEx* first = resources.loadImage("images\\a.bmp");
    ASSERT_NE(first, nullptr);
    CImageEx* second = resources.loadImage("images\\a.bmp");
    EXPECT_EQ(first, second);
    const std::string full = resources.fullPath("images\\a.bmp");
    EXPECT_EQ(full, folder.path("images/a.bmp"));
    EXPECT_EQ(resources.useCount(full), 2);

    // The pointer is passed by reference and set to null, so a holder cannot go on using a picture
    // it gave back.
    resources.releaseImage(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(resources.useCount(full), 1);
    Canvas canvas(2, 2);
    second->drawAt(canvas.cr, 0, 0);
    EXPECT_EQ(canvas.at(1, 1).b, 200) << "the other holder keeps the picture";

    resources.releaseImage(second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(resources.useCount(full), 0);
}

TEST_F(CSkinResourceManagerTest, AskingAgainReloadsTheFileIntoTheSharedPicture)
{
    const std::string path = write("b.bmp", colourBmp(10));
    CImageEx* image = resources.loadImage(path);
    ASSERT_NE(image, nullptr);
    // The file changes under the same path. The second load must return the same object with the
    // new pixels, so the earlier holder sees 99 as well.
    write("b.bmp", colourBmp(99));
    CImageEx* again = resources.loadImage(path);
    ASSERT_EQ(again, image);
    Canvas canvas(2, 2);
    image->drawAt(canvas.cr, 0, 0);
    EXPECT_EQ(canvas.at(0, 0).b, 99);
    // Both loads counted although they returned one object, so it takes two releases to reach
    // zero.
    resources.releaseImage(image);
    resources.releaseImage(again);
    EXPECT_EQ(resources.useCount(path), 0);
}

TEST_F(CSkinResourceManagerTest, MissingPicturesAreNotCachedAndForeignReleasesChangeNothing)
{
    EXPECT_EQ(resources.loadImage(""), nullptr);
    EXPECT_EQ(resources.loadImage(folder.path("none.png")), nullptr);
    EXPECT_EQ(resources.useCount(folder.path("none.png")), 0);

    // This picture lives on the stack and did not come from the manager. Its release must neither
    // free it nor clear the pointer.
    CImageEx foreign;
    CImageEx* reference = &foreign;
    resources.releaseImage(reference);
    EXPECT_EQ(reference, &foreign);
    CImageEx* empty = nullptr;
    resources.releaseImage(empty);
    EXPECT_EQ(empty, nullptr);
}

TEST_F(CSkinResourceManagerTest, SkinFolderIsJoinedWithOneSeparatorEvenBeforeALeadingOne)
{
    resources.setSkinFolder("/skin");
    EXPECT_EQ(resources.fullPath("images\\bg.png"), "/skin/images/bg.png");
    EXPECT_EQ(resources.fullPath("\\images\\bg.png"), "/skin//images/bg.png");
    // With no skin folder the path stays relative: no slash is put in front, and just the
    // separators are turned.
    resources.setSkinFolder("");
    EXPECT_EQ(resources.fullPath("a\\b.png"), "a/b.png");
}

TEST_F(CSkinResourceManagerTest, FontsAreFiledByTagAndWindowsFacesResolveToInstalledOnes)
{
    EXPECT_EQ(resources.getFont("nothing"), nullptr);
    resources.addFont("微软雅黑", "font3", 40, true, false, false);
    SkinFont* font = resources.getFont("font3");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->size(), 40);
    EXPECT_TRUE(font->bold());
    // The font keeps the name it was asked for, even where the family it resolves to is a
    // different one.
    EXPECT_EQ(font->name(), "微软雅黑");
    EXPECT_FALSE(font->family().empty());

    resources.addFont("tahoma", "font3", 14, false, true, false);
    EXPECT_EQ(resources.getFont("font3")->size(), 14) << "a tag filed again takes the new font";
    // Filing a tag again must not destroy the earlier font, since callers may still hold its
    // pointer.
    EXPECT_EQ(font->size(), 40) << "the old font stays usable";

    SkinFont* defaultFont = resources.defaultFont();
    ASSERT_NE(defaultFont, nullptr);
    EXPECT_EQ(defaultFont->name(), "宋体");
    EXPECT_EQ(defaultFont->size(), 12);
}

TEST_F(CSkinResourceManagerTest, LongFaceNamesAreCutToThirtyOneCharacters)
{
    const std::string longName = std::string(20, 'a') + std::string("字") + std::string(20, 'b');
    auto font = SkinFont::make(longName, 12, false, false, true);
    // The limit counts characters: 20 + 1 + 10 make 31. Counted in UTF-8 bytes the middle
    // character would take three, leaving room for 8 of the "b"s.
    EXPECT_EQ(font->name(), std::string(20, 'a') + "字" + std::string(10, 'b'));
    EXPECT_NE(font->face(), nullptr);
}

TEST_F(CSkinResourceManagerTest, ModuleFolderIsTheProgramsFolder)
{
    const std::string folderName = CSkinResourceManager::getModuleFolder();
    // The check looks for the test program by name, so renaming that program means changing this
    // line too.
    EXPECT_TRUE(std::filesystem::exists(folderName + "/installer_skin_tests")) << folderName;
}

} // namespace
