/*
 * Gives the layer its table from X keycodes to WND_KEY codes. wndBuildKeyTable asks the server
 * what each keycode's key is called, looks the name up with keyForName and stores the result in
 * wnd.keycodes, where wndTranslateKey later finds it. The display must be open and the table built
 * before a translation means anything.
 */
#include "engine/window/layer/LayerState.h"

#include <X11/XKBlib.h>

#include <cstring>

namespace {

// Keys are named by where they sit (the keyboard's own key names), so a key
// keeps its code whatever layout the user types with: the codes are those of
// the keys at the same places on a US keyboard.
struct KeyName {
    // At most four characters, the length of an XKB key name.
    const char* name;
    int key;
};

// The first match wins. Two names may share a code: BKSL and AC12 both give 92. AD01 gives 81 (Q)
// even on a French layout, where that key types A.
constexpr KeyName keyNames[] = {
    {"TLDE", 96}, {"AE01", 49}, {"AE02", 50}, {"AE03", 51}, {"AE04", 52}, {"AE05", 53},
    {"AE06", 54}, {"AE07", 55}, {"AE08", 56}, {"AE09", 57}, {"AE10", 48}, {"AE11", 45},
    {"AE12", 61}, {"AD01", 81}, {"AD02", 87}, {"AD03", 69}, {"AD04", 82}, {"AD05", 84},
    {"AD06", 89}, {"AD07", 85}, {"AD08", 73}, {"AD09", 79}, {"AD10", 80}, {"AD11", 91},
    {"AD12", 93}, {"AC01", 65}, {"AC02", 83}, {"AC03", 68}, {"AC04", 70}, {"AC05", 71},
    {"AC06", 72}, {"AC07", 74}, {"AC08", 75}, {"AC09", 76}, {"AC10", 59}, {"AC11", 39},
    {"AB01", 90}, {"AB02", 88}, {"AB03", 67}, {"AB04", 86}, {"AB05", 66}, {"AB06", 78},
    {"AB07", 77}, {"AB08", 44}, {"AB09", 46}, {"AB10", 47}, {"BKSL", 92}, {"AC12", 92},
    {"LSGT", WND_KEY_WORLD_2}, {"SPCE", WND_KEY_SPACE}, {"ESC", WND_KEY_ESCAPE},
    {"RTRN", WND_KEY_ENTER}, {"TAB", WND_KEY_TAB}, {"BKSP", WND_KEY_BACKSPACE},
    {"INS", WND_KEY_INSERT}, {"DELE", WND_KEY_DELETE}, {"RGHT", WND_KEY_RIGHT},
    {"LEFT", WND_KEY_LEFT}, {"DOWN", WND_KEY_DOWN}, {"UP", WND_KEY_UP},
    {"PGUP", WND_KEY_PAGE_UP}, {"PGDN", WND_KEY_PAGE_DOWN}, {"HOME", WND_KEY_HOME},
    {"END", WND_KEY_END}, {"CAPS", WND_KEY_CAPS_LOCK}, {"SCLK", WND_KEY_SCROLL_LOCK},
    {"NMLK", WND_KEY_NUM_LOCK}, {"PRSC", WND_KEY_PRINT_SCREEN}, {"PAUS", WND_KEY_PAUSE},
    {"KP0", 320}, {"KP1", 321}, {"KP2", 322}, {"KP3", 323}, {"KP4", 324}, {"KP5", 325},
    {"KP6", 326}, {"KP7", 327}, {"KP8", 328}, {"KP9", 329}, {"KPDL", WND_KEY_KP_DECIMAL},
    {"KPDV", WND_KEY_KP_DIVIDE}, {"KPMU", WND_KEY_KP_MULTIPLY}, {"KPSU", WND_KEY_KP_SUBTRACT},
    {"KPAD", WND_KEY_KP_ADD}, {"KPEN", WND_KEY_KP_ENTER}, {"KPEQ", WND_KEY_KP_EQUAL},
    {"LFSH", WND_KEY_LEFT_SHIFT}, {"LCTL", WND_KEY_LEFT_CONTROL}, {"LALT", WND_KEY_LEFT_ALT},
    {"LWIN", WND_KEY_LEFT_SUPER}, {"RTSH", WND_KEY_RIGHT_SHIFT}, {"RCTL", WND_KEY_RIGHT_CONTROL},
    {"RALT", WND_KEY_RIGHT_ALT}, {"RWIN", WND_KEY_RIGHT_SUPER}, {"COMP", WND_KEY_MENU},
    {"MENU", WND_KEY_MENU},
};

int keyForName(const char* name)
{
    for (const KeyName& entry : keyNames) {
        // The comparison stops at four characters or at a shared terminator, so "AE01" matches in
        // full and "UP" matches a name padded with zeros.
        if (std::strncmp(entry.name, name, XkbKeyNameLength) == 0)
            return entry.key;
    }
    // Function keys F1 to F24 ("FK01" ...).
    if (std::strncmp(name, "FK", 2) == 0 && name[2] >= '0' && name[2] <= '9' && name[3] >= '0' &&
        name[3] <= '9') {
        // "FK12" gives 1 * 10 + 2 = 12 and so WND_KEY_F1 + 11, while "FK00" and "FK25" stay
        // unknown.
        const int number = (name[2] - '0') * 10 + (name[3] - '0');
        if (number >= 1 && number <= 24)
            return WND_KEY_F1 + number - 1;
    }
    return WND_KEY_UNKNOWN;
}

} // namespace

void wndBuildKeyTable()
{
    // Filled first, so that keycodes outside the server's range, or the whole table if a query
    // below fails, read as unknown.
    for (short& key : wnd.keycodes)
        key = WND_KEY_UNKNOWN;
    // The mask 0 asks for no map parts: only the descriptor with its keycode range is needed, and
    // the names are added to it next.
    XkbDescPtr desc = XkbGetMap(wnd.display, 0, XkbUseCoreKbd);
    if (!desc)
        return;
    if (XkbGetNames(wnd.display, XkbKeyNamesMask, desc) == Success && desc->names && desc->names->keys) {
        for (int code = desc->min_key_code; code <= desc->max_key_code && code < 256; ++code) {
            // A four-character name arrives without a terminator; the extra zero byte supplies it.
            char name[XkbKeyNameLength + 1] = {};
            std::memcpy(name, desc->names->keys[code].name, XkbKeyNameLength);
            wnd.keycodes[code] = static_cast<short>(keyForName(name));
        }
    }
    // The names hang off the descriptor, so they go before it.
    XkbFreeNames(desc, XkbKeyNamesMask, True);
    XkbFreeKeyboard(desc, 0, True);
}

int wndTranslateKey(unsigned int keycode)
{
    return keycode < 256 ? wnd.keycodes[keycode] : WND_KEY_UNKNOWN;
}
