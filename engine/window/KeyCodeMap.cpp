/*
 * Translates the window layer's key numbers into the engine's key codes through a hash table. The
 * table starts from a literal list of single keys; loops then add the digits, letters and function
 * keys, whose numbers run in step with the engine's codes. It is built on the first lookup and
 * only read afterwards.
 */
#include "engine/window/KeyCodeMap.h"

#include "engine/window/layer/WindowLayer.h"

#include <unordered_map>

namespace engine {

namespace {

using Key = EventKeyboard::KeyCode;

// Layer key to engine key, one row per key the layer knows (121 rows).
std::unordered_map<int, Key> buildKeyMap()
{
    std::unordered_map<int, Key> map = {
        {WND_KEY_UNKNOWN, Key::KEY_NONE},
        {WND_KEY_SPACE, Key::KEY_SPACE},
        {39, Key::KEY_APOSTROPHE},
        {44, Key::KEY_COMMA},
        {45, Key::KEY_MINUS},
        {46, Key::KEY_PERIOD},
        {47, Key::KEY_SLASH},
        {59, Key::KEY_SEMICOLON},
        {61, Key::KEY_EQUAL},
        {91, Key::KEY_LEFT_BRACKET},
        {92, Key::KEY_BACK_SLASH},
        {93, Key::KEY_RIGHT_BRACKET},
        {96, Key::KEY_GRAVE},
        {WND_KEY_WORLD_1, Key::KEY_GRAVE},
        {WND_KEY_WORLD_2, Key::KEY_NONE},
        {WND_KEY_ESCAPE, Key::KEY_ESCAPE},
        {WND_KEY_ENTER, Key::KEY_ENTER},
        {WND_KEY_TAB, Key::KEY_TAB},
        {WND_KEY_BACKSPACE, Key::KEY_BACKSPACE},
        {WND_KEY_INSERT, Key::KEY_INSERT},
        {WND_KEY_DELETE, Key::KEY_DELETE},
        {WND_KEY_RIGHT, Key::KEY_RIGHT_ARROW},
        {WND_KEY_LEFT, Key::KEY_LEFT_ARROW},
        {WND_KEY_DOWN, Key::KEY_DOWN_ARROW},
        {WND_KEY_UP, Key::KEY_UP_ARROW},
        {WND_KEY_PAGE_UP, Key::KEY_PG_UP},
        {WND_KEY_PAGE_DOWN, Key::KEY_PG_DOWN},
        {WND_KEY_HOME, Key::KEY_HOME},
        {WND_KEY_END, Key::KEY_END},
        {WND_KEY_CAPS_LOCK, Key::KEY_CAPS_LOCK},
        {WND_KEY_SCROLL_LOCK, Key::KEY_SCROLL_LOCK},
        {WND_KEY_NUM_LOCK, Key::KEY_NUM_LOCK},
        {WND_KEY_PRINT_SCREEN, Key::KEY_PRINT},
        {WND_KEY_PAUSE, Key::KEY_PAUSE},
        {WND_KEY_KP_DECIMAL, Key::KEY_PERIOD},
        {WND_KEY_KP_DIVIDE, Key::KEY_KP_DIVIDE},
        {WND_KEY_KP_MULTIPLY, Key::KEY_KP_MULTIPLY},
        {WND_KEY_KP_SUBTRACT, Key::KEY_KP_MINUS},
        {WND_KEY_KP_ADD, Key::KEY_KP_PLUS},
        {WND_KEY_KP_ENTER, Key::KEY_KP_ENTER},
        {WND_KEY_KP_EQUAL, Key::KEY_EQUAL},
        {WND_KEY_LEFT_SHIFT, Key::KEY_LEFT_SHIFT},
        {WND_KEY_LEFT_CONTROL, Key::KEY_LEFT_CTRL},
        {WND_KEY_LEFT_ALT, Key::KEY_LEFT_ALT},
        {WND_KEY_LEFT_SUPER, Key::KEY_SUPER},
        {WND_KEY_RIGHT_SHIFT, Key::KEY_RIGHT_SHIFT},
        {WND_KEY_RIGHT_CONTROL, Key::KEY_RIGHT_CTRL},
        {WND_KEY_RIGHT_ALT, Key::KEY_RIGHT_ALT},
        {WND_KEY_RIGHT_SUPER, Key::KEY_SUPER},
        {WND_KEY_MENU, Key::KEY_MENU},
    };
    // Steps through the engine's codes by number, so the enumerators that follow KEY_0, KEY_A and
    // KEY_F1 must stay consecutive: digit 3 gives key 51 the code 3 above KEY_0.
    const auto offset = [](Key first, int step) { return static_cast<Key>(static_cast<int>(first) + step); };
    for (int digit = 0; digit < 10; ++digit) {
        map[48 + digit] = offset(Key::KEY_0, digit);
        map[WND_KEY_KP_0 + digit] = offset(Key::KEY_0, digit);
    }
    // Letters go by the ASCII codes of their capitals: 65 + 2 is 67, the C key, and gets the code
    // 2 above KEY_A.
    for (int letter = 0; letter < 26; ++letter)
        map[65 + letter] = offset(Key::KEY_A, letter);
    // The layer's 25 function keys all get a row, but codes are given to the first 12: function 11
    // (F12) becomes KEY_F1 + 11, function 12 (F13) becomes KEY_NONE.
    for (int function = 0; function < 25; ++function)
        map[WND_KEY_F1 + function] = function < 12 ? offset(Key::KEY_F1, function) : Key::KEY_NONE;
    return map;
}

} // namespace

EventKeyboard::KeyCode engineKeyCode(int layerKey)
{
    // The language initialises a static local once, even when two threads make the first call
    // together.
    static const std::unordered_map<int, Key> keyMap = buildKeyMap();
    const auto found = keyMap.find(layerKey);
    return found == keyMap.end() ? Key::KEY_NONE : found->second;
}

} // namespace engine
