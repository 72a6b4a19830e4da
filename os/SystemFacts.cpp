/*
 * Gathers facts about the machine from system calls, the processor's cpuid instruction and text
 * files under /etc and /sys. Each function stands alone and asks afresh on every call, with
 * nothing cached. A fact that cannot be had comes back as an empty string, an empty list or 0,
 * except that connectedToNetwork then answers true. readFile and keyValue serve the two functions
 * that read KEY=value files.
 */
#include "os/SystemFacts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <limits.h>
#include <net/if.h>
#include <netdb.h>
#include <netpacket/packet.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <dirent.h>

namespace os {

namespace {

// A file that cannot be opened gives an empty string, in which keyValue finds nothing, so callers
// need no separate error path.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The value of "KEY=value" lines (quotes around the value dropped).
std::string keyValue(const std::string& text, const std::string& key)
{
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Comparing from the line's start with the "=" included keeps NAME from matching
        // PRETTY_NAME= or NAME_X=. The first matching line wins.
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        // The length test keeps a value that is a single quote character from being taken as both
        // opening and closing quote.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::string();
}

}  // namespace

std::string networkCardAddress()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return std::string();
    std::string address;
    for (ifaddrs* entry = interfaces; entry != nullptr && address.empty(); entry = entry->ifa_next) {
        // Packet entries are the ones that carry a hardware address; an interface's IP addresses
        // come as separate entries.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != 6)
            continue;
        // Six pairs of digits, five colons and the terminating null make 18.
        char text[18];
        std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", link->sll_addr[0], link->sll_addr[1],
                      link->sll_addr[2], link->sll_addr[3], link->sll_addr[4], link->sll_addr[5]);
        address = text;
    }
    freeifaddrs(interfaces);
    return address;
}

std::string computerName()
{
    char name[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the array keeps the last byte zero, so the name is terminated
    // even if it was cut short.
    return gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

// Gives the first IPv4 address the resolver has for the machine's own name, which can be a
// loopback address where the hosts file says so.
std::string hostAddress()
{
    const std::string name = computerName();
    if (name.empty())
        return std::string();
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::string();
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

uint64_t physicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Both factors are widened before multiplying, so the product does not overflow where long has
    // 32 bits. sysconf's -1 ends as 0.
    return pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
}

// The process's own address space limit when one is set, otherwise a fixed figure by pointer size:
// 128 TiB for 8 bytes, else 3 GiB.
uint64_t virtualMemoryBytes()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return uint64_t(limit.rlim_cur);
    // The user half of a 48-bit address space.
    return sizeof(void*) == 8 ? uint64_t(1) << 47 : uint64_t(3) << 30;
}

std::string processorBrand()
{
#if defined(__x86_64__) || defined(__i386__)
    // Three cpuid leaves of four 4-byte registers give 48 characters; the copy below has one byte
    // more, so the text is terminated even when all are used.
    unsigned words[12] = {};
    // One compiler's header gives the highest leaf as int, the other's as unsigned.
    if (unsigned(__get_cpuid_max(0x80000000, nullptr)) < 0x80000004u)
        return std::string();
    for (unsigned leaf = 0; leaf < 3; ++leaf)
        __get_cpuid(0x80000002 + leaf, &words[leaf * 4], &words[leaf * 4 + 1], &words[leaf * 4 + 2],
                    &words[leaf * 4 + 3]);
    char brand[sizeof words + 1] = {};
    std::memcpy(brand, words, sizeof words);
    std::string text = brand;
    // The brand is padded with blanks at either end on some processors.
    text.erase(0, text.find_first_not_of(' '));
    // For an all-blank brand the text is already empty here: the search gives npos, adding 1 wraps
    // to 0, and erasing from 0 is valid.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
#else
    return std::string();
#endif
}

// Joins the feature bits (edx) and the signature (eax) of leaf 1 as 16 hex digits. It describes
// the processor model, so equal machines can share it.
std::string processorId()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return std::string();
    char text[17];
    std::snprintf(text, sizeof text, "%08X%08X", edx, eax);
    return text;
#else
    return std::string();
#endif
}

std::string operatingSystemName()
{
    const std::string pretty = keyValue(readFile("/etc/os-release"), "PRETTY_NAME");
    if (!pretty.empty())
        return pretty;
    utsname system{};
    if (uname(&system) != 0)
        return std::string();
    return std::string(system.sysname) + " " + system.release;
}

std::vector<std::string> videoAdapterNames(size_t most)
{
    std::vector<std::string> cards;
    if (DIR* folder = opendir("/sys/class/drm")) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            // "card0", not its connectors ("card0-HDMI-A-1").
            if (name.compare(0, 4, "card") == 0 && name.size() > 4 &&
                std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                cards.push_back(name);
        }
        closedir(folder);
    }
    // readdir gives no fixed order, so sorting makes the result repeatable. The order is by text:
    // card10 comes before card2.
    std::sort(cards.begin(), cards.end());
    std::vector<std::string> names;
    for (const std::string& card : cards) {
        if (names.size() >= most)
            break;
        const std::string device = readFile("/sys/class/drm/" + card + "/device/uevent");
        std::string name = keyValue(device, "DRIVER");
        const std::string ids = keyValue(device, "PCI_ID");
        // DRIVER=abc with PCI_ID=1234:5678 gives "abc 1234:5678"; either one alone stands by
        // itself. A card with neither is left out and does not count towards the limit.
        if (!ids.empty())
            name += (name.empty() ? "" : " ") + ids;
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

bool connectedToNetwork()
{
    // Only interfaces that were listed say "offline": a list that cannot be
    // had tells nothing, and the caller then tries the network anyway.
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return true;
    bool connected = false;
    for (ifaddrs* entry = interfaces; entry != nullptr && !connected; entry = entry->ifa_next) {
        const bool hasAddress = entry->ifa_addr != nullptr &&
                                (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        // Needs an IP address on a running interface other than loopback. An IPv6 link-local
        // address is enough, so true does not mean the internet can be reached.
        connected = hasAddress && (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
                    !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return connected;
}

}  // namespace os
