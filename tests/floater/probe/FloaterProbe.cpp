// floater_probe MODE [ARGUMENT]: prints what the floater's libraries say
// about the running program.
//   app-path MOVE_TO    the program folder, then moves its own file to MOVE_TO
//                       and prints the program folder again
//   writable-path       the writable folder
//   set-autostart, is-autostart, remove-autostart   1 or 0

#include "floater/data/QuorvanData.h"
#include "floater/util/FileUtilsWin32.h"
#include "os/Folders.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    FileUtilsWin32* files = FileUtilsWin32::getInstance();
    QuorvanData* data = QuorvanData::getInstance();
    if (mode == "app-path" && argc == 3) {
        std::printf("%s\n", files->getAppPath().c_str());
        if (std::rename(os::programPath().c_str(), argv[2]) != 0)
            return 3;
        std::printf("%s\n", files->getAppPath().c_str());
    } else if (mode == "writable-path") {
        std::printf("%s\n", files->getWritablePath().c_str());
    } else if (mode == "set-autostart") {
        std::printf("%d\n", data->setAutoStart() ? 1 : 0);
    } else if (mode == "is-autostart") {
        std::printf("%d\n", data->isAutoStart() ? 1 : 0);
    } else if (mode == "remove-autostart") {
        std::printf("%d\n", data->removeAutoStart() ? 1 : 0);
    } else {
        return 2;
    }
    return 0;
}
