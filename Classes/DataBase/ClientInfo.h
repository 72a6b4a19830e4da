#pragma once

#include <string>

// Process-wide texts about this client that the sign-in requests and the
// session reports carry. The start-up sets them before any request; all are
// read and written on the main thread.

// The computer's name as the servers know this client. Until the start-up
// sets it, a built-in 25-character text.
const std::string& getDeviceName();
void setDeviceName(const std::string& name);

// Where the program was installed from ("unknown" until set).
const std::string& getInstallSource();
void setInstallSource(const std::string& text);
// The kind of device ("unknown" until set).
const std::string& getDeviceType();
void setDeviceType(const std::string& text);
// The operating system's description ("unknown" until set).
const std::string& getSystemVersion();
void setSystemVersion(const std::string& text);
// "width*height" of the screen ("unknown" until set).
const std::string& getScreenSize();
void setScreenSize(const std::string& text);

// The computer's host name, or "(unknown)." followed by the current time in
// seconds when it cannot be read.
std::string getComputerName();
// The platform name the servers expect of this client family.
std::string getPlatformName();
// "Quorvan_" followed by the platform name.
std::string getAppName();
// The program's build number, 1117.
int getAppVersionCode();
// The application name, the build number in brackets and the build date:
// "Quorvan_win(1117)20200427".
std::string getAppVersionText();
// The build number in brackets: "(1117)".
std::string getAppVersionCodeText();
// The machine's identifier of the system description (its network card's
// address).
std::string getMachineId();

// The key that scrambles what the program keeps in the user's folder: the
// machine id, which stays the same from start to start even where the host
// name changes or cannot be read (an empty key selects the scramblers'
// built-in key).
const std::string& getMachineKey();
