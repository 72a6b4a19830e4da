/*
 * Drives a cursor text field through the input method dispatcher, keyboard events, the mouse and
 * simulated time, and checks its text, caret, selection and reports. Typed text goes to the field
 * that is being edited, so a test starts the editing by openIME or a press before it types.
 * Characters are what the text holds and letters are what is laid out: the caret takes two letters
 * of its own, so the letter numbers of a selection depend on where the caret stands. Focus and
 * clipboard are static to the field class and are shared by its fields.
 */
#include "WidgetFixture.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/DataBase/CExtendFile.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CursorTextFieldNode.h"
#include "Classes/UIModule/GeneralModule/CursorTextFields.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/FileUtils.h"
#include "engine/core/IMEDispatcher.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/Sprite.h"
#include "support/QuietWidgetWorld.h"

#include <string>
#include <vector>

using namespace engine;
using Key = EventKeyboard::KeyCode;

namespace {

using Log = std::vector<std::string>;

// Keeps the switches in the order they came, so that a test can compare the whole log and notice a
// call too many as well as one missing.
class FakeWorld : public QuietWidgetWorld {
public:
    void setKeysEnabled(bool enabled) override { log.push_back(enabled ? "keys on" : "keys off"); }
    void setSceneInputEnabled(bool enabled) override { log.push_back(enabled ? "scene on" : "scene off"); }
    Log log;
};

class CursorTextFieldTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Starting to edit switches the scene's keys through this world, so it is set before a
        // test can open a field.
        WidgetNeighbours::setWorld(&world);
        // The fields' TrueType font, as start-up registers it.
        ASSERT_TRUE(registerMainFont());
    }
    void TearDown() override
    {
        // Ending the editing calls the world to give the keys back, so this comes while the world
        // is still set. The world is a member of the fixture, and the pointer to it has to be
        // cleared before the fixture goes.
        CCCursorTextField::closeAllIME();
        WidgetNeighbours::setWorld(nullptr);
        WidgetTest::TearDown();
    }

    // A 300 x 30 field with its lower-left corner at (100, 100), touch on.
    CCCursorTextField* addField(float width = 300)
    {
        CCCursorTextField* field = CCCursorTextField::create("", Quorvan::MainFontFile, 14, Size(width, 30));
        EXPECT_NE(field, nullptr);
        field->setAnchorPoint(Vec2::ZERO);
        field->setPosition(100, 100);
        scene->addChild(field, 1);
        field->setTouchEnabled(true);
        return field;
    }

    // Records every event the field sends, by code.
    void record(CCCursorTextField* field)
    {
        // As the tests below show, 7 and 8 are the start and end of editing, 3 is Tab, 1 is Return
        // in a field of one line and 0 a line feed in a field of several. An edit reports 2 and
        // then 4.
        for (int code : {0, 1, 2, 3, 4, 7, 8})
            field->setKeyCallback(code, [this, code](CCCursorTextField*) { events.push_back(code); });
    }

    static void type(const std::string& text)
    {
        // The text goes in as one piece, the way a paste or an input method delivers it; the
        // filters have to cope with that as well as with single keys.
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    }
    // Each character (byte) as its own key.
    static void typeKeys(const std::string& keys)
    {
        // Splitting by bytes suits ASCII alone. A character of several bytes would arrive in
        // pieces, so such text goes through type.
        for (char key : keys)
            type(std::string(1, key));
    }

    void key(Key code, bool pressed)
    {
        EventKeyboard event(code, pressed);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }
    void ctrl(Key code)
    {
        // Control is held down around the key and let go after it, so that the field sees the
        // modifier when the key arrives and no later key is taken for a shortcut.
        key(Key::KEY_LEFT_CTRL, true);
        key(code, true);
        key(code, false);
        key(Key::KEY_LEFT_CTRL, false);
    }

    // The window point at the centre of the field's letter.
    static Vec2 letterPoint(CCCursorTextField* field, int letter)
    {
        // Letter numbers change when the caret moves, so a point is asked for after the last move
        // of the caret. A letter without a sprite fails the test and gives the zero point.
        Sprite* sprite = field->getLetter(letter);
        EXPECT_NE(sprite, nullptr);
        return sprite ? field->convertToWorldSpace(sprite->getPosition()) : Vec2::ZERO;
    }

    FakeWorld world;
    std::vector<int> events;
};

