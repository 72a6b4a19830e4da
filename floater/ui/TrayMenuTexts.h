#pragma once

#include <string>

// The texts of the tray menu's items in the floater's language (1 Chinese,
// any other number English), by the state each item switches.
class TrayMenuTexts {
public:
    // The autostart item: "on" when the floater starts with the session.
    // The Chinese texts shown before the first switch end with a blank and
    // name the "on" state in words of their own.
    static std::wstring autostart(bool on, bool switched, bool chinese);
    // The news-popup item: "on" when pushed news pop up.
    static std::wstring newsPopup(bool on, bool chinese);
    static std::wstring openMain(bool chinese);
    static std::wstring exit(bool chinese);
};
