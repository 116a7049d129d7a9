// Safe file writing: the target is checked and resolved first, the text goes to a new file beside it,
// and a rename puts that file in the target's place once it is complete on the disk.
#include "core/atomic_file.h"

#include "core/visible_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ozk {

namespace {

// Links are followed this many times at most, as the system itself does.
constexpr int kMaxLinkHops = 40;

[[noreturn]] void refuse(const std::string& path, const std::string& why) { throw FileWriteError(path, why); }

std::string systemReason(int err) { return std::strerror(err); }

std::string parentOf(const std::string& path)
{
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

struct Target {
    std::string path;       // the file that is written: links followed
    bool exists = false;
    struct stat status {};  // of the existing file
};

const char* kindWord(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    return "is not a regular file";
}

// Follows links from the path to the file it names, and checks that it may be replaced.
Target resolve(const std::string& path)
{
    if (path.empty())
        refuse(path, "no file name was given");
    if (hasNul(path))
        refuse(path, "the file name holds a NUL character, which no file name can hold");
    Target t;
    t.path = path;
    for (int hops = 0;; ++hops) {
        if (::lstat(t.path.c_str(), &t.status) != 0) {
            const int err = errno;
            if (err != ENOENT)
                refuse(path, systemReason(err));
            struct stat dir {};
            const std::string folder = parentOf(t.path);
            if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
                refuse(path, "the folder " + folder + " does not exist");
            return t;  // a new file
        }
        if (!S_ISLNK(t.status.st_mode))
            break;
        if (hops == kMaxLinkHops)
            refuse(path, "too many symbolic links");
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(t.path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            refuse(path, "the symbolic link cannot be read");
        link.resize(static_cast<std::size_t>(n));
        t.path = std::filesystem::path(link).is_absolute() ? link : (std::filesystem::path(parentOf(t.path)) / link).string();
    }
    if (!S_ISREG(t.status.st_mode))
        refuse(path, kindWord(t.status.st_mode));
    // As editors do: a file without write permission is not replaced, not even by a user (root)
    // whom the system would let.
    if ((t.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(t.path.c_str(), W_OK) != 0)
        refuse(path, "is read-only; make it writable or save under another name");
    t.exists = true;
    return t;
}

// The new file of a save is named for its target, ".plan.dxf.saving-" and six characters, and is locked
// for as long as its save runs. The system drops the lock of a process that dies, so a file of that
// name that is not locked was left by a save that was killed.
constexpr const char* kTemporaryInfix = ".saving-";
constexpr std::size_t kTemporaryRandom = 6;

std::string temporaryPrefix(const std::string& target)
{
    return "." + std::filesystem::path(target).filename().string() + kTemporaryInfix;
}

// Removes what killed saves of the target left beside it; files of saves still running stay.
void removeLeftTemporaries(const std::string& target)
{
    const std::string prefix = temporaryPrefix(target);
    const std::string folder = parentOf(target);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTemporaryRandom || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = it->path().string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

// Removes the new file unless it was put in place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
    {
        removeLeftTemporaries(target);
        const std::string pattern =
            (std::filesystem::path(parentOf(target)) / (temporaryPrefix(target) + std::string(kTemporaryRandom, 'X')))
                .string();
        // Another save of the same target may have taken the new file for a left one between its
        // making and its locking: then it is made again.
        for (;;) {
            m_path = pattern;
            m_fd = ::mkostemp(m_path.data(), O_CLOEXEC);
            if (m_fd < 0)
                refuse(target, "cannot create a file beside it: " + systemReason(errno));
            // The lock lives as long as this second descriptor, which the rename outlives.
            m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
            if (m_lockFd < 0 || ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
                const int err = errno;
                closeBoth();
                if (err != EWOULDBLOCK)
                    refuse(target, "cannot lock a file beside it: " + systemReason(err));
                continue;
            }
            if (stillNamed())
                break;
            closeBoth();
        }
    }
    ~TemporaryFile()
    {
        if (m_file)
            std::fclose(m_file);
        else if (m_fd >= 0)
            ::close(m_fd);
        if (!m_placed)
            ::unlink(m_path.c_str());
        if (m_lockFd >= 0)
            ::close(m_lockFd);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* open(const std::string& target)
    {
        m_file = ::fdopen(m_fd, "wb");
        if (!m_file)
            refuse(target, "cannot write: " + systemReason(errno));
        return m_file;
    }
    // Flushes, syncs and closes; false with errno set when any of that fails.
    bool finish()
    {
        const bool written = std::fflush(m_file) == 0 && !std::ferror(m_file) && ::fsync(m_fd) == 0;
        int err = errno;
        const bool closed = std::fclose(m_file) == 0;
        if (written && !closed)
            err = errno;
        m_file = nullptr;
        m_fd = -1;
        errno = err;
        return written && closed;
    }
    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    void placed() { m_placed = true; }

private:
    void closeBoth()
    {
        ::close(m_fd);
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        m_fd = m_lockFd = -1;
    }
    // Whether the new file still has its name: not taken for a left one and removed.
    bool stillNamed() const
    {
        struct stat made {}, named {};
        return ::fstat(m_fd, &made) == 0 && ::stat(m_path.c_str(), &named) == 0 && made.st_ino == named.st_ino &&
               made.st_dev == named.st_dev;
    }

    std::string m_path;
    int m_fd = -1;
    int m_lockFd = -1;
    std::FILE* m_file = nullptr;
    bool m_placed = false;
};

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileWriteError::FileWriteError(std::string path, std::string reason)
    : std::runtime_error(printablePath(path) + ": " + reason), m_path(std::move(path)), m_reason(std::move(reason))
{
}

std::string printablePath(const std::string& path)
{
    return visibleNuls(path);
}

bool hasNul(const std::string& path)
{
    return path.find('\0') != std::string::npos;
}

void writeFileAtomically(const std::string& path, const std::function<void(std::FILE*)>& fill)
{
    const Target target = resolve(path);
    TemporaryFile temp(target.path);
    // The file keeps its permissions and, where the system allows, its owner; a new file gets the
    // permissions new files get here, not the private ones of a temporary file.
    if (target.exists) {
        if (::fchown(temp.fd(), target.status.st_uid, target.status.st_gid) != 0) {
            // Only the owner's group may be kept when the user cannot give the file away.
            [[maybe_unused]] const int ignored = ::fchown(temp.fd(), static_cast<uid_t>(-1), target.status.st_gid);
        }
        ::fchmod(temp.fd(), target.status.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(temp.fd(), 0666 & ~mask);
    }
    fill(temp.open(path));
    if (!temp.finish())
        refuse(path, "cannot write: " + systemReason(errno));
    if (std::rename(temp.path().c_str(), target.path.c_str()) != 0)
        refuse(path, "cannot replace the file: " + systemReason(errno));
    temp.placed();
    syncFolder(parentOf(target.path));
}

std::optional<FileIdentity> fileIdentity(const std::string& path)
{
    struct stat st {};
    if (path.empty() || hasNul(path) || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace ozk
