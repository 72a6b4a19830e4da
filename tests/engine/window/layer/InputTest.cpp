/*
 * Checks how the layer turns X events into callbacks for keys, text, buttons, wheel, cursor and
 * focus, and how it answers state queries and bad arguments. A test sends made-up events over a
 * second X connection; take() then polls the layer and hands over the lines the callbacks wrote,
 * emptying the log for the next comparison. Key lines hold key, action and modifiers, button lines
 * hold button and action. Action 0 is a release and 1 a press, while 2 is a key repeat and 3 a
 * double click. Held keys and the last click carry over within a test, so the order and time
 * stamps of the events matter.
 */
#include "LayerFixture.h"

#include <X11/keysym.h>

namespace {

using Events = std::vector<std::string>;

// Input tests run on a server of their own, where no other test's window can
// take the focus (and with it the held keys) away.
class InputTest : public PrivateLayerTest {
protected:
    void SetUp() override
    {
        PrivateLayerTest::SetUp();
        window_ = plainWindow(400, 300);
        ASSERT_NE(window_, nullptr);
        // Takes up the events of the window's creation before the recording callbacks are
        // installed, so that they don't show up in a test's first comparison.
        pump();
        recordInput(window_);
        recorded.events.clear();
        handle_ = wndGetNativeWindow(window_);
        client = std::make_unique<XClient>(); // on the test's own server
    }

    void TearDown() override
    {
        // The connection must close while the server still runs, because Xlib ends the process
        // when it finds its server gone. The base class stops the server.
        client.reset();
        PrivateLayerTest::TearDown();
    }

    // XClient::send has already synced its connection, so the events are at the server when pump()
    // starts to fetch them.
    Events take()
    {
        pump();
        Events events = recorded.events;
        recorded.events.clear();
        return events;
    }

    WndWindow* window_ = nullptr;
    Window handle_ = 0;
    std::unique_ptr<XClient> client;
};

} // namespace

// An XKB key name, which stands for a place on the keyboard, and the key number the layer must
// report for it.
struct KeyCase {
    const char* name;
    int key;
};

TEST_F(InputTest, KeysAreNamedByTheirPlaceOnTheKeyboard)
{
    const KeyCase cases[] = {
        {"AC01", 65},  {"AE01", 49},  {"AE10", 48},  {"TLDE", 96},  {"LSGT", 162}, {"ESC", 256},
        {"RTRN", 257}, {"KP0", 320},  {"KP1", 321},  {"KP9", 329},  {"KPDL", 330}, {"KPEN", 335},
        {"LFSH", 340}, {"RTSH", 344}, {"LCTL", 341}, {"RCTL", 345}, {"LWIN", 343}, {"RALT", 346},
        {"FK01", 290}, {"FK12", 301}, {"COMP", 348}, {"UP", 265},
    };
    for (const KeyCase& c : cases) {
        client->key(handle_, c.name, true);
        client->key(handle_, c.name, false);
        Events events;
        // Keys that type text also produce char lines, which are left out here by keeping only
        // lines that start with "key".
        for (const std::string& event : take()) {
            if (event.rfind("key", 0) == 0)
                events.push_back(event);
        }
        ASSERT_EQ(events.size(), 2u) << c.name;
        // The events carry state 0, so the modifiers are 0 even for the Shift and Control keys
        // themselves.
        EXPECT_EQ(events[0], format("key %d 1 0", c.key)) << c.name;
        EXPECT_EQ(events[1], format("key %d 0 0", c.key)) << c.name;
    }
}

TEST_F(InputTest, AltGrIsRightAltOnly)
{
    // On Windows, AltGr also arrives as a left Control press; here no line for key 341 may appear.
    client->key(handle_, "RALT", true);
    EXPECT_EQ(take(), Events{"key 346 1 0"});
}

