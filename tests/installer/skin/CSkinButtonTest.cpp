// The skinned button: its pictures by state and type, its text places,
// presses, clicks and its link.
#include "ControlFixture.h"

#include "installer/skin/CSkinButton.h"

using namespace skintest;

namespace {

// Each test turns layout text into a dialog with open, fetches a button by its index with control,
// sends it events and then reads painted pixels, the dialog's commands or the opened links. Event
// and pixel positions count from the button's own corner.
class CSkinButtonTest : public ControlTest {
protected:
    // A push button with a picture of its own colour per state.
    std::unique_ptr<NoticeDialog> pushButton(const std::string& extra = std::string())
    {
        // Each state picture has a single colour, so one painted pixel tells which picture was
        // drawn. The extra text is spliced inside the Button tag after the pictures, so it must be
        // well-formed attributes such as text="a".
        return open(R"(<Window size="120,80">
                         <Button id="7" pos="0,0,10,10,40,20" normalimage=")" + picture("n.png", 2, 2, RED) +
                    R"(" hotimage=")" + picture("h.png", 2, 2, GREEN) + R"(" pushedimage=")" +
                    picture("p.png", 2, 2, BLUE) + R"(" disableimage=")" + picture("d.png", 2, 2, YELLOW) +
                    R"(" focusedimage=")" + picture("f.png", 2, 2, CYAN) + "\" " + extra + R"(/>
                       </Window>)");
    }
};

TEST_F(CSkinButtonTest, PushButtonShowsTheFirstMatchingStatePicture)
{
    struct Case {
        bool disabledLook;
        bool pressed;
        bool hovered;
        bool focused;
        Pixel shown;
    };
    // The rows fix the precedence: disabled look, then pressed, hovered, focused and normal. In
    // the fifth row all four states are set and yellow still wins; in the fourth, blue beats both
    // hover and focus.
    const Case cases[] = {
        {false, false, false, false, RED},  {false, false, false, true, CYAN}, {false, false, true, true, GREEN},
        {false, true, true, true, BLUE},    {true, true, true, true, YELLOW},  {true, false, false, false, YELLOW},
    };
    for (const Case& c : cases) {
        // A new dialog per row keeps hover, press and focus of one row from leaking into the next.
        auto dialog = pushButton();
        auto* button = control<CSkinButton>(*dialog, 0);
        button->disabledLook = c.disabledLook;
        if (c.focused)
            event(*button, SkinEvent::FOCUS_IN);
        if (c.hovered)
            event(*button, SkinEvent::MOUSE_MOVE, 5, 5);
        if (c.pressed)
            event(*button, SkinEvent::LBUTTON_DOWN, 5, 5);
        // The button is 40 by 20, so this is its middle. A 2 by 2 picture must be stretched to
        // reach it.
        EXPECT_EQ(painted(*button)->at(20, 10), c.shown)
            << "look " << c.disabledLook << " pressed " << c.pressed << " hovered " << c.hovered << " focused "
            << c.focused;
    }
}

TEST_F(CSkinButtonTest, ClickReachesTheDialogOnlyWhenReleasedOverTheButton)
{
    auto dialog = pushButton(R"(url="https://example.com/licence")");
    auto* button = control<CSkinButton>(*dialog, 0);
    click(*button, 5, 5);
    EXPECT_EQ(dialog->commands, std::vector<int>{7});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/licence"});

    event(*button, SkinEvent::LBUTTON_DOWN, 5, 5);
    EXPECT_TRUE(button->pressed());
    // The point lies outside the 40 by 20 button, so the release ends the press without a second
    // command.
    event(*button, SkinEvent::LBUTTON_UP, 80, 60);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(dialog->commands, std::vector<int>{7}) << "released outside: no click";
    EXPECT_EQ(opened.size(), 2u) << "the link opens all the same";
}

TEST_F(CSkinButtonTest, DisabledWindowKeepsItsPicturesAndTakesNoPress)
{
    // Only fontdiscolor is black and the other two colours are red, so the colour of the text
    // pixels shows which attribute was used.
    auto dialog = pushButton(R"(text="WWWW" fontnormalcolor="#ff0000" fontselcolor="#ff0000" fontdiscolor="#000000")");
    auto* button = control<CSkinButton>(*dialog, 0);
    // The hover comes before the disabling, so the hot picture is the one to be kept. Setting
    // enable to false must not bring up the yellow disabled picture, which belongs to
    // disabledLook.
    event(*button, SkinEvent::MOUSE_MOVE, 5, 5);
    button->setAttribute("enable", "false");
    auto canvas = painted(*button);
    EXPECT_EQ(canvas->at(39, 0), GREEN) << "hot picture";
    bool dark = false;
    bool reddish = false;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 20; ++y) {
            const Pixel p = canvas->at(x, y);
            // Red and green must both be low to count as black text, which leaves out the green
            // picture behind it.
            dark = dark || (p.r < 100 && p.g < 100);
            reddish = reddish || (p.r > 100 && p.g < 200);
        }
    EXPECT_TRUE(dark) << "the text in fontdiscolor";
    EXPECT_FALSE(reddish) << "not in fontnormalcolor or fontselcolor";
    click(*button, 5, 5);
    EXPECT_FALSE(button->pressed());
    EXPECT_TRUE(dialog->commands.empty());
}

TEST_F(CSkinButtonTest, CheckBoxWithoutBoxPictureDrawsItsTextFromNineteen)
{
    auto dialog = open(R"(<Window size="120,40">
                            <Button pos="0,0,0,0,100,20" type="check" text="WWW"/>
                          </Window>)");
    auto* button = control<CSkinButton>(*dialog, 0);
    const int first = firstPaintedColumn(*painted(*button), 100, 20);
    // A span of three columns is accepted because the first inked column of a letter depends on
    // the font's side bearing.
    EXPECT_GE(first, CSkinButton::DEFAULT_BOX + 4);
    EXPECT_LE(first, CSkinButton::DEFAULT_BOX + 6);
}

TEST_F(CSkinButtonTest, CheckedBeforeTypeTicksAndClicksToggleTheBox)
{
    // Attributes are applied in document order, so checked arrives while the button is not yet a
    // check box. The tick must survive the later change of type.
    auto dialog = open(R"(<Window size="120,40">
                            <Button id="3" pos="0,0,0,0,100,20" checked="true" type="check" checkimgnormal=")" +
                       picture("box.png", 10, 10, RED) + R"(" checkimgtickn=")" + picture("tick.png", 10, 10, GREEN) +
                       R"("/>
                          </Window>)");
    auto* button = control<CSkinButton>(*dialog, 0);
    EXPECT_EQ(button->type(), CSkinButton::TYPE_CHECK);
    EXPECT_TRUE(button->checked());
    // The 10-pixel box in a 20-pixel button starts at row (20 - 10) / 2 = 5, so row 10 is inside
    // it and row 4 just above.
    EXPECT_EQ(painted(*button)->at(5, 10), GREEN);
    // Column 50 is far right of the box: a click on the label toggles it as well.
    click(*button, 50, 10);
    EXPECT_FALSE(button->checked());
    EXPECT_EQ(painted(*button)->at(5, 10), RED);
    EXPECT_EQ(painted(*button)->at(5, 4).a, 0) << "the 10-pixel box is centred in 20";
    EXPECT_EQ(dialog->commands, std::vector<int>{3});
}

TEST_F(CSkinButtonTest, UnknownTypeKeepsThePreviousOne)
{
    auto dialog = open(R"(<Window size="120,40"><Button type="radio" text="a" pos="0,0,0,0,40,20"/><Button type="icon"/></Window>)");
    auto* radio = control<CSkinButton>(*dialog, 0);
    // Type names are matched with their case, so "Check" is unknown and the radio type stays.
    radio->setAttribute("type", "Check");
    EXPECT_EQ(radio->type(), CSkinButton::TYPE_RADIO);
    click(*radio, 1, 1);
    // Two clicks would leave a check box unticked again; the radio button stays ticked.
    click(*radio, 1, 1);
    EXPECT_TRUE(radio->checked()) << "a radio button only ticks";
    EXPECT_EQ(control<CSkinButton>(*dialog, 1)->type(), CSkinButton::TYPE_ICON);
}

TEST_F(CSkinButtonTest, SizeResizesTheButtonInPlace)
{
    // The size attribute follows pos and replaces its 30 by 30, while the left edge at 10 stays.
    auto dialog = open(R"(<Window size="120,80"><Button pos="0,0,10,20,30,30" size="50,12"/></Window>)");
    auto* button = control<CSkinButton>(*dialog, 0);
    EXPECT_EQ(button->clientWidth(), 50);
    EXPECT_EQ(button->clientHeight(), 12);
    EXPECT_EQ(button->window->rect().left, 10);
}

TEST_F(CSkinButtonTest, DestructionReleasesEveryPicture)
{
    {
        auto dialog = pushButton(R"(iconimage=")" + picture("i.png", 4, 4, RED) + "\"");
        // One use while the dialog lives is the baseline: without it, the zero counts after the
        // block could also mean that the picture was never loaded.
        EXPECT_EQ(CSkinResourceManager::getInstance().useCount(CSkinResourceManager::getInstance().fullPath("i.png")), 1);
    }
    for (const char* name : {"n.png", "h.png", "p.png", "d.png", "f.png", "i.png"})
        EXPECT_EQ(CSkinResourceManager::getInstance().useCount(CSkinResourceManager::getInstance().fullPath(name)), 0) << name;
}

} // namespace
