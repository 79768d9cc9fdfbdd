#pragma once

#include <optional>
#include <string>

namespace torvane {

// One running application per user. The first start holds a lock in a folder only the user may
// enter and listens there on a local socket; a later start finds the lock held and tells the first
// one by connecting to the socket, and the first one answers there once it has taken it in. A first
// start that quits gives up its claim before anything else, and a later start that it had yet to
// answer is then not answered: that start claims again, and so either reaches a first start that
// shows its window or becomes the first itself. Nothing here blocks: the first start's socket does
// not wait for a later one to connect, and a later start does not wait to be let in or answered.
class SingleInstance {
public:
    // Claims `folder` (made where missing); the application's own is userFolder(). A folder that
    // another user owns or others may enter is not used: then every start counts as the first.
    explicit SingleInstance(std::string folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // $XDG_RUNTIME_DIR/torvane, or a folder of the user's own in /tmp where that is not set.
    static std::string userFolder();

    // Whether no other process holds the lock.
    bool isFirst() const { return first_; }
    // For the first start: the socket to watch for later starts (readable when one came); -1 where
    // there is none.
    int socket() const { return listening_; }
    // For the first start: takes and answers the later starts that came, and returns how many.
    int takeLaterStarts();
    // For the first start that quits: stops listening, removes the socket and frees the lock, so that
    // the later starts it had yet to take are not answered and the next one to come is the first.
    void giveUp();
    // For a later start: tells the first one. The connection on which it answers (readable once it
    // has, or gave up), for the caller to close; -1 where it could not be reached.
    int tellFirst() const;
    // For a later start, once the connection is readable: whether the first one took it in; false
    // where it gave up without. None while it has yet to answer.
    static std::optional<bool> wasTakenIn(int connection);

private:
    std::string socketPath() const { return folder_ + "/socket"; }
    void listen();

    std::string folder_;
    bool first_ = true;
    int lock_ = -1;
    int listening_ = -1;
};

} // namespace torvane