TEST_F(InputTest, HeldKeyRepeatsAndUnpressedReleaseIsDropped)
{
    // No press came before this release, so it gives no line, and neither does the second release
    // at the end. The second press finds the key held and becomes a repeat, which types its
    // character again.
    client->key(handle_, "AC01", false);
    client->key(handle_, "AC01", true);
    client->key(handle_, "AC01", true);
    client->key(handle_, "AC01", false);
    client->key(handle_, "AC01", false);
    EXPECT_EQ(take(), (Events{"key 65 1 0", "char 61", "key 65 2 0", "char 61", "key 65 0 0"}));
}

TEST_F(InputTest, PrintScreenIsPressedAndReleasedAtOnce)
{
    client->key(handle_, "PRSC", true);
    EXPECT_EQ(take(), (Events{"key 283 1 0", "key 283 0 0"}));
    // The press has already reported the release, so the real one must not report it a second
    // time.
    client->key(handle_, "PRSC", false);
    EXPECT_EQ(take(), Events{});
}

TEST_F(InputTest, KeyEventsWithoutAKeyAreNoKeyPresses)
{
    // An input method hands its composed text over as a key event without a
    // key (key code 0): it must not look like a key pressed and never
    // released. Sent by another program, such an event is no input method's
    // and is dropped whole (the library's own input method once read text
    // it never composed from it, and crashed under ASan).
    for (bool press : {true, false}) {
        XEvent event{};
        event.xkey.type = press ? KeyPress : KeyRelease;
        event.xkey.root = DefaultRootWindow(client->display());
        event.xkey.keycode = 0;
        event.xkey.same_screen = True;
        client->send(handle_, event);
    }
    EXPECT_EQ(take(), Events{});
    // Real keys still arrive.
    client->key(handle_, "AC01", true);
    EXPECT_EQ(take(), (Events{"key 65 1 0", "char 61"}));
}

TEST_F(InputTest, ModifiersAndCharacters)
{
    // The modifiers are bits: Shift is 1, Control 2 and Alt 4. Each step releases the key before
    // the next press, which would otherwise count as a repeat.
    client->key(handle_, "AC01", true, ShiftMask);
    EXPECT_EQ(take(), (Events{"key 65 1 1", "char 41"}));
    client->key(handle_, "AC01", false, ShiftMask);
    client->key(handle_, "AC01", true, ControlMask); // a control character: no text
    EXPECT_EQ(take(), (Events{"key 65 0 1", "key 65 1 2"}));
    client->key(handle_, "AC01", false);
    client->key(handle_, "AC01", true, Mod1Mask); // Alt with a key is a command
    EXPECT_EQ(take(), (Events{"key 65 0 0", "key 65 1 4"}));
    client->key(handle_, "AC01", false);
    client->key(handle_, "RTRN", true); // a carriage return is no text either
    EXPECT_EQ(take(), (Events{"key 65 0 0", "key 257 1 0"}));
}

TEST_F(InputTest, CharactersArriveWholeOutsideTheBasicPlaneToo)
{
    // Two keys that type a Chinese character and an emoji.
    const int first = client->keycode("AB01");
    const int second = client->keycode("AB02");
    // X writes a Unicode character as a keysym by adding 0x1000000 to its code point, so 0x101F600
    // is U+1F600. That lies above FFFF and takes two units in UTF-16, yet must arrive as one char
    // event.
    KeySym chinese = 0x1004E2D, emoji = 0x101F600;
    XChangeKeyboardMapping(client->display(), first, 1, &chinese, 1);
    XChangeKeyboardMapping(client->display(), second, 1, &emoji, 1);
    XSync(client->display(), False);
    // The server announces the new mapping with an event. The layer must take it up before the key
    // presses, or they would be translated by the old mapping.
    pump();
    recorded.events.clear();
    client->key(handle_, "AB01", true);
    client->key(handle_, "AB02", true);
    // The key numbers still go by place; only the text follows the new mapping.
    EXPECT_EQ(take(), (Events{"key 90 1 0", "char 4e2d", "key 88 1 0", "char 1f600"}));
}

