#include "Classes/ShellServices/FloaterControl.h"

#include "Classes/DebugModule/ILogManager.h"
#include "os/Folders.h"
#include "os/MessageChannel.h"
#include "os/ProgramStart.h"
#include "os/TopmostWindow.h"
#include "os/WindowClasses.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kFloaterProgram = "QuorvanFloater";
// The window messages that ask the floater to close and to read the chart
// windows' list again.
constexpr unsigned kCloseRequest = 1027;
constexpr unsigned kReloadChartWindows = 1033;

os::ChannelMessage windowMessage(unsigned id)
{
    os::ChannelMessage message;
    message.kind = os::ChannelMessage::Kind::Window;
    message.id = id;
    return message;
}

// Floaters this program started and has not collected yet: each start
// collects those that have ended, so none stays a zombie for long.
std::vector<pid_t>& startedFloaters()
{
    static std::vector<pid_t> floaters;
    return floaters;
}

bool startFloater()
{
    auto& floaters = startedFloaters();
    floaters.erase(std::remove_if(floaters.begin(), floaters.end(), os::programEnded), floaters.end());

    // By its full path, never through a shell or the search path.
    std::string path = os::programFolder();
    if (path.empty()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "floater not started: the program's folder is unknown");
        return false;
    }
    path += kFloaterProgram;
    static const os::ProgramStarter starter;
    char* arguments[] = {path.data(), nullptr};
    const pid_t floater = starter.start(path.c_str(), arguments);
    if (floater < 0) {
        APPLOG(applog::LOG_LEVEL_ERROR, "floater not started:%s", path.c_str());
        return false;
    }
    floaters.push_back(floater);
    APPLOG(applog::LOG_LEVEL_INFO, "floater started:%s", path.c_str());
    return true;
}

}  // namespace

bool floaterShow(bool raise)
{
    if (!floaterIsRunning())
        return startFloater();
    if (raise) {
        os::raiseWindowOfClass(os::FLOATER_WINDOW_CLASS);
        return true;
    }
    os::MessageChannel::post(os::FLOATER_WINDOW_CLASS, windowMessage(kCloseRequest));
    return false;
}

bool floaterIsRunning()
{
    return os::MessageChannel::exists(os::FLOATER_WINDOW_CLASS);
}

void floaterClose()
{
    if (!floaterIsRunning())
        return;
    std::int64_t answer = 0;
    os::MessageChannel::send(os::FLOATER_WINDOW_CLASS, windowMessage(kCloseRequest), &answer);
}

bool floaterReloadChartWindows()
{
    return floaterIsRunning() && os::MessageChannel::post(os::FLOATER_WINDOW_CLASS, windowMessage(kReloadChartWindows));
}
