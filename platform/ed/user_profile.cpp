// The user's profile file: NAME=VALUE lines in UTF-8, read whole when the profile is opened and written
// whole, the safe way, whenever a value changes.
#include "ed/user_profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/atomic_file.h"
#include "ed/ads.h"

namespace fs = std::filesystem;

namespace {

// A profile holds a few hundred bytes; a file far larger is not one.
constexpr std::size_t kMaxProfileBytes = 1 << 20;

constexpr const char* kHeader = "# ozkhost: the user's settings, kept between sessions (NAME=VALUE, one a line, UTF-8)\n";

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

bool isName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!isNameCharacter(c))
            return false;
    return true;
}

bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size() || (length == 2 && c < 0xC2))
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// A value on one line: backslashes and line breaks escaped.
std::string escaped(std::string_view value)
{
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

bool unescape(std::string_view text, std::string& value)
{
    value.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        if (text[i] == '\\')
            value += '\\';
        else if (text[i] == 'n')
            value += '\n';
        else if (text[i] == 'r')
            value += '\r';
        else
            return false;
    }
    return true;
}

// The file's text, or the state it is in when it gives none.
OzkUserProfile::State readWhole(const std::string& path, std::string& text, std::string& problem)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return OzkUserProfile::State::kMissing;
        problem = std::strerror(errno);
        return OzkUserProfile::State::kUnreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a file";
        return OzkUserProfile::State::kUnreadable;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxProfileBytes) {
        problem = "it is larger than a profile can be (" + std::to_string(info.st_size) + " bytes)";
        return OzkUserProfile::State::kDamaged;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        problem = std::strerror(errno);
        return OzkUserProfile::State::kUnreadable;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kMaxProfileBytes)
        text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        problem = "reading it failed";
        return OzkUserProfile::State::kUnreadable;
    }
    if (text.size() > kMaxProfileBytes) {
        problem = "it is larger than a profile can be";
        return OzkUserProfile::State::kDamaged;
    }
    return OzkUserProfile::State::kRead;
}

// The values of a profile's text; false with the line at fault and why.
bool parse(std::string_view text, std::map<std::string, std::string>& values, int& lineNumber, std::string& problem)
{
    lineNumber = 0;
    if (!isUtf8(text)) {
        problem = "it is not UTF-8 text";
        return false;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            problem = "it is not NAME=VALUE";
            return false;
        }
        const std::string name(line.substr(0, equals));
        if (!isName(name)) {
            problem = "\"" + name + "\" is not a name";
            return false;
        }
        std::string value;
        if (!unescape(line.substr(equals + 1), value)) {
            problem = "a backslash stands before no \\, n or r";
            return false;
        }
        if (!values.emplace(name, std::move(value)).second) {
            problem = name + " is given twice";
            return false;
        }
    }
    lineNumber = 0;
    return true;
}

std::string environmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string();
}

}  // namespace

std::string OzkUserProfile::defaultPath()
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    std::string base = environmentFolder("XDG_CONFIG_HOME");
    if (base.empty() || base.front() != '/') {
        const std::string home = environmentFolder("HOME");
        if (home.empty())
            return {};
        base = home + "/.config";
    }
    return base + "/ozkhost/profile";
}

void OzkUserProfile::open(std::string path, bool readOnly)
{
    m_path = std::move(path);
    m_readOnly = readOnly;
    m_opened = true;
    m_damagedKept = false;
    m_values.clear();
    m_problem.clear();
    m_problemLine = 0;
    if (m_path.empty() || ozk::hasNul(m_path)) {
        m_state = State::kMissing;
        return;
    }
    std::string text;
    m_state = readWhole(m_path, text, m_problem);
    if (m_state != State::kRead)
        return;
    if (!parse(text, m_values, m_problemLine, m_problem)) {
        m_values.clear();
        m_state = State::kDamaged;
    }
}

void OzkUserProfile::openDefaultOnce()
{
    if (!m_opened)
        open(defaultPath());
}

bool OzkUserProfile::value(const std::string& name, std::string& result) const
{
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return false;
    result = it->second;
    return true;
}

bool OzkUserProfile::setValue(const std::string& name, const std::string& value, std::string& error)
{
    return setValues({{name, value}}, error);
}

bool OzkUserProfile::setValues(const std::map<std::string, std::string>& values, std::string& error)
{
    for (const auto& [name, value] : values) {
        if (!isName(name)) {
            error = "\"" + name + "\" is not a name a profile holds";
            return false;
        }
        if (value.find('\0') != std::string::npos || !isUtf8(value)) {
            error = "the value of " + name + " is not UTF-8 text";
            return false;
        }
    }
    bool changed = false;
    for (const auto& [name, value] : values) {
        auto [it, added] = m_values.try_emplace(name, value);
        if (!added && it->second != value) {
            it->second = value;
            changed = true;
        }
        changed = changed || added;
    }
    return !changed || write(error);
}

bool OzkUserProfile::write(std::string& error)
{
    if (m_readOnly || m_path.empty())
        return true;
    if (m_state == State::kUnreadable) {
        error = "the profile " + ozk::printablePath(m_path) + " could not be read (" + m_problem + "), and is not written over";
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(m_path).parent_path(), ec);
    if (m_state == State::kDamaged && !m_damagedKept) {
        if (std::rename(m_path.c_str(), (m_path + ".damaged").c_str()) != 0 && errno != ENOENT) {
            error = "the damaged profile " + ozk::printablePath(m_path) + " could not be kept aside: " + std::strerror(errno);
            return false;
        }
        m_damagedKept = true;
    }
    try {
        ozk::writeFileAtomically(m_path, [this](std::FILE* out) {
            std::fputs(kHeader, out);
            for (const auto& [name, value] : m_values)
                std::fprintf(out, "%s=%s\n", name.c_str(), escaped(value).c_str());
        });
    } catch (const ozk::FileWriteError& e) {
        error = e.what();
        return false;
    }
    return true;
}

OzkUserProfile& ozkUserProfile()
{
    static OzkUserProfile profile;
    return profile;
}

int acedGetEnv(const char* name, std::string& value)
{
    OzkUserProfile& profile = ozkUserProfile();
    profile.openDefaultOnce();
    return name && profile.value(name, value) ? RTNORM : RTERROR;
}

int acedSetEnv(const char* name, const char* value)
{
    OzkUserProfile& profile = ozkUserProfile();
    profile.openDefaultOnce();
    std::string error;
    return name && value && profile.setValue(name, value, error) ? RTNORM : RTERROR;
}
