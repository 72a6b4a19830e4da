#pragma once

#include <string>

// The program's build number.
int getAppVersionCode();

// The program's version text as logs, crash reports and the servers see it:
// the application name, the build number in brackets and the build date,
// "Quorvan_win(1117)20200427".
std::string getAppVersionText();
