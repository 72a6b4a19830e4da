/*
 * Checks labels that take their text from a language key, the frames that size themselves to such
 * texts, and the hooks that run on a language change. A change first runs the hooks of the living
 * language nodes, newest first, and then posts an event, so listeners see texts already
 * translated. Nodes may be destroyed before or during that walk. The last fixture works
 * differently: it draws a label into a real window and compares the pixels read back.
 */
#include "WidgetFixture.h"
#include "engine/renderer/RendererFixture.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangFrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/LanguageNode.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kChinese = 0;
constexpr int kEnglish = 1;

class LangLabelTest : public WidgetTest {
protected:
    void TearDown() override
    {
        // The language is global, so a test that switched it must not leave it to the next one.
        LanguageDataBase::setCurLanguage(kEnglish);
        WidgetTest::TearDown();
    }

    LangLabelTTF* addLabel(const std::string& key)
    {
        LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, 14);
        scene->addChild(label);
        return label;
    }
};

// Writes down the order of the hooks.
class Recorder : public LanguageNode {
public:
    // Being constructed is enough to take part in language changes. The log is held by reference
    // and must outlive the recorder, so tests declare it first.
    Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void onLanguageChanged() override { m_log.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST_F(LangLabelTest, ShowsTheKeysTextInTheSkinsTextColour)
{
    LangLabelTTF* label = addLabel("openFolder");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Open folder");
    EXPECT_EQ(label->getLangEntry()->getKey(), "openFolder");
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_TRUE(label->getColor() == SkinDataBase::getInstance()->getCurSkinColor()[5]);
    // A font file that does not exist: a system font of that name.
    LangLabelTTF* system = LangLabelTTF::create("ok", "NoSuchFace", 14);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getLabelType(), Label::LabelType::STRING_TEXTURE);
    EXPECT_EQ(system->getString(), "OK");
}

TEST_F(LangLabelTest, AMissingKeyShowsTheDefaultText)
{
    LangLabelTTF* label = addLabel("noSuchKeyAnywhere");
    EXPECT_EQ(label->getLangEntry()->getKey(), "default");
    EXPECT_EQ(label->getString(), LanguageDataBase::getText("default"));
    // With false the new key is stored but the text on screen stays; the same call with true then
    // refreshes it.
    label->setLangKey("cancel", false);
    EXPECT_EQ(label->getString(), LanguageDataBase::getText("default"));
    label->setLangKey("cancel", true);
    EXPECT_EQ(label->getString(), "Cancel");
}

TEST_F(LangLabelTest, ALanguageChangeRelabelsKeyedLabelsOnly)
{
    LangLabelTTF* keyed = addLabel("ok");
    LangLabelTTF* literal = addLabel("cancel");
    // Drops the key along with the text, which is why the change has nothing to translate here.
    literal->setPlainString("as typed");
    // A label destroyed before the change is not touched by it.
    LangLabelTTF* gone = addLabel("openFolder");
    gone->retain();
    gone->removeFromParent();
    clearFrame();
    // Shows that the test holds the last reference, so the release below really destroys the label
    // before the language changes.
    ASSERT_EQ(gone->getReferenceCount(), 1u);
    gone->release();
    changeLanguage(kChinese);
    EXPECT_EQ(keyed->getString(), "确定");
    EXPECT_EQ(literal->getString(), "as typed");
    EXPECT_EQ(literal->getLangEntry(), nullptr);
    changeLanguage(kEnglish);
    EXPECT_EQ(keyed->getString(), "OK");
}

TEST_F(LangLabelTest, TheChangeRunsHooksNewestFirstThenPostsTheEvent)
{
    std::vector<std::string> log;
    Recorder first("first", log);
    auto second = std::make_unique<Recorder>("second", log);
    Recorder third("third", log);
    LangLabelTTF* label = addLabel("ok");
    // The entry includes the label's text at that moment, proving that the label was translated
    // before the event was posted.
    auto* listener = director->getEventDispatcher()->addCustomEventListener(
        mainView, "setLanguage", [&](EventCustom*) { log.push_back("event " + label->getString()); });
    // Taken from the middle of the three, so the walk has to pass correctly from the third to the
    // first.
    second.reset();
    changeLanguage(kChinese);
    EXPECT_EQ(log, (std::vector<std::string>{"third", "first", "event 确定"}));
    // The listener refers to the local log and label, so it must not stay behind after the test.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(LangLabelTest, AHookMayDestroyAnOlderNode)
{
    std::vector<std::string> log;
    auto victim = std::make_unique<Recorder>("victim", log);
    struct Killer : LanguageNode {
        std::unique_ptr<Recorder>* target;
        void onLanguageChanged() override { target->reset(); }
    } killer;
    // The killer was made after the victim and so runs first. By the time the walk would reach the
    // victim it is destroyed, and its hook must not be called: the log stays empty.
    killer.target = &victim;
    LanguageNode::updateAllLanguageNodes();
    EXPECT_EQ(victim, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(LangLabelTest, TheUnderlineKeepsTheWidthOfTheTextItWasMadeFor)
{
    LangLabelTTF* label = addLabel("openFolder");
    const float width = label->getContentSize().width;
    auto* bar = static_cast<Sprite*>(label->setUnderline(true));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->getContentSize().equals(Size(width, 2)));
    EXPECT_TRUE(bar->getPosition().equals(Vec2(width / 2, 0)));
    EXPECT_TRUE(bar->getColor() == SkinDataBase::getInstance()->getCurSkinColor()[0]);
    // The text becomes much shorter, yet the bar keeps its old width, and switching it off hides
    // the same bar instead of making another.
    label->setPlainString("x");
    EXPECT_EQ(label->setUnderline(false), bar);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FLOAT_EQ(bar->getContentSize().width, width);
}

TEST_F(LangLabelTest, AFramedTextSizesItsFrameAndWrapsPastTheMaximumWidth)
{
    FrameLabel* frame = FrameLabel::create("whiteFrame.png", Size(50, 30));
    ASSERT_NE(frame, nullptr);
    scene->addChild(frame);
    frame->setText("Short", true);
    const Size line = frame->getLabel()->getContentSize();
    // The size given at creation is replaced by the text's size plus 10 and 8.
    EXPECT_TRUE(frame->getContentSize().equals(Size(line.width + 10, line.height + 8)));
    EXPECT_TRUE(frame->getLabel()->getPosition().equals(
        Vec2(float(int((line.width + 10) / 2)), float(int((line.height + 8) / 2)))));

    // The label may be at most 120 - 2 x 10 wide; the frame is 10 wider.
    frame->setMaxWidth(120);
    frame->setText("A much longer text that cannot stay on one line of a tooltip", true);
    const Size wrapped = frame->getLabel()->getContentSize();
    EXPECT_FLOAT_EQ(wrapped.width, 100);
    // More than one and a half lines high means that the text wrapped at least once.
    EXPECT_GT(wrapped.height, line.height * 1.5f);
    EXPECT_TRUE(frame->getContentSize().equals(Size(110, wrapped.height + 8)));

    // Wider margins narrow the text again: 110 - 20.
    frame->setMargins(20, 20);
    const Size narrower = frame->getLabel()->getContentSize();
    EXPECT_FLOAT_EQ(narrower.width, 90);
    // The margins count in full for both directions: 90 + 20 = 110 wide, and the text's height
    // plus 20. No new setText is needed.
    EXPECT_TRUE(frame->getContentSize().equals(Size(110, narrower.height + 20)));
    EXPECT_EQ(FrameLabel::create("noSuchFrame.png", Size(10, 10)), nullptr);
}

TEST_F(LangLabelTest, ALanguageFrameFollowsItsKey)
{
    LangFrameLabel* frame = LangFrameLabel::create("ok", "whiteFrame.png", Size(80, 30), 14);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLangLabel()->getString(), "OK");
    frame->setLangKey("openFolder", true);
    const Size text = frame->getLabel()->getContentSize();
    // This frame adds 8 and 6 around its text, less than the 10 and 8 of the plain frame above.
    EXPECT_TRUE(frame->getContentSize().equals(Size(text.width + 8, text.height + 6)));
    EXPECT_TRUE(frame->getLabel()->getPosition().equals(
        Vec2(float(int((text.width + 8) / 2)), float(int((text.height + 6) / 2)))));
}

// Labels drawn into a real window of 64 x 64 pixels, cleared to black, and
// read back.
class LabelPixelsTest : public RendererTest {
protected:
    // The pixels that a label of the text in the packed main face lights,
    // drawn at (2, 2).
    std::vector<bool> inkOf(const std::string& text)
    {
        renderer->clear();
        Label* label = Label::createWithTTF(text, Quorvan::MainFontFile, 40);
        EXPECT_NE(label, nullptr);
        std::vector<bool> ink(64 * 64);
        if (label == nullptr)
            return ink;
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(2, 2);
        // The label is in no scene, so it is given the view by hand and visited directly with an
        // identity transform.
        label->setGLView(view);
        label->visit(renderer.get(), Mat4::IDENTITY, 0);
        renderer->render();
        // Waits until drawing is complete before the pixels are read.
        glFinish();
        std::vector<unsigned char> pixels(ink.size() * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Four bytes make a pixel, and the red one decides: above 128 counts as lit against the
        // black background. Pixel (x, y) is entry y * 64 + x.
        for (size_t i = 0; i < ink.size(); ++i)
            ink[i] = pixels[i * 4] > 128;
        return ink;
    }

    void TearDown() override
    {
        // Lets go of the labels made by inkOf while the renderer still exists.
        clearFrame();
        RendererTest::TearDown();
    }
};

// Chinese texts draw their own glyphs from the packed main face, not the
// empty box of a character the face lacks.
TEST_F(LabelPixelsTest, AChineseLabelDrawsItsGlyphsWithThePackedFace)
{
    ASSERT_TRUE(registerMainFont());
    const std::vector<bool> first = inkOf("确");
    const std::vector<bool> second = inkOf("定");
    // A private-use character, which no face of the pack carries.
    const std::vector<bool> missing = inkOf("\xEE\x80\x80");
    const auto count = [](const std::vector<bool>& ink) { return std::count(ink.begin(), ink.end(), true); };
    // More than 60 of the 4096 pixels rules out a blank drawing. The comparisons below rule out
    // one shared shape for both characters and the box drawn for a missing one.
    EXPECT_GT(count(first), 60);
    EXPECT_GT(count(second), 60);
    EXPECT_NE(first, second);
    EXPECT_NE(first, missing);
    EXPECT_NE(second, missing);
}

}  // namespace
