/*
 * Checks how RichTextCustomize turns markup into text and picture elements, and how it lays in
 * pictures that arrive after it was built. The tests build a widget with create, filter its
 * elements by type through two helpers, and compare fonts, colours and sizes. Web pictures come
 * from a local server that counts its requests, so a test can tell a cached picture from a
 * downloaded one. The UI scale, the skin and the default colour text are shared state that
 * outlives a widget, so tests set them before the step that reads them.
 */
#include "NetPictureFixture.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/NetModule/InternetImageManager.h"
#include "Classes/NetModule/MainThread.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/GeneralModule/RichTextCustomize.h"
#include "engine/core/FileUtils.h"
#include "engine/ui/RichElementImage.h"
#include "engine/ui/RichElementText.h"
#include "peers/web/WebPeer.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// Keeps the order of the elements, so index 0 is the first text in the markup. The pointers still
// belong to the widget; call this again after setXmlText, which replaces the content.
std::vector<RichElementText*> texts(RichTextCustomize* text)
{
    std::vector<RichElementText*> found;
    for (RichElement* element : text->getElements()) {
        // The type check is what makes the static_cast below valid.
        if (element->getType() == RichElement::Type::TEXT)
            found.push_back(static_cast<RichElementText*>(element));
    }
    return found;
}

std::vector<RichElementImage*> images(RichTextCustomize* text)
{
    std::vector<RichElementImage*> found;
    for (RichElement* element : text->getElements()) {
        if (element->getType() == RichElement::Type::IMAGE)
            found.push_back(static_cast<RichElementImage*>(element));
    }
    return found;
}

// Adds a picture server and picture files on disk to the network fixture.
class RichTextCustomizeTest : public NetPictureTest {
protected:
    void SetUp() override
    {
        NetPictureTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(m_peer.isRunning());
    }

    void TearDown() override
    {
        // The default colour text is static, so a value set by one test would otherwise carry over
        // into the next.
        RichTextCustomize::setDefaultColorText("");
        NetPictureTest::TearDown();
    }

    std::string picture(const std::string& name, int width, int height)
    {
        const std::string path = m_folder.path(name);
        writeWholeFile(path, pngText(width, height, 0x20));
        return path;
    }

    // Declared before the server so that it is built first and destroyed last, since the handler
    // uses it. It is atomic because the handler runs on the server's threads while the test reads
    // the count.
    std::atomic<int> m_downloads{0};
    peers::WebPeer m_peer{[this](httplib::Server& server) {
        // Answers any path with the same 300 by 60 picture, so tests may choose addresses freely.
        server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++m_downloads;
            response.set_content(pngText(300, 60, 0x20), "image/png");
        });
    }};
};

// Broken markup still yields a usable widget: one text element at size 12 instead of the 14 asked
// for, the requested width, and no owner even though one was passed.
TEST_F(RichTextCustomizeTest, BrokenMarkupShowsWrongXml)
{
    Node* owner = Node::create();
    for (const std::string markup : {"<font color='#ff0000'>not closed", "a < b", "<img src='x.png'"}) {
        SCOPED_TRACE(markup);
        RichTextCustomize* text = RichTextCustomize::create(markup, 200, owner, 14);
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(texts(text).size(), 1u);
        EXPECT_EQ(texts(text)[0]->getText(), "Wrong XML");
        EXPECT_FLOAT_EQ(texts(text)[0]->getFontSize(), 12);
        EXPECT_EQ(text->getOwner(), nullptr);
        EXPECT_EQ(text->getContentSize().width, 200);
    }
}

