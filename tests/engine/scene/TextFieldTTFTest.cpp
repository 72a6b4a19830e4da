/*
 * Checks a text field's editing, cursor, masking and link to the input method. Text arrives
 * through insertText or appendString, the delegate is asked first, and the tests then compare what
 * the field holds (getString) with what it displays (shown), which may be the placeholder, masks
 * or text with a cursor in it. TextFieldTest keeps the current field in a member so that TearDown
 * can detach it, because attachment is shared state that passes from one field to the next. A
 * delegate living on a test's stack has to be taken off the field before the test ends.
 */
#include "engine/scene/LabelFixture.h"

#include "engine/core/IMEDispatcher.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextFieldDelegate.h"
#include "engine/scene/TextFieldTTF.h"

using engine::Color4B;
using engine::TextFieldTTF;
using Key = engine::EventKeyboard::KeyCode;

namespace {

const Color4B kPlaceholderGrey(127, 127, 127, 255);
const Color4B kWhite(255, 255, 255, 255);

// What the field shows, as against what it holds.
std::string shown(TextFieldTTF* field) { return field->Label::getString(); }

// Answers as told and notes what it was asked.
class RecordingDelegate : public engine::TextFieldDelegate {
public:
    // In these callbacks true means that the field shall not carry out the step, which is why the
    // flags are named for refusing.
    bool onTextFieldAttachWithIME(TextFieldTTF*) override { return refuseAttach; }
    bool onTextFieldDetachWithIME(TextFieldTTF*) override { return refuseDetach; }
    bool onTextFieldInsertText(TextFieldTTF*, const char* text, size_t length) override
    {
        // Noted before the answer is worked out: the next line looks at the entry just added, and
        // refused text is recorded too.
        inserted.emplace_back(text, length);
        return refuseInsert || (takeLineFeed && inserted.back() == "\n");
    }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const char* text, size_t length) override
    {
        deleted.emplace_back(text, length);
        return refuseDelete;
    }

    // With all flags false the delegate lets every step through and only records.
    bool refuseAttach = false;
    bool refuseDetach = false;
    bool refuseInsert = false;
    bool refuseDelete = false;
    bool takeLineFeed = false;
    std::vector<std::string> inserted;
    std::vector<std::string> deleted;
};

class TextFieldTest : public LabelTest {
protected:
    void TearDown() override
    {
        // A field left attached must not stay the receiver.
        if (field)
            field->detachWithIME();
        LabelTest::TearDown();
    }

    TextFieldTTF* makeField(bool cursor = false)
    {
        // The tests rely on the block font's letters being 10 wide at this size, for example in
        // widths and click positions.
        field = TextFieldTTF::create("name", kBlockFont, 10);
        if (cursor)
            field->setCursorEnabled(true);
        return field;
    }

    // Attached, with the cursor, holding the text; the cursor at its end.
    TextFieldTTF* editing(const std::string& text)
    {
        makeField(true);
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void.
        EXPECT_TRUE(field->attachWithIME());
        field->insertText(text.data(), text.size());
        return field;
    }

    // Holds only the latest field. TearDown does not know of an earlier one or of one kept in a
    // local variable.
    TextFieldTTF* field = nullptr;
};

TEST_F(TextFieldTest, ThePlaceholderShowsInItsColourWhileTheFieldIsEmpty)
{
    makeField();
    EXPECT_EQ(shown(field), "name");
    EXPECT_EQ(field->getTextColor(), kPlaceholderGrey);
    EXPECT_EQ(field->getString(), "");

    field->appendString("x");
    EXPECT_EQ(shown(field), "x");
    EXPECT_EQ(field->getTextColor(), kWhite);

    // Removing the last character brings back both the placeholder's text and its colour.
    field->deleteBackward();
    EXPECT_EQ(shown(field), "name");
    EXPECT_EQ(field->getTextColor(), kPlaceholderGrey);

    field->setPlaceHolder("other");
    field->setColorSpaceHolder(engine::Color3B(1, 2, 3));
    EXPECT_EQ(shown(field), "other");
    // The colour is given without alpha and comes out fully opaque.
    EXPECT_EQ(field->getTextColor(), Color4B(1, 2, 3, 255));
}

