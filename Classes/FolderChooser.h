#pragma once

#include <string>

// The desktop's chooser, modal to the main window, titled "请选择文件". True
// with the chosen path in `path`; false, `path` untouched, when the user
// cancels or no chooser can be shown.
bool chooseFile(std::string& path);
bool chooseFolder(std::string& path);
