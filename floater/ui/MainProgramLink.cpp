/*
 * Reaches the main program through its window class: to see whether it runs, to raise its window
 * and to send it messages. The floater's window is restacked below it after a raise, a step
 * skipped while no floater window is set. Starting goes through QuorvanData with a command vector
 * instead.
 */
#include "floater/ui/MainProgramLink.h"

#include "floater/data/QuorvanData.h"
#include "floater/util/FileUtilsWin32.h"
#include "floater/util/WindowFront.h"
#include "os/MessageChannel.h"
#include "os/TopmostWindow.h"
#include "os/WindowClasses.h"

bool MainProgramLink::isRunning()
{
    return os::MessageChannel::exists(os::MAIN_WINDOW_CLASS);
}

void MainProgramLink::bringForward()
{
    bringWindowToFront(os::MAIN_WINDOW_CLASS);
    if (m_floaterWindow != 0)
        os::stackBelowWindowOfClass(m_floaterWindow, os::MAIN_WINDOW_CLASS);
}

void MainProgramLink::sendCopyData(unsigned dataWord, const std::string& bytes, bool forward)
{
    if (forward)
        bringWindowToFront(os::MAIN_WINDOW_CLASS);
    os::ChannelMessage message;
    message.kind = os::ChannelMessage::Kind::CopyData;
    message.id = dataWord;
    message.bytes = bytes;
    std::int64_t answer = 0;
    os::MessageChannel::send(os::MAIN_WINDOW_CLASS, message, &answer);
    // After the answer: by then the main program has come forward.
    if (forward && m_floaterWindow != 0)
        os::stackBelowWindowOfClass(m_floaterWindow, os::MAIN_WINDOW_CLASS);
}

void MainProgramLink::start(const std::vector<std::string>& arguments)
{
    // The window class name doubles as the program's file name, and no separator is added, so the
    // folder path must end in one.
    std::vector<std::string> command{FileUtilsWin32::getInstance()->getAppPath() + os::MAIN_WINDOW_CLASS};
    command.insert(command.end(), arguments.begin(), arguments.end());
    QuorvanData::getInstance()->startProgram(command);
}
