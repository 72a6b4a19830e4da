// The editing behind the skinned edit boxes: keys, typed text, the caret on
// character boundaries, the password character and read-only mode.
#include "installer/skin/SkinTextEditor.h"
#include "installer/skin/SkinWindow.h"

#include <gtest/gtest.h>

namespace {

// A step: a key (or typed text when key is 0) and the text and caret after.
struct Step {
    int key;
    const char* typed;
    const char* text;
    // Counted in bytes of UTF-8, not in characters: after "a安b" it is 5, because 安 takes three
    // bytes.
    size_t caret;
};

// Each step starts from the text and caret the step before left, so one wrong step can fail later
// ones too; the first index reported is the one to look at.
void run(SkinTextEditor& editor, std::initializer_list<Step> steps)
{
    int index = 0;
    for (const Step& step : steps) {
        if (step.key != 0)
            editor.key(step.key);
        else
            editor.type(step.typed);
        EXPECT_EQ(editor.text(), step.text) << "step " << index;
        EXPECT_EQ(editor.caret(), step.caret) << "step " << index;
        ++index;
    }
}

TEST(SkinTextEditorTest, OneLineEditingKeepsTheCaretOnCharacters)
{
    SkinTextEditor editor(false);
    // The caret jumps from 4 to 1 over the three bytes of 安, and Delete there removes all three.
    // Backspace at the start, Delete at the end, Enter and Up change nothing, and a line break in
    // typed text is dropped.
    run(editor, {
                    {0, "a安b", "a安b", 5},
                    {SkinEvent::KEY_LEFT, "", "a安b", 4},
                    {SkinEvent::KEY_LEFT, "", "a安b", 1},
                    {SkinEvent::KEY_DELETE, "", "ab", 1},
                    {SkinEvent::KEY_BACKSPACE, "", "b", 0},
                    {SkinEvent::KEY_BACKSPACE, "", "b", 0},
                    {SkinEvent::KEY_END, "", "b", 1},
                    {SkinEvent::KEY_DELETE, "", "b", 1},
                    {SkinEvent::KEY_ENTER, "", "b", 1},
                    {0, "x\ny", "bxy", 3},
                    {SkinEvent::KEY_HOME, "", "bxy", 0},
                    {SkinEvent::KEY_UP, "", "bxy", 0},
                });
}

TEST(SkinTextEditorTest, SeveralLinesKeepTheColumnMovingUpAndDown)
{
    SkinTextEditor editor(true);
    // The second line starts at byte 5, so caret 7 is column 2 and Up lands on 2. From column 4,
    // Down stops at 7, the end of the shorter line. Backspace at the start of a line removes the
    // line break and joins the two.
    run(editor, {
                    {0, "abcd", "abcd", 4},
                    {SkinEvent::KEY_ENTER, "", "abcd\n", 5},
                    {0, "xy", "abcd\nxy", 7},
                    {SkinEvent::KEY_UP, "", "abcd\nxy", 2},
                    {SkinEvent::KEY_END, "", "abcd\nxy", 4},
                    {SkinEvent::KEY_DOWN, "", "abcd\nxy", 7},
                    {SkinEvent::KEY_HOME, "", "abcd\nxy", 5},
                    {SkinEvent::KEY_BACKSPACE, "", "abcdxy", 4},
                });
}

TEST(SkinTextEditorTest, PasswordShowsOneCharacterPerCharacterAndReadOnlyRefusesEdits)
{
    SkinTextEditor editor(false);
    // Only the first character of the string is kept.
    editor.setPasswordChar("●x");
    EXPECT_EQ(editor.passwordChar(), "●");
    editor.type("p安");
    EXPECT_EQ(editor.shownText(), "●●");
    editor.setReadOnly(true);
    EXPECT_FALSE(editor.type("z"));
    EXPECT_FALSE(editor.key(SkinEvent::KEY_BACKSPACE));
    EXPECT_TRUE(editor.key(SkinEvent::KEY_HOME)) << "the caret still moves";
    EXPECT_EQ(editor.text(), "p安");
    // 安 fills bytes 1 to 3, so 2 is inside it and the caret goes back to 1.
    editor.setCaret(2);
    EXPECT_EQ(editor.caret(), 1u) << "inside a character the caret moves to its start";
}

} // namespace