TEST_F(TextFieldTest, BackspaceRemovesAWholeCharacter)
{
    // "a€" and "a中": the last character is three bytes.
    for (const char* text : {"a\xe2\x82\xac", "a\xe4\xb8\xad"}) {
        // A fresh field for each text, so that nothing is left over from the pass before.
        makeField();
        field->appendString(text);
        // Counts characters, not bytes: the text has four bytes.
        EXPECT_EQ(field->getCharCount(), 2);
        field->deleteBackward();
        EXPECT_EQ(field->getString(), "a");
        EXPECT_EQ(field->getCharCount(), 1);
    }
}

TEST_F(TextFieldTest, SecureModeShowsOneMaskPerCharacter)
{
    makeField();
    field->appendString("ab\xe4\xb8\xad");
    field->setSecureTextEntry(true);
    // Three bullets of three bytes each, for three characters that take five bytes. The mask
    // affects only the display, so getString still gives the real text.
    EXPECT_EQ(shown(field), "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2");
    EXPECT_EQ(field->getString(), "ab\xe4\xb8\xad");
    field->setPasswordTextStyle("*");
    EXPECT_EQ(shown(field), "***");
    field->setPasswordTextStyle("");
    EXPECT_EQ(shown(field), "***");
    field->setSecureTextEntry(false);
    EXPECT_EQ(shown(field), "ab\xe4\xb8\xad");
}

TEST_F(TextFieldTest, ALineFeedEndsTheInputAndDetaches)
{
    makeField();
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(mainView->imeOpen);
    // The text before the line feed goes in, and the rest, \"cd\", is dropped as the field
    // detaches.
    field->insertText("ab\ncd", 5);
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_FALSE(field->isAttachWithIME());
    EXPECT_FALSE(mainView->imeOpen);

    // A delegate may take the line feed: the field stays attached.
    RecordingDelegate delegate;
    delegate.takeLineFeed = true;
    field->setDelegate(&delegate);
    ASSERT_TRUE(field->attachWithIME());
    field->insertText("e\n", 2);
    EXPECT_EQ(field->getString(), "abe");
    EXPECT_TRUE(field->isAttachWithIME());
    // The text and the line feed are offered in two separate calls, so a delegate can take the one
    // and let the other pass.
    EXPECT_EQ(delegate.inserted, (std::vector<std::string>{"e", "\n"}));
    // The delegate is a local variable and the field is still attached. Without this, the detach
    // in TearDown would ask an object that is already gone.
    field->setDelegate(nullptr);
}

TEST_F(TextFieldTest, TheDelegateMayRefuseEachStep)
{
    makeField();
    RecordingDelegate delegate;
    field->setDelegate(&delegate);
    delegate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    // The delegate is asked before the keyboard opens.
    EXPECT_FALSE(mainView->imeOpen);

    delegate.refuseInsert = true;
    field->appendString("ab");
    EXPECT_EQ(field->getString(), "");
    delegate.refuseInsert = false;
    field->appendString("a\xe2\x82\xac");
    delegate.refuseDelete = true;
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "a\xe2\x82\xac");
    // The delegate sees the whole character that would go, all three bytes, even though it then
    // refuses.
    EXPECT_EQ(delegate.deleted, (std::vector<std::string>{"\xe2\x82\xac"}));

    delegate.refuseAttach = false;
    ASSERT_TRUE(field->attachWithIME());
    delegate.refuseDetach = true;
    EXPECT_FALSE(field->detachWithIME());
    EXPECT_TRUE(field->isAttachWithIME());
    // Refusing has to stop and the delegate has to be removed, or TearDown could not detach the
    // field.
    delegate.refuseDetach = false;
    field->setDelegate(nullptr);
}

TEST_F(TextFieldTest, TypedTextThatIsNotUTF8IsDropped)
{
    makeField(true);
    field->appendString("ab");
    LogCapture log;
    // The first two of a character's three bytes, an incomplete sequence. The input is dropped as
    // a whole, and the text and the count stay as they were.
    field->insertText("\xe4\xb8", 2);
    EXPECT_NE(log.text().find("not UTF-8"), std::string::npos);
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(field->getCharCount(), 2);
}

