/*
 * Asks the os functions once, in the constructor, for the texts that describe the computer and
 * keeps the answers for the accessors; nothing is refreshed later.
 */
#include "Classes/Common/GetSysInfo.h"

#include "os/SystemFacts.h"

#include <cstdio>

GetSysInfo::GetSysInfo()
{
    m_cpuBrand = os::processorBrand();
    m_osName = os::operatingSystemName();
    if (m_osName.empty())
        m_osName = "unknown OperatingSystem.";
    m_processorId = os::processorId();
    m_physicalMemory = megabytesText(os::physicalMemoryBytes());
    m_virtualMemory = megabytesText(os::virtualMemoryBytes());
    m_hostAddress = os::hostAddress();
    m_macAddress = getMacAddress();
    m_videoAdapters = os::videoAdapterNames(kMaxVideoAdapters);
}

std::string GetSysInfo::getMacAddress()
{
    return os::networkCardAddress();
}

std::string GetSysInfo::megabytesText(uint64_t bytes)
{
    char text[32];
    // The cast cuts the fraction: 17179869184 bytes become 17179.869 and then "17179MB".
    std::snprintf(text, sizeof text, "%lldMB", static_cast<long long>(double(bytes) * 0.000001));
    return text;
}
