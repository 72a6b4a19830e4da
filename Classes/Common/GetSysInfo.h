#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A description of the computer, gathered when the object is made: network
// card address, host address, memory sizes, processor brand and id, the
// operating system's name and the video adapters. The start-up passes the
// system's name on as the client's system description. Every source fails
// quietly: its text stays empty ("unknown OperatingSystem." for the name).
class GetSysInfo {
public:
    static constexpr size_t kMaxVideoAdapters = 20;

    GetSysInfo();
    virtual ~GetSysInfo() = default;

    // The network card's address alone, "%02X:%02X:%02X:%02X:%02X:%02X" of the
    // first card other than the loopback; empty when there is none.
    static std::string getMacAddress();

    // "%ldMB" of the byte count in decimal megabytes, truncated.
    static std::string megabytesText(uint64_t bytes);

    const std::string& macAddress() const { return m_macAddress; }
    const std::string& hostAddress() const { return m_hostAddress; }
    const std::string& physicalMemory() const { return m_physicalMemory; }
    const std::string& virtualMemory() const { return m_virtualMemory; }
    const std::string& cpuBrand() const { return m_cpuBrand; }
    const std::string& osName() const { return m_osName; }
    const std::string& processorId() const { return m_processorId; }
    const std::vector<std::string>& videoAdapters() const { return m_videoAdapters; }

private:
    std::string m_macAddress;
    std::string m_hostAddress;
    std::string m_physicalMemory;
    std::string m_virtualMemory;
    std::string m_cpuBrand;
    std::string m_osName;
    std::string m_processorId;
    std::vector<std::string> m_videoAdapters;
};