TEST_F(TextFieldTest, TheCursorStandsInTheTextWithoutMovingIt)
{
    editing("ab");
    EXPECT_EQ(field->getCursorPosition(), 2);
    // The cursor is part of the displayed string, as \\b and a bar, at the cursor's position. The
    // held text does not contain it.
    EXPECT_EQ(shown(field), "ab\b|");
    field->controlKey(Key::KEY_LEFT_ARROW);
    EXPECT_EQ(shown(field), "a\b|b");
    // The cursor takes no room: b stays where it was.
    EXPECT_FLOAT_EQ(field->getContentSize().width, 20);

    // The cursor moves on by one character, from 1 to 2, not by the three bytes inserted.
    field->insertText("\xe4\xb8\xad", 3);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape \\xad.
    EXPECT_EQ(field->getString(), "a\xe4\xb8\xad" "b");
    EXPECT_EQ(field->getCursorPosition(), 2);
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(field->getCursorPosition(), 1);
}

TEST_F(TextFieldTest, EditingKeysMoveTheCursorWithinTheText)
{
    editing("abc");
    // A key with the cursor position and text expected after it. The steps build on one another,
    // so changing one shifts the expectations of those that follow.
    struct Step {
        Key key;
        int cursor;
        std::string text;
    };
    const Step steps[] = {
        {Key::KEY_RIGHT_ARROW, 3, "abc"},  // at the end already
        {Key::KEY_HOME, 0, "abc"},
        {Key::KEY_LEFT_ARROW, 0, "abc"},  // at 0 already
        {Key::KEY_DELETE, 0, "bc"},
        {Key::KEY_RIGHT_ARROW, 1, "bc"},
        {Key::KEY_END, 2, "bc"},
        {Key::KEY_DELETE, 2, "bc"},  // nothing behind the cursor
        {Key::KEY_F1, 2, "bc"},
    };
    for (const Step& step : steps) {
        field->controlKey(step.key);
        EXPECT_EQ(field->getCursorPosition(), step.cursor) << int(step.key);
        EXPECT_EQ(field->getString(), step.text) << int(step.key);
    }
    field->controlKey(Key::KEY_ESCAPE);
    EXPECT_FALSE(field->isAttachWithIME());
}

TEST_F(TextFieldTest, BackspaceAtTheStartChangesNothingUnlessItIsTheOnlyCharacter)
{
    editing("abc");
    field->controlKey(Key::KEY_HOME);
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "abc");

    // This makes a second field, and attaching it detaches the one before.
    editing("a");
    field->controlKey(Key::KEY_HOME);
    // The cursor is at 0 as above, but with a single character left, backspace clears the field
    // all the same.
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getCharCount(), 0);
}

TEST_F(TextFieldTest, AnEmptyAttachedFieldShowsOnlyTheCursor)
{
    makeField(true);
    ASSERT_TRUE(field->attachWithIME());
    // Once attached, the placeholder gives way to the cursor even though the field holds no text.
    EXPECT_EQ(shown(field), "\b|");
    // Nothing to blink over yet.
    field->update(1);
    EXPECT_EQ(field->getChildrenCount(), 0u);
    field->detachWithIME();
    EXPECT_EQ(shown(field), "name");
}

TEST_F(TextFieldTest, TheCursorShowsAfterAMoveAndThenBlinks)
{
    editing("ab");
    field->update(0);
    // The display is \"ab\\b|\", so the bar is the letter at index 3.
    engine::Sprite* cursor = field->getLetter(3);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->getOpacity(), 255);
    EXPECT_EQ(cursor->getColor(), engine::Color3B(250, 180, 42));
    // Shown for 0.7 s after the move, then hidden for 0.35 s, shown for 0.35 s.
    const std::pair<float, int> frames[] = {{0.6f, 255}, {0.2f, 0}, {0.2f, 0}, {0.1f, 255}, {0.3f, 255}, {0.1f, 0}};
    for (const auto& [delta, opacity] : frames) {
        // The frames fall at 0.6, 0.8, 1.0, 1.1, 1.4 and 1.5 s after the move. At 1.1 s the cursor
        // is back only 0.3 s after the frame that hid it, so time left over from one phase has to
        // count towards the next.
        field->update(delta);
        EXPECT_EQ(field->getLetter(3)->getOpacity(), opacity) << delta;
    }
}