TEST_F(CursorTextFieldTest, ANewFieldTakesAnyTwelveCharactersOnOneLine)
{
    CCCursorTextField* field = addField();
    EXPECT_EQ(field->getInputMode(), Any);
    EXPECT_EQ(field->maxLength, 12);
    EXPECT_EQ(field->getMaxLines(), 1);
    record(field);
    field->openIME();
    // Opening has already reported the start of the editing; clearing leaves just what typing
    // reports.
    events.clear();
    typeKeys("abcdefghijkl");
    EXPECT_EQ(field->getString(), "abcdefghijkl");
    events.clear();
    // The thirteenth character is over the length and is dropped without any report, unlike one
    // that the input mode refuses.
    type("m");
    EXPECT_EQ(field->getString(), "abcdefghijkl");
    EXPECT_TRUE(events.empty());
}

// Each string in keys is sent as one piece, so "10" and "1", "0" are different cases: the filter
// must judge the zero by the digit before it in the same piece as well as by the text already
// there.
struct FilterCase {
    const char* name;
    int mode;
    int decimals;
    std::vector<std::string> keys;
    std::string expected;
};

// Integer refuses a zero at the front and drops a letter without losing the rest of its piece, so
// 12a3 gives 123. Decimal takes one dot and refuses a second zero after a lone zero, but 05 and
// 0.0 pass. Price cuts after its decimals, 1.2345 to 1.23; with none it refuses the dot, so the
// keys 5, dot, 0 give 50. Digits keeps a leading zero.
TEST_F(CursorTextFieldTest, EachInputModeFiltersWhatIsTyped)
{
    const std::vector<FilterCase> cases = {
        {"decimal zero then zero", Decimal, 0, {"0", "0"}, "0"},
        {"decimal zero then five", Decimal, 0, {"0", "5"}, "05"},
        {"decimal one dot only", Decimal, 0, {"1", ".", "5", "."}, "1.5"},
        {"decimal dot first", Decimal, 0, {"."}, "."},
        {"decimal zero dot zero", Decimal, 0, {"0", ".", "0"}, "0.0"},
        {"decimal letters", Decimal, 0, {"a", "7"}, "7"},
        {"integer leading zero", Integer, 0, {"0"}, ""},
        {"integer ten as one piece", Integer, 0, {"10"}, "10"},
        {"integer ten by keys", Integer, 0, {"1", "0"}, "10"},
        {"integer skips a letter", Integer, 0, {"12a3"}, "123"},
        {"price two decimals", Price, 2, {"1", ".", "2", "3", "4", "5"}, "1.23"},
        {"price pasted", Price, 2, {"1.2345"}, "1.23"},
        {"price without decimals", Price, 0, {"5", ".", "0"}, "50"},
        {"price without decimals, leading zero", Price, 0, {"0"}, ""},
        {"digits", Digits, 0, {"a", "0", "7", "-"}, "07"},
        {"any", Any, 0, {"a", "中", " "}, "a中 "},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCCursorTextField* field = addField();
        field->setInputMode(c.mode);
        field->setDecimals(c.decimals);
        field->openIME();
        for (const std::string& keys : c.keys)
            type(keys);
        EXPECT_EQ(field->getString(), c.expected);
        // The editing is ended before the field leaves, so the next case opens its own field with
        // nothing else focused.
        field->closeIME();
        field->removeFromParent();
    }
}

// The text stays empty, yet the pair 2 and 4 is sent as for a real edit, so a listener must not
// take the report as proof that the text is different.
TEST_F(CursorTextFieldTest, ARefusedCharacterStillReportsAChange)
{
    CCCursorTextField* field = addField();
    field->setInputMode(Integer);
    record(field);
    field->openIME();
    events.clear();
    type("0");
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(events, (std::vector<int>{2, 4}));
}