TEST_F(InputTest, LeftDoubleClickAndOtherButtons)
{
    client->button(handle_, Button1, true, 10, 10, 1000);
    client->button(handle_, Button1, false, 10, 10, 1050);
    // Comes 200 ms after the first press and one pixel away, so it counts as a double click.
    client->button(handle_, Button1, true, 11, 9, 1200);
    pump();
    EXPECT_EQ(wndGetMouseButton(window_, WND_MOUSE_BUTTON_LEFT), 1); // stuck: pressed once
    // The second read gives 0 although the button is still held: after a double click the press
    // can be read only once.
    EXPECT_EQ(wndGetMouseButton(window_, WND_MOUSE_BUTTON_LEFT), 0);
    client->button(handle_, Button1, false, 11, 9, 1250);
    EXPECT_EQ(take(), (Events{"button 0 1", "button 0 0", "button 0 3", "button 0 0"}));

    // A third press starts over; late or distant presses are single.
    client->button(handle_, Button1, true, 10, 10, 1300);
    client->button(handle_, Button1, false, 10, 10, 1310);
    // This press comes 600 ms after the last one, which is too late. The one at 1950 is only 50 ms
    // later but 4 pixels away, so it is single too.
    client->button(handle_, Button1, true, 10, 10, 1900);
    client->button(handle_, Button1, false, 10, 10, 1910);
    client->button(handle_, Button1, true, 14, 10, 1950);
    EXPECT_EQ(take(), (Events{"button 0 1", "button 0 0", "button 0 1", "button 0 0", "button 0 1"}));
    client->button(handle_, Button1, false, 14, 10, 1960);
    // Drops the line of the last release, so the next comparison holds only the right button's
    // events.
    take();

    client->button(handle_, Button3, true, 10, 10, 3000);
    client->button(handle_, Button3, false, 10, 10, 3050);
    // A quick second press of the right button gives no line, while its release does.
    client->button(handle_, Button3, true, 10, 10, 3100);
    client->button(handle_, Button3, false, 10, 10, 3150);
    EXPECT_EQ(take(), (Events{"button 1 1", "button 1 0", "button 1 0"}));
    client->button(handle_, Button2, true, 10, 10, 5000);
    // X numbers the side buttons 8 and 9, since 4 to 7 belong to the wheel. They become buttons 3
    // and 4.
    client->button(handle_, 8, true, 10, 10, 6000);
    client->button(handle_, 9, true, 10, 10, 7000);
    EXPECT_EQ(take(), (Events{"button 2 1", "button 3 1", "button 4 1"}));
}

TEST_F(InputTest, WheelScrolls)
{
    // X delivers each wheel step as a press and a release. Only the press may scroll, so eight
    // events give four lines and no button line.
    for (unsigned int button : {4u, 5u, 6u, 7u}) {
        client->button(handle_, button, true, 5, 5, 100 * button);
        client->button(handle_, button, false, 5, 5, 100 * button);
    }
    EXPECT_EQ(take(), (Events{"scroll 0 1", "scroll 0 -1", "scroll 1 0", "scroll -1 0"}));
}

TEST_F(InputTest, CursorPositionIsReportedWhenItChanges)
{
    client->motion(handle_, 10, 20, 10, 20);
    client->motion(handle_, 10, 20, 10, 20);
    client->motion(handle_, 11, 20, 11, 20);
    EXPECT_EQ(take(), (Events{"cursor 10 20", "cursor 11 20"}));
}

