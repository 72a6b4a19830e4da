#pragma once

// What the journeys of a signed-in member share: the run signed in with the
// stored pair, the bulletin closed and the case's language chosen; keys
// with Ctrl held; typing over a field; the peer's journal; the text ids the
// run showed.
#include "ProgramRunFixture.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <ostream>
#include <regex>

struct JourneyLanguage {
    const char* name;
    // Switched to through the settings dialog after the sign-in.
    bool chinese;
};
inline void PrintTo(const JourneyLanguage& c, std::ostream* out) { *out << c.name; }

class MemberJourney : public ProgramRunTest, public testing::WithParamInterface<JourneyLanguage> {
protected:
    // Signed in with the stored pair; the member's bulletin, which pops up
    // after the sign-in, closed; the case's language chosen.
    StoredPairRun startInLanguage()
    {
        StoredPairRun started = startWithStoredPair();
        waitForWorld(started);
        if (HasFatalFailure())
            return started;
        closeBulletin(started.window);
        if (GetParam().chinese)
            switchToChinese(*started.run, started.window);
        return started;
    }

    // The peer's journal line that matches, once it came (30 s at most);
    // empty when none does.
    static std::string peerLine(Peer& peer, const std::string& pattern)
    {
        const std::regex wanted(pattern);
        std::smatch found;
        std::string output;
        waitFor([&] {
            peer.program->finished();
            output = peer.program->output();
            return std::regex_search(output, found, wanted);
        });
        return std::regex_search(output, found, wanted) ? found.str() : std::string();
    }
    static double field(const std::string& line, const std::string& name)
    {
        const size_t at = line.find(" " + name + " ");
        return at == std::string::npos ? -1 : std::atof(line.c_str() + at + name.size() + 2);
    }

    // Ctrl held over the key, as a user selects all.
    void pressWithControl(Window window, const std::string& name)
    {
        const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
        const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
        sendKey(window, KeyPress, control, 0);
        sendKey(window, KeyPress, key, ControlMask);
        sendKey(window, KeyRelease, key, ControlMask);
        sendKey(window, KeyRelease, control, ControlMask);
        XSync(display, False);
    }
    // Key presses of a text of digits, lower-case letters and points.
    void typeText(Window window, const std::string& text)
    {
        for (char c : text)
            pressKey(window, c == '.' ? "period" : std::string(1, c));
    }
    // The field clicked, emptied with Ctrl+A and Backspace, and the text
    // typed.
    void retype(Window window, int x, int y, const std::string& text)
    {
        clickAt(window, x, y);
        pressWithControl(window, "a");
        pressKey(window, "BackSpace");
        typeText(window, text);
    }
};

inline std::string journeyLanguageName(const testing::TestParamInfo<JourneyLanguage>& info)
{
    return std::string(info.param.name);
}