TEST_F(CursorTextFieldTest, CharactersAreCountedByTheirRealLength)
{
    CCCursorTextField* field = addField();
    field->maxLength = 4;
    field->openIME();
    // Two, three and four bytes, then one: four characters.
    type("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z");
    EXPECT_EQ(field->getString(), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z");
    EXPECT_EQ(field->getCharCount(), 4);
    type("y");
    EXPECT_EQ(field->getCharCount(), 4);
    // Sixteen bytes in four characters are accepted, while the five characters after them are
    // refused as a whole and leave the count at 4.
    field->setText("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(field->getCharCount(), 4);
    field->setText("abcde");
    EXPECT_EQ(field->getCharCount(), 4);
}

// A text that is too long is refused entirely, not cut. replaceText counts the new text on top of
// the present one: with abc in the field, 3 + 3 = 6 is over the maximum of 5, while 3 + 2 = 5
// passes and leaves xy. Neither call reports anything.
TEST_F(CursorTextFieldTest, SetAndReplaceRefuseTextsBeyondTheMaximum)
{
    CCCursorTextField* field = addField();
    field->maxLength = 5;
    record(field);
    field->setText("abcdef");
    EXPECT_EQ(field->getString(), "");
    field->setText("abc");
    EXPECT_EQ(field->getString(), "abc");
    field->replaceText("xyz");
    EXPECT_EQ(field->getString(), "abc");
    field->replaceText("xy");
    EXPECT_EQ(field->getString(), "xy");
    EXPECT_TRUE(events.empty());
}

TEST_F(CursorTextFieldTest, TabAndReturnInsertNothing)
{
    CCCursorTextField* field = addField();
    field->openIME();
    type("ab");
    type("\t");
    EXPECT_EQ(field->getString(), "ab");
    // Without a callback for it, Return fails the one-line check.
    type("\n");
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_TRUE(field->isAttachWithIME());

    record(field);
    events.clear();
    type("\t");
    type("\n");
    // Each key reports its own code and nothing else; without 2 and 4 a listener sees no edit.
    EXPECT_EQ(events, (std::vector<int>{3, 1}));
    EXPECT_EQ(field->getString(), "ab");
}

// The line feed is dropped although three lines are allowed, because setNewlineRefused is on. The
// a in the same piece is kept. With a callback the line feed is reported as 0 and then as an edit,
// still without entering the text, and the editing goes on.
TEST_F(CursorTextFieldTest, AFieldOfSeveralLinesRefusesOrPassesTheLineFeedToItsCallback)
{
    CCCursorTextField* field = addField();
    field->setMaxLines(3);
    field->setNewlineRefused(true);
    field->openIME();
    type("a\n");
    EXPECT_EQ(field->getString(), "a");
    EXPECT_TRUE(field->isAttachWithIME());

    for (int code : {0, 2, 4})
        field->setKeyCallback(code, [this, code](CCCursorTextField*) { events.push_back(code); });
    type("\n");
    EXPECT_EQ(events, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(field->getString(), "a");
    EXPECT_TRUE(field->isAttachWithIME());
}

TEST_F(CursorTextFieldTest, TextWiderThanTheFieldIsRefused)
{
    CCCursorTextField* field = addField(60);
    field->openIME();
    typeKeys("WWWWWWWWWWWW");
    const std::string kept = field->getString();
    EXPECT_GT(kept.size(), 0u);
    // Fewer than the twelve that the length would allow, so it is the width of 60 that stopped the
    // typing.
    EXPECT_LT(kept.size(), 12u);
    EXPECT_EQ(field->computeNextStringLines(""), 1);
    // One more W would need a second line, which a field of one line does not have. That is the
    // ground on which the character is refused.
    EXPECT_EQ(field->computeNextStringLines("W"), 2);
}

// Backspace in an empty field is silent; after ab it takes one character and reports one pair of
// events.
TEST_F(CursorTextFieldTest, DeletingReportsAChangeOnlyWhenThereWasText)
{
    CCCursorTextField* field = addField();
    record(field);
    field->openIME();
    events.clear();
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_TRUE(events.empty());
    type("ab");
    events.clear();
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_EQ(field->getString(), "a");
    EXPECT_EQ(events, (std::vector<int>{2, 4}));
}

// "a中😀b" with the caret after "a": a, the caret's two letters, 中, the
// two halves of 😀, b.
const std::string kMixed = "a\xE4\xB8\xAD\xF0\x9F\x98\x80" "b";

TEST_F(CursorTextFieldTest, LettersAndCharactersMapAcrossTheCaretAndWideCharacters)
{
    CCCursorTextField* field = addField();
    field->openIME();
    type(kMixed);
    field->setCursorPosition(1);
    field->hideSelection();
    field->setString(field->getString());
    field->setCursorPosition(1);
    ASSERT_EQ(field->getCursorPosition(), 1);

    // The caret holds letters 1 and 2, so character 1 is letter 3. The wide character 2 takes
    // letters 4 and 5, which puts b at 6 and the end of the text at 7.
    const std::vector<int> letterOf = {0, 3, 4, 6, 7};
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(field->letterOfCharacter(i), letterOf[size_t(i)]) << "character " << i;
    // The other way round, both letters of the caret belong to the character after it, and both
    // halves of the wide character give 2.
    const std::vector<int> characterOf = {0, 1, 1, 1, 2, 2, 3, 4};
    for (int letter = 0; letter <= 7; ++letter)
        EXPECT_EQ(field->characterOfLetter(letter), characterOf[size_t(letter)]) << "letter " << letter;

    struct Selection {
        int from;
        int to;
        std::string text;
    };
    // A selection runs from its first letter up to, but not including, its last. The caret's
    // letters add no text, so 0 to 3 is just a, and the ends may come in either order, as in 6 to
    // 3.
    const std::vector<Selection> selections = {
        {3, 7, "\xE4\xB8\xAD\xF0\x9F\x98\x80" "b"},
        {0, 3, "a"},
        {4, 6, "\xF0\x9F\x98\x80"},
        {6, 3, "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {0, 7, kMixed},
    };
    for (const Selection& s : selections) {
        SCOPED_TRACE(s.text);
        field->selectLetters(s.from, s.to);
        EXPECT_EQ(field->getSelectedText(), s.text);
    }
}

TEST_F(CursorTextFieldTest, TypingOverASelectionReplacesExactlyTheSelectedCharacters)
{
    CCCursorTextField* field = addField();
    record(field);
    field->openIME();
    type(kMixed);
    field->setCursorPosition(1);
    field->selectLetters(3, 6);
    events.clear();
    type("x");
    EXPECT_EQ(field->getString(), "axb");
    EXPECT_FALSE(field->isSelectionActive());
    EXPECT_EQ(field->getCursorPosition(), 2);
    // Two pairs: one for the removal of the selected text and one for the x put in its place.
    EXPECT_EQ(events, (std::vector<int>{2, 4, 2, 4}));
}

TEST_F(CursorTextFieldTest, CopyAndPasteRoundTripThroughTheDesktopClipboard)
{
    CCCursorTextField* field = addField();
    field->openIME();
    type(kMixed);
    field->setCursorPosition(0);
    // With the caret at 0 its letters are 0 and 1, so the text begins at letter 2.
    field->selectLetters(2, field->getStringLength());
    ASSERT_EQ(field->getSelectedText(), kMixed);
    ctrl(Key::KEY_C);
    EXPECT_EQ(CCCursorTextField::getClipboardText(), kMixed);

    field->hideSelection();
    field->setText("");
    ctrl(Key::KEY_V);
    EXPECT_EQ(field->getString(), kMixed);
}

// Without a selection the shortcut must not touch the clipboard; the text put there beforehand
// tells an untouched clipboard from an emptied one. With letters 2 to 5 selected, which are hel
// behind the caret's two, it moves them to the clipboard and reports a single edit.
TEST_F(CursorTextFieldTest, CutTakesTheSelectionAndNothingWithoutOne)
{
    CCCursorTextField* field = addField();
    record(field);
    field->openIME();
    type("hello");
    ASSERT_TRUE(CCCursorTextField::setClipboardText("before"));
    events.clear();
    ctrl(Key::KEY_X);
    EXPECT_EQ(field->getString(), "hello");
    EXPECT_EQ(CCCursorTextField::getClipboardText(), "before");
    EXPECT_TRUE(events.empty());

    field->setCursorPosition(0);
    field->selectLetters(2, 5);
    ctrl(Key::KEY_X);
    EXPECT_EQ(CCCursorTextField::getClipboardText(), "hel");
    EXPECT_EQ(field->getString(), "lo");
    EXPECT_EQ(events, (std::vector<int>{2, 4}));
}

// Ctrl+A takes the whole text wherever the caret is: Backspace then
// empties the field, and a typed key replaces all of it.
TEST_F(CursorTextFieldTest, SelectAllLetsTheNextKeyReplaceTheWholeText)
{
    CCCursorTextField* field = addField();
    field->openIME();
    type(kMixed);
    // The caret stands in the middle, so a selection that ran only from the caret to one end would
    // miss part of the text.
    field->setCursorPosition(2);
    ctrl(Key::KEY_A);
    EXPECT_EQ(field->getSelectedText(), kMixed);
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "");

    type("2385.6");
    ctrl(Key::KEY_A);
    type("7");
    EXPECT_EQ(field->getString(), "7");
}

TEST_F(CursorTextFieldTest, AMaskedFieldShowsMasksAndKeepsItsTextOffTheClipboard)
{
    CCCursorTextField* field = addField();
    field->setPasswordMode(true);
    field->openIME();
    type("p\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(field->getString(), "p\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // Three masks and the caret's two letters.
    EXPECT_EQ(field->getStringLength(), 5);

    ASSERT_TRUE(CCCursorTextField::setClipboardText("before"));
    field->setCursorPosition(0);
    field->selectLetters(2, 5);
    // The field still hands out its real text here. It is the copy and cut shortcuts that hold it
    // back, and cut leaves the text in place too.
    EXPECT_EQ(field->getSelectedText(), "p\xE4\xB8\xAD\xF0\x9F\x98\x80");
    ctrl(Key::KEY_C);
    ctrl(Key::KEY_X);
    EXPECT_EQ(CCCursorTextField::getClipboardText(), "before");
    EXPECT_EQ(field->getString(), "p\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // Pasting into it still works.
    field->hideSelection();
    ctrl(Key::KEY_V);
    // The 3 characters already there and the 6 of the clipboard's text, which stays within the
    // maximum of 12.
    EXPECT_EQ(field->getCharCount(), 9);
}

TEST_F(CursorTextFieldTest, ShortcutsReachOnlyTheFieldThatIsEditing)
{
    CCCursorTextField* first = addField();
    CCCursorTextField* second = addField();
    second->setPositionY(200);
    ASSERT_TRUE(CCCursorTextField::setClipboardText("clip"));
    first->openIME();
    // Opening the second field moves the editing to it, so the shortcut must pass the first one
    // by.
    second->openIME();
    ctrl(Key::KEY_V);
    EXPECT_EQ(first->getString(), "");
    EXPECT_EQ(second->getString(), "clip");
}

TEST_F(CursorTextFieldTest, EditingTakesTheScenesKeysUntilItEnds)
{
    CCCursorTextField* field = addField();
    record(field);
    field->openIME();
    EXPECT_EQ(CCCursorTextField::getFocusedField(), field);
    EXPECT_TRUE(field->isAttachWithIME());
    EXPECT_EQ(world.log, Log{"keys off"});
    field->closeIME();
    EXPECT_EQ(CCCursorTextField::getFocusedField(), nullptr);
    EXPECT_FALSE(field->isAttachWithIME());
    EXPECT_EQ(world.log, (Log{"keys off", "keys on"}));
    EXPECT_EQ(events, (std::vector<int>{7, 8}));

    // Escape lets the input method go; ending the editing still gives the
    // keys back.
    world.log.clear();
    field->openIME();
    // The input method and the editing are two states: after Escape the field is detached, but the
    // keys come back only when closeAllIME ends the editing.
    IMEDispatcher::sharedDispatcher()->dispatchControlKey(Key::KEY_ESCAPE);
    EXPECT_FALSE(field->isAttachWithIME());
    CCCursorTextField::closeAllIME();
    EXPECT_EQ(world.log, (Log{"keys off", "keys on"}));
}

// An owner listening for the end of editing may be going with the field:
// destroying the focused field ends the editing once and reports nothing.
TEST_F(CursorTextFieldTest, DestroyingTheFocusedFieldEndsEditingWithoutAReport)
{
    // Without touch, leaving the scene does not end the editing: the field
    // goes while it edits.
    CCCursorTextField* field = CCCursorTextField::create("", Quorvan::MainFontFile, 14, Size(300, 30));
    ASSERT_NE(field, nullptr);
    scene->addChild(field);
    record(field);
    field->openIME();
    field->removeFromParent();
    clearFrame();
    // The start is reported and the end is not, yet the world below still gets its keys back once.
    EXPECT_EQ(events, std::vector<int>{7});
    EXPECT_EQ(CCCursorTextField::getFocusedField(), nullptr);
    EXPECT_EQ(world.log, (Log{"keys off", "keys on"}));

    // The input method is free for the next field.
    CCCursorTextField* next = addField();
    next->openIME();
    type("ok");
    EXPECT_EQ(next->getString(), "ok");
}

TEST_F(CursorTextFieldTest, AFieldThatIsNotClosableKeepsTheFocus)
{
    CCCursorTextField* field = addField();
    field->setClosable(false);
    field->openIME();
    field->closeIME();
    CCCursorTextField::closeAllIME();
    EXPECT_TRUE(field->isAttachWithIME());
    EXPECT_EQ(CCCursorTextField::getFocusedField(), field);
    // Closable again, so that the closeAllIME in TearDown can end the editing.
    field->setClosable(true);
}

// The field covers 100 to 400 across and 100 to 130 up, so the first click lands in it and the one
// at 500, 400 misses. Once a second field is in the scene, the same kind of miss leaves the
// editing alone.
TEST_F(CursorTextFieldTest, APressOutsideEndsEditingOnlyForTheOnlyField)
{
    CCCursorTextField* field = addField();
    click(150, 110);
    EXPECT_TRUE(field->isAttachWithIME());
    click(500, 400);
    EXPECT_FALSE(field->isAttachWithIME());

    CCCursorTextField* other = addField();
    other->setPositionY(300);
    click(150, 110);
    EXPECT_TRUE(field->isAttachWithIME());
    click(500, 500);
    EXPECT_TRUE(field->isAttachWithIME());
}

// A field of a hidden popup keeps its place: a press there reaches what is
// shown under it, until the popup shows again.
TEST_F(CursorTextFieldTest, AFieldOfAHiddenParentLetsThePressThrough)
{
    CCCursorTextField* shown = addField();
    engine::Node* popup = engine::Node::create();
    scene->addChild(popup, 2);
    CCCursorTextField* hidden = addField();
    hidden->retain();
    hidden->removeFromParent();
    popup->addChild(hidden);
    // The popup holds the field now; the reference was needed while it had no parent.
    hidden->release();
    hidden->setTouchEnabled(true);
    popup->setVisible(false);
    click(150, 110);
    EXPECT_TRUE(shown->isAttachWithIME());
    EXPECT_FALSE(hidden->isAttachWithIME());

    popup->setVisible(true);
    click(150, 110);
    EXPECT_TRUE(hidden->isAttachWithIME());
}

TEST_F(CursorTextFieldTest, ADragSelectsFromThePressToThePointer)
{
    CCCursorTextField* field = addField();
    field->openIME();
    type("abcdef");
    field->setCursorPosition(0);
    // A press on "b" puts the caret before it; a drag onto "e" selects
    // "bcd" (the letter under the pointer ends the selection).
    const Vec2 b = letterPoint(field, field->letterOfCharacter(1));
    // The press and the drag are separate steps: the press sets the fixed end of the selection,
    // and the drag moves the other.
    press(b.x, b.y);
    EXPECT_EQ(field->getCursorPosition(), 1);
    const Vec2 e = letterPoint(field, field->letterOfCharacter(4));
    drag(e.x, e.y);
    release(e.x, e.y);
    EXPECT_TRUE(field->isSelectionActive());
    EXPECT_EQ(field->getSelectedText(), "bcd");
    EXPECT_EQ(field->getHighlightNode()->getParent(), field);

    // Backwards from the press: the letter under the pointer is included.
    press(e.x, e.y);
    // The press on e has put the caret before it, so letter 0 is the a again. While the caret
    // stood at 0, that letter was the caret's own.
    const Vec2 a = letterPoint(field, 0);
    drag(a.x, a.y);
    release(a.x, a.y);
    EXPECT_EQ(field->getSelectedText(), "abcd");
}

TEST_F(CursorTextFieldTest, ADoubleClickSelectsEverything)
{
    CCCursorTextField* field = addField();
    field->setDoubleClickSelectAll(true);
    field->openIME();
    type(kMixed);
    click(150, 110);
    EXPECT_FALSE(field->isSelectionActive());
    // A gap of 0.3 seconds still makes a double click, one of 1.0 second does not. The first click
    // on its own selects nothing.
    advance(0.3f);
    click(150, 110);
    EXPECT_TRUE(field->isSelectionActive());
    EXPECT_EQ(field->getSelectedText(), kMixed);

    // Too slow: two single clicks.
    field->hideSelection();
    // Waits out the double click just made, so that the next click cannot pair with it.
    advance(1.0f);
    click(150, 110);
    advance(1.0f);
    click(150, 110);
    EXPECT_FALSE(field->isSelectionActive());

    // Taken out of the scene while it waits for a second click: nothing
    // waiting holds it any more.
    field->retain();
    scene->removeChild(field, false);
    // The last click is still waiting for a partner when the field leaves, and that wait must end
    // there. The extra reference keeps the field alive for this check.
    EXPECT_EQ(field->getNumberOfRunningActions(), 0);
    field->release();
}

TEST_F(CursorTextFieldTest, APressShowsThePasteTipWhenTheClipboardHoldsText)
{
    CCCursorTextField* field = addField();
    ASSERT_TRUE(CCCursorTextField::setClipboardText("pasted"));
    press(150, 110);
    // The tip comes from holding the press, so nothing shows at first and it is there after 0.6
    // seconds.
    EXPECT_EQ(field->getPasteTip(), nullptr);
    advance(0.6f);
    TipFrameLabel* tip = field->getPasteTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getParent(), scene);
    EXPECT_EQ(tip->getLocalZOrder(), 999999);
    EXPECT_EQ(tip->getArrowSide(), 2);
    release(150, 110);

    field->doPaste();
    EXPECT_EQ(field->getString(), "pasted");
    // The tip goes a moment after the paste, not within the call, so time has to pass before it is
    // checked.
    advance(0.1f);
    EXPECT_EQ(tip->getParent(), nullptr);
}

TEST_F(CursorTextFieldTest, AReleaseBeforeTheDelayShowsNoPasteTip)
{
    CCCursorTextField* field = addField();
    ASSERT_TRUE(CCCursorTextField::setClipboardText("pasted"));
    click(150, 110);
    advance(0.6f);
    EXPECT_EQ(field->getPasteTip(), nullptr);
}

TEST_F(CursorTextFieldTest, HoldingAPressPastesEverySecondWhenAsked)
{
    CCCursorTextField* field = addField();
    field->setLongPressPaste(true);
    ASSERT_TRUE(CCCursorTextField::setClipboardText("ab"));
    press(150, 110);
    // Pastes fall at 1 and 2 seconds, which gives abab. The extra 0.1 keeps the second one clear
    // of the edge, and the two seconds after the release must add nothing.
    advance(2.1f);
    release(150, 110);
    advance(2.0f);
    EXPECT_EQ(field->getString(), "abab");
}

TEST_F(CursorTextFieldTest, TouchFollowsTheFieldOutOfAndBackIntoTheScene)
{
    CCCursorTextField* field = addField();
    field->retain();
    field->removeFromParent();
    EXPECT_FALSE(field->isTouchEnabled());
    // Leaving the scene switches touch off but remembers that it was on, and this is what coming
    // back restores.
    EXPECT_EQ(field->getTouchState(), 1);
    scene->addChild(field);
    EXPECT_TRUE(field->isTouchEnabled());
    field->release();
}

TEST_F(CursorTextFieldTest, TheNumberNodeHoldsACursorTextField)
{
    CursorTextFields::install();
    CursorTextFieldNode* box = CursorTextFieldNode::create(Size(60, 30));
    // The maker is static and has done its work once the box is made; clearing it keeps it from
    // the tests that follow.
    WidgetNeighbours::setTextFields(nullptr);
    ASSERT_NE(box, nullptr);
    auto* field = dynamic_cast<CCCursorTextField*>(box->getTextField());
    ASSERT_NE(field, nullptr);
    scene->addChild(box);
    int formatted = 0;
    box->setFormatter([&] { ++formatted; });
    field->openIME();
    typeKeys("01234");
    EXPECT_EQ(box->getText(), "123");
    // The refused "0" is an edit too; the fourth digit is past the length.
    EXPECT_EQ(formatted, 4);
}

}  // namespace
