#include "floater/data/QuorvanData.h"

#include "floater/data/AutostartEntry.h"
#include "floater/util/FileUtilsWin32.h"
#include "os/FileIO.h"
#include "os/Folders.h"
#include "os/ProgramStart.h"

#include <algorithm>

QuorvanData* QuorvanData::getInstance()
{
    static QuorvanData instance;
    return &instance;
}

bool QuorvanData::setAutoStart()
{
    const std::string program = os::programPath();
    const std::string entry = autostartEntryPath();
    if (program.empty() || entry.empty() || !os::makeFolders(entry.substr(0, entry.rfind('/'))))
        return false;
    const std::string text = autostartEntryText(program);
    return os::writeFileAtomically(entry, text.data(), text.size(), os::kKeepMode);
}

bool QuorvanData::removeAutoStart()
{
    const std::string entry = autostartEntryPath();
    if (entry.empty())
        return false;
    return os::pathKind(entry) == os::PathKind::Missing || os::removeFile(entry);
}

bool QuorvanData::isAutoStart()
{
    const std::string entry = autostartEntryPath();
    if (entry.empty())
        return false;
    const std::string program = autostartEntryProgram(FileUtilsWin32::getInstance()->getStringFromFile(entry));
    return !program.empty() && program == os::programPath();
}

pid_t QuorvanData::startProgram(const std::vector<std::string>& arguments)
{
    collectEndedPrograms();
    if (arguments.empty())
        return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const os::ProgramStarter starter;
    const pid_t process = starter.start(argv[0], argv.data());
    if (process > 0)
        m_started.push_back(process);
    return process;
}

void QuorvanData::collectEndedPrograms()
{
    m_started.erase(std::remove_if(m_started.begin(), m_started.end(), os::programEnded), m_started.end());
}
