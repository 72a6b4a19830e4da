// The skinned edit boxes: the placeholder and the password character, the
// icon and its notice, the frame and typing through the focus.
#include "ControlFixture.h"

#include "installer/skin/CMultiSkinEdit.h"
#include "installer/skin/CSkinEdit.h"

using namespace skintest;

namespace {

class CSkinEditTest : public ControlTest {};

TEST_F(CSkinEditTest, PasswordAfterThePlaceholderMasksItUntilTheFirstFocus)
{
    // Attributes apply in the order they are written. In the first box passwordchar follows
    // defaulttext and masks the placeholder already there; in the second it comes first, so the
    // placeholder stays readable and the mask waits for typed text.
    auto dialog = open(R"(<Window size="200,80">
                            <Edit pos="0,0,0,0,120,24" defaulttext="账号" passwordchar="*"/>
                            <Edit pos="0,0,0,30,120,24" passwordchar="*" defaulttext="密码"/>
                          </Window>)");
    auto* after = control<CSkinEdit>(*dialog, 0);
    auto* before = control<CSkinEdit>(*dialog, 1);
    EXPECT_TRUE(after->placeholderShown());
    // One mask per character, not per byte: the two characters of the placeholder give two stars,
    // although they take six bytes in UTF-8.
    EXPECT_EQ(after->editor().shownText(), "**");
    EXPECT_EQ(before->editor().shownText(), "密码");

    after->window->setFocus();
    EXPECT_FALSE(after->placeholderShown());
    EXPECT_EQ(after->text(), "");
    event(*after, SkinEvent::CHAR, 0, 0, 0, "ab");
    EXPECT_EQ(after->editor().shownText(), "ab") << "the character saved before it (none) came back";

    // The mask changes just what is shown. The window's own text must stay "ab", or a caller
    // reading the box would get stars.
    before->window->setFocus();
    event(*before, SkinEvent::CHAR, 0, 0, 0, "ab");
    EXPECT_EQ(before->editor().shownText(), "**");
    EXPECT_EQ(before->window->text(), "ab");
}

TEST_F(CSkinEditTest, TextEmptiedByTheUserShowsThePlaceholderAgainOnFocusLoss)
{
    auto dialog = open(R"(<Window size="200,80">
                            <Edit pos="0,0,0,0,120,24" defaulttext="路径" fontdefaultcolor="#00ff00"/>
                            <Edit pos="0,0,0,30,120,24"/>
                          </Window>)");
    auto* edit = control<CSkinEdit>(*dialog, 0);
    // Focus removes the placeholder first, so the backspace below empties a text that holds just
    // "x".
    edit->window->setFocus();
    event(*edit, SkinEvent::CHAR, 0, 0, 0, "x");
    event(*edit, SkinEvent::KEY_PRESSED, 0, 0, SkinEvent::KEY_BACKSPACE);
    // The second box is there to take the focus away. Losing it with an empty text is what brings
    // the placeholder back, and text() then returns the placeholder itself.
    control<CSkinEdit>(*dialog, 1)->window->setFocus();
    EXPECT_TRUE(edit->placeholderShown());
    EXPECT_EQ(edit->text(), "路径");

    // Kept text stays when the focus leaves.
    edit->window->setFocus();
    event(*edit, SkinEvent::CHAR, 0, 0, 0, "D:");
    control<CSkinEdit>(*dialog, 1)->window->setFocus();
    EXPECT_FALSE(edit->placeholderShown());
    EXPECT_EQ(edit->text(), "D:");
}

TEST_F(CSkinEditTest, ClickOnTheIconPostsItsNoticeAndTakesNoFocus)
{
    auto dialog = open(R"(<Window size="200,80">
                            <Edit id="12" pos="0,0,0,0,120,24" handcur="true" iconimage=")" +
                       picture("icon.png", 16, 16, RED) + R"(" clientpos="4,5"/>
                          </Window>)");
    auto* edit = control<CSkinEdit>(*dialog, 0);
    EXPECT_FALSE(edit->handCursor()) << "the icon clears the hand cursor given before it";
    // The icon area is as wide as the 16-pixel picture, ends 2 pixels short of the right edge at
    // 120 and spans the full height. The press at x 110 below therefore hits it even at y 3.
    EXPECT_EQ(edit->iconArea(), (SkinRect{102, 0, 118, 24}));
    EXPECT_EQ(edit->textArea(), (SkinRect{4, 5, 104, 19}));
    click(*edit, 110, 3);
    // The message carries the control's id, 12, from the layout. The later press at x 20 lies left
    // of the icon, so it adds no message and takes the focus instead.
    EXPECT_EQ(dialog->messages, (std::vector<std::tuple<int, long, long>>{{CSkinEdit::ICON_CLICKED, 12, 0}}));
    EXPECT_FALSE(edit->window->hasFocus());
    click(*edit, 20, 12);
    EXPECT_EQ(dialog->messages.size(), 1u);
    EXPECT_TRUE(edit->window->hasFocus());
    EXPECT_EQ(painted(*edit)->at(110, 12), RED) << "the icon inside the frame";
}

TEST_F(CSkinEditTest, ClientOffsetsNeedAnIcon)
{
    // With no iconimage the 9,9 is ignored and the text area keeps its default insets: 3 at the
    // left, top and right, 1 at the bottom.
    auto dialog = open(R"(<Window size="200,80"><Edit pos="0,0,0,0,120,24" clientpos="9,9"/></Window>)");
    EXPECT_EQ(control<CSkinEdit>(*dialog, 0)->textArea(), (SkinRect{3, 3, 117, 23}));
}

TEST_F(CSkinEditTest, FrameRingComesFromTheHotPictureWhileHovered)
{
    // The picture is a green ring 3 pixels wide around a blue 3 x 3 centre, matching ninepart
    // 3,3,3,3. Blue turning up in the control would mean the picture's centre was drawn.
    std::vector<Pixel> frame(9 * 9, GREEN);
    for (int y = 3; y < 6; ++y)
        for (int x = 3; x < 6; ++x)
            frame[size_t(y) * 9 + size_t(x)] = BLUE;
    write("frame.png", rgbaPngBytes(9, 9, frame));
    auto dialog = open(R"(<Window size="200,80">
                            <Edit pos="0,0,0,0,60,30" bkcolor="#0000ff">
                              <bknormalimg value="frame.png" ninepart="3,3,3,3"/>
                              <bkhotimg ninepart="1,1,1,1" value=")" +
                       picture("hot.png", 9, 9, YELLOW) + R"("/>
                            </Edit>
                          </Window>)");
    auto* edit = control<CSkinEdit>(*dialog, 0);
    auto normal = painted(*edit);
    EXPECT_EQ(normal->at(1, 15), GREEN) << "the ring";
    // The bkcolor #0000ff is expected as RED because the last two digits of a layout colour are
    // its red part.
    EXPECT_EQ(normal->at(30, 15), RED) << "the centre is the text area in bkcolor, not the picture's";
    // This move puts the box in its hovered state. The canvas painted before it is a separate copy
    // and is not affected.
    event(*edit, SkinEvent::MOUSE_MOVE, 10, 10);
    auto hot = painted(*edit);
    EXPECT_EQ(hot->at(1, 15), RED)
        << "the hot picture's insets came before it and did not apply: no ring, the 3-pixel outline shows";
}

TEST_F(CSkinEditTest, TypedKeysReachTheFocusedBoxThroughTheServer)
{
    auto dialog = open(R"(<Window size="200,120">
                            <Edit pos="0,0,0,0,120,24"/>
                            <MulitiEdit pos="0,0,0,30,120,60"/>
                          </Window>)");
    auto* single = control<CSkinEdit>(*dialog, 0);
    auto* multi = control<CMultiSkinEdit>(*dialog, 1);
    // The keys go to the window that has the focus, so the click comes first and the test stops if
    // the focus did not arrive.
    sendClick(*dialog, single->window.get(), 20, 12);
    ASSERT_TRUE(single->window->hasFocus());
    // Step by step: "ab", Left puts the caret between the two, BackSpace removes the "a", Return
    // adds nothing in a single-line box, and "c" goes in before the "b".
    for (KeySym key : {XK_a, XK_b, XK_Left, XK_BackSpace, XK_Return, XK_c})
        sendKey(*dialog, single->window.get(), key);
    EXPECT_EQ(single->text(), "cb");

    sendClick(*dialog, multi->window.get(), 20, 12);
    // Here Return does break the line: the text is "a\nb" with the caret at its end. Up and Home
    // bring the caret before the "a", and Delete removes it, leaving the line break in front.
    for (KeySym key : {XK_a, XK_Return, XK_b, XK_Up, XK_Home, XK_Delete})
        sendKey(*dialog, multi->window.get(), key);
    EXPECT_EQ(multi->text(), "\nb");
    EXPECT_EQ(multi->window->text(), "\nb");
}

} // namespace
