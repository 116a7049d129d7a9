// The running executable's folder and the paths installed beside it.
#include "install_paths.h"

#include <filesystem>
#include <system_error>

std::string ozkInstalledOrBuilt(const std::string& relativeToExecutable, const std::string& built)
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || relativeToExecutable.empty())
        return built;
    const std::filesystem::path installed = (self.parent_path() / relativeToExecutable).lexically_normal();
    return std::filesystem::exists(installed, ec) ? installed.string() : built;
}
