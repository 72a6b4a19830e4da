#pragma once

#include <vector>

// One line of an indicator as its settings popup lays it out: the centres of
// the cycle input, the colour chooser and the width chooser it is bound to,
// in points of interface scale 1 from the popup's lower-left corner, and the
// choosers' z-order (which is also their tag). Lines that name the same
// place share one control, which then serves all of them.
struct SettingLine {
    const char* cycleKey; // the cycle input's label; null for none
    float cycleX;
    float cycleY;
    float colourX;
    float colourY;
    int colourZ;
    float widthX;
    float widthY;
    int widthZ;
};

// A language-keyed label of its own, not tied to a control.
struct SettingLabel {
    const char* key;
    float x;
    float y;
};

// What sets a popup apart from the common pattern.
enum IndicatorSettingFlag : unsigned {
    kHiddenCycleInput = 1u << 0, // the cycle input is kept but neither shown nor touched
    kHiddenColours = 1u << 1,
    kHiddenWidths = 1u << 2,
    kLeadingZeros = 1u << 3,    // cycle inputs take "0" and leading zeros
    kWidthsForced = 1u << 4,    // a new indicator starts with every width at 2.0
    kCyclesChecked = 1u << 5,   // ok needs the third cycle below the first and not above the second
    kWholeRows = 1u << 6,       // row heights cut to whole points
};

// The settings popup of one indicator type: its title, its height (the
// width is common), its lines in the indicator's line order, the heights of
// its separators, its extra labels and its special rules.
struct IndicatorSettingLayout {
    int type;
    const char* titleKey;
    float height;
    std::vector<SettingLine> lines;
    std::vector<float> separators;
    std::vector<SettingLabel> labels = {}; // most popups have none
    // The line that a shared cycle input shows and so writes back unchanged
    // when it serves that line: the one whose cycle the indicator reads;
    // -1 for the last line the input serves.
    int readLine = -1;
    unsigned flags = 0;
    // The info record written when the popup goes; null for none.
    const char* closingLog = nullptr;
};

// The popup layout of the type; null for a type without a popup (TRADING,
// TCPOINT, an id outside 1 to 30).
const IndicatorSettingLayout* findIndicatorSettingLayout(int type);
