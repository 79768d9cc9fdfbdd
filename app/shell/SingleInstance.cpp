#include "app/shell/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace torvane {
namespace {

// A folder the user owns and nobody else may enter, made where missing; false where `path` is
// something else (another user's folder, a link, a file), which is then left alone.
bool makePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 0077) == 0;
}

std::optional<sockaddr_un> socketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

} // namespace

SingleInstance::SingleInstance(std::string folder) : folder_(std::move(folder)) {
    if (!makePrivateFolder(folder_)) return;
    lock_ = ::open((folder_ + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) return;
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        first_ = errno != EWOULDBLOCK;
        ::close(lock_);
        lock_ = -1;
        return;
    }
    listen();
}

SingleInstance::~SingleInstance() { giveUp(); }

void SingleInstance::giveUp() {
    // The socket goes before the lock: once the lock is free, the next first start makes its own.
    if (listening_ >= 0) {
        ::close(listening_);
        listening_ = -1;
        ::unlink(socketPath().c_str());
    }
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
}

std::string SingleInstance::userFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') return std::string(runtime) + "/torvane";
    return "/tmp/torvane-" + std::to_string(::getuid());
}

void SingleInstance::listen() {
    const auto address = socketAddress(socketPath());
    if (!address) return;
    // What a start that ended without tidying up left: the lock says that no one listens there.
    ::unlink(address->sun_path);
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listening_ < 0) return;
    if (::bind(listening_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(address->sun_path, 0600) != 0 || ::listen(listening_, 8) != 0) {
        ::close(listening_);
        listening_ = -1;
    }
}

int SingleInstance::takeLaterStarts() {
    int count = 0;
    for (;;) {
        const int connection = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return count;
        }
        // A new connection's buffer has room for one byte: this never waits.
        const char taken = 'y';
        [[maybe_unused]] const auto sent = ::send(connection, &taken, 1, MSG_NOSIGNAL);
        ::close(connection);
        ++count;
    }
}

int SingleInstance::tellFirst() const {
    const auto address = socketAddress(socketPath());
    if (!address) return -1;
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connection < 0) return -1;
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::close(connection);
        return -1;
    }
    return connection;
}

std::optional<bool> SingleInstance::wasTakenIn(int connection) {
    for (;;) {
        char answer = 0;
        const auto got = ::recv(connection, &answer, 1, MSG_DONTWAIT);
        if (got == 1) return answer == 'y';
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
        return false;  // closed unanswered, or reset when the first one stopped listening
    }
}

} // namespace torvane
