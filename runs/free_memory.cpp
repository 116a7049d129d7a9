// Reading the memory available to the process from the system.
#include "runs/free_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

namespace ozkpro {

namespace {

constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

std::uint64_t roomBelow(std::uint64_t limit, std::uint64_t used)
{
    return limit > used ? limit - used : 0;
}

// "MemAvailable:  23994580 kB" of /proc/meminfo.
std::optional<std::uint64_t> systemAvailable()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (in >> key >> kilobytes >> unit)
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    return std::nullopt;
}

// The address space this process may still map: its limit less its size now (/proc/self/statm, pages).
std::optional<std::uint64_t> addressSpaceRoom()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages))
        return std::nullopt;
    return roomBelow(limit.rlim_cur, pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)));
}

// The room left in the process's memory control group (the unified hierarchy: "0::/path").
std::optional<std::uint64_t> controlGroupRoom()
{
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        if (line.rfind("0::", 0) != 0)
            continue;
        const std::string folder = "/sys/fs/cgroup" + line.substr(3);
        std::ifstream maxFile(folder + "/memory.max"), currentFile(folder + "/memory.current");
        std::string max;
        std::uint64_t current = 0;
        if (!(maxFile >> max) || max == "max" || !(currentFile >> current))
            return std::nullopt;
        try {
            return roomBelow(std::stoull(max), current);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::uint64_t availableMemoryBytes()
{
    std::uint64_t room = kUnbounded;
    for (const std::optional<std::uint64_t>& bound : {systemAvailable(), addressSpaceRoom(), controlGroupRoom()})
        if (bound)
            room = std::min(room, *bound);
    return room;
}

}  // namespace ozkpro
