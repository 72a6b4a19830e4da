/*
 * Joins a configured service address and a request name looked up by its enum value.
 */
#include "Classes/NetModule/UserDataPath.h"

#include "Classes/DataBase/ConfigDataBase.h"

// Indexed by UserDataPath, so both must keep the same order.
const char* const userDataPathTable[PATH_COUNT] = {
    "register",         "fast-register",    "login",           "scan-code-login", "bind-account",
    "setting-upload",   "setting-download", "setting-change",  "drawing-upload",  "drawing-download",
    "drawing-modify",   "drawing-delete",   "favorite-add",    "favorite-delete", "favorite-download",
    "favorite-upload",  "all-download",
};

std::string userDataUrl(UserDataPath path)
{
    // The comparison relies on the sign-in values preceding PATH_BIND_ACCOUNT.
    const std::string base =
        path <= PATH_SCAN_CODE_LOGIN ? ConfigDataBase::getLoginUrl() : ConfigDataBase::getUserDataUrl();
    return base + userDataPathTable[path];
}