TEST_F(TextFieldTest, TheCursorCanOnlyBeEnabledOnATrueTypeField)
{
    field = TextFieldTTF::create("name", "DejaVu Sans", 12);
    // This label draws its string as one texture, and the request for a cursor is ignored without
    // failing.
    EXPECT_EQ(field->getLabelType(), engine::Label::LabelType::STRING_TEXTURE);
    field->setCursorEnabled(true);
    EXPECT_FALSE(field->isCursorEnabled());
    makeField(true);
    EXPECT_TRUE(field->isCursorEnabled());
}

TEST_F(TextFieldTest, AttachingAnotherFieldDetachesTheFirst)
{
    TextFieldTTF* first = makeField();
    TextFieldTTF* second = TextFieldTTF::create("other", kBlockFont, 10);
    ASSERT_TRUE(first->attachWithIME());
    ASSERT_TRUE(second->attachWithIME());
    EXPECT_FALSE(first->isAttachWithIME());
    engine::IMEDispatcher::sharedDispatcher()->dispatchInsertText("x", 1);
    EXPECT_EQ(second->getString(), "x");
    EXPECT_EQ(first->getString(), "");
    // Only the first field is stored in the member, so the second has to be detached here.
    second->detachWithIME();
}

TEST_F(TextFieldTest, AClickPutsTheCursorBeforeTheLetterUnderIt)
{
    editing("abc");
    // Three letters take 30 of the 50, which leaves room on the field to click past them. Placed
    // at (10, 10), the field covers 10 to 60 across and 10 to 20 up.
    field->setDimensions(50, 10);
    field->setAnchorPoint(engine::Vec2::ZERO);
    field->setPosition(10, 10);
    engine::Camera* camera = engine::Camera::createDefaultCamera(mainView);
    // The window is 64 x 64: b's block lies about 20 to 30 across.
    field->setCursorFromPoint(engine::Vec2(25, 15), camera);
    // Position 1 is between a and b, before the letter that was hit.
    EXPECT_EQ(field->getCursorPosition(), 1);
    EXPECT_EQ(shown(field), "a\b|bc");
    // On the field but past the letters: the end.
    field->setCursorFromPoint(engine::Vec2(52, 15), camera);
    EXPECT_EQ(field->getCursorPosition(), 3);
    // Off the field: no change.
    field->controlKey(Key::KEY_HOME);
    field->setCursorFromPoint(engine::Vec2(62, 40), camera);
    EXPECT_EQ(field->getCursorPosition(), 0);
    EXPECT_TRUE(field->isAttachWithIME());
}

// A font that fails later leaves the field without letters while it still
// holds its text: a click finds no letter and puts the cursor at the end.
TEST_F(TextFieldTest, AClickAfterTheFontFailedFindsNoLetter)
{
    editing("abc");
    field->setDimensions(50, 10);
    field->setAnchorPoint(engine::Vec2::ZERO);
    field->setPosition(10, 10);
    // Starts the cursor at 0, so that finding it at 3 later shows that the click moved it.
    field->controlKey(Key::KEY_HOME);
    engine::TTFConfig missing = field->getTTFConfig();
    missing.fontFilePath = "mem/missing.ttf";
    EXPECT_FALSE(field->setTTFConfig(missing));
    field->setDimensions(50, 10);
    engine::Camera* camera = engine::Camera::createDefaultCamera(mainView);
    // The point that hits b in the test above.
    field->setCursorFromPoint(engine::Vec2(25, 15), camera);
    EXPECT_EQ(field->getCursorPosition(), 3);
    EXPECT_EQ(field->getString(), "abc");
}

}  // namespace
