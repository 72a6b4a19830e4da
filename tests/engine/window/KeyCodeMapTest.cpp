/*
 * Checks the translation of the window layer's key numbers into the engine's key codes, where a
 * key without a counterpart must give KEY_NONE.
 */
#include "engine/window/KeyCodeMap.h"
#include "engine/window/layer/WindowLayer.h"

#include <gtest/gtest.h>

using engine::engineKeyCode;
using Key = engine::EventKeyboard::KeyCode;

TEST(KeyCodeMap, KeysGiveTheCodesOfTheSameKeys)
{
    // Runs of keys are tested at both ends, such as F1 and F12, with F13 just past the end.
    // Different keys may share a code: keypad digits give the plain digits and both super keys
    // give KEY_SUPER, yet keypad Enter keeps its own.
    const std::pair<int, Key> rows[] = {
        {'A', Key::KEY_A},
        {'Z', Key::KEY_Z},
        {'0', Key::KEY_0},
        {'9', Key::KEY_9},
        {WND_KEY_KP_0, Key::KEY_0},
        {WND_KEY_KP_0 + 9, Key::KEY_9},
        {WND_KEY_KP_DECIMAL, Key::KEY_PERIOD},
        {WND_KEY_KP_EQUAL, Key::KEY_EQUAL},
        {WND_KEY_KP_ENTER, Key::KEY_KP_ENTER},
        {WND_KEY_ENTER, Key::KEY_ENTER},
        {WND_KEY_LEFT_SUPER, Key::KEY_SUPER},
        {WND_KEY_RIGHT_SUPER, Key::KEY_SUPER},
        {WND_KEY_WORLD_1, Key::KEY_GRAVE},
        {WND_KEY_WORLD_2, Key::KEY_NONE},
        {WND_KEY_MENU, Key::KEY_MENU},
        {WND_KEY_F1, Key::KEY_F1},
        {WND_KEY_F1 + 11, Key::KEY_F12},
        {WND_KEY_F1 + 12, Key::KEY_NONE}, // F13
        {WND_KEY_F25, Key::KEY_NONE},
        {WND_KEY_UNKNOWN, Key::KEY_NONE},
        {WND_KEY_PRINT_SCREEN, Key::KEY_PRINT},
        {WND_KEY_PAGE_DOWN, Key::KEY_PG_DOWN},
        {'\'', Key::KEY_APOSTROPHE},
        {'\\', Key::KEY_BACK_SLASH},
        {12345, Key::KEY_NONE},
    };
    for (const auto& row : rows)
        EXPECT_EQ(engineKeyCode(row.first), row.second) << row.first;
}