TEST_F(RichTextCustomizeTest, TextTakesTheScaledFontSizeTheFontAndTheSkinColour)
{
    Quorvan::UIScale = 1.5f;
    RichTextCustomize* text =
        RichTextCustomize::create("<font size='30' color='#ff0000'>big</font> plain <a href='http://x'>link</a>", 300,
                                  nullptr, 14);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(texts(text).size(), 3u);
    const Color3B& skinText = SkinDataBase::getInstance()->getCurSkinColor()[5];
    for (RichElementText* element : texts(text)) {
        SCOPED_TRACE(element->getText());
        // 14 x 1.5 = 21. The size of 30 and the red in the markup lose to the widget's own font
        // size and the skin colour, for the link as well.
        EXPECT_FLOAT_EQ(element->getFontSize(), 21);
        EXPECT_EQ(element->getFontName(), Quorvan::MainFontFile);
        EXPECT_EQ(element->getColor(), skinText);
    }
    // The widget reports the unscaled size; only its elements carry the scaled one.
    EXPECT_FLOAT_EQ(text->getFontSize(), 14);
    EXPECT_EQ(text->getDefaults().at(RichText::KEY_WRAP_MODE).asInt(), int(RichText::WRAP_PER_CHAR));
    // The widget keeps the width it was given.
    EXPECT_EQ(text->getContentSize().width, 300);
}

// Once a default colour text is set, it colours the plain text and the markup's own colours count,
// unlike in the test above where the skin colour overrides them.
TEST_F(RichTextCustomizeTest, ADefaultColourTextKeepsTheMarkupColours)
{
    RichTextCustomize::setDefaultColorText("#112233");
    RichTextCustomize* text = RichTextCustomize::create("plain<font color='#ff0000'>red</font>", 300, nullptr, 14);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(texts(text).size(), 2u);
    EXPECT_EQ(texts(text)[0]->getColor(), Color3B(0x11, 0x22, 0x33));
    EXPECT_EQ(texts(text)[1]->getColor(), Color3B(255, 0, 0));
}

