/*
 * Feeds small XML layouts to a dialog builder and checks the window settings, text and image
 * records, fonts and drawn pixels that result. The load helper writes the layout into the test's
 * folder, points the builder and the shared resource manager there, and parses it. Parsing already
 * loads the pictures, so the manager's use counts show whether the builder takes and gives back
 * its references. Fonts end up in the manager, not in the builder.
 */
#include "RecordingControl.h"
#include "SkinFixture.h"

#include "installer/skin/CBuildDialog.h"
#include "installer/skin/CImageEx.h"
#include "installer/skin/SkinFont.h"

using namespace skintest;

namespace {

class CBuildDialogTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        // The list of made controls is shared by all tests in the process and would otherwise
        // carry over from one to the next.
        RecordingControl::made().clear();
        // Pixel lists blue first, so 0, 0, 255 is red; at 24 bits the alpha byte is not written.
        write("images/red.bmp", bmpBytes(2, 2, 24, solid(2, 2, Pixel{0, 0, 255, 255})));
        write("images/blue.bmp", bmpBytes(2, 2, 24, solid(2, 2, Pixel{255, 0, 0, 255})));
    }

    static int uses(const std::string& layoutPath)
    {
        CSkinResourceManager& resources = CSkinResourceManager::getInstance();
        return resources.useCount(resources.fullPath(layoutPath));
    }

    // A builder reading the layout text from the test's folder.
    std::unique_ptr<CBuildDialog> load(const std::string& xml, bool* loaded = nullptr)
    {
        write("layout.xml", xml);
        auto builder = std::make_unique<CBuildDialog>();
        builder->setSkinFolder(folder.path(""));
        // Both need the folder before loadLayout: the builder finds the layout there, and the
        // manager finds the pictures the layout names.
        CSkinResourceManager::getInstance().setSkinFolder(folder.path(""));
        const bool result = builder->loadLayout("layout.xml");
        if (loaded != nullptr)
            *loaded = result;
        // Returned even when loading failed, so that a test can look at what a failed load leaves
        // behind.
        return builder;
    }
};

TEST_F(CBuildDialogTest, WindowAttributesAreRead)
{
    auto b = load(R"(<Window size="615,415" roundcorner="8,6" mininfo="100,80" maxinfo="900,700" resizing="true"
                       clip="true" bkcolor="#c5c5c5" default="true" windowtype="transparent"/>)");
    EXPECT_EQ(b->layoutWidth(), 615);
    EXPECT_EQ(b->layoutHeight(), 415);
    EXPECT_EQ(b->roundCornerWidth(), 8);
    EXPECT_EQ(b->roundCornerHeight(), 6);
    EXPECT_TRUE(b->resizing());
    EXPECT_TRUE(b->clip());
    EXPECT_TRUE(b->defaultFrame());
    EXPECT_EQ(b->backgroundColor(), 0xC5C5C5u);
    EXPECT_EQ(b->windowType(), CBuildDialog::WINDOW_TRANSPARENT);
}

TEST_F(CBuildDialogTest, WindowTypeTakesOnlyTheExactNames)
{
    struct Case {
        const char* attributes;
        int type;
    };
    // Values are compared with case, and TRUE or x does not switch a flag on. The attribute
    // windowtype2 is a different name and does not override windowtype.
    const Case cases[] = {
        {R"(windowtype="transparent")", CBuildDialog::WINDOW_TRANSPARENT},
        {R"(windowtype="Transparent")", CBuildDialog::WINDOW_NORMAL},
        {R"(windowtype="transparent" default="x" windowtype2="normal")", CBuildDialog::WINDOW_TRANSPARENT},
        {R"(windowtype="normal")", CBuildDialog::WINDOW_NORMAL},
        {R"(resizing="TRUE" default="false")", CBuildDialog::WINDOW_NORMAL},
    };
    for (const Case& c : cases) {
        auto b = load(std::string("<Window ") + c.attributes + "/>");
        EXPECT_EQ(b->windowType(), c.type) << c.attributes;
        EXPECT_FALSE(b->resizing()) << c.attributes;
        EXPECT_FALSE(b->defaultFrame()) << c.attributes;
    }
}

TEST_F(CBuildDialogTest, OtherRootIgnoresItsAttributesButReadsItsChildren)
{
    // A root that is not Window loses its own attributes, so the size stays 0 by 0, while the
    // image and the text below it are still recorded.
    auto b = load(R"(<Panel size="615,415" windowtype="transparent">
                       <Image path="images\red.bmp" id="1" pos="0,0,0,0,2,2"/>
                       <String text="t" fontTag="4"/>
                     </Panel>)");
    EXPECT_EQ(b->layoutWidth(), 0);
    EXPECT_EQ(b->layoutHeight(), 0);
    EXPECT_EQ(b->windowType(), CBuildDialog::WINDOW_NORMAL);
    EXPECT_NE(b->findImage(1), nullptr);
    EXPECT_NE(b->findString(4), nullptr);
}

