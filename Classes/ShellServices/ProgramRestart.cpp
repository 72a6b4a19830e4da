/*
 * Turns a pending restart request into a started process; with none pending, the call answers true
 * and starts nothing. A failed start leaves a log line and a message box.
 */
#include "Classes/ShellServices/ProgramRestart.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/window/GLView.h"
#include "os/ProgramStart.h"

bool ProgramRestart::startIfRequested(const std::string& folder)
{
    if (!s_requested)
        return true;
    // Cleared before the start, so a failed start is not tried again by the next call.
    s_requested = false;
    const std::string program = folder + kProgramName;
    os::ProgramStarter starter;
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    if (starter.start(program.c_str(), arguments) > 0)
        return true;
    APPLOG(applog::LOG_LEVEL_ERROR, "restart failed: %s", program.c_str());
    engine::messageBox(LanguageDataBase::getTextByIndex("runError", LanguageDataBase::kChinese).c_str(),
                       LanguageDataBase::getTextByIndex("unknowErr", LanguageDataBase::kChinese).c_str());
    return false;
}