TEST_F(RichTextCustomizeTest, LocalPicturesAreScaledAndShrunkToTheWidth)
{
    const std::string wide = picture("wide.png", 400, 100);
    const std::string small = picture("small.png", 40, 30);
    struct Case {
        const char* name;
        float scale;
        std::string markup;
        int width;
        int height;
    };
    // Scaling comes first, then shrinking to the width of 200 in proportion: 400 x 100 at scale 2
    // is 800 x 200, which becomes 200 x 50. A missing file still leaves one element, with -1 for
    // both sizes. A huge height ends at 16384 while the width stays 40 x 2 = 80; a huge width
    // shrinks to 200, which takes the height of 20 down to 0.
    const Case cases[] = {
        {"twice the width", 1, "<img src='" + wide + "'/>", 200, 50},
        {"scaled, fits", 1.5f, "<img src='" + small + "'/>", 60, 45},
        {"scaled past the width", 2, "<img src='" + wide + "'/>", 200, 50},
        {"own size, scaled", 2, "<img src='" + small + "' width='20' height='10'/>", 40, 20},
        {"missing", 1, "<img src='" + m_folder.path("none.png") + "'/>", -1, -1},
        {"height past any int", 2, "<img src='" + small + "' height='2147483647'/>", 80, 16384},
        {"width past any int", 2, "<img src='" + small + "' width='2147483647' height='10'/>", 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before create, which already works out the picture sizes.
        Quorvan::UIScale = c.scale;
        RichTextCustomize* text = RichTextCustomize::create(c.markup, 200, nullptr, 14);
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(images(text).size(), 1u);
        EXPECT_EQ(images(text)[0]->getWidth(), c.width);
        EXPECT_EQ(images(text)[0]->getHeight(), c.height);
        EXPECT_FALSE(text->isPixelSize());
    }
}

TEST_F(RichTextCustomizeTest, ACachedWebPictureIsFoundAfterTrimmingItsAddress)
{
    const std::string address = m_peer.httpAddress("/pictures/cached.png");
    const std::string cached = getImageCachePath(address, false);
    std::filesystem::create_directories(std::filesystem::path(cached).parent_path());
    // The file has to be in the cache before the widget is created. The cache path comes from the
    // bare address, so it is found only if the spaces around the address in the markup are
    // dropped.
    writeWholeFile(cached, pngText(100, 40, 0x20));
    RichTextCustomize* text = RichTextCustomize::create("<img src='  " + address + " '/>", 300, nullptr, 14);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(images(text).size(), 1u);
    EXPECT_EQ(images(text)[0]->getFilePath(), cached);
    EXPECT_EQ(images(text)[0]->getWidth(), 100);
    EXPECT_TRUE(text->getPendingImages().empty());
    EXPECT_TRUE(InternetImageManager::getInstance()->getQueue().empty());
    EXPECT_EQ(m_downloads, 0);
}

// Two widgets wait for the same address, which must cost one download. The arrival only fills in
// the element and marks the layout as pending; formatText then does the layout and calls the
// callback.
TEST_F(RichTextCustomizeTest, ALatePictureIsLaidInAndTellsTheOwnerOnce)
{
    const std::string address = m_peer.httpAddress("/pictures/late.png");
    Node* owner = Node::create();
    int withOwner = 0;
    int withoutOwner = 0;
    RichTextCustomize* owned = RichTextCustomize::create("a<img src='" + address + "'/>b", 200, owner, 14);
    RichTextCustomize* alone = RichTextCustomize::create("<img src='" + address + "'/>", 200, nullptr, 14);
    ASSERT_TRUE(owned && alone);
    scene->addChild(owned);
    scene->addChild(alone);
    owned->setLayoutCallback([&](RichTextCustomize*) { ++withOwner; });
    alone->setLayoutCallback([&](RichTextCustomize*) { ++withoutOwner; });
    EXPECT_EQ(owned->getPendingImages().count(address), 1u);

    ASSERT_TRUE(waitForDownloads());
    EXPECT_EQ(m_downloads, 1);
    for (RichTextCustomize* text : {owned, alone}) {
        EXPECT_TRUE(text->getPendingImages().empty());
        EXPECT_TRUE(text->isLayoutPending());
        ASSERT_EQ(images(text).size(), 1u);
        EXPECT_EQ(images(text)[0]->getFilePath(), getImageCachePath(address, false));
        // 300 x 60 shrunk to the width of 200.
        EXPECT_EQ(images(text)[0]->getWidth(), 200);
        EXPECT_EQ(images(text)[0]->getHeight(), 40);
    }
    owned->formatText();
    alone->formatText();
    // No layout is pending any more, so this second call must not reach the callback again.
    owned->formatText();
    EXPECT_EQ(withOwner, 1);
    // The callback was set here too, but without an owner it is not called.
    EXPECT_EQ(withoutOwner, 0);
    EXPECT_FALSE(alone->isLayoutPending());
    // The picture now stands in the layout; the widget keeps its size.
    EXPECT_FLOAT_EQ(alone->getTextHeight(), 40);
    // The height stays 0 although the content is 40 high, so the laid out height has to be read
    // from getTextHeight.
    EXPECT_EQ(alone->getContentSize(), Size(200, 0));
}

TEST_F(RichTextCustomizeTest, NewMarkupReplacesTheContentAndKeepsTheAnchor)
{
    RichTextCustomize* text = RichTextCustomize::create("first", 200, nullptr, 16);
    ASSERT_NE(text, nullptr);
    text->setAnchorPoint(Vec2(0, 1));
    EXPECT_TRUE(text->setXmlText("second <b>part</b>", 150));
    ASSERT_EQ(texts(text).size(), 2u);
    EXPECT_EQ(texts(text)[0]->getText(), "second ");
    // The size of 16 given to create also applies to markup set later.
    EXPECT_FLOAT_EQ(texts(text)[1]->getFontSize(), 16);
    EXPECT_EQ(text->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(text->getMarkup(), "second <b>part</b>");
    EXPECT_FALSE(text->setXmlText("<b>broken", 150));
}

TEST_F(RichTextCustomizeTest, ASkinChangeRecoloursTheText)
{
    RichTextCustomize* text = RichTextCustomize::create("words", 200, nullptr, 14);
    ASSERT_NE(text, nullptr);
    SkinDataBase* skins = SkinDataBase::getInstance();
    const int before = skins->getCurSkin();
    // Switches between skins 0 and 1, so the current skin has to be one of these two.
    skins->setCurSkin(1 - before);
    SkinNode::applySkinToAll();
    EXPECT_EQ(texts(text)[0]->getColor(), skins->getCurSkinColor()[5]);
    // The skin database is shared, so the earlier skin is put back for later tests. The check
    // above is an EXPECT, which lets the test reach this line even when it fails.
    skins->setCurSkin(before);
}

}  // namespace
