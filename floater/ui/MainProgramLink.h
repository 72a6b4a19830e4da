#pragma once

#include "os/NativeWindow.h"

#include <string>
#include <vector>

// The floater's way to the main program "Quorvan": whether it runs, bringing
// it forward, the copy data it is sent, and starting it from an argument
// vector when it does not run. Main thread only.
class MainProgramLink {
public:
    static constexpr unsigned COPYDATA_OPEN_SYMBOL = 66;
    static constexpr unsigned COPYDATA_OPEN_NEWS = 67;
    static constexpr unsigned COPYDATA_FLOATER_CLOSED = 68;

    virtual ~MainProgramLink() = default;
    // The floater's main window, which follows the main program's forward
    // right below it.
    void setFloaterWindow(os::NativeWindow window) { m_floaterWindow = window; }
    virtual bool isRunning();
    // Brings its window forward and stacks the floater right below it.
    virtual void bringForward();
    // Hands it the copy data (the bytes as they are, no terminating zero;
    // the answer is not read). With `forward` its window comes forward first
    // and the floater is stacked right below it: what opens a symbol or a
    // news item shows the main program, the floater's closing does not.
    virtual void sendCopyData(unsigned dataWord, const std::string& bytes, bool forward);
    // Starts "<program folder>/Quorvan" with the arguments after it.
    virtual void start(const std::vector<std::string>& arguments);

private:
    os::NativeWindow m_floaterWindow = 0;
};
