#include "platform/io/AtomicFile.h"

#include <fstream>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <variant>

namespace torvane {
namespace {

IoError errorFromErrno(std::string operation, const std::filesystem::path& path) {
    return IoError{std::move(operation), path.string(), errno};
}

std::optional<IoError> writeAll(int fd, std::string_view contents, const std::filesystem::path& path) {
    const char* next = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errorFromErrno("write", path);
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

// Makes the rename itself durable. Some file systems cannot sync a folder (EINVAL); the data
// is on disk already then, so that is not an error.
std::optional<IoError> syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errorFromErrno("open", folder);
    std::optional<IoError> error;
    if (::fsync(fd) != 0 && errno != EINVAL) error = errorFromErrno("fsync", folder);
    ::close(fd);
    return error;
}

// Where writing `path` must land: the path itself, or, when it is a symbolic link (a chain of them
// included), the file the link finally names, so the link stays a link. A link whose target does
// not exist is an error (ENOENT), as is a loop (ELOOP).
struct WriteTarget {
    std::filesystem::path path;
    std::optional<mode_t> existingMode;  // the mode of the file being replaced
};

std::variant<WriteTarget, IoError> resolveWriteTarget(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT && hops == 0) return WriteTarget{target, std::nullopt};
            return errorFromErrno(hops == 0 ? "stat" : "follow link", path);
        }
        if (!S_ISLNK(info.st_mode)) return WriteTarget{target, info.st_mode & 07777};
        if (hops == 40) {
            errno = ELOOP;
            return errorFromErrno("follow link", path);
        }
        std::error_code failed;
        const std::filesystem::path next = std::filesystem::read_symlink(target, failed);
        if (failed) {
            errno = failed.value();
            return errorFromErrno("follow link", path);
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// The process's umask, read without changing it (setting it to read it back would race with other
// threads creating files); 022 where the kernel does not report it.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

} // namespace

std::optional<IoError> writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                           NewFileAccess access,
                                           const std::function<void(const IoError&)>& folderNotSynced) {
    auto resolved = resolveWriteTarget(path);
    if (auto* error = std::get_if<IoError>(&resolved)) return *error;
    const WriteTarget& target = std::get<WriteTarget>(resolved);
    const std::filesystem::path folder = target.path.has_parent_path() ? target.path.parent_path() : ".";
    std::string temporary = (folder / ("." + target.path.filename().string() + ".tmp-XXXXXX")).string();

    // Errors name the file the caller asked for: the temporary file is ours, not theirs.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return errorFromErrno("create", path);

    std::optional<IoError> error;
    std::optional<mode_t> mode = target.existingMode;
    if (!mode && access == NewFileAccess::document) mode = 0666 & ~currentUmask();
    if (mode && ::fchmod(fd, *mode) != 0) error = errorFromErrno("chmod", path);
    if (!error) error = writeAll(fd, contents, path);
    if (!error && ::fsync(fd) != 0) error = errorFromErrno("fsync", path);
    if (::close(fd) != 0 && !error) error = errorFromErrno("close", path);
    if (!error && ::rename(temporary.c_str(), target.path.c_str()) != 0) error = errorFromErrno("rename", path);
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The new file is in place from here on: a folder that cannot be synced only makes the rename
    // less certain to survive a crash, so it is told apart from a failed write.
    if (auto unsynced = syncFolder(folder); unsynced && folderNotSynced) folderNotSynced(*unsynced);
    return std::nullopt;
}

FileReadResult readWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, errorFromErrno("open", path)};
    std::string contents;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            FileReadResult result{std::nullopt, errorFromErrno("read", path)};
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return {std::move(contents), std::nullopt};
}

std::optional<IoError> createFolders(const std::filesystem::path& folder) {
    if (folder.empty()) return std::nullopt;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return std::nullopt;
        errno = ENOTDIR;
        return errorFromErrno("mkdir", folder);
    }
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (auto error = createFolders(folder.parent_path())) return error;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errorFromErrno("mkdir", folder);
    return std::nullopt;
}

std::optional<IoError> renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return std::nullopt;
    if (errno != EINVAL && errno != ENOSYS) return errorFromErrno("rename", to);
    // The file system cannot rename without replacing: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) return errorFromErrno("link", to);
    if (::unlink(from.c_str()) != 0) return errorFromErrno("unlink", from);
    return std::nullopt;
}

} // namespace torvane