TEST_F(CBuildDialogTest, SecondTextOrImageWithTheSameKeyIsRefusedAndTheFirstStays)
{
    auto b = load(R"(<Window>
                       <String text="first" fontTag="7"/>
                       <String text="second" fontTag="7"/>
                       <Image path="images\red.bmp" id="2"/>
                       <Image path="images\blue.bmp" id="2"/>
                     </Window>)");
    ASSERT_EQ(b->strings().size(), 1u);
    EXPECT_EQ(b->findString(7)->text, "first");
    ASSERT_EQ(b->images().size(), 1u);
    EXPECT_EQ(b->addString("third", "", 0, 32, true, SkinPos{}, 7), -1);
    EXPECT_EQ(b->addImage("images\\blue.bmp", 255, 0, 0, 0, false, true, SkinPos{}, 2), -1);
    // A free key is accepted, and with one text already stored the call answers 1.
    EXPECT_EQ(b->addString("other", "", 0, 32, true, SkinPos{}, 8), 1);
    // The refused blue picture, tried once from the layout and once by call, must leave no use
    // behind in the manager.
    EXPECT_EQ(uses("images\\blue.bmp"), 0);
}

TEST_F(CBuildDialogTest, RecordsTakeTheirAttributesAndDefaults)
{
    auto b = load(R"(<Window>
                       <String text="说明" font="font1" color="#0000ff" format="37" pos="1,0,5,6,7,8" fontTag="3"
                               visible="true"/>
                       <String fontTag="4" visible="false"/>
                       <String fontTag="5" visible="FALSE"/>
                       <Image path="images\red.bmp" id="1" alpha="128" mask="#ff00ff" type="2" visible="no"/>
                       <Image path="images\blue.bmp" id="3" visible="false"/>
                     </Window>)");
    const SkinTextRecord* text = b->findString(3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "说明");
    EXPECT_EQ(text->fontTag, "font1");
    // The digits read red, green, blue from the left, so #0000ff is 0xFF.
    EXPECT_EQ(text->color, 0xFFu);
    EXPECT_EQ(text->format, 37u);
    EXPECT_EQ(text->pos.anchor, 1);
    EXPECT_EQ(text->pos.height, 8);
    EXPECT_TRUE(text->visible);
    const SkinTextRecord* plain = b->findString(4);
    EXPECT_EQ(plain->format, 32u);
    EXPECT_EQ(plain->color, 0u);
    EXPECT_FALSE(plain->visible);
    EXPECT_TRUE(b->findString(5)->visible) << "only \"false\" hides";

    const SkinImageRecord* image = b->findImage(1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->alpha, 128);
    EXPECT_EQ(image->image->getAlpha(), 128);
    EXPECT_EQ(image->mask, 0xFF00FFu);
    EXPECT_EQ(image->type, 2);
    EXPECT_TRUE(image->visible);
    EXPECT_FALSE(b->findImage(3)->visible);
}

TEST_F(CBuildDialogTest, ImagesThatCannotBeLoadedMakeNoRecord)
{
    auto b = load(R"(<Window><Image id="1"/><Image path="images\none.png" id="2"/>
                     <Image path="images\red.bmp" id="3"/></Window>)");
    EXPECT_EQ(b->findImage(1), nullptr);
    EXPECT_EQ(b->findImage(2), nullptr);
    EXPECT_NE(b->findImage(3), nullptr);
}

TEST_F(CBuildDialogTest, DefaultFontReplacesTheDefaultAndIsNotFiledUnderItsTag)
{
    auto b = load(R"(<Window><Font name="tahoma" size="15" tag="main" default="true"/>
                     <Font name="微软雅黑" size="40" tag="font3" bold="true" italic="true" underline="true"/>
                     <Font size="9" tag="nameless"/></Window>)");
    CSkinResourceManager& resources = CSkinResourceManager::getInstance();
    // The default font is reached through defaultFont; looking it up by its tag finds nothing.
    EXPECT_EQ(resources.getFont("main"), nullptr);
    EXPECT_EQ(resources.defaultFont()->name(), "tahoma");
    EXPECT_EQ(resources.defaultFont()->size(), 15);
    const SkinFont* filed = resources.getFont("font3");
    ASSERT_NE(filed, nullptr);
    EXPECT_EQ(filed->size(), 40);
    EXPECT_TRUE(filed->bold());
    EXPECT_TRUE(filed->italic());
    EXPECT_TRUE(filed->underline());
    EXPECT_EQ(resources.getFont("nameless"), nullptr);
}