TEST_F(InputTest, ThePointerEnteringAndLeavingIsReported)
{
    // recordInput() installs no callback for this event, so the test brings its own.
    wndSetCursorEnterCallback(window_, [](WndWindow*, int entered) {
        recorded.events.push_back(format("cursor enter %d", entered));
    });
    client->crossing(handle_, true);
    // The pointer has moved into a child window and is still inside this one, so no leaving is
    // reported.
    client->crossing(handle_, false, NotifyInferior);
    client->crossing(handle_, false);
    EXPECT_EQ(take(), (Events{"cursor enter 1", "cursor enter 0"}));
}

TEST_F(InputTest, LosingFocusReleasesHeldKeysAndButtons)
{
    client->focus(handle_, true);
    client->key(handle_, "LFSH", true);
    client->button(handle_, Button1, true, 10, 10, 100);
    client->button(handle_, Button3, true, 10, 10, 200);
    // Already released when the focus goes, so button 1 must not be released again below.
    client->button(handle_, Button3, false, 10, 10, 300);
    // Drops the lines for the focus and the presses, leaving only what the loss of focus causes.
    take();
    client->focus(handle_, false);
    EXPECT_EQ(take(), (Events{"focus 0", "key 340 0 0", "button 0 0"}));
    EXPECT_EQ(wndGetMouseButton(window_, WND_MOUSE_BUTTON_LEFT), 0);
}

TEST_F(InputTest, StickyButtonsHoldAReleaseUntilRead)
{
    wndSetInputMode(window_, WND_STICKY_MOUSE_BUTTONS, 1);
    client->button(handle_, Button1, true, 10, 10, 100);
    client->button(handle_, Button1, false, 10, 10, 150);
    // Both press and release are processed before the state is read. Without the sticky mode the
    // click would be missed.
    take();
    EXPECT_EQ(wndGetMouseButton(window_, WND_MOUSE_BUTTON_LEFT), 1);
    EXPECT_EQ(wndGetMouseButton(window_, WND_MOUSE_BUTTON_LEFT), 0);
    client->button(handle_, Button1, true, 10, 10, 1000);
    client->button(handle_, Button1, false, 10, 10, 1050);
    take();
    wndSetInputMode(window_, WND_STICKY_MOUSE_BUTTONS, 0); // turning it off forgets the stuck state
    EXPECT_EQ(wndGetMouseButton(window_, WND_MOUSE_BUTTON_LEFT), 0);
}

TEST_F(InputTest, InvalidInputArgumentsAreReported)
{
    wndSetInputMode(window_, 0x33009, 1);
    wndSetInputMode(window_, WND_CURSOR, 0x34009);
    EXPECT_EQ(wndGetMouseButton(window_, 8), 0);
    EXPECT_EQ(wndCreateStandardCursor(0x36009), nullptr);
    const std::vector<std::pair<int, std::string>> expected = {
        {WND_INVALID_ENUM, "Invalid input mode 208905"},
        {WND_INVALID_ENUM, "Invalid cursor mode 213001"},
        {WND_INVALID_ENUM, "Invalid mouse button 8"},
        {WND_INVALID_ENUM, "Invalid standard cursor 221193"},
    };
    // Comparing the whole list also checks the order and that each bad call reports just one
    // error. The messages print the values in decimal: 0x33009 is 208905.
    EXPECT_EQ(recorded.errors, expected);
}

TEST_F(InputTest, CursorsAndCursorModes)
{
    WndCursor* hand = wndCreateStandardCursor(WND_HAND_CURSOR);
    ASSERT_NE(hand, nullptr);
    wndSetCursor(window_, hand);
    wndSetInputMode(window_, WND_CURSOR, WND_CURSOR_HIDDEN);
    wndSetInputMode(window_, WND_CURSOR, WND_CURSOR_NORMAL);
    wndDestroyCursor(hand); // the window falls back to the arrow
    // Polling a motion after the cursor is gone checks that the window still handles input without
    // it.
    client->motion(handle_, 30, 30, 30, 30);
    EXPECT_EQ(take(), Events{"cursor 30 30"});
    EXPECT_TRUE(recorded.errors.empty());
}
