#pragma once

#include <sys/types.h>

#include <string>

namespace torvane::testing {

// A JACK server of a test's own (jackd --no-realtime -S -d dummy -r 48000 -p 128 under a unique
// name, synchronous like the fixture's), for tests that must stop a server without disturbing the others, and for benchmarks.
class JackServerProcess {
public:
    // Starts the server and waits until it accepts clients; running() tells whether that worked.
    // Starts none while another JACK server of this user runs (refusal() then says which): a jackd
    // that stops clears the metadata of every server of its user.
    explicit JackServerProcess(std::string name);
    ~JackServerProcess();
    JackServerProcess(const JackServerProcess&) = delete;
    JackServerProcess& operator=(const JackServerProcess&) = delete;

    const std::string& name() const { return name_; }
    bool running() const { return pid_ > 0; }
    const std::string& refusal() const { return refusal_; }
    // For a failure message: whether the server's process still runs, and the end of what it printed.
    std::string report() const;
    // Kills the server at once (SIGKILL) and reaps it. The destructor then tidies what a killed
    // server leaves behind.
    void kill();

    // A server name no other process uses: prefix, process id and a counter.
    static std::string uniqueName(const std::string& prefix);
    // The name of a running JACK server of this user that is not a test server (named "torvane-…"):
    // a jackdbus, or a jackd of another name; empty if there is none.
    static std::string otherServerOfUser();

private:
    void stop(int signal);
    void tidyAfterKill();

    std::string name_;
    std::string refusal_;
    std::string logPath_;  // what the server prints; removed with it
    pid_t pid_ = -1;
    bool killed_ = false;
};

} // namespace torvane::testing
