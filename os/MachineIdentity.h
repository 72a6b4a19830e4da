#pragma once

#include <cstddef>
#include <string>

namespace os {

// The identifier that names this installation of the system for as long as it
// lives (systemd's /etc/machine-id, else the D-Bus copy of it): 32 lower-case
// hexadecimal digits, the same at every start and whatever the host name is.
// Empty when neither file holds one.
std::string machineId();

// The machine id held in the file: its first line, which must be exactly 32
// hexadecimal digits (returned in lower case); empty for anything else.
std::string readMachineId(const std::string& path);

// Fills the buffer with bytes from the kernel's random generator. False when
// the generator could not give them all.
bool randomBytes(void* buffer, size_t count);

} // namespace os