TEST_F(CBuildDialogTest, UnreadableLayoutsLeaveAnEmptyDialog)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // The last layout is well-formed. Its padding alone equals the limit, so the tags around it
    // push the length over.
    const std::vector<Case> cases = {
        {"not XML", "<Window size=\"615,415\""},
        {"no element", "<!-- nothing -->"},
        {"empty", ""},
        {"past the limit", "<Window size=\"615,415\">" + std::string(size_t(CBuildDialog::MAX_LAYOUT_BYTES), ' ') +
                               "</Window>"},
    };
    for (const Case& c : cases) {
        bool loaded = true;
        auto b = load(c.text, &loaded);
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(b->layoutWidth(), 0) << c.name;
        EXPECT_FALSE(b->parseWindow()) << c.name;
        EXPECT_FALSE(b->createControls(nullptr)) << c.name;
    }
    // A layout not found in the skin folder is also sought in the program's folder, so this
    // expects no layout.xml there either.
    CBuildDialog missing;
    missing.setSkinFolder(folder.path("nowhere"));
    EXPECT_FALSE(missing.loadLayout("layout.xml"));
}

TEST_F(CBuildDialogTest, LayoutMissingInTheSkinFolderIsTakenFromTheProgramsFolder)
{
    const std::string name = "skin-layout-" + std::to_string(::getpid()) + ".xml";
    const std::string inProgram = CSkinResourceManager::getModuleFolder() + "/" + name;
    writeWholeFile(inProgram, R"(<Window size="30,20"/>)");
    CBuildDialog b;
    const bool loaded = b.loadLayout(name);
    // Removed before the checks, so the program's folder is left as it was even if they fail.
    std::remove(inProgram.c_str());
    EXPECT_TRUE(loaded);
    EXPECT_EQ(b.layoutWidth(), 30);
}

TEST_F(CBuildDialogTest, OnlyTheFirstSixtyFourAttributesAreRead)
{
    std::string attributes;
    // The names a0 to a63 use up the limit, which makes size the 65th attribute and leaves the
    // width at 0.
    for (int i = 0; i < 64; ++i)
        attributes += " a" + std::to_string(i) + "=\"0\"";
    auto b = load("<Window" + attributes + R"( size="615,415"/>)");
    EXPECT_EQ(b->layoutWidth(), 0);
}

TEST_F(CBuildDialogTest, PicturesAndTextsAreDrawnAtTheirAnchorsWhenVisible)
{
    auto b = load(R"(<Window size="40,30">
                       <Image path="images\red.bmp" id="1" pos="0,0,2,3,10,10"/>
                       <Image path="images\blue.bmp" id="2" pos="3,0,12,12,10,10"/>
                       <Image path="images\blue.bmp" id="3" pos="0,0,0,0,40,30" visible="false"/>
                       <String text="■■■■" color="#00ff00" format="32" pos="2,0,0,14,40,14" fontTag="1"/>
                     </Window>)");
    Canvas canvas(40, 30);
    b->drawImages(canvas.cr);
    EXPECT_EQ(canvas.at(2, 3), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(canvas.at(11, 12), (Pixel{0, 0, 255, 255}));
    // Anchor 3 measures from the right and bottom edges to the picture's top left corner: 40 - 12
    // = 28 and 30 - 12 = 18, so the picture covers 28 to 37 across and 18 to 27 down.
    EXPECT_EQ(canvas.at(28, 18), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(canvas.at(37, 27), (Pixel{255, 0, 0, 255}));
    // The hidden picture would cover the whole canvas, and this point lies outside the other two.
    EXPECT_EQ(canvas.at(20, 5).a, 0) << "hidden pictures are not drawn";

    b->drawStrings(canvas.cr);
    // Anchor 2 puts the top of the text at 30 - 14 = 16. The thresholds accept smoothed edges,
    // while the red and blue pixels left by the pictures have no green and do not count.
    int green = 0;
    for (int y = 16; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            green += canvas.at(x, y).g > 128 && canvas.at(x, y).r < 64 ? 1 : 0;
    EXPECT_GT(green, 10) << "the text is drawn in its colour below y 16";
    for (int x = 0; x < 40; ++x)
        ASSERT_LT(canvas.at(x, 15).g, 128) << "nothing above the text's rectangle";

    // Visibility is read at drawing time, so changing the record is enough. The new canvas starts
    // without the pixels drawn earlier.
    b->findString(1)->visible = false;
    Canvas hidden(40, 30);
    b->drawStrings(hidden.cr);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(hidden.at(x, y).a, 0);
}

TEST_F(CBuildDialogTest, DestructionReleasesEveryPicture)
{
    {
        // Two records of one file hold two uses, and the end of the scope must return both.
        auto b = load(R"(<Window><Image path="images\red.bmp" id="1"/><Image path="images\red.bmp" id="2"/></Window>)");
        EXPECT_EQ(uses("images\\red.bmp"), 2);
    }
    EXPECT_EQ(uses("images\\red.bmp"), 0);
}

} // namespace
