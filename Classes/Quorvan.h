#pragma once

// The first steps of the launch: the interface scale, the configuration and
// the services the sign-in and the stores look for. Main thread, once, before
// the main window exists.
namespace Quorvan {

// Chooses the interface scale from the user default "winNewScale" (0: 1.0,
// 1: 1.5, 2: 2.0 with chart scale 1.25; any other value 1.0) and writes the
// stored value back under "winScale". False, with nothing chosen, when the
// settings store cannot be had (its file cannot be made in the writable
// folder): the program cannot start.
bool InitDirector();

// The logger, the crash handler, the client texts, the resource pack and its
// databases, the pool of three HTTP clients, the overrides of the writable
// folder and the HTTP time limits. False when the pack or a database cannot
// be read or the pool cannot be made: the program cannot start. The log then
// says "init config failed!" followed by the file or step that failed.
bool InitConfig();

// Once the configuration and its HTTP pool exist: the user services (reports
// and user-data requests), the trade gateway's handler with the bank account
// that its bank messages reach, and the symbol store as the settings' target
// of the rise colours, before any settings load.
void InitServices();

}  // namespace Quorvan
