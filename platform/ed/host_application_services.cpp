// The host application services: working database and support-path file search.
#include "ed/host_application_services.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::string AcDbHostApplicationServices::findFile(const std::string& name) const
{
    if (name.empty())
        return {};
    fs::path given(name);
    std::error_code ec;
    if (isFile(given))
        return fs::absolute(given, ec).lexically_normal().string();
    if (given.is_absolute())
        return {};
    for (const std::string& dir : m_support) {
        fs::path candidate = fs::path(dir) / given;
        if (isFile(candidate))
            return fs::absolute(candidate, ec).lexically_normal().string();
    }
    return {};
}

void AcDbHostApplicationServices::addSupportPath(const std::string& dir)
{
    if (!dir.empty() && std::find(m_support.begin(), m_support.end(), dir) == m_support.end())
        m_support.push_back(dir);
}

void AcDbHostApplicationServices::removeSupportPath(const std::string& dir)
{
    std::erase(m_support, dir);
}

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    static AcDbHostApplicationServices services;
    return &services;
}
