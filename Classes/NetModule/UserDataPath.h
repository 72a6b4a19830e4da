#pragma once

#include <string>

// The request names of the sign-in and user-data web services, appended
// directly to the service's address.
enum UserDataPath {
    PATH_REGISTER,
    PATH_FAST_REGISTER,
    PATH_LOGIN,
    PATH_SCAN_CODE_LOGIN,
    PATH_BIND_ACCOUNT,
    PATH_SETTING_UPLOAD,
    PATH_SETTING_DOWNLOAD,
    PATH_SETTING_CHANGE,
    PATH_DRAWING_UPLOAD,
    PATH_DRAWING_DOWNLOAD,
    PATH_DRAWING_MODIFY,
    PATH_DRAWING_DELETE,
    PATH_FAVORITE_ADD,
    PATH_FAVORITE_DELETE,
    PATH_FAVORITE_DOWNLOAD,
    PATH_FAVORITE_UPLOAD,
    PATH_ALL_DOWNLOAD,
    PATH_COUNT,
};

extern const char* const userDataPathTable[PATH_COUNT];

// The request's address: the sign-in service's (configuration key
// "loginServerUrl") for the four sign-in requests, the user-data service's
// ("loginUserDataUrl") for the others, followed by the request's name.
std::string userDataUrl(UserDataPath path);
