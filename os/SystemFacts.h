#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the program tells about the computer it runs on (the system
// description of the start-up, the device id, the connection test). Each
// answer is empty or 0 when the system does not give it.
namespace os {

// The hardware address of the first network interface other than the
// loopback that has a 6-byte one, as "%02X:%02X:%02X:%02X:%02X:%02X".
std::string networkCardAddress();

// The dotted IPv4 address that the computer's name resolves to.
std::string hostAddress();

// The computer's name.
std::string computerName();

// Total physical memory, in bytes.
uint64_t physicalMemoryBytes();

// The size of the process's virtual address space, in bytes: its limit when
// one is set, else the user half of the processor's address space.
uint64_t virtualMemoryBytes();

// The processor's brand text.
std::string processorBrand();

// The processor's id as system inventories report it: its feature and
// signature words, 16 upper-case hexadecimal digits.
std::string processorId();

// The name of the operating system: the distribution's pretty name, else the
// kernel's name and release.
std::string operatingSystemName();

// The video adapters, at most `most`: each card's driver and PCI vendor and
// device ids ("i915 8086:9BC4").
std::vector<std::string> videoAdapterNames(size_t most);

// Whether the computer is on a network: an interface other than the loopback
// is up and has an address. True when the interfaces cannot be listed.
bool connectedToNetwork();

}  // namespace os
